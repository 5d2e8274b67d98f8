// Writing a planned flight: the flight file (JSON) and its runway INI file.
#pragma once

#include <string>

#include "plan/flight_plan.h"

// The flight file's text; iniFileName is stored as given (a name relative to the
// flight file's folder).
std::string FlightFileText(const PlannedFlight& flight, const std::string& iniFileName);

// The INI file's text: [DEPARTURE_RWY] and [ARRIVAL_RWY], keys R1, R2, ...
std::string RunwayIniText(const PlannedFlight& flight);

// path with its extension (from the last dot of its last element) replaced by
// extension, or extension added when it has none.
std::string PathWithExtension(const std::string& path, const char* extension);
// The INI file that goes with a flight file: the same path ending in ".ini".
std::string IniPathFor(const std::string& flightPath);

// Writes both files, each to a temporary file in its folder first and then moved into
// place, the INI file first. When a file cannot be written neither is changed; only a
// failed move of the flight file, after the INI file's, leaves the new INI file beside
// the old flight file. *error says why.
bool WritePlannedFlight(const PlannedFlight& flight, const std::string& flightPath, const std::string& iniPath,
                        std::string* error);
