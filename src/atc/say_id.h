// The SayId subroutine: call sign, spelled identification, heavy mark.
#pragma once

struct AdvParams;

// Upper-cases params->aircraftId in place.
void WriteSayId(AdvParams* params);
