// Placeholder: not written yet.
#include "weather/weather_section.h"
void WriteWeatherSection(int32_t, const AdvParams*) {}
void WriteWeatherBody(const WeatherBlock*, int32_t, const RecordArray*, int32_t) {}
void WriteWeatherArea(int32_t, int32_t, int32_t, int32_t) {}
