#include "weather/weather_random.h"

// The one state that outlives a section; every section seeds it again.
static uint32_t weatherRandomState = 0;

void SeedWeatherRandom(uint32_t seed) { weatherRandomState = seed; }

int32_t NextWeatherRandom() {
    // Unsigned arithmetic wraps modulo 2^32 by definition.
    weatherRandomState = weatherRandomState * 214013u + 2531011u;
    return static_cast<int32_t>((weatherRandomState >> 16) & 32767u);
}
