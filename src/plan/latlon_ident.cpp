// The short identifiers of latitude/longitude points.
#include "plan/latlon_ident.h"

#include <cmath>
#include <cstdio>

namespace {

// Whether degrees is a whole number of degrees, to within a tenth of an arc-second.
bool WholeDegree(double degrees) { return std::fabs(degrees - std::round(degrees)) < 1.0 / 36000.0; }

}  // namespace

std::string LatLonShortIdent(double latitude, double longitude, int* sequence) {
    char text[16];
    // The range check keeps latitude to two digits and longitude to 180, so the formats below
    // yield five characters; a NaN fails the comparison and gets a numbered name.
    if (WholeDegree(latitude) && WholeDegree(longitude) && std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180) {
        int lat = static_cast<int>(std::lround(std::fabs(latitude)));
        int lon = static_cast<int>(std::lround(std::fabs(longitude)));
        // Longitudes 180 and -180 are the same meridian, so both count as west: 50N gives "50N80"
        // either way.
        bool north = latitude >= 0, east = longitude >= 0 && lon != 180;
        char quadrant = north ? (east ? 'E' : 'N') : (east ? 'S' : 'W');
        // The letter's place stands for the dropped hundred: 33S 151E becomes "33S51", 33S 051E
        // "3351S".
        if (lon < 100)
            std::snprintf(text, sizeof text, "%02d%02d%c", lat, lon, quadrant);
        else
            std::snprintf(text, sizeof text, "%02d%c%02d", lat, quadrant, lon - 100);
        return text;
    }
    // Whole-degree points return before this, leaving the caller's count untouched.
    int n = ++*sequence;
    if (n <= 99)
        std::snprintf(text, sizeof text, "WPT%02d", n);
    else
        std::snprintf(text, sizeof text, "W%04d", n % 10000);
    return text;
}
