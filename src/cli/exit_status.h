// The exit statuses of advtwk2, one set for every command.
#pragma once

constexpr int kExitSuccess = 0;
constexpr int kExitRefusedFlight = 1;  // also: faults found (check)
constexpr int kExitNotWritten = 2;   // a file could not be written (as the plug-in's "Can't write")
constexpr int kExitUsage = 64;
constexpr int kExitUnreadable = 66;
constexpr int kExitUnavailable = 69;  // fly: FlightGear not listening, refusing, or gone
constexpr int kExitTempFail = 75;     // fly: FlightGear did not answer in time
