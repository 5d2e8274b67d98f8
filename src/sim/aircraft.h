// The simulated aircraft of the preview: flies a plan from gate to gate on a fixed
// profile (gate, taxi, take-off, each leg at its planned altitude and speed, descent,
// approach, landing, taxi, gate) and reports what it does on the way.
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
};

struct SimEvent {
    double time;
    std::string text;
};

struct SimFlight {
    std::vector<SimSegment> segments;  // appended through AddSegment
    // No segment starts before the one before it (nor at a time that is not a number),
    // so that SimStateAt may find the one flown by halving.
    bool segmentsInOrder = true;
    std::vector<SimEvent> events;  // in time order
    double endTime = 0.0;          // parked at the arrival gate
    std::string arrival;           // the arrival's name in the events
    double arrivalElevationFeet = 0.0;
};

struct SimState {
    double lat, lon, altFeet, heading, speedKnots;
    bool onGround;
};

// Builds the flight of the plan; the first checkpoint is the departure airport, the
// last the arrival airport. Fewer than two checkpoints give an empty flight.
SimFlight BuildSimFlight(const std::vector<SimCheckpoint>& plan);
// The approach the script chose: over the final approach fix to the runway.
struct SimApproach {
    double fixLat = 0.0, fixLon = 0.0, fixAltFeet = 0.0;
    double runwayLat = 0.0, runwayLon = 0.0, elevationFeet = 0.0;
    std::string runway, airport;
};
// Replaces what is left of the flight after now by that approach and the landing; no
// change while the aircraft is on the ground.
void ReplanApproach(SimFlight* flight, double now, const SimApproach& approach);

// Appends a segment, keeping segmentsInOrder.
void AddSegment(SimFlight* flight, const SimSegment& segment);

// The aircraft at a time (before the start: at the first gate; after the end: parked).
SimState SimStateAt(const SimFlight& flight, double time);
