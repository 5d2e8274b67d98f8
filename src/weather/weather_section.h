// SetDepWeather, SetRouteWeather and SetArrWeather.
// Run state (shell/run_state.h): WriteWeatherSection reads legs; WriteWeatherBody reads
// the leg list it is handed; all three write script. Each area written first seeds the
// weather draws (weather/weather_random.h) from the tick count.
#pragma once

#include <cstdint>

struct AdvParams;
struct RecordArray;
struct WeatherBlock;

void WriteWeatherSection(int32_t kind, const AdvParams* params);
// Writes nothing when block->present is 0 or legs holds fewer than two records.
void WriteWeatherBody(const WeatherBlock* block, int32_t kind, const RecordArray* legs,
                      int32_t adventureFormat);
// size is in kilometres and is written in miles.
void WriteWeatherArea(int32_t size, int32_t value2, int32_t value3, int32_t value4);
