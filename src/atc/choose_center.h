// ChooseCenter, SayCenterId and the SayCenter subroutines.
// Run state (shell/run_state.h): reads centers and rewrites each listed centre's name
// in its record; writes script.
#pragma once

struct AdvParams;

// May store "133.10" into params->artccFreq; leaves centre names trimmed, upper case.
void WriteChooseCenter(AdvParams* params);
