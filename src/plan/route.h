// A route: the tokens a user or a plan file gives, and the points they resolve to in
// the navigation data.
#pragma once

#include <string>
#include <vector>

#include "plan/nav_data.h"

// One element of a route as written: an identifier, an airway name, "DCT" or a
// latitude/longitude point. A plan file may give the position it means (hasPosition):
// the identifier then resolves to the aid of that name nearest that position.
struct RouteToken {
    std::string text;
    bool hasPosition = false;
    double latitude = 0, longitude = 0;
};

enum class PointKind { Airport, Vor, Ndb, Dme, Fix, LatLon };

struct RoutePoint {
    PointKind kind = PointKind::Fix;
    std::string ident;
    std::string name;
    double latitude = 0, longitude = 0;
    int frequency = 0;       // as nav.dat gives it (kHz for an NDB, 10 kHz units else)
    double variation = 0;    // a VOR's slaved variation, degrees east
    const Airport* airport = nullptr;
};

struct Route {
    std::vector<RoutePoint> points;  // first and last are the airports
};

// Splits a route line at blanks, upper-cased.
std::vector<RouteToken> RouteLineTokens(const std::string& line);

// A latitude/longitude point written as 5000N00830E (degrees and minutes), 50N008E,
// 500000N0083000E (with seconds) or 50.5N8.25E; false when text is not one.
bool ParseLatLonPoint(const std::string& text, double* latitude, double* longitude);

// Resolves the tokens against the data. On failure returns false with *error one line
// naming the token and what is wrong (with "did you mean" for an unknown identifier).
bool ResolveRoute(const NavData& data, const std::vector<RouteToken>& tokens, Route* route, std::string* error);

// Up to three known identifiers spelt most like text (edit distance at most 2): fewer
// edits first, then more letters in common at the front, then the nearest to (lat,
// lon), or with latitude NaN (no point to be near) the airport of the longest runway;
// airportsOnly limits them to airports.
std::vector<std::string> SimilarIdentifiers(const NavData& data, const std::string& text, bool airportsOnly,
                                            double latitude, double longitude);
