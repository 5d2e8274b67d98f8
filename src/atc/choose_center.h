// ChooseCenter, SayCenterId and the SayCenter subroutines.
#pragma once

struct AdvParams;

// May store "133.10" into params->artccFreq; leaves centre names trimmed, upper case.
void WriteChooseCenter(AdvParams* params);
