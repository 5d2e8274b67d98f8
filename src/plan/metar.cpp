// Reading a METAR into the values of a weather block.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "geo/units.h"
#include "plan/weather_report.h"
#include "text/ascii_case.h"
#include "text/quoted_input.h"

namespace {

bool Digits(const std::string& s, size_t from, size_t count) {
    if (s.size() < from + count) return false;
    for (size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// Wind: dddff[Gff]KT (ff or fff), also MPS and KMH; VRB for a variable direction.
bool ReadWind(const std::string& g, int* direction, int* speed, int* gust) {
    double factor = 0;
    std::string body;
    auto ends = [&](const char* unit) {
        size_t n = std::char_traits<char>::length(unit);
        return g.size() > n && g.compare(g.size() - n, n, unit) == 0;
    };
    if (ends("KT")) {
        factor = 1.0;
        body = g.substr(0, g.size() - 2);
    } else if (ends("MPS")) {
        factor = kKnotsPerMetrePerSecond;
        body = g.substr(0, g.size() - 3);
    } else if (ends("KMH")) {
        factor = kKnotsPerKilometrePerHour;
        body = g.substr(0, g.size() - 3);
    } else {
        return false;
    }
    if (body.size() < 5) return false;
    if (body.compare(0, 3, "VRB") == 0)
        *direction = 0;
    else if (Digits(body, 0, 3))
        *direction = std::atoi(body.substr(0, 3).c_str());
    else
        return false;
    size_t g_at = body.find('G');
    std::string sp = body.substr(3, g_at == std::string::npos ? std::string::npos : g_at - 3);
    // Two digits, or three from 100 knots up: so the speed fits the layer's 16-bit field.
    if (sp.size() < 2 || sp.size() > 3 || !Digits(sp, 0, sp.size())) return false;
    *speed = static_cast<int>(std::lround(std::atoi(sp.c_str()) * factor));
    *gust = 0;
    if (g_at != std::string::npos) {
        std::string gs = body.substr(g_at + 1);
        if (gs.size() < 2 || gs.size() > 3 || !Digits(gs, 0, gs.size())) return false;
        *gust = static_cast<int>(std::lround(std::atoi(gs.c_str()) * factor));
    }
    return *direction <= 360;
}

// The visibility table's index for a visibility in statute miles: the largest entry
// not above it.
int VisibilityIndex(double miles) {
    static const double kMiles[] = {40, 30, 20, 15, 10, 7, 5, 2.5, 2, 1.5, 1, 0.75, 0.5, 0.37, 0.25, 0.12, 0.06};
    for (int i = 0; i < 17; ++i)
        if (miles >= kMiles[i]) return i + 1;
    return 17;
}

// Statute miles from "10SM", "1/2SM", "P6SM" (and a whole-number group before a fraction).
bool ReadMiles(const std::string& g, double* miles) {
    if (g.size() < 3 || g.compare(g.size() - 2, 2, "SM") != 0) return false;
    std::string v = g.substr(0, g.size() - 2);
    if (!v.empty() && (v[0] == 'P' || v[0] == 'M')) v = v.substr(1);
    size_t slash = v.find('/');
    if (slash != std::string::npos) {
        if (!Digits(v, 0, slash) || !Digits(v, slash + 1, v.size() - slash - 1) || slash == 0) return false;
        double den = std::atoi(v.substr(slash + 1).c_str());
        if (den == 0) return false;
        *miles = std::atoi(v.substr(0, slash).c_str()) / den;
        return true;
    }
    if (v.empty() || !Digits(v, 0, v.size())) return false;
    *miles = std::atoi(v.c_str());
    return true;
}

int Temperature(const std::string& t, bool* ok) {
    std::string v = t;
    int sign = 1;
    if (!v.empty() && v[0] == 'M') {
        sign = -1;
        v = v.substr(1);
    }
    *ok = v.size() == 2 && Digits(v, 0, 2);
    return sign * std::atoi(v.c_str());
}

struct Layer {
    int coverage;
    int baseFeet;
    bool storm;
};

// What the groups of one report have given so far.
struct MetarReading {
    WeatherValues weather;
    bool haveWind = false, havePressure = false, thunder = false;
    double wholeMiles = 0;  // the "1" of "1 1/2SM"
    std::vector<Layer> layers;
    std::string problem;  // the first group of a known kind whose values do not fit
};

// Notes the first group out of range; the group counts as read.
bool OutOfRange(MetarReading* r, const std::string& g, const char* what) {
    if (r->problem.empty()) r->problem = "the group " + QuotedInput(g) + " is out of range (" + what + ")";
    return true;
}

// A group of the wind's shape: three digits or VRB, ending in KT, MPS or KMH.
bool LooksLikeWind(const std::string& g) {
    bool unit = false;
    for (const char* u : {"KT", "MPS", "KMH"}) {
        size_t n = std::char_traits<char>::length(u);
        unit = unit || (g.size() > n + 3 && g.compare(g.size() - n, n, u) == 0);
    }
    return unit && (g.compare(0, 3, "VRB") == 0 || Digits(g, 0, 3));
}

bool EndsTheReport(const std::string& g) { return g == "RMK" || g == "NOSIG" || g == "BECMG" || g == "TEMPO"; }

// The report's kind, its station (the first group) and its time: nothing for the block.
bool IsHeading(const std::vector<std::string>& groups, size_t i) {
    const std::string& g = groups[i];
    if (g == "METAR" || g == "SPECI" || g == "AUTO" || g == "COR") return true;
    if (i == 0 && g.size() == 4 && std::isalpha(static_cast<unsigned char>(g[0]))) return true;
    return g.size() == 7 && g.back() == 'Z' && Digits(g, 0, 6);
}

// The wind's varying direction (dddVddd): the block has no place for it.
bool IsVaryingDirection(const std::string& g) {
    return g.size() == 7 && g[3] == 'V' && Digits(g, 0, 3) && Digits(g, 4, 3);
}

// The wind, or its varying direction, which is passed over.
bool TakeWind(const std::string& g, int elevationFeet, MetarReading* r) {
    int direction = 0, speed = 0, gust = 0;
    const char* kWindRange = "wind from 000 to 360 degrees, two or three digits of speed up to 250 kt, gusts above it";
    if (!ReadWind(g, &direction, &speed, &gust)) {
        if (LooksLikeWind(g)) return OutOfRange(r, g, kWindRange);
        return IsVaryingDirection(g);
    }
    if (speed > 250 || gust > 250 || (gust > 0 && gust < speed)) return OutOfRange(r, g, kWindRange);
    r->haveWind = true;
    WindValues& wind = r->weather.wind1;
    wind.base = 0;
    wind.top = elevationFeet + 2000;
    // The weather block holds a layer's speed first, then the direction it blows from.
    wind.winds5 = speed;
    wind.winds6 = direction;
    wind.windType = gust > speed ? 1 : 0;
    return true;
}

// CAVOK, metres (9999 for 10 km or more), or statute miles, a whole number of them
// possibly in a group of its own before a fraction.
bool TakeVisibility(const std::vector<std::string>& groups, size_t i, MetarReading* r) {
    const std::string& g = groups[i];
    if (g == "CAVOK") {
        r->weather.visibility = VisibilityIndex(10);
        return true;
    }
    if (g.size() == 4 && Digits(g, 0, 4)) {
        int metres = std::atoi(g.c_str());
        r->weather.visibility = VisibilityIndex(metres >= 9999 ? 10.0 : metres / 1609.344);
        return true;
    }
    if (g.size() == 1 && Digits(g, 0, 1) && i + 1 < groups.size() && groups[i + 1].find("/") != std::string::npos &&
        groups[i + 1].find("SM") != std::string::npos) {
        r->wholeMiles = std::atoi(g.c_str());
        return true;
    }
    double miles = 0;
    if (!ReadMiles(g, &miles)) return false;
    r->weather.visibility = VisibilityIndex(miles + r->wholeMiles);
    return true;
}

// A cloud layer (FEW, SCT, BKN, OVC, VV with the base in hundreds of feet, maybe CB or
// TCU), or a group saying there are none.
bool TakeCloud(const std::string& g, MetarReading* r) {
    static const struct {
        const char* code;
        int coverage;
    } kCover[] = {{"FEW", 1}, {"SCT", 3}, {"BKN", 6}, {"OVC", 8}, {"VV", 8}};
    for (const auto& c : kCover) {
        std::string code = c.code;
        if (g.compare(0, code.size(), code) != 0 || !Digits(g, code.size(), 3)) continue;
        std::string rest = g.substr(code.size() + 3);
        if (!rest.empty() && rest != "CB" && rest != "TCU" && rest != "///") continue;
        int hundreds = std::atoi(g.substr(code.size(), 3).c_str());
        if (hundreds > 500) return OutOfRange(r, g, "a cloud base up to 500 hundreds of feet");
        r->layers.push_back({c.coverage, hundreds * 100, rest == "CB"});
        return true;
    }
    return g == "NSC" || g == "NCD" || g == "SKC" || g == "CLR";
}

// Temperature and dew point (M for minus); the dew point may be missing. A group of
// runway visual range (R...) has a slash too.
bool TakeTemperature(const std::string& g, int elevationFeet, MetarReading* r) {
    size_t slash = g.find('/');
    if (slash == std::string::npos || g[0] == 'R') return false;
    bool okT = false, okD = false;
    int t = Temperature(g.substr(0, slash), &okT);
    int dew = Temperature(g.substr(slash + 1), &okD);
    if (!okT || (!okD && slash + 1 != g.size())) return false;
    if (t < -80 || t > 60 || (okD && (dew < -90 || dew > t)))
        return OutOfRange(r, g, "a temperature from M80 to 60 degrees and a dew point not above it");
    r->weather.temperature1.level = elevationFeet > 0 ? elevationFeet : 1;
    r->weather.temperature1.temperature = t;
    return true;
}

// QNH in hPa (Q1015) or in hundredths of inHg (A2992), kept in hundredths of inHg.
bool TakePressure(const std::string& g, MetarReading* r) {
    if (g.size() != 5 || (g[0] != 'Q' && g[0] != 'A') || !Digits(g, 1, 4)) return false;
    int v = std::atoi(g.c_str() + 1);
    if (g[0] == 'Q' && (v < 850 || v > 1100)) return OutOfRange(r, g, "QNH from Q0850 to Q1100 hPa");
    if (g[0] == 'A' && (v < 2500 || v > 3250)) return OutOfRange(r, g, "QNH from A2500 to A3250 hundredths of inHg");
    r->weather.pressure = g[0] == 'A' ? v : static_cast<int>(std::lround(v * 2.9529983));
    r->havePressure = true;
    return true;
}

// A reported layer as a cloud of the weather block: its base above the field, 2000 ft deep.
void PlaceLayer(const Layer& layer, int elevationFeet, CloudValues* cloud) {
    cloud->base = elevationFeet + layer.baseFeet;
    cloud->top = cloud->base + 2000;
    cloud->coverage = layer.coverage;
}

// The first and last layers that are no storm as the lower and upper clouds; the first
// CB layer, or a thunderstorm reported without one, as the storm.
void PlaceClouds(const std::vector<Layer>& layers, bool thunder, int elevationFeet, WeatherValues* w) {
    const Layer* storm = nullptr;
    std::vector<const Layer*> plain;
    for (const Layer& l : layers) {
        if (l.storm && !storm)
            storm = &l;
        else
            plain.push_back(&l);
    }
    if (!plain.empty()) PlaceLayer(*plain.front(), elevationFeet, &w->lowerCloud);
    if (plain.size() > 1) PlaceLayer(*plain.back(), elevationFeet, &w->upperCloud);
    if (!storm && !thunder) return;
    int base = storm ? storm->baseFeet : (layers.empty() ? 3000 : layers.front().baseFeet);
    w->stormPresent = 1;
    w->stormCloud.base = elevationFeet + base;
    w->stormCloud.top = w->stormCloud.base + 20000;
    w->stormCloud.coverage = 1;  // "scattered" storm cells
}

}  // namespace

std::string MetarStation(const std::string& text) {
    std::istringstream in(text);
    for (std::string g; in >> g;) {
        g = UpperAsciiText(g);
        if (g == "METAR" || g == "SPECI") continue;
        bool letters = g.size() == 4;
        for (char c : g) letters = letters && c >= 'A' && c <= 'Z';
        return letters ? g : "";
    }
    return "";
}

bool ParseMetar(const std::string& text, int elevationFeet, WeatherValues* out, std::string* error) {
    std::istringstream in(text);
    std::vector<std::string> groups;
    for (std::string g; in >> g;) groups.push_back(UpperAsciiText(g));
    MetarReading r;
    for (size_t i = 0; i < groups.size(); ++i) {
        const std::string& g = groups[i];
        if (EndsTheReport(g)) break;
        if (IsHeading(groups, i) || TakeWind(g, elevationFeet, &r) || TakeVisibility(groups, i, &r) ||
            TakeCloud(g, &r) || TakeTemperature(g, elevationFeet, &r) || TakePressure(g, &r))
            continue;
        // Other groups (runway visual range, present weather, wind shear) do not reach
        // the weather block; a thunderstorm among them puts a storm in.
        if (g.find("TS") != std::string::npos) r.thunder = true;
    }
    if (!r.problem.empty()) {
        *error = r.problem + " in " + QuotedInput(text);
        return false;
    }
    if (!r.haveWind && !r.havePressure) {
        *error = "no wind or QNH group in " + QuotedInput(text);
        return false;
    }
    PlaceClouds(r.layers, r.thunder, elevationFeet, &r.weather);
    *out = r.weather;
    return true;
}
