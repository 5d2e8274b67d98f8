// The simulated aircraft of the preview: flies a plan from gate to gate on a fixed
// profile (gate, taxi, take-off, each leg at its planned altitude and speed, descent,
// approach, landing, taxi, gate) and reports what it does on the way. It waits for two
// cues of the script: the take-off clearance at the holding point and the descent
// clearance at the descent point, each at most five minutes.
#pragma once

#include <string>
#include <vector>

struct SimCheckpoint {
    std::string ident;  // trimmed
    double latitude = 0.0, longitude = 0.0;
    double altitudeFeet = 0.0;  // planned
    double speedKnots = 0.0;    // planned; 0 or less: not given
};

// One stretch of the flight with the aircraft's state at its start and its end; the
// state between is interpolated (position along the great circle).
struct SimSegment {
    double start = 0.0, duration = 0.0;  // seconds
    double lat0 = 0.0, lon0 = 0.0, lat1 = 0.0, lon1 = 0.0;
    double alt0 = 0.0, alt1 = 0.0;      // feet
    double climbSeconds = 0.0;          // the altitude changes during the first ones only
    double speed0 = 0.0, speed1 = 0.0;  // knots
    bool onGround = false;
    int toCheckpoint = -1;  // the plan's checkpoint the stretch flies to; -1 none
};

enum class SimEventRole { Plain, HoldingPoint, TakeOffWithoutClearance };

struct SimEvent {
    double time;
    std::string text;
    SimEventRole role = SimEventRole::Plain;
};

// A place where the aircraft waits for the script's cue: from start it waits, and at end
// it goes on, the cue given or not (kHoldSeconds after start at the most).
struct SimHold {
    bool placed = false, released = false;
    double start = 0.0, end = 0.0;
};

struct SimFlight {
    std::vector<SimSegment> segments;  // appended through AddSegment
    // No segment starts before the one before it (nor at a time that is not a number),
    // so that SimStateAt may find the one flown by halving.
    bool segmentsInOrder = true;
    std::vector<SimEvent> events;  // in time order
    double endTime = 0.0;          // parked at the arrival gate
    std::string departure, arrival;  // the airports' names in the events
    double arrivalElevationFeet = 0.0;
    std::vector<SimCheckpoint> plan;
    double cruiseFeet = 0.0;       // the highest planned altitude en route
    SimHold takeOffHold;           // at the holding point, until ClearedForTakeOff
    SimHold descentHold;           // at the cruise level, until ClearedToDescend
};

// How long the aircraft waits for a cue before it goes on without it.
constexpr double kHoldSeconds = 300.0;

struct SimState {
    double lat, lon, altFeet, heading, speedKnots;
    bool onGround;
};

// Builds the flight of the plan; the first checkpoint is the departure airport, the
// last the arrival airport. Fewer than two checkpoints give an empty flight. The
// aircraft waits at the holding point, stopped, and at the descent point (the start of
// the first leg that leaves the cruise level, or of the descent to the arrival), level,
// kHoldSeconds each; the cues below end the waits sooner.
SimFlight BuildSimFlight(const std::vector<SimCheckpoint>& plan);

// The take-off clearance at now: the aircraft lines up and rolls now, or on reaching
// the holding point if it is still taxiing. No change once it went on without it.
void ReleaseTakeOffHold(SimFlight* flight, double now);
// The descent clearance at now: the aircraft leaves its cruise level now, or at its
// descent point if it is not there yet. No change once it went on without it, or once
// it flies an approach.
void ReleaseDescentHold(SimFlight* flight, double now);

// The approach the script chose: over the final approach fix to the runway.
struct SimApproach {
    double fixLat = 0.0, fixLon = 0.0, fixAltFeet = 0.0;
    double runwayLat = 0.0, runwayLon = 0.0, elevationFeet = 0.0;
    double fixDistanceNm = 0.0;  // from the runway; 0: measured from the positions
    std::string runway, airport;
};
// Replaces what is left of the flight after now by that approach and the landing; no
// change while the aircraft is on the ground. The aircraft turns to the final approach
// fix, then flies inbound; its "established" event is the first second at which
// EstablishedOnFinal holds.
void ReplanApproach(SimFlight* flight, double now, const SimApproach& approach);

// Established on the final approach at time: the radials of the runway and of the fix
// the aircraft is on agree within 5 degrees, the aircraft nearer the fix than the
// runway (outside the fix, not beyond the runway's far end), or differ by 180 +- 5
// (inside the fix); its true heading is within 30 degrees of the inbound course (the
// runway's radial - 180); its distance to the runway is less than a second before;
// that distance is at most the fix's + 2 nm; its altitude at most the fix's + 500 ft.
bool EstablishedOnFinal(const SimFlight& flight, const SimApproach& approach, double time);

// Appends a segment, keeping segmentsInOrder.
void AddSegment(SimFlight* flight, const SimSegment& segment);

// The aircraft at a time (before the start: at the first gate; after the end: parked).
SimState SimStateAt(const SimFlight& flight, double time);
