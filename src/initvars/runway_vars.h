// The runway groups of InitVars.
#pragma once

void WriteRunwayVars();
// Turns a runway designator into the script's number text in place (27L -> 271).
// The buffer must hold one more character.
void RunwayNumberText(char* text);
