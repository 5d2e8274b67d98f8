#include "weather/weather_area_rules.h"

#include "shell/numbers.h"

int32_t WeatherAreaSize(int32_t kind, double lengthMetres) {
    int32_t size = TruncToInt32((lengthMetres + lengthMetres) * 0.001);
    // A departure area of length 0 keeps size 0; route and arrival get the largest.
    if (kind != 0 && !(lengthMetres > 0)) size = kWeatherAreaMaxSize;
    if (size > kWeatherAreaMaxSize) size = kWeatherAreaMaxSize;
    return size;
}

int32_t WeatherAreaBound(double measure) { return TruncToInt32(measure); }

int32_t DrawModulo(int32_t draw, int32_t bound) {
    // A remainder by 0 is undefined. With draw >= 0 no other divisor can overflow,
    // INT32_MIN and -1 included.
    if (bound == 0) return 0;
    return draw % bound;
}
