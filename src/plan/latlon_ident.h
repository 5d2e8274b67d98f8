// Five-character identifiers of latitude/longitude route points, as ATC can say them.
#pragma once

#include <string>

// The ARINC 424 short form for a point on whole degrees: latitude's two digits, the
// longitude's last two digits and a letter for the quadrant (N north-west, E north-east,
// S south-east, W south-west) at the end when the longitude is below 100 degrees
// (51N015W "5115N") or in the middle from 100 degrees on (50N140W "50N40"). Any other
// point is "WPT" and its number among such points of the route, *sequence counted up
// from 1 ("WPT01", ..., "WPT99", then "W0100").
std::string LatLonShortIdent(double latitude, double longitude, int* sequence);
