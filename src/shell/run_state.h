// The run state every emitter reaches directly. Each run sets all of it before use.
#pragma once

#include <cstdint>
#include <cstdio>

#include "flightdata/record_array.h"

extern FILE* script;                   // the adventure script being written (text mode)
extern RecordArray* legs;              // kept plan legs, in plan order
extern RecordArray* departureRunways;  // none when it could not be created
extern RecordArray* arrivalRunways;
extern RecordArray* centers;  // en-route control centres, filled inside InitVars
extern int32_t filedAltitude;  // feet, set by the header
extern int32_t runStatus;      // the value returned on success

// Set by any emitter whose record could not be appended: the run then ends with
// result 7 and leaves nothing written, rather than lose a waypoint, runway or centre.
extern bool runRecordLost;
void NoteRecordLost();

// Leg i of legs (0 <= i < count).
struct PlanLeg;
const PlanLeg* LegAt(int32_t index);
int32_t LegCount();

// The briefing beside the script: written by the briefing emitter, put in place by
// the run after the script, only when the run succeeds.
#include "shell/output_file.h"
extern OutputFile briefingOutput;
