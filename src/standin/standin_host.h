// The stand-in host: answers the host operations from a flight held in memory
// (loaded from a flight file, or built by a test).
#pragma once

#include <vector>

#include "flightdata/center_entry.h"
#include "flightdata/plan_leg.h"
#include "host/host_records.h"

struct StandinFlight {
    bool hasAircraft = false;
    AircraftRecord aircraft{};
    std::vector<PlanLeg> legs;
    std::vector<CenterEntry> centers;
    std::vector<NavaidRecord> vors;  // kind 3
    std::vector<NavaidRecord> ndbs;  // kind 1
    bool starEnabled = true;
    double headingCorrection = 0.0;
};

// How often each operation was called since the last reset.
struct StandinCallCounts {
    long aircraftBegin, aircraftEnd, aircraftAvailable, aircraftFetch, aircraftRelease;
    long centerCount, getCenter, legCount, getLeg, navaidCount, getNavaid;
    long distance, headingCorrection, segmentInfo, starEnabled;
};

// The flight's legs as the plug-in numbers the script's checkpoints, by the plug-in's own
// rule (MakeCheckpointLeg of flightdata/checkpoint_leg.h), so that the preview flies the
// checkpoints the script speaks of without reaching into the plug-in's run.
std::vector<PlanLeg> StandinCheckpointLegs(const StandinFlight& flight, bool dropClimbAndDescent);

// The flight the host operations answer from; nullptr: an empty host. A host library
// sets it once for good (standin/win32/); a call from the command-line program hands
// its flight over for the call only, in a StandinRun (standin/standin_run.h).
void StandinSetFlight(const StandinFlight* flight);
const StandinFlight* StandinCurrentFlight();
StandinCallCounts& StandinCalls();
void StandinResetCalls();

// Test knob: host operations that throw, as a faulty host library might.
struct StandinFaults {
    bool throwInGetLeg = false;
    bool throwInAircraftAvailable = false;
};
StandinFaults& StandinFaultsToInject();

