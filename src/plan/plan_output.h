// Writing a planned flight: the flight file (JSON) and its runway INI file.
#pragma once

#include <string>

#include "plan/flight_plan.h"
#include "platform/posix/replace_file.h"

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

// Writes both files as every output is written (platform/posix/replace_file.h): each
// through a temporary file in the folder of the file it replaces, both moved into place
// only when both are complete. Either both are replaced or neither is (a failed move of
// the second puts the first back); false with *error saying why.
bool WritePlannedFlight(const PlannedFlight& flight, const std::string& flightPath, const std::string& iniPath,
                        std::string* error);

// The two files of a planned flight in place, their earlier files still kept aside
// until the run that planned them knows whether it succeeded.
struct PlannedFlightFiles {
    PosixReplacement ini, flight;
};
// As WritePlannedFlight, but the earlier files can still be put back: the caller ends
// with KeepPlannedFlight (its run succeeded) or UndoPlannedFlight (it failed).
bool WritePlannedFlightPending(const PlannedFlight& flight, const std::string& flightPath,
                               const std::string& iniPath, PlannedFlightFiles* files, std::string* error);
void KeepPlannedFlight(PlannedFlightFiles* files);
void UndoPlannedFlight(PlannedFlightFiles* files);
