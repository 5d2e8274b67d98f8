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

std::string Temperature(long celsius) {
    return (celsius < 0 ? "M" : "") + Format("%02ld", std::labs(celsius));
}

}  // namespace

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
    std::vector<std::string> layers;
    for (const auto& c : clouds) {
        std::string code = CoverCode(c.second[4]);
        if (code.empty()) continue;
        long hundreds = std::lround(Num(c.second, 1) / kMetresPerFoot / 100.0);
        metar += " " + code + Format("%03ld", std::max(0L, std::min(hundreds, 999L))) +
                 (c.second[3] == "thunderstorm" ? "CB" : "");
    }
    if (!temperatures.empty()) {
        long t = std::lround(Num(temperatures.begin()->second, 2));
        metar += " " + Temperature(t) + "/" + Temperature(t - 5);
    }
    double inches = std::atof(pressure.c_str());
    if (inches > 0.0) metar += " " + Format("A%04ld", std::lround(inches * 100.0));
    if (metar.empty()) return "";
    char head[64];
    std::snprintf(head, sizeof head, "%s %02d%02d%02dZ", station.c_str(), day, hour, minute);
    return head + metar;
}
