// Resolving route tokens to points: airports, radio aids, fixes, latitude/longitude
// points and airways, the nearest of several aids of one name.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>

#include "geo/spherical.h"
#include "plan/earth.h"
#include "plan/route.h"
#include "standin/size_bounds.h"

namespace {

constexpr double kSameSpotMetres = 2.0 * kMetresPerNauticalMile;

RoutePoint Point(PointKind kind, const std::string& ident, const std::string& name, double lat, double lon) {
    RoutePoint p;
    p.kind = kind;
    p.ident = ident;
    p.name = name;
    p.latitude = lat;
    p.longitude = lon;
    return p;
}

RoutePoint AirportPoint(const Airport& a) {
    RoutePoint p = Point(PointKind::Airport, a.ident, a.name, a.latitude, a.longitude);
    p.airport = &a;
    return p;
}

RoutePoint NavaidPoint(const Navaid& n) {
    PointKind kind = n.row == kRowVor ? PointKind::Vor : n.row == kRowNdb ? PointKind::Ndb : PointKind::Dme;
    RoutePoint p = Point(kind, n.ident, n.name, n.latitude, n.longitude);
    p.frequency = n.frequency;
    p.variation = n.bearing;
    return p;
}

RoutePoint FixPoint(const Fix& f) { return Point(PointKind::Fix, f.ident, f.ident, f.latitude, f.longitude); }

bool HasVorNear(const NavData& data, const Navaid& dme) {
    auto range = data.navaidsByIdent.equal_range(dme.ident);
    for (auto it = range.first; it != range.second; ++it) {
        const Navaid& n = data.navaids[it->second];
        if (n.row == kRowVor &&
            GreatCircleDistance(n.latitude, n.longitude, dme.latitude, dme.longitude) < kSameSpotMetres)
            return true;
    }
    return false;
}

// Every point of that identifier: VORs, NDBs, stand-alone DMEs, fixes, airports.
std::vector<RoutePoint> PointsNamed(const NavData& data, const std::string& ident) {
    std::vector<RoutePoint> points;
    auto navs = data.navaidsByIdent.equal_range(ident);
    for (auto it = navs.first; it != navs.second; ++it) {
        const Navaid& n = data.navaids[it->second];
        if (n.row == kRowVor || n.row == kRowNdb) points.push_back(NavaidPoint(n));
        if ((n.row == kRowDme || n.row == kRowDmeIls) && n.name.find("ILS") == std::string::npos &&
            !HasVorNear(data, n))
            points.push_back(NavaidPoint(n));
    }
    auto fixes = data.fixesByIdent.equal_range(ident);
    for (auto it = fixes.first; it != fixes.second; ++it) points.push_back(FixPoint(data.fixes[it->second]));
    auto airport = data.airportByIdent.find(ident);
    if (airport != data.airportByIdent.end() && !data.airports[airport->second].runways.empty())
        points.push_back(AirportPoint(data.airports[airport->second]));
    return points;
}

// The point nearest (lat, lon); points must not be empty.
RoutePoint Nearest(const std::vector<RoutePoint>& points, double lat, double lon) {
    size_t best = 0;
    double bestDistance = 1e300;
    for (size_t i = 0; i < points.size(); ++i) {
        double d = GreatCircleDistance(lat, lon, points[i].latitude, points[i].longitude);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return points[best];
}

std::string Suggestions(const NavData& data, const std::string& text, bool airportsOnly, double lat, double lon) {
    std::vector<std::string> similar = SimilarIdentifiers(data, text, airportsOnly, lat, lon);
    if (similar.empty()) return "";
    std::string out = " (did you mean ";
    for (size_t i = 0; i < similar.size(); ++i) out += (i ? ", " : "") + similar[i];
    return out + "?)";
}

bool ResolveAirport(const NavData& data, const RouteToken& token, const char* role, double lat, double lon,
                    RoutePoint* out, std::string* error) {
    auto it = data.airportByIdent.find(token.text);
    if (it == data.airportByIdent.end()) {
        double pLat = 0, pLon = 0;
        if (ParseLatLonPoint(token.text, &pLat, &pLon) || !PointsNamed(data, token.text).empty()) {
            *error = std::string("the route must ") + role + " at an airport; '" + token.text + "' is not one";
            return false;
        }
        *error = std::string("unknown ") + (role[0] == 'b' ? "departure" : "arrival") + " airport '" + token.text +
                 "'" + Suggestions(data, token.text, true, lat, lon);
        return false;
    }
    const Airport& a = data.airports[it->second];
    if (a.runways.empty()) {
        *error = "airport " + a.ident + " (" + a.name + ") has no runways in the airport data";
        return false;
    }
    *out = AirportPoint(a);
    return true;
}

// ---- airways ----

struct AirwayNode {
    std::string ident;
    double latitude, longitude;
};

struct AirwayGraph {
    std::vector<AirwayNode> nodes;
    std::vector<std::vector<size_t>> next;
};

size_t NodeOf(AirwayGraph* g, std::map<std::string, size_t>* keys, const std::string& ident, double lat,
              double lon) {
    char key[96];
    std::snprintf(key, sizeof key, "%s@%.3f,%.3f", ident.c_str(), lat, lon);
    auto it = keys->find(key);
    if (it != keys->end()) return it->second;
    g->nodes.push_back({ident, lat, lon});
    g->next.emplace_back();
    keys->emplace(key, g->nodes.size() - 1);
    return g->nodes.size() - 1;
}

AirwayGraph BuildAirway(const NavData& data, const std::string& name) {
    AirwayGraph g;
    std::map<std::string, size_t> keys;
    auto range = data.segmentsByAirway.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        const AirwaySegment& s = data.airwaySegments[it->second];
        size_t a = NodeOf(&g, &keys, s.fromIdent, s.fromLatitude, s.fromLongitude);
        size_t b = NodeOf(&g, &keys, s.toIdent, s.toLatitude, s.toLongitude);
        g.next[a].push_back(b);
        g.next[b].push_back(a);
    }
    return g;
}

// The aid or fix that an airway node stands for.
RoutePoint AirwayPoint(const NavData& data, const AirwayNode& node) {
    std::vector<RoutePoint> named = PointsNamed(data, node.ident);
    std::vector<RoutePoint> close;
    for (const RoutePoint& p : named)
        if (GreatCircleDistance(p.latitude, p.longitude, node.latitude, node.longitude) < kSameSpotMetres &&
            p.kind != PointKind::Airport)
            close.push_back(p);
    if (!close.empty()) {
        // An aid rather than the fix of the same name at the same spot.
        for (const RoutePoint& p : close)
            if (p.kind == PointKind::Vor || p.kind == PointKind::Ndb) return p;
        return close.front();
    }
    return Point(PointKind::Fix, node.ident, node.ident, node.latitude, node.longitude);
}

// Expands the airway from the point `from` to the identifier `to`: appends the points
// after `from` up to and including the exit point.
bool ExpandAirway(const NavData& data, const std::string& airway, const RoutePoint& from, const std::string& to,
                  std::vector<RoutePoint>* out, std::string* error) {
    AirwayGraph g = BuildAirway(data, airway);
    size_t entry = g.nodes.size();
    double entryDistance = kSameSpotMetres;
    for (size_t i = 0; i < g.nodes.size(); ++i) {
        if (g.nodes[i].ident != from.ident) continue;
        double d = GreatCircleDistance(g.nodes[i].latitude, g.nodes[i].longitude, from.latitude, from.longitude);
        if (d < entryDistance) {
            entryDistance = d;
            entry = i;
        }
    }
    if (entry == g.nodes.size()) {
        *error = "airway " + airway + " does not pass " + from.ident + ", so it cannot join " + from.ident +
                 " and " + to;
        return false;
    }
    // Breadth first: the exit reached over the fewest segments.
    std::vector<size_t> previous(g.nodes.size(), g.nodes.size());
    std::vector<bool> seen(g.nodes.size(), false);
    std::deque<size_t> queue{entry};
    seen[entry] = true;
    size_t exit = g.nodes.size();
    while (!queue.empty()) {
        size_t n = queue.front();
        queue.pop_front();
        if (n != entry && g.nodes[n].ident == to) {
            exit = n;
            break;
        }
        for (size_t m : g.next[n]) {
            if (seen[m]) continue;
            seen[m] = true;
            previous[m] = n;
            queue.push_back(m);
        }
    }
    if (exit == g.nodes.size()) {
        *error = "airway " + airway + " does not join " + from.ident + " and " + to;
        return false;
    }
    std::vector<size_t> path;
    for (size_t n = exit; n != entry; n = previous[n]) path.push_back(n);
    for (auto it = path.rbegin(); it != path.rend(); ++it) out->push_back(AirwayPoint(data, g.nodes[*it]));
    return true;
}

bool IsAirway(const NavData& data, const std::string& text) { return data.segmentsByAirway.count(text) > 0; }

size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> SimilarIdentifiers(const NavData& data, const std::string& text, bool airportsOnly,
                                            double latitude, double longitude) {
    struct Hit {
        size_t edits;
        double metres;
        std::string ident;
    };
    std::unordered_map<std::string, Hit> best;
    auto consider = [&](const std::string& ident, double lat, double lon) {
        size_t lengthGap = ident.size() > text.size() ? ident.size() - text.size() : text.size() - ident.size();
        if (lengthGap > 2 || ident == text) return;
        size_t edits = EditDistance(text, ident);
        if (edits > 2) return;
        double metres = GreatCircleDistance(latitude, longitude, lat, lon);
        auto it = best.find(ident);
        if (it == best.end())
            best.emplace(ident, Hit{edits, metres, ident});
        else if (metres < it->second.metres)
            it->second.metres = metres;
    };
    for (const Airport& a : data.airports)
        if (!a.runways.empty()) consider(a.ident, a.latitude, a.longitude);
    if (!airportsOnly) {
        for (const Navaid& n : data.navaids)
            if (n.row == kRowVor || n.row == kRowNdb) consider(n.ident, n.latitude, n.longitude);
        for (const Fix& f : data.fixes) consider(f.ident, f.latitude, f.longitude);
    }
    std::vector<Hit> hits;
    for (auto& entry : best) hits.push_back(entry.second);
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.edits != b.edits) return a.edits < b.edits;
        if (a.metres != b.metres) return a.metres < b.metres;
        return a.ident < b.ident;
    });
    std::vector<std::string> out;
    for (size_t i = 0; i < hits.size() && i < 3; ++i) out.push_back(hits[i].ident);
    return out;
}

namespace {

// The planner adds a top of climb and a bottom of descent to the route's points.
constexpr size_t kMaxRoutePoints = kMaxPlanLegs - 2;

bool TooManyPoints(const Route& route, std::string* error) {
    if (route.points.size() <= kMaxRoutePoints) return false;
    *error = "the route makes more than " + std::to_string(kMaxPlanLegs) + " legs, the most a plan may have";
    return true;
}

}  // namespace

bool ResolveRoute(const NavData& data, const std::vector<RouteToken>& tokens, Route* route, std::string* error) {
    route->points.clear();
    std::vector<const RouteToken*> list;
    for (const RouteToken& t : tokens)
        if (t.text != "DCT") list.push_back(&t);
    if (list.size() < 2) {
        *error = "a route needs at least a departure and an arrival airport";
        return false;
    }
    RoutePoint departure;
    if (!ResolveAirport(data, *list.front(), "begin", 0, 0, &departure, error)) return false;
    route->points.push_back(departure);
    for (size_t i = 1; i + 1 < list.size(); ++i) {
        // Airways can make thousands of points of a few bytes of route.
        if (TooManyPoints(*route, error)) return false;
        const RouteToken& t = *list[i];
        const RoutePoint previous = route->points.back();
        bool nextIsLast = i + 2 == list.size();
        double lat = 0, lon = 0;
        if (ParseLatLonPoint(t.text, &lat, &lon)) {
            route->points.push_back(Point(PointKind::LatLon, "", t.text, lat, lon));
            continue;
        }
        std::vector<RoutePoint> named = PointsNamed(data, t.text);
        if (IsAirway(data, t.text) && (named.empty() || !nextIsLast)) {
            if (nextIsLast && named.empty()) {
                *error = "airway " + t.text + " must end at a fix or aid before the arrival airport";
                return false;
            }
            // A name that is an airway and a point too is the airway when the airway
            // passes the previous point.
            std::vector<RoutePoint> expanded;
            std::string airwayError;
            if (ExpandAirway(data, t.text, previous, list[i + 1]->text, &expanded, &airwayError)) {
                route->points.insert(route->points.end(), expanded.begin(), expanded.end());
                ++i;  // the exit point is in place
                continue;
            }
            if (named.empty()) {
                *error = airwayError;
                return false;
            }
        }
        if (named.empty()) {
            *error = "unknown identifier '" + t.text + "'" +
                     Suggestions(data, t.text, false, previous.latitude, previous.longitude);
            return false;
        }
        double refLat = t.hasPosition ? t.latitude : previous.latitude;
        double refLon = t.hasPosition ? t.longitude : previous.longitude;
        route->points.push_back(Nearest(named, refLat, refLon));
    }
    const RoutePoint& last = route->points.back();
    RoutePoint arrival;
    if (!ResolveAirport(data, *list.back(), "end", last.latitude, last.longitude, &arrival, error)) return false;
    route->points.push_back(arrival);
    return !TooManyPoints(*route, error);
}
