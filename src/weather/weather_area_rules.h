// The numbers of the weather area statement, from the host's measures of a segment.
#pragma once

#include <cstdint>

constexpr int32_t kWeatherAreaMaxSize = 2000;  // kilometres

// The area size in kilometres from the segment length in metres: twice the length;
// for the route and the arrival (kinds 1, 2) a length that is not above 0 gives the
// largest size. Never above kWeatherAreaMaxSize.
int32_t WeatherAreaSize(int32_t kind, double lengthMetres);
// The bound of the third draw: the host's second measure truncated toward zero.
int32_t WeatherAreaBound(double measure);
// draw (0 to 32767) modulo bound, truncating, so never negative; 0 when the bound is 0.
int32_t DrawModulo(int32_t draw, int32_t bound);
