// The en-route control centres along the route and their InitVars variables.
// Run state (shell/run_state.h): CreateCenterList sets centers; BuildCenterList reads
// legs, appends to centers (setting runRecordLost when a centre cannot be kept) and,
// through WriteCenterVars, reads centers and writes script.
#pragma once

#include <vector>

// Creates centers empty; it stays none when it cannot be created.
void CreateCenterList();
// Fills centers from the host along legs and writes their variables when any.
void BuildCenterList();
void WriteCenterVars();

// The fractions t along a leg of this length (metres) at which the centres are tested,
// in order. A leg of 30000 m or less gives the single fraction 0, its start point; a
// longer one gives about one point every 30 km, t growing by repeated addition while it
// is below 1. A length that no two points on the earth can have (NaN, negative,
// infinite, beyond half the circumference) gives none.
std::vector<double> LegTestFractions(double distance);
