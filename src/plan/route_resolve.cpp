// Resolving route tokens to points: airports, radio aids, fixes, latitude/longitude
// points and airways, the nearest of several aids of one name.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>

#include "files/size_bounds.h"
#include "geo/spherical.h"
#include "geo/units.h"
#include "plan/route.h"
#include "text/quoted_input.h"

namespace {

// Turns route tokens into positioned points. ResolveRoute takes the departure first, then each
// middle token as coordinates, an airway or a named point, and the arrival last; the point
// resolved just before is the reference for choosing among aids of one name. An airway is built
// from its segments as a graph and searched for the exit that the next token names. Airport points
// hold pointers into the NavData, so the data must outlive the route and its airports must stay
// where they are.
constexpr double kSameSpotMetres = 2.0 * kMetresPerNauticalMile;

// An identifier fit to be offered in a message: printable ASCII, short as the data's are.
bool Offerable(std::string_view ident) {
    if (ident.empty() || ident.size() > kQuotedInputBytes) return false;
    for (char c : ident)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

RoutePoint Point(PointKind kind, const std::string& ident, const std::string& name, double lat, double lon) {
    RoutePoint p;
    p.kind = kind;
    p.ident = ident;
    p.name = name;
    p.latitude = lat;
    p.longitude = lon;
    return p;
}

// The point keeps the address of a, so a must be an element of the data and not a temporary.
RoutePoint AirportPoint(const Airport& a) {
    RoutePoint p = Point(PointKind::Airport, a.ident, a.name, a.latitude, a.longitude);
    p.airport = &a;
    return p;
}

RoutePoint NavaidPoint(const Navaid& n) {
    // Whatever is neither a VOR nor an NDB becomes a DME, so callers must pass only rows of these
    // kinds.
    PointKind kind = n.row == kRowVor ? PointKind::Vor : n.row == kRowNdb ? PointKind::Ndb : PointKind::Dme;
    RoutePoint p = Point(kind, n.ident, n.name, n.latitude, n.longitude);
    p.frequency = n.frequency;
    // The bearing is copied for each kind of aid but is a variation only for a VOR.
    p.variation = n.bearing;
    return p;
}

RoutePoint FixPoint(const Fix& f) { return Point(PointKind::Fix, f.ident, f.ident, f.latitude, f.longitude); }

// The latitudes of the VORs among aids, sorted: a DME asks only those within
// kSameSpotMetres of latitude whether one stands at its spot, so that many aids of one
// identifier cost n log n, not n squared.
struct VorLatitudes {
    std::vector<std::pair<double, const Navaid*>> sorted;
};

VorLatitudes VorsOf(const NavData& data, RecordSpan aids) {
    VorLatitudes v;
    for (uint32_t i : aids)
        if (data.navaids[i].row == kRowVor) v.sorted.push_back({data.navaids[i].latitude, &data.navaids[i]});
    std::sort(v.sorted.begin(), v.sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return v;
}

bool HasVorNear(const VorLatitudes& vors, const Navaid& dme) {
    // kSameSpotMetres is 2 nm: 2/60 of a degree of latitude; a little more is asked.
    double window = 2.5 / 60.0;
    auto it = std::lower_bound(vors.sorted.begin(), vors.sorted.end(), dme.latitude - window,
                               [](const auto& entry, double lat) { return entry.first < lat; });
    for (; it != vors.sorted.end() && it->first <= dme.latitude + window; ++it) {
        const Navaid& n = *it->second;
        if (GreatCircleDistance(n.latitude, n.longitude, dme.latitude, dme.longitude) < kSameSpotMetres) return true;
    }
    return false;
}

// Every point of that identifier: VORs, NDBs, stand-alone DMEs, fixes, airports, in
// this order (each kind in file order), so that of points equally near the one taken is
// the VOR before the NDB before the DME before the fix.
std::vector<RoutePoint> PointsNamed(const NavData& data, const std::string& ident) {
    std::vector<RoutePoint> points;
    RecordSpan navs = NavaidsNamed(data, ident);
    VorLatitudes vors = VorsOf(data, navs);
    for (uint32_t i : navs)
        if (data.navaids[i].row == kRowVor) points.push_back(NavaidPoint(data.navaids[i]));
    for (uint32_t i : navs)
        if (data.navaids[i].row == kRowNdb) points.push_back(NavaidPoint(data.navaids[i]));
    for (uint32_t i : navs) {
        const Navaid& n = data.navaids[i];
        if ((n.row == kRowDme || n.row == kRowDmeIls) && n.name.find("ILS") == std::string::npos &&
            !HasVorNear(vors, n))
            points.push_back(NavaidPoint(n));
    }
    for (uint32_t i : FixesNamed(data, ident)) points.push_back(FixPoint(data.fixes[i]));
    const Airport* airport = FindAirport(data, ident);
    if (airport && !airport->runways.empty()) points.push_back(AirportPoint(*airport));
    return points;
}

// The point nearest (lat, lon); points must not be empty.
RoutePoint Nearest(const std::vector<RoutePoint>& points, double lat, double lon) {
    size_t best = 0;
    double bestDistance = 1e300;
    for (size_t i = 0; i < points.size(); ++i) {
        double d = GreatCircleDistance(lat, lon, points[i].latitude, points[i].longitude);
        // The strict comparison keeps the earlier point on a tie, so the order in which
        // PointsNamed lists its points decides: aids, then fixes, then the airport.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return points[best];
}

// Gives an empty string when nothing is similar, so callers can append the result without a test.
// Two hits read " (did you mean ABC, ABD?)".
std::string Suggestions(const NavData& data, const std::string& text, bool airportsOnly, double lat, double lon) {
    std::vector<std::string> similar = SimilarIdentifiers(data, text, airportsOnly, lat, lon);
    if (similar.empty()) return "";
    std::string out = " (did you mean ";
    for (size_t i = 0; i < similar.size(); ++i) out += (i ? ", " : "") + similar[i];
    return out + "?)";
}

bool ResolveAirport(const NavData& data, const RouteToken& token, const char* role, double lat, double lon,
                    RoutePoint* out, std::string* error) {
    const Airport* found = FindAirport(data, token.text);
    if (!found) {
        double pLat = 0, pLon = 0;
        if (ParseLatLonPoint(token.text, &pLat, &pLon) || !PointsNamed(data, token.text).empty()) {
            *error = std::string("the route must ") + role + " at an airport; " + QuotedInput(token.text) + " is not one";
            return false;
        }
        *error = std::string("unknown ") + (role[0] == 'b' ? "departure" : "arrival") + " airport " + QuotedInput(token.text) +
                 Suggestions(data, token.text, true, lat, lon);
        return false;
    }
    const Airport& a = *found;
    if (a.runways.empty()) {
        *error = "airport " + QuotedInput(a.ident) + " (" + QuotedInput(a.name) + ") has no runways in the airport data";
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

// next[i] lists the neighbours of nodes[i], as indices into nodes. NodeOf grows both vectors
// together, and they must stay the same length.
struct AirwayGraph {
    std::vector<AirwayNode> nodes;
    std::vector<std::vector<size_t>> next;
};

// Returns the node for an identifier at a position, adding it if it is new. The key joins the
// identifier with the position to three decimals, about 100 m of latitude, so segments that meet
// share a node while two fixes of one name far apart stay separate.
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
    for (uint32_t i : SegmentsOfAirway(data, name)) {
        const AirwaySegment& s = data.airwaySegments[i];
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
    // With no aid or fix of that name close by, the airway's own coordinates make the point, so
    // the route keeps each node on the path.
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
        *error = "airway " + QuotedInput(airway) + " does not pass " + QuotedInput(from.ident) + ", so it cannot join " +
                 QuotedInput(from.ident) + " and " + QuotedInput(to);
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
        *error = "airway " + QuotedInput(airway) + " does not join " + QuotedInput(from.ident) + " and " + QuotedInput(to);
        return false;
    }
    std::vector<size_t> path;
    for (size_t n = exit; n != entry; n = previous[n]) path.push_back(n);
    for (auto it = path.rbegin(); it != path.rend(); ++it) out->push_back(AirwayPoint(data, g.nodes[*it]));
    return true;
}

bool IsAirway(const NavData& data, const std::string& text) { return !SegmentsOfAirway(data, text).empty(); }

// Those of the points that stand at a point of the airway of their name.
std::vector<RoutePoint> OnAirway(const NavData& data, const std::string& airway, const std::vector<RoutePoint>& points) {
    AirwayGraph g = BuildAirway(data, airway);
    std::vector<RoutePoint> on;
    for (const RoutePoint& p : points) {
        bool found = false;
        for (const AirwayNode& n : g.nodes)
            found = found || (n.ident == p.ident &&
                              GreatCircleDistance(n.latitude, n.longitude, p.latitude, p.longitude) < kSameSpotMetres);
        if (found) on.push_back(p);
    }
    return on;
}

// The edit distance of a and b when it is at most limit, else limit + 1. Only the band
// of cells within limit of the diagonal is worked out, and the work stops as soon as a
// whole row exceeds limit: a cost in proportion to the length, not its square (long
// identifiers in hostile data or a long token cost little).
size_t EditDistanceUpTo(std::string_view a, std::string_view b, size_t limit) {
    size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    if (gap > limit) return limit + 1;
    const size_t over = limit + 1;
    std::vector<size_t> row(b.size() + 1, over), next(b.size() + 1, over);
    for (size_t j = 0; j <= b.size() && j <= limit; ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t from = i > limit ? i - limit : 1;
        size_t to = std::min(b.size(), i + limit);
        std::fill(next.begin(), next.end(), over);
        next[0] = i <= limit ? i : over;
        size_t best = next[0];
        for (size_t j = from; j <= to; ++j) {
            size_t cost = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            next[j] = std::min(cost, over);
            best = std::min(best, next[j]);
        }
        if (best > limit) return over;
        row.swap(next);
    }
    return std::min(row[b.size()], over);
}


}  // namespace

std::vector<std::string> SimilarIdentifiers(const NavData& data, const std::string& text, bool airportsOnly,
                                            double latitude, double longitude) {
    struct Hit {
        size_t edits;
        double metres;
        std::string ident;
        size_t prefix = 0;       // letters in common at the front
        double runwayMetres = 0;   // an airport's longest runway
    };
    std::unordered_map<std::string, Hit> best;
    auto consider = [&](const std::string& ident, double lat, double lon, double runwayMetres = 0) {
        size_t lengthGap = ident.size() > text.size() ? ident.size() - text.size() : text.size() - ident.size();
        if (lengthGap > 2 || ident == text || !Offerable(ident)) return;
        size_t edits = EditDistanceUpTo(text, ident, 2);
        if (edits > 2) return;
        double metres = std::isnan(latitude) ? 0.0 : GreatCircleDistance(latitude, longitude, lat, lon);
        auto it = best.find(ident);
        size_t prefix = 0;
        while (prefix < ident.size() && prefix < text.size() && ident[prefix] == text[prefix]) ++prefix;
        if (it == best.end())
            best.emplace(ident, Hit{edits, metres, ident, prefix, runwayMetres});
        else if (metres < it->second.metres)
            it->second.metres = metres;
    };
    for (const Airport& a : data.airports) {
        if (a.runways.empty()) continue;
        double longest = 0;
        for (const RunwayEnds& r : a.runways)
            longest = std::max(longest, GreatCircleDistance(r.latitude[0], r.longitude[0], r.latitude[1], r.longitude[1]));
        consider(a.ident, a.latitude, a.longitude, longest);
    }
    if (!airportsOnly) {
        for (const Navaid& n : data.navaids)
            if (n.row == kRowVor || n.row == kRowNdb) consider(n.ident, n.latitude, n.longitude);
        for (const Fix& f : data.fixes) consider(f.ident, f.latitude, f.longitude);
    }
    std::vector<Hit> hits;
    for (auto& entry : best) hits.push_back(entry.second);
    // Spelling first: fewer changes, then more letters in common at the front; then the
    // nearest, or without a point to be near (latitude NaN: the departure airport) the
    // larger airport (the longer runway: EGLL before EGLA for "EGLX").
    bool noPoint = std::isnan(latitude);
    std::sort(hits.begin(), hits.end(), [noPoint](const Hit& a, const Hit& b) {
        if (a.edits != b.edits) return a.edits < b.edits;
        if (a.prefix != b.prefix) return a.prefix > b.prefix;
        if (noPoint && a.runwayMetres != b.runwayMetres) return a.runwayMetres > b.runwayMetres;
        if (a.metres != b.metres) return a.metres < b.metres;
        return a.ident < b.ident;
    });
    std::vector<std::string> out;
    for (size_t i = 0; i < hits.size() && i < 3; ++i) out.push_back(hits[i].ident);
    return out;
}

namespace {

// The planner may add a top of climb and a bottom of descent to the route's points.
constexpr size_t kMaxRoutePoints = kMaxPlanLegs - 2;

bool TooManyPoints(const Route& route, std::string* error) {
    if (route.points.size() <= kMaxRoutePoints) return false;
    *error = "the route makes more than " + std::to_string(kMaxPlanLegs) + " legs, the most a plan may have";
    return true;
}

// An airway's form of name: one to three letters, then one to four digits, maybe a
// letter (UN857, J42, L603, UL726, A1, Y101, T9A).
bool LooksLikeAirway(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && i < 3 && text[i] >= 'A' && text[i] <= 'Z') ++i;
    size_t letters = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    size_t digits = i - letters;
    if (i < text.size() && text[i] >= 'A' && text[i] <= 'Z') ++i;
    return letters >= 1 && digits >= 1 && digits <= 4 && i == text.size();
}

// "; did you mean UN857?" for up to three airways one change from text, in name order.
std::string SimilarAirways(const NavData& data, const std::string& text) {
    std::vector<std::string> names;
    const std::string* last = nullptr;
    for (uint32_t i : data.segmentOrder) {
        const std::string& name = data.airwaySegments[i].name;
        if (last && *last == name) continue;
        last = &name;
        if (Offerable(name) && EditDistanceUpTo(text, name, 1) <= 1) names.push_back(name);
        if (names.size() == 3) break;
    }
    if (names.empty()) return "";
    std::string out = "; did you mean ";
    for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out + "?";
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
    // The departure has no point before it to be near: NaN asks for the larger airports.
    if (!ResolveAirport(data, *list.front(), "begin", std::nan(""), std::nan(""), &departure, error)) return false;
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
                *error = "airway " + QuotedInput(t.text) + " must end at a fix or aid before the arrival airport";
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
        if (named.empty() && !nextIsLast && LooksLikeAirway(t.text)) {
            *error = "unknown airway " + QuotedInput(t.text) + " (no airway and no point of that name" +
                     SimilarAirways(data, t.text) + ")";
            return false;
        }
        if (named.empty()) {
            *error = "unknown identifier " + QuotedInput(t.text) +
                     Suggestions(data, t.text, false, previous.latitude, previous.longitude);
            return false;
        }
        double refLat = t.hasPosition ? t.latitude : previous.latitude;
        double refLon = t.hasPosition ? t.longitude : previous.longitude;
        // The entry of an airway that follows is the aid or fix of that name on the
        // airway, even when another of the name lies nearer the point before it.
        if (!t.hasPosition && i + 2 < list.size() && IsAirway(data, list[i + 1]->text)) {
            std::vector<RoutePoint> onAirway = OnAirway(data, list[i + 1]->text, named);
            if (!onAirway.empty()) named = onAirway;
        }
        route->points.push_back(Nearest(named, refLat, refLon));
    }
    const RoutePoint& last = route->points.back();
    RoutePoint arrival;
    if (!ResolveAirport(data, *list.back(), "end", last.latitude, last.longitude, &arrival, error)) return false;
    route->points.push_back(arrival);
    return !TooManyPoints(*route, error);
}
