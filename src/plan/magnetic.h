// Magnetic variation at a point, from the radio aids of the navigation data.
#pragma once

#include <string>

#include "plan/nav_data.h"

// The variation at a point (east positive, degrees): the nearest VOR's slaved
// variation; *source names it ("VOR ident"), or is "none" when the data hold no VOR.
double MagneticVariation(const NavData& data, double latitude, double longitude, double decimalYear,
                         std::string* source);

// The nearest VOR's slaved variation alone; false when the data hold no VOR.
bool NearestVorVariation(const NavData& data, double latitude, double longitude, double* variation,
                         std::string* ident);
