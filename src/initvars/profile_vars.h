// The flight profile variables of InitVars.
#pragma once

#include <cstdint>

struct AdvParams;

void WriteProfileVars(const AdvParams* params);
int32_t RoundUpToHundred(int32_t value);
