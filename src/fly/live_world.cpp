// The built-ins' properties in FlightGear and the world taken from their answers.
#include "fly/live_world.h"

#include <cstdio>
#include <cstring>

// The order is the order of the answers TakeLiveAnswers reads.
const LiveProperty kLiveProperties[] = {
    {"PLANE_LAT", "/position/latitude-deg"},
    {"PLANE_LON", "/position/longitude-deg"},
    {"PLANE_ALT", "/position/altitude-ft"},
    {"PLANE_HEADING", "/orientation/heading-deg"},
    {"AIRSPEED", "/velocities/airspeed-kt"},
    {"ON_GROUND", "/gear/gear[0]/wow"},
    {"WIND_SURF_DIR", "/environment/metar/base-wind-dir-deg"},
    {"WIND_SURF_VEL", "/environment/metar/base-wind-speed-kt"},
    {"NAV1FREQ", kNav1FrequencyProperty},
    {"VOR1OBS", kVor1CourseProperty},
    {"ADF1FREQ", kAdfFrequencyProperty},
    {"", kElapsedProperty},
    {"", "/position/altitude-agl-ft"},
    {"", "/velocities/groundspeed-kt"},
    {"", "/velocities/vertical-speed-fps"},
};
// Worked out here because the header declares the array without a size, so sizeof cannot be
// applied to it elsewhere.
const int kLivePropertyCount = sizeof kLiveProperties / sizeof kLiveProperties[0];

namespace {

// Gives the address of the world field a built-in fills. An unmatched name gets scratch, so the
// caller can assign without a check, but the value is then lost: a new row with a built-in name
// needs a line here too. ON_GROUND is handled by the caller, which turns the number into a truth
// value.
double* FieldOf(const char* builtin, AdventureWorld* w, double* scratch) {
    if (!std::strcmp(builtin, "PLANE_LAT")) return &w->planeLat;
    if (!std::strcmp(builtin, "PLANE_LON")) return &w->planeLon;
    if (!std::strcmp(builtin, "PLANE_ALT")) return &w->planeAltFeet;
    if (!std::strcmp(builtin, "PLANE_HEADING")) return &w->planeHeading;
    if (!std::strcmp(builtin, "AIRSPEED")) return &w->airspeedKnots;
    if (!std::strcmp(builtin, "WIND_SURF_DIR")) return &w->windDirection;
    if (!std::strcmp(builtin, "WIND_SURF_VEL")) return &w->windKnots;
    if (!std::strcmp(builtin, "NAV1FREQ")) return &w->nav1Frequency;
    if (!std::strcmp(builtin, "VOR1OBS")) return &w->vor1Course;
    if (!std::strcmp(builtin, "ADF1FREQ")) return &w->adfFrequency;
    return scratch;
}

std::string Number(double value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

bool TakeLiveAnswers(const std::vector<std::string>& answers, AdventureWorld* world, LiveStatus* status,
                     std::set<std::string>* named, std::vector<std::string>* missing) {
    bool haveClock = false;
    // Answers are matched to properties by position alone. With a short list the remaining
    // properties are neither updated nor named missing; 11 answers, for example, stop just before
    // the clock and the result is false.
    for (int i = 0; i < kLivePropertyCount && i < static_cast<int>(answers.size()); ++i) {
        const LiveProperty& p = kLiveProperties[i];
        double value = 0.0;
        // The insert succeeds only the first time a path is seen, so the caller must keep the same
        // set from one refresh to the next. The missing list is only appended to, not cleared.
        if (!FgfsNumber(answers[i], &value)) {
            if (named->insert(p.path).second) missing->push_back(p.path);
            continue;
        }
        double scratch = 0.0;
        // Rows without a built-in name are told apart by path. The final else takes whatever is
        // left as vertical speed, from feet per second to feet per minute (-10 becomes -600), so
        // another such row needs its own branch before it.
        if (!std::strcmp(p.builtin, "ON_GROUND")) world->onGround = value != 0.0;
        else if (*p.builtin) *FieldOf(p.builtin, world, &scratch) = value;
        else if (!std::strcmp(p.path, kElapsedProperty)) status->elapsedSeconds = value, haveClock = true;
        else if (!std::strcmp(p.path, "/position/altitude-agl-ft")) status->aglFeet = value;
        else if (!std::strcmp(p.path, "/velocities/groundspeed-kt")) status->groundKnots = value;
        else status->verticalFeetPerMinute = value * 60.0;
    }
    return haveClock;
}

// The paths go out in table order, which is what lets TakeLiveAnswers pair answer i with row i.
FgfsResult ReadLive(FgfsConnection* connection, std::vector<std::string>* answers, std::string* error) {
    std::vector<std::string> paths;
    for (int i = 0; i < kLivePropertyCount; ++i) paths.push_back(kLiveProperties[i].path);
    return FgfsGet(connection, paths, answers, error);
}

// The bits of radiosSet are only read here, so a further call returns the same sets until they are
// cleared elsewhere. The format fixes the decimals sent: a NAV1 frequency of 110.5 goes out as
// 110.500.
std::vector<std::pair<std::string, std::string>> RadioSets(const AdventureWorld& w) {
    std::vector<std::pair<std::string, std::string>> sets;
    if (w.radiosSet & kRadioNav1Frequency) sets.push_back({kNav1FrequencyProperty, Number(w.nav1Frequency, "%.3f")});
    if (w.radiosSet & kRadioVor1Course) sets.push_back({kVor1CourseProperty, Number(w.vor1Course, "%.1f")});
    if (w.radiosSet & kRadioAdfFrequency) sets.push_back({kAdfFrequencyProperty, Number(w.adfFrequency, "%.1f")});
    return sets;
}
