// CLOUDS, BARO_PRESSURE, VISIBILITY, TEMPERATURE and WINDS from a WeatherBlock.
#pragma once

#include <cstdint>

struct WeatherBlock;

void WriteWeatherStatements(const WeatherBlock* block, int32_t adventureFormat);
