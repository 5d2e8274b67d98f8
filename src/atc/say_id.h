// The SayId subroutine: call sign, spelled identification, heavy mark.
// Run state (shell/run_state.h): writes script; reads nothing else.
#pragma once

struct AdvParams;

// Upper-cases params->aircraftId in place.
void WriteSayId(AdvParams* params);
