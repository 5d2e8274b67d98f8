// Magnetic variation from the model or from the radio aids.
#include "plan/magnetic.h"

#include "geo/spherical.h"
#include "plan/wmm.h"

// Scans every radio aid for the VOR row at the smallest great-circle distance. No range limit
// applies, and both outputs stay untouched on false.
bool NearestVorVariation(const NavData& data, double latitude, double longitude, double* variation,
                         std::string* ident) {
    double best = 1e300;
    const Navaid* chosen = nullptr;
    for (const Navaid& n : data.navaids) {
        if (n.row != kRowVor) continue;
        double d = GreatCircleDistance(latitude, longitude, n.latitude, n.longitude);
        // Strict, so of two VORs equally far away the one loaded first is kept.
        if (d < best) {
            best = d;
            chosen = &n;
        }
    }
    if (!chosen) return false;
    *variation = chosen->bearing;
    *ident = chosen->ident;
    return true;
}

double MagneticVariation(const NavData& data, double latitude, double longitude, double decimalYear,
                         std::string* source) {
    // Both ends count: 2030.0 still uses the model, while 2030.1 or the unset date 0 falls through
    // to the VORs.
    if (decimalYear >= 2025.0 && decimalYear <= 2030.0) {
        *source = "WMM2025";
        return WmmDeclination(latitude, longitude, 0.0, decimalYear);
    }
    double declination = 0;
    std::string ident;
    if (NearestVorVariation(data, latitude, longitude, &declination, &ident)) {
        *source = "VOR " + ident;
        return declination;
    }
    *source = "none";
    // The source "none" tells this zero from a real variation of zero.
    return 0.0;
}
