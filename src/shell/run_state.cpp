/*
 * Defines the globals that the steps of a run share, with typed access to the legs list.
 */
#include "shell/run_state.h"

#include "flightdata/plan_leg.h"

FILE* script = nullptr;
RecordArray* legs = nullptr;
RecordArray* departureRunways = nullptr;
RecordArray* arrivalRunways = nullptr;
RecordArray* centers = nullptr;
int32_t filedAltitude = 0;
int32_t runStatus = 0;
bool runRecordLost = false;

// The flag stays up until RunScope lowers it for the next run.
void NoteRecordLost() { runRecordLost = true; }

const PlanLeg* LegAt(int32_t index) { return static_cast<const PlanLeg*>(RecordAt(legs, index)); }

int32_t LegCount() { return RecordCount(legs); }

OutputFile briefingOutput;
