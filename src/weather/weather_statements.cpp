// Placeholder: not written yet.
#include "weather/weather_statements.h"
void WriteWeatherStatements(const WeatherBlock*, int32_t) {}
