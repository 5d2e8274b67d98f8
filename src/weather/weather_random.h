// The weather area's pseudo-random draws: a 32-bit linear congruential generator,
// s = s * 214013 + 2531011 (mod 2^32), each draw bits 16 to 30 of the new state.
#pragma once

#include <cstdint>

void SeedWeatherRandom(uint32_t seed);
// The next draw, 0 to 32767.
int32_t NextWeatherRandom();
