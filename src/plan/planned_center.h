// A control centre of a planned flight, as the flight file takes it.
#pragma once

#include <string>

struct PlannedCenter {
    std::string name;      // what the plug-in spells: at most 5 characters for derived units
    std::string fullName;  // the unit's name in full, for the summary and the INI file's comments
    double latitude = 0, longitude = 0, frequency = 0;
    double minAltitude = 0, maxAltitude = 0, range = 0;
    int centerType = 1;
};

