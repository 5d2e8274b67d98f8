// Aircraft performance presets and the user's own aircraft files.
#pragma once

#include <string>
#include <vector>

// What the planner needs of an aircraft: identification for the host's aircraft
// record, take-off speeds, and a simple profile (speeds in knots, rates in feet per
// minute) for the planned altitudes and speeds.
struct AircraftProfile {
    std::string type;  // preset key, "A320"
    std::string name;  // the aircraft record's name
    bool heavy = false;
    bool usesCopilot = true;
    int craftType = 1;  // 0 piston, 1 jet, 2 turboprop
    int v1 = 0, vr = 0, v2 = 0;
    int climbSpeed = 0, cruiseSpeed = 0, descentSpeed = 0;
    int climbRate = 0, descentRate = 0;
    int minApproachSpeed = 0, maxApproachSpeed = 0, approachSpeed = 0;
    int cruiseAltitude = 0;  // feet, when --cruise is not given
    // The runway length the aircraft needs, in feet: to take off (at its maximum take-off
    // weight) and to land (at its maximum landing weight). 0: no rule for that side.
    int takeoffRunwayFeet = 0, landingRunwayFeet = 0;
};

// The preset of that type (case ignored); false when there is none.
bool FindAircraftPreset(const std::string& type, AircraftProfile* out);
// The preset types, for the help text and errors.
std::vector<std::string> AircraftPresetTypes();

// Reads an aircraft file: a JSON object with the members of AircraftProfile (type,
// name, heavy, usesCopilot, craftType, v1, vr, v2, climbSpeed, cruiseSpeed,
// descentSpeed, climbRate, descentRate, minApproachSpeed, maxApproachSpeed,
// approachSpeed, cruiseAltitude, takeoffRunwayFeet, landingRunwayFeet); members left
// out keep the values of the A320 preset, except the two runway lengths, which stay 0
// (no length rule) when the file does not give them.
// On failure returns false with *error "FILE: what is wrong".
bool LoadAircraftFile(const std::string& path, AircraftProfile* out, std::string* error);
