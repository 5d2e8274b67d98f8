// Weather for the flight file's weather blocks, read from a METAR report.
#pragma once

#include <string>

struct CloudValues {
    int top = 0, base = 0, coverage = 0, clouds6 = 0, clouds7 = 0, clouds8 = 0;
};
struct WindValues {
    int top = 0, base = 0, winds5 = 0, winds6 = 0, windType = 0, winds7 = 0;
};
struct TemperatureValues {
    int level = 0, temperature = 0;
};

// The members of one weather block, as the flight file names them.
struct WeatherValues {
    int present = 1;
    CloudValues upperCloud, lowerCloud, stormCloud;
    WindValues wind1, wind2, wind3, wind4;
    int pressure = 2992, baroValue = 0;
    TemperatureValues temperature1, temperature2, temperature3;
    int temperatureValue = 0, visibility = 0, stormPresent = 0;
};

// Reads a METAR (wind, gusts, visibility, cloud layers, temperature, QNH in hPa or
// inHg) at an airport of elevationFeet into *out. False with *error telling the group
// that does not read.
bool ParseMetar(const std::string& text, int elevationFeet, WeatherValues* out, std::string* error);

// The report's station: its first group (after METAR or SPECI) when that is four
// letters, upper-cased; "" when the text names none.
std::string MetarStation(const std::string& text);
