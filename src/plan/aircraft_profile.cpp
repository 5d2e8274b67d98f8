// The aircraft presets and the reader of aircraft files.
#include "plan/aircraft_profile.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "files/size_bounds.h"
#include "files/whole_file.h"
#include "text/ascii_case.h"
#include "text/nearest_name.h"
#include "text/quoted_input.h"
#include "text/single_byte_text.h"

namespace {

// Round figures from general knowledge of the types: enough for a plausible profile.
// The runway lengths stand for the take-off field length at maximum take-off weight
// and the landing field length at maximum landing weight (sea level, standard day, dry
// runway; the C172's: distances over a 50 ft obstacle), rounded up to the next 500 ft,
// of the order the makers' airport planning documents give; they were not read from
// those documents (docs/plan.md says so).
const AircraftProfile kPresets[] = {
    // type, name, heavy, copilot, craft, v1, vr, v2, climb, cruise, descent kt,
    // climb, descent ft/min, approach min, max, speed, cruise ft, take-off, landing ft
    {"A320", "Airbus A320", false, true, 1, 142, 145, 148, 290, 450, 290, 2500, 2000, 130, 160, 140, 35000, 7000, 5000},
    {"B738", "Boeing 737-800", false, true, 1, 145, 148, 153, 290, 453, 290, 2500, 2000, 135, 165, 145, 35000, 8000, 5500},
    {"B744", "Boeing 747-400", true, true, 1, 155, 165, 175, 310, 490, 300, 2000, 2000, 145, 175, 155, 37000, 11000, 7000},
    {"B77W", "Boeing 777-300ER", true, true, 1, 160, 165, 172, 310, 490, 300, 2200, 2000, 145, 170, 150, 37000, 10500, 6000},
    {"CRJ9", "Bombardier CRJ900", false, true, 1, 135, 140, 145, 290, 447, 290, 2500, 2000, 130, 155, 140, 35000, 6000, 5500},
    {"AT72", "ATR 72-600", false, true, 2, 105, 108, 113, 170, 275, 230, 1500, 1500, 105, 125, 110, 22000, 4500, 3500},
    {"C172", "Cessna 172 Skyhawk", false, false, 0, 55, 55, 62, 75, 115, 100, 600, 500, 60, 75, 65, 6500, 2000, 1500},
};

}  // namespace

bool FindAircraftPreset(const std::string& type, AircraftProfile* out) {
    for (const AircraftProfile& p : kPresets)
        if (SameTextIgnoringAsciiCase(p.type, type)) {
            *out = p;
            return true;
        }
    return false;
}

std::vector<std::string> AircraftPresetTypes() {
    std::vector<std::string> types;
    for (const AircraftProfile& p : kPresets) types.push_back(p.type);
    return types;
}

// Whether the JSON text's arrays and objects nest at most depth levels (texts in
// quotes, with their escapes, passed over).
static bool NestingWithin(const std::string& text, size_t depth) {
    size_t level = 0;
    bool quoted = false, escaped = false;
    for (char c : text) {
        if (quoted) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '[' || c == '{') {
            if (++level > depth) return false;
        } else if ((c == ']' || c == '}') && level > 0) {
            --level;
        }
    }
    return true;
}

bool LoadAircraftFile(const std::string& path, AircraftProfile* out, std::string* error) {
    std::string text, reason;
    if (!ReadWholeFile(path, &text, &reason)) {
        *error = path + ": cannot be read: " + reason;
        return false;
    }
    // The parser holds every level of nesting, some 70 bytes for each "[": an aircraft
    // file is one flat object, and one nested deeper than a flight file may be is
    // refused before it is parsed.
    if (!NestingWithin(text, kMaxJsonDepth)) {
        *error = path + ": arrays and objects nested more than " + std::to_string(kMaxJsonDepth) + " deep";
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        *error = path + ": not a JSON object";
        return false;
    }
    AircraftProfile p;
    FindAircraftPreset("A320", &p);
    p.type = "custom";
    // The A320's runway lengths would be a rule the file's aircraft may not follow.
    p.takeoffRunwayFeet = 0;
    p.landingRunwayFeet = 0;
    struct IntMember {
        const char* name;
        int* field;
        int low, high;
    } ints[] = {{"craftType", &p.craftType, 0, 255},         {"v1", &p.v1, 0, 400},
                {"vr", &p.vr, 0, 400},                       {"v2", &p.v2, 0, 400},
                {"climbSpeed", &p.climbSpeed, 30, 700},      {"cruiseSpeed", &p.cruiseSpeed, 30, 700},
                {"descentSpeed", &p.descentSpeed, 30, 700},  {"climbRate", &p.climbRate, 100, 10000},
                {"descentRate", &p.descentRate, 100, 10000}, {"minApproachSpeed", &p.minApproachSpeed, 0, 400},
                {"maxApproachSpeed", &p.maxApproachSpeed, 0, 400},
                {"approachSpeed", &p.approachSpeed, 0, 400}, {"cruiseAltitude", &p.cruiseAltitude, 1000, 60000},
                {"takeoffRunwayFeet", &p.takeoffRunwayFeet, 300, 20000},
                {"landingRunwayFeet", &p.landingRunwayFeet, 300, 20000}};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || key == "name") {
            if (!it->is_string()) {
                *error = path + ": " + QuotedInput(key) + ": not a text";
                return false;
            }
            // The name is a text of the flight (UTF-8 in the file): held as single bytes.
            (key == "type" ? p.type : p.name) =
                key == "name" ? NavDataTextToSingleByte(it->get<std::string>(), it->get<std::string>().size())
                              : it->get<std::string>();
            continue;
        }
        if (key == "heavy" || key == "usesCopilot") {
            if (!it->is_boolean()) {
                *error = path + ": " + QuotedInput(key) + ": not true or false";
                return false;
            }
            (key == "heavy" ? p.heavy : p.usesCopilot) = it->get<bool>();
            continue;
        }
        bool known = false;
        for (IntMember& m : ints) {
            if (key != m.name) continue;
            known = true;
            if (!it->is_number_integer() || it->get<long long>() < m.low || it->get<long long>() > m.high) {
                *error = path + ": " + QuotedInput(key) + ": not a whole number from " + std::to_string(m.low) + " to " +
                         std::to_string(m.high);
                return false;
            }
            *m.field = static_cast<int>(it->get<long long>());
        }
        if (!known) {
            std::vector<std::string> members = {"type", "name", "heavy", "usesCopilot"};
            for (const IntMember& m : ints) members.push_back(m.name);
            *error = path + ": unknown member " + QuotedInput(key) + DidYouMean(key, members);
            return false;
        }
    }
    if (p.name.size() > 79) {
        *error = path + ": name: longer than 79 characters";
        return false;
    }
    *out = p;
    return true;
}
