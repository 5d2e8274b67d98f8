// The FlightGear command line that starts a flight where its script expects it, for
// fly --print-fgfs-command.
#pragma once

#include <string>
#include <vector>

#include "sim/simulated_aircraft.h"

struct AdvParams;

// "HH:MM" from 00:00 to 23:59, copied to *out.
bool ParseClock(const std::string& text, std::string* out);

// "fgfs --airport=DEP [--runway=RWY] --telnet=PORT [--start-date-gmt=...]": the
// departure airport; the departure runway the script's wind rule picks for its
// departure weather (as the preview flies it), else the first of the flight INI file's
// departure table (params' INI name, beside flightPath when relative); the time of day
// time, else the time group of metarDeparture, on today's date (UTC).
std::string FgfsStartCommand(const std::string& scriptText, const std::vector<SimCheckpoint>& plan,
                             const AdvParams* params, const std::string& flightPath, int port,
                             const std::string& time, const std::string& metarDeparture);
