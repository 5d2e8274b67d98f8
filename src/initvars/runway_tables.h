// The departure and arrival runway tables from the flight INI file.
#pragma once

struct AdvParams;

// 1 when the section was read (also empty or missing), 0 after a reported failure.
int ReadDepartureRunways(const AdvParams* params);
int ReadArrivalRunways(const AdvParams* params);
