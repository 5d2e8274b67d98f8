// Magnetic variation at a point: the World Magnetic Model 2025 within its years, else
// the slaved variation of the nearest VOR of the navigation data.
#pragma once

#include <string>

#include "plan/nav_data.h"

// The variation at a point (east positive, degrees) at decimalYear: the model's
// declination for 2025.0 to 2030.0, else the nearest VOR's slaved variation. *source
// names it ("WMM2025", "VOR ident", or "none" when neither is there).
double MagneticVariation(const NavData& data, double latitude, double longitude, double decimalYear,
                         std::string* source);

// The nearest VOR's slaved variation alone; false when the data hold no VOR.
bool NearestVorVariation(const NavData& data, double latitude, double longitude, double* variation,
                         std::string* ident);
