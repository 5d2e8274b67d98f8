// The flight profile variables of InitVars.
// Run state (shell/run_state.h): reads legs and filedAltitude; writes script (the radio
// tuning's lines too).
#pragma once

#include <cstdint>

struct AdvParams;

void WriteProfileVars(const AdvParams* params);
int32_t RoundUpToHundred(int32_t value);
