// The METAR assembled from the script's weather statements.
#include "fly/live_metar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "geo/units.h"

namespace {

std::vector<std::string> Values(const std::string& text, std::string* word) {
    size_t space = text.find(' ');
    *word = text.substr(0, space);
    std::vector<std::string> values;
    if (space == std::string::npos) return values;
    std::string rest = text.substr(space + 1);
    for (size_t from = 0;;) {
        size_t comma = rest.find(", ", from);
        values.push_back(rest.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 2;
    }
    return values;
}

double Num(const std::vector<std::string>& v, size_t i) { return i < v.size() ? std::atof(v[i].c_str()) : 0.0; }

std::string Format(const char* format, long value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// FEW, SCT, BKN, OVC from the coverage name's eighths; empty for clear.
std::string CoverCode(const std::string& name) {
    if (name == "overcast") return "OVC";
    int eighths = 0;
    for (char c : name)
        if (c >= '1' && c <= '8') eighths = c - '0';
    if (name.compare(0, 6, "broken") == 0) return "BKN";
    if (name.compare(0, 9, "scattered") == 0) return eighths <= 2 ? "FEW" : "SCT";
    if (name.empty() || name == "clear") return "";
    return "BKN";  // a storm's density
}

// A METAR's temperature has two digits: a script's value beyond them (the language takes
// any number) is written as the nearest that fits, which SimGear's parser still reads.
std::string Temperature(long celsius) {
    celsius = std::max(-99L, std::min(celsius, 99L));
    return (celsius < 0 ? "M" : "") + Format("%02ld", std::labs(celsius));
}

}  // namespace

WeatherGroup WeatherGroupOf(const std::string& text) {
    if (text == "the departure weather is set") return WeatherGroup::Departure;
    if (text == "the route weather is set") return WeatherGroup::Route;
    if (text == "the arrival weather is set") return WeatherGroup::Arrival;
    return WeatherGroup::None;
}

std::string ScriptMetar(const std::vector<std::string>& lines, const std::string& station, int day, int hour,
                        int minute) {
    std::map<long, std::vector<std::string>> clouds, winds, temperatures;  // by layer number
    std::string visibility, pressure;
    for (const std::string& line : lines) {
        std::string word;
        std::vector<std::string> v = Values(line, &word);
        long layer = std::lround(Num(v, 0));
        if (word == "CLOUDS" && v.size() >= 5) clouds[layer] = v;
        else if (word == "WINDS" && v.size() >= 6) winds[layer] = v;
        else if (word == "TEMPERATURE" && v.size() >= 3) temperatures[layer] = v;
        else if (word == "VISIBILITY" && !v.empty()) visibility = v[0];
        else if (word == "BARO_PRESSURE" && !v.empty()) pressure = v[0];
    }
    std::string metar;
    if (!winds.empty()) {
        const std::vector<std::string>& w = winds.begin()->second;
        long knots = std::lround(std::fmax(0.0, Num(w, 4)));
        long from = std::lround(Num(w, 5)) % 360;
        if (from <= 0) from += 360;
        metar += knots == 0 ? " 00000KT" : " " + Format("%03ld", from) + Format("%02ldKT", knots);
    }
    if (!visibility.empty()) {
        double metres = std::atof(visibility.c_str()) * 1609.344;
        metar += metres >= 9999.0 ? " 9999" : " " + Format("%04ld", std::lround(metres / 100.0) * 100);
    }
    // A METAR lists its layers from the lowest up; the script numbers them by kind (a
    // storm layer first), not by height. Equal bases keep the script's order.
    std::vector<std::pair<long, std::string>> layers;  // hundreds of feet, the group
    for (const auto& c : clouds) {
        std::string code = CoverCode(c.second[4]);
        if (code.empty()) continue;
        long hundreds = std::max(0L, std::min(std::lround(Num(c.second, 1) / kMetresPerFoot / 100.0), 999L));
        layers.push_back({hundreds, code + Format("%03ld", hundreds) + (c.second[3] == "thunderstorm" ? "CB" : "")});
    }
    std::stable_sort(layers.begin(), layers.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& layer : layers) metar += " " + layer.second;
    // The script gives no dew point: the temperature is followed by the solidus alone
    // (the group of a missing dew point in the US code), which SimGear's parser reads as
    // the temperature with no dew point; with two more solidi ("12///") it would refuse
    // the group and lose the temperature too.
    if (!temperatures.empty()) metar += " " + Temperature(std::lround(Num(temperatures.begin()->second, 2))) + "/";
    double inches = std::atof(pressure.c_str());
    if (inches > 0.0) metar += " " + Format("A%04ld", std::lround(inches * 100.0));
    if (metar.empty()) return "";
    char head[64];
    std::snprintf(head, sizeof head, "%s %02d%02d%02dZ", station.c_str(), day, hour, minute);
    return head + metar;
}
