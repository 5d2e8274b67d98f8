// The control units along a route: which units, their stretches of the route, and
// the circles that make the plug-in's choice land on them.
#include "plan/control_units.h"

#include <algorithm>
#include <cmath>

#include "geo/course_steps.h"
#include "geo/degrees.h"
#include "geo/spherical.h"
#include "geo/units.h"
#include "plan/unit_names.h"
#include "text/ascii_case.h"
#include "text/single_byte_text.h"

namespace {

constexpr double kReachNm = 40.0;        // how far from the route an airport's rows count
constexpr double kTerminalNm = 40.0;     // the stretch of the departure's and arrival's units
constexpr double kSampleNm = 10.0;       // the spacing of the route's samples
constexpr double kShortestStretchNm = 30.0;  // a shorter en-route stretch joins its neighbour
constexpr double kOverlapNm = 10.0;      // each circle reaches this far past its stretch
constexpr double kSmallestRangeNm = 20.0;  // the plug-in lists a circle 5 nm inside its range
// The frequency of the general en-route entries: the plug-in's own for its general
// en-route control.
constexpr double kGeneralFrequency = 133.10;

// A unit from the data: its name in full, frequency (MHz) and airport.
struct Unit {
    std::string fullName;
    double frequency = 0;
    const Airport* airport = nullptr;
};

// A stretch of the route [from, to] (nm from the departure) and whose it is: an index
// into the en-route units, or -1 for the general entry of region.
struct Stretch {
    double from = 0, to = 0;
    int unit = -1;
    std::string region;
    bool Same(const Stretch& o) const { return unit == o.unit && (unit >= 0 || region == o.region); }
};

std::string Letters(const std::string& name) {
    std::string out;
    for (char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += UpperAscii(c);
    return out;
}

// Whether a and b are equal or differ by one letter changed, added or left out.
bool OneEditApart(const std::string& a, const std::string& b) {
    if (a == b) return true;
    const std::string& s = a.size() <= b.size() ? a : b;
    const std::string& l = a.size() <= b.size() ? b : a;
    if (l.size() - s.size() > 1) return false;
    size_t i = 0;
    while (i < s.size() && s[i] == l[i]) ++i;
    if (s.size() == l.size()) return s.compare(i + 1, std::string::npos, l, i + 1, std::string::npos) == 0;
    return s.compare(i, std::string::npos, l, i + 1, std::string::npos) == 0;
}

// The unit's name in full; a name that tells only the kind of unit ("APP", "APP/DEP")
// gets its airport's identifier in front.
std::string FullName(const Airport& a, const std::string& unit) {
    static const char* const kGeneric[] = {"APP",    "DEP", "APPROACH", "DEPARTURE", "ARRIVAL", "RADAR",
                                           "CON",    "CONTROL", "DIRECTOR", "GCA", "TRACON", "TMA",
                                           "FINAL",  "RADIO", "INFO", "CENTER", "CENTRE", "ACC", "CTR"};
    std::string name = UpperAsciiText(unit.empty() ? a.ident : unit);
    bool telling = false;
    std::string word;
    for (char c : name + " ") {
        if (c == ' ' || c == '/' || c == '-' || c == '(' || c == ')') {
            bool generic = word.empty();
            for (const char* g : kGeneric) generic = generic || word == g;
            telling = telling || !generic;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!telling) name = a.ident + " " + name;
    return NavDataTextToSingleByte(name, 60);
}

bool IcaoIdent(const std::string& ident) {
    if (ident.size() != 4) return false;
    for (char c : ident)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

bool Usable(const AirportFrequency& f) { return f.frequency > 0 && f.frequency < 100000; }

// The airport's own unit of the rows in order, a controlling one before an advisory one;
// false when it has none.
bool OwnUnit(const Airport& a, std::initializer_list<int> rows, Unit* out) {
    for (bool advisoryToo : {false, true})
        for (int row : rows)
            for (const AirportFrequency& f : a.frequencies) {
                if (f.row != row || !Usable(f) || (!advisoryToo && IsAdvisoryUnit(f.name))) continue;
                *out = Unit{FullName(a, f.name), f.frequency / 100.0, &a};
                return true;
            }
    return false;
}

bool EnRouteName(const std::string& name) {
    for (const char* w : {"CENTER", "CENTRE", "CONTROL", "RADAR", "ACC", "CTR"})
        if (HasUnitWord(name, w)) return true;
    return false;
}

// The route as distances: along[i] nm from the departure to point i.
struct RouteLine {
    const std::vector<RoutePoint>* points;
    std::vector<double> along;
};

RouteLine LineOf(const Route& route) {
    RouteLine line{&route.points, std::vector<double>(route.points.size(), 0.0)};
    for (size_t i = 1; i < route.points.size(); ++i) {
        const RoutePoint& a = route.points[i - 1];
        const RoutePoint& b = route.points[i];
        line.along[i] =
            line.along[i - 1] + GreatCircleDistance(a.latitude, a.longitude, b.latitude, b.longitude) / kMetresPerNauticalMile;
    }
    return line;
}

void PointAt(const RouteLine& line, double s, double* lat, double* lon) {
    const std::vector<RoutePoint>& p = *line.points;
    size_t i = 1;
    while (i + 1 < p.size() && line.along[i] < s) ++i;
    double span = line.along[i] - line.along[i - 1];
    double f = span > 0 ? std::min(1.0, std::max(0.0, (s - line.along[i - 1]) / span)) : 0.0;
    PointAlongGreatCircle(p[i - 1].latitude, p[i - 1].longitude, p[i].latitude, p[i].longitude, f, lat, lon);
}

double NmBetween(double lat1, double lon1, double lat2, double lon2) {
    return GreatCircleDistance(lat1, lon1, lat2, lon2) / kMetresPerNauticalMile;
}

// The airports with runways within kReachNm of (lat, lon), nearest first.
std::vector<std::pair<double, const Airport*>> AirportsNear(const NavData& data, double lat, double lon) {
    double box = kReachNm / 60.0 + 0.01;
    double lonBox = box / std::max(0.05, std::cos(lat * kRadiansPerDegree));
    std::vector<uint32_t> candidates;
    AirportsNearBox(data, lat, lon, box, lonBox, &candidates);
    std::vector<std::pair<double, const Airport*>> near;
    for (uint32_t index : candidates) {
        const Airport& a = data.airports[index];
        double d = NmBetween(lat, lon, a.latitude, a.longitude);
        if (d < kReachNm) near.push_back({d, &a});
    }
    std::stable_sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return near;
}

bool Duplicate(const std::vector<Unit>& units, const Unit& u) {
    for (const Unit& o : units)
        if (std::fabs(o.frequency - u.frequency) < 0.001 || SameUnitName(o.fullName, u.fullName)) return true;
    return false;
}

// The en-route units near the route, in the order the route meets them, one per
// frequency and name, none of the departure's or the arrival's own units; advisory and
// military rows only when there is no other.
std::vector<Unit> EnRouteUnits(const NavData& data, const RouteLine& line, const std::vector<Unit>& own) {
    std::vector<Unit> found;
    const Airport* dep = line.points->front().airport;
    const Airport* arr = line.points->back().airport;
    double total = line.along.back();
    for (double s = 0; s <= total; s += kSampleNm) {
        double lat = 0, lon = 0;
        PointAt(line, s, &lat, &lon);
        for (const auto& near : AirportsNear(data, lat, lon)) {
            const Airport& a = *near.second;
            if (&a == dep || &a == arr) continue;
            for (const AirportFrequency& f : a.frequencies) {
                if (!Usable(f) || !EnRouteName(f.name)) continue;
                Unit u{FullName(a, f.name), f.frequency / 100.0, &a};
                if (!Duplicate(found, u)) found.push_back(u);
            }
        }
    }
    std::vector<Unit> units;
    bool controlling = false;
    for (const Unit& u : found) controlling = controlling || !IsAdvisoryUnit(u.fullName);
    for (const Unit& u : found)
        if ((!controlling || !IsAdvisoryUnit(u.fullName)) && !Duplicate(own, u) && !Duplicate(units, u))
            units.push_back(u);
    return units;
}

// The en-route part [from, to] of the route in stretches: at each sample the nearest
// en-route unit of the sample's region (the region of the nearest airport, else the one
// before), else the region's general entry; then each unit kept to one stretch (a unit
// met again gives its later stretch to the stretch before) and short stretches joined
// to their neighbours, so that the hand-offs do not flicker.
std::vector<Stretch> EnRouteStretches(const NavData& data, const RouteLine& line, const std::vector<Unit>& units,
                                      double from, double to) {
    std::vector<Stretch> runs;
    std::string region = RegionOf(line.points->front().airport->ident);
    for (double s = from; s < to; s += kSampleNm) {
        double lat = 0, lon = 0;
        PointAt(line, s, &lat, &lon);
        // Only ICAO's four-letter identifiers tell a region (not "0CA5" or "CA12").
        for (const auto& near : AirportsNear(data, lat, lon))
            if (IcaoIdent(near.second->ident)) {
                region = RegionOf(near.second->ident);
                break;
            }
        Stretch here{s, std::min(to, s + kSampleNm), -1, region};
        double best = 1e300;
        for (size_t k = 0; k < units.size(); ++k) {
            if (RegionOf(units[k].airport->ident) != region) continue;
            double d = NmBetween(lat, lon, units[k].airport->latitude, units[k].airport->longitude);
            if (d < best) {
                best = d;
                here.unit = static_cast<int>(k);
            }
        }
        if (!runs.empty() && runs.back().Same(here))
            runs.back().to = here.to;
        else
            runs.push_back(here);
    }
    for (bool changed = true; changed && runs.size() > 1;) {
        changed = false;
        for (size_t i = 1; i < runs.size() && !changed; ++i) {
            bool metBefore = false;
            for (size_t k = 0; k + 1 < i; ++k) metBefore = metBefore || runs[k].Same(runs[i]);
            bool sameAsBefore = runs[i - 1].Same(runs[i]);
            if (metBefore || sameAsBefore || runs[i].to - runs[i].from < kShortestStretchNm) {
                runs[i - 1].to = runs[i].to;
                runs.erase(runs.begin() + static_cast<long>(i));
                changed = true;
            }
        }
        if (!changed && runs.size() > 1 && runs[0].to - runs[0].from < kShortestStretchNm) {
            runs[1].from = runs[0].from;
            runs.erase(runs.begin());
            changed = true;
        }
    }
    return runs;
}

// A name of at most five characters, not yet taken: the identifier, else its first four
// characters and a digit.
std::string UniqueName(const std::string& ident, std::vector<std::string>* taken) {
    std::string base = NavDataTextToSingleByte(ident, 5);
    auto free = [&](const std::string& n) { return std::find(taken->begin(), taken->end(), n) == taken->end(); };
    std::string name = base;
    for (char digit = '2'; !free(name) && digit <= '9'; ++digit) name = base.substr(0, 4) + digit;
    taken->push_back(name);
    return name;
}

PlannedCenter Circle(const std::string& name, const std::string& fullName, double frequency, double lat, double lon,
                     double range, double maxAltitude) {
    PlannedCenter c;
    c.name = name;
    c.fullName = fullName;
    c.latitude = lat;
    c.longitude = lon;
    c.frequency = frequency;
    c.minAltitude = 0;
    c.maxAltitude = maxAltitude;
    c.range = std::max(kSmallestRangeNm, range);
    c.centerType = 1;
    return c;
}

}  // namespace

bool SameUnitName(const std::string& a, const std::string& b) {
    std::string x = Letters(a), y = Letters(b);
    if (x == y) return true;
    return std::min(x.size(), y.size()) >= 6 && OneEditApart(x, y);
}

std::string RegionOf(const std::string& ident) { return ident.empty() ? "?" : std::string(1, UpperAscii(ident[0])); }

void PlanControlUnits(const NavData& data, const Route& route, std::vector<PlannedCenter>* out) {
    out->clear();
    if (route.points.size() < 2 || !route.points.front().airport || !route.points.back().airport) return;
    const Airport& dep = *route.points.front().airport;
    const Airport& arr = *route.points.back().airport;
    RouteLine line = LineOf(route);
    double total = line.along.back();
    Unit depUnit, arrUnit;
    bool hasDep = OwnUnit(dep, {56, 55}, &depUnit);
    // Back to the departure airport, circles round one place cannot hand over: its
    // departure unit stays the one unit of the field.
    bool hasArr = &arr != &dep && OwnUnit(arr, {55, 56}, &arrUnit);
    // The terminal units' stretches, halved on a route too short for both.
    double terminal = std::min(kTerminalNm, total / 2.0);
    double enRouteFrom = hasDep ? terminal : 0.0;
    double enRouteTo = hasArr || (&arr == &dep && hasDep) ? total - terminal : total;
    std::vector<Unit> own;
    if (hasDep) own.push_back(depUnit);
    if (hasArr) own.push_back(arrUnit);
    std::vector<Unit> units = EnRouteUnits(data, line, own);
    std::vector<Stretch> stretches;
    if (enRouteTo > enRouteFrom) stretches = EnRouteStretches(data, line, units, enRouteFrom, enRouteTo);

    // In the order flown, then reversed into the host's order.
    std::vector<PlannedCenter> flown;
    std::vector<std::string> taken;
    if (hasDep)
        flown.push_back(Circle(UniqueName(dep.ident, &taken), depUnit.fullName, depUnit.frequency, dep.latitude,
                               dep.longitude, enRouteFrom + kOverlapNm, 24500));
    for (const Stretch& s : stretches) {
        double lat = 0, lon = 0;
        PointAt(line, (s.from + s.to) / 2.0, &lat, &lon);
        double range = (s.to - s.from) / 2.0 + kOverlapNm;
        if (s.unit >= 0) {
            const Unit& u = units[static_cast<size_t>(s.unit)];
            flown.push_back(Circle(UniqueName(u.airport->ident, &taken), u.fullName, u.frequency, lat, lon, range, 60000));
        } else {
            flown.push_back(Circle(UniqueName(s.region + "ACC", &taken), "GENERAL EN-ROUTE CONTROL (REGION " + s.region + ")",
                                   kGeneralFrequency, lat, lon, range, 60000));
        }
    }
    if (hasArr)
        flown.push_back(Circle(UniqueName(arr.ident, &taken), arrUnit.fullName, arrUnit.frequency, arr.latitude,
                               arr.longitude, total - enRouteTo + kOverlapNm, 24500));
    out->assign(flown.rbegin(), flown.rend());
}
