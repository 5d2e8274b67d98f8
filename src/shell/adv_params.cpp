/*
 * Holds the table that ties each option bit to its name and dump label, and turns two numeric
 * settings into dump text. The texts are string literals, so callers may keep the pointers and
 * must not free them.
 */
#include "shell/adv_params.h"

// Entries run in bit order, entry i holding 1 << i: entry 9 is 0x0200, the startup flight.
const AdvFlagInfo kAdvFlags[16] = {
    {ADVF_PLAY_HASH, "ADVF_PLAY_HASH", "Play Hash"},
    {ADVF_ENFORCE_250_KTS, "ADVF_ENFORCE_250_KTS", "250 kts enforce"},
    {ADVF_TEXT_SCROLLING, "ADVF_TEXT_SCROLLING", "Text scrolling"},
    {ADVF_ATC_CHATTER, "ADVF_ATC_CHATTER", "ATC Chatter"},
    {ADVF_COMPILE_ADV, "ADVF_COMPILE_ADV", "Compile ADV"},
    {ADVF_APPROACH_ONLY, "ADVF_APPROACH_ONLY", "Approach only"},
    {ADVF_RADAR_DEPARTURE, "ADVF_RADAR_DEPARTURE", "Radar departure"},
    {ADVF_RADAR_APPROACH, "ADVF_RADAR_APPROACH", "Radar approach"},
    {ADVF_DEBUG_STRINGS, "ADVF_DEBUG_STRINGS", "Debug strings"},
    {ADVF_USE_STARTUP_FLIGHT, "ADVF_USE_STARTUP_FLIGHT", "Use a startup flight"},
    {ADVF_RADAR_ALTITUDE_CALLS, "ADVF_RADAR_ALTITUDE_CALLS", "Radar altitude calls"},
    {ADVF_POSITION_AIRCRAFT, "ADVF_POSITION_AIRCRAFT", "Position aircraft"},
    {ADVF_FLY_SID, "ADVF_FLY_SID", "Fly SID"},
    {ADVF_FLY_STAR, "ADVF_FLY_STAR", "Fly STAR"},
    {ADVF_EXPORT_WEATHER, "ADVF_EXPORT_WEATHER", "Export Weather"},
    {ADVF_USE_TOC_AND_BOD, "ADVF_USE_TOC_AND_BOD", "Use TOC and BOD"},
};

// Rate 0 has no case of its own: it reaches the default and reads "NONE", just as 3 or -1 does.
const char* WeatherChangeRateText(int32_t rate) {
    switch (rate) {
        case 1: return "FEW";
        case 2: return "HIGH";
        default: return "NONE";
    }
}

// Here 0 is a real format, "FS 95", so a zero-filled record does not read as "NONE".
const char* AdventureFormatText(int32_t format) {
    switch (format) {
        case 0: return "FS 95";
        case 1: return "FS 98";
        case 2: return "FS 2K";
        default: return "NONE";
    }
}
