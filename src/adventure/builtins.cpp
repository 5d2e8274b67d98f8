/*
 * Holds the one table of built-ins and finds a row by name, whatever the letter case. The table is
 * plain constant data; a hash index over it is built on the first lookup and then reused, and
 * lookups hand out pointers straight into the table.
 */
#include "adventure/builtins.h"

#include <unordered_map>

#include "text/ascii_case.h"

// The meanings below are the ones the preview's interpreter gives the built-ins
// (builtin_values.cpp); `advtwk2 preview --help` states the same.
const AdventureBuiltin kAdventureBuiltins[] = {
    {"GROUND_DISTANCE", BuiltinKind::Function, 2, false,
     "GROUND_DISTANCE(lat, lon): distance over ground from the aircraft to the position, nautical miles"},
    {"RADIAL", BuiltinKind::Function, 2, false,
     "RADIAL(lat, lon): bearing from the position to the aircraft, degrees true 0-360"},
    {"INRANGE", BuiltinKind::Function, 3, false, "INRANGE(x, low, high): 1 when low <= x <= high, else 0"},
    {"FTOM", BuiltinKind::Function, 1, false, "FTOM(feet): the value converted from feet to metres"},
    {"RANDOM", BuiltinKind::Variable, 0, false, "a new random number from 0 up to but not including 1 at each use (seeded by --random-seed)"},
    {"WIND_SURF_DIR", BuiltinKind::Variable, 0, false, "surface wind direction, degrees true, the direction the wind blows from (--wind)"},
    {"WIND_SURF_VEL", BuiltinKind::Variable, 0, false, "surface wind speed, knots; 0 in calm air (--wind)"},
    {"PLANE_LAT", BuiltinKind::Variable, 0, false, "aircraft latitude, degrees north"},
    {"PLANE_LON", BuiltinKind::Variable, 0, false, "aircraft longitude, degrees east"},
    {"PLANE_ALT", BuiltinKind::Variable, 0, false, "aircraft altitude above sea level, feet"},
    {"PLANE_HEADING", BuiltinKind::Variable, 0, false, "aircraft heading, degrees true"},
    {"AIRSPEED", BuiltinKind::Variable, 0, false, "indicated airspeed, knots"},
    {"ON_GROUND", BuiltinKind::Variable, 0, false, "1 while the aircraft is on the ground, else 0"},
    {"NAV1FREQ", BuiltinKind::Variable, 0, true, "NAV1 receiver frequency, MHz (settable)"},
    {"VOR1OBS", BuiltinKind::Variable, 0, true, "NAV1 course selector, degrees (settable)"},
    {"ADF1FREQ", BuiltinKind::Variable, 0, true, "ADF receiver frequency, kHz (settable)"},
};
// Derived from the array, so a new row is counted by itself; at present it comes to 16.
const int kAdventureBuiltinCount = sizeof kAdventureBuiltins / sizeof kAdventureBuiltins[0];

namespace {

// The table by name, built at first use: the checker looks up every name of a script.
using BuiltinIndex = std::unordered_map<std::string, const AdventureBuiltin*>;

// Keys are the names just as the rows spell them. Lookups come in upper case, so a row with a
// lower-case letter in its name would never be found, and of two rows with the same name emplace
// keeps the first.
BuiltinIndex IndexBuiltins() {
    BuiltinIndex index;
    for (int i = 0; i < kAdventureBuiltinCount; ++i) index.emplace(kAdventureBuiltins[i].name, &kAdventureBuiltins[i]);
    return index;
}

}  // namespace

// Returns nullptr for an unknown name. The pointer refers to a row of the static table, so it
// stays valid for the whole run and must not be freed.
const AdventureBuiltin* FindBuiltin(const std::string& name) {
    static const BuiltinIndex index = IndexBuiltins();
    auto found = index.find(UpperAsciiText(name));
    return found == index.end() ? nullptr : found->second;
}
