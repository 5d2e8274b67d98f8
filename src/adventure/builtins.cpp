#include "adventure/builtins.h"

// The meanings below are the ones the preview's interpreter gives the built-ins
// (builtin_values.cpp); `advtwk2 preview --help` states the same.
const AdventureBuiltin kAdventureBuiltins[] = {
    {"GROUND_DISTANCE", BuiltinKind::Function,
     "GROUND_DISTANCE(lat, lon): distance over ground from the aircraft to the position, nautical miles"},
    {"RADIAL", BuiltinKind::Function,
     "RADIAL(lat, lon): bearing from the position to the aircraft, degrees true 0-360"},
    {"INRANGE", BuiltinKind::Function, "INRANGE(x, low, high): 1 when low <= x <= high, else 0"},
    {"FTOM", BuiltinKind::Function, "FTOM(feet): the value converted from feet to metres"},
    {"RANDOM", BuiltinKind::Variable, "a new random number from 0 up to but not including 1 at each use (seeded by --random-seed)"},
    {"WIND_SURF_DIR", BuiltinKind::Variable, "surface wind direction, degrees true, the direction the wind blows from (--wind)"},
    {"WIND_SURF_VEL", BuiltinKind::Variable, "surface wind speed, knots; 0 in calm air (--wind)"},
    {"PLANE_LAT", BuiltinKind::Variable, "aircraft latitude, degrees north"},
    {"PLANE_LON", BuiltinKind::Variable, "aircraft longitude, degrees east"},
    {"PLANE_ALT", BuiltinKind::Variable, "aircraft altitude above sea level, feet"},
    {"PLANE_HEADING", BuiltinKind::Variable, "aircraft heading, degrees true"},
    {"AIRSPEED", BuiltinKind::Variable, "indicated airspeed, knots"},
    {"ON_GROUND", BuiltinKind::Variable, "1 while the aircraft is on the ground, else 0"},
    {"NAV1FREQ", BuiltinKind::Variable, "NAV1 receiver frequency, MHz (settable)"},
    {"VOR1OBS", BuiltinKind::Variable, "NAV1 course selector, degrees (settable)"},
    {"ADF1FREQ", BuiltinKind::Variable, "ADF receiver frequency, kHz (settable)"},
};
const int kAdventureBuiltinCount = sizeof kAdventureBuiltins / sizeof kAdventureBuiltins[0];

const AdventureStatement kAdventureStatements[] = {
    {"TITLE", "the adventure's title"},
    {"DESCRIPTION", "a line of the adventure's description"},
    {"DECLARE", "declares variables"},
    {"IF", "IF condition THEN opens a conditional block"},
    {"ELSEIF", "ELSEIF condition THEN: a further branch"},
    {"ELSE", "the branch taken when no condition held"},
    {"ENDIF", "closes a conditional block"},
    {"ON", "ON value GOTO L0, L1, ...: jumps to the label at position value, from 0"},
    {"GOTO", "jumps to a label"},
    {"GOSUB", "calls the subroutine at a label"},
    {"RETURN", "returns from a subroutine"},
    {"PRINT", "shows a text"},
    {"PLAY", "plays a sound file"},
    {"WAIT", "waits a number of seconds"},
    {"NORTH_LATITUDE", "latitudes are given north-positive"},
    {"EAST_LONGITUDE", "longitudes are given east-positive"},
    {"LOAD_SITUATION", "loads a saved flight"},
    {"WEATHER", "WEATHER name, lat1, lon1, lat2, lon2: the weather area"},
    {"WEATHER_CHAR", "WEATHER_CHAR size, a, b, c: the weather area's character"},
    {"CLOUDS", "CLOUDS layer, base, top, type, coverage, a, b, c: a cloud layer"},
    {"BARO_PRESSURE", "BARO_PRESSURE value, drift: the barometric pressure"},
    {"VISIBILITY", "VISIBILITY miles"},
    {"TEMPERATURE", "TEMPERATURE layer, level, temperature, value"},
    {"WINDS", "WINDS layer, base, top, type, speed, direction, turbulence"},
};
const int kAdventureStatementCount = sizeof kAdventureStatements / sizeof kAdventureStatements[0];

std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

const AdventureBuiltin* FindBuiltin(const std::string& name) {
    std::string key = UpperCase(name);
    for (int i = 0; i < kAdventureBuiltinCount; ++i)
        if (key == kAdventureBuiltins[i].name) return &kAdventureBuiltins[i];
    return nullptr;
}

bool IsStatementWord(const std::string& word) {
    std::string key = UpperCase(word);
    for (int i = 0; i < kAdventureStatementCount; ++i)
        if (key == kAdventureStatements[i].word) return true;
    return false;
}
