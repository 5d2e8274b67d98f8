// The runway groups of InitVars.
// Run state (shell/run_state.h): reads legs (the last), departureRunways and
// arrivalRunways; writes script.
#pragma once

void WriteRunwayVars();
// Turns a runway designator into the script's number text in place (27L -> 271).
// The buffer must hold one more character.
void RunwayNumberText(char* text);
