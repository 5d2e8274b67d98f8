// The departure and arrival runway tables from the flight INI file.
// Run state (shell/run_state.h): sets departureRunways or arrivalRunways and fills it,
// setting runRecordLost when a runway cannot be kept; writes no script.
#pragma once

struct AdvParams;

// 1 when the section was read (also empty or missing), 0 after a reported failure.
int ReadDepartureRunways(const AdvParams* params);
int ReadArrivalRunways(const AdvParams* params);
