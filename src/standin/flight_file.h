// The flight file: one JSON file per flight, read by the stand-in host.
#pragma once

#include <string>

#include "standin/flight_data.h"

// Loads path into *out; the path "-" reads standard input (relative paths in it are
// then taken from the current directory). On refusal returns false with *error set to one line:
// "<path>: <member path>: <what is wrong>" (the member path is left out when the
// fault is not in a member, as for a file that cannot be read).
bool LoadFlightFile(const std::string& path, FlightFile* out, std::string* error);
// The same for the file's bytes already read (an input that can be read only once).
bool LoadFlightText(const std::string& path, const std::string& text, FlightFile* out, std::string* error);

// The flight file as messages name it: "standard input" for "-".
std::string FlightFileName(const std::string& path);
