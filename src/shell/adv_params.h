// AdvParams: the host's generation settings, read in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "weather/weather_block.h"

// Option bits of AdvParams::flags. Bits 16 to 31 are not read.
enum AdvFlag : uint32_t {
    // The values are masks, one bit each, to be combined with OR: flags of 0x0005 means play hash
    // and text scrolling together.
    ADVF_PLAY_HASH = 0x0001,
    ADVF_ENFORCE_250_KTS = 0x0002,
    ADVF_TEXT_SCROLLING = 0x0004,
    ADVF_ATC_CHATTER = 0x0008,
    ADVF_COMPILE_ADV = 0x0010,
    ADVF_APPROACH_ONLY = 0x0020,
    ADVF_RADAR_DEPARTURE = 0x0040,
    ADVF_RADAR_APPROACH = 0x0080,
    ADVF_DEBUG_STRINGS = 0x0100,
    ADVF_USE_STARTUP_FLIGHT = 0x0200,
    ADVF_RADAR_ALTITUDE_CALLS = 0x0400,
    ADVF_POSITION_AIRCRAFT = 0x0800,
    ADVF_FLY_SID = 0x1000,
    ADVF_FLY_STAR = 0x2000,
    ADVF_EXPORT_WEATHER = 0x4000,
    ADVF_USE_TOC_AND_BOD = 0x8000,  // SET drops the TOC/BOD legs, CLEAR keeps them named
};

// One option bit with its name (as the flight file spells it) and its dump label.
struct AdvFlagInfo {
    // A mask, not a bit number: test it with flags & bit, without shifting.
    uint32_t bit;
    const char* name;
    // Worded independently of name, so neither can be derived from the other: ADVF_ENFORCE_250_KTS
    // is labelled "250 kts enforce".
    const char* dumpLabel;
};
// One entry for each of bits 0 to 15. A new flag needs its enum value, a table entry and a larger
// bound both here and in the definition.
extern const AdvFlagInfo kAdvFlags[16];

#pragma pack(push, 1)
// Overlays the host's bytes, so field order, widths and one-byte packing are all part of the
// contract. Inserting, removing or resizing a field moves everything behind it. Packing leaves
// many integers unaligned; copy such a field to a local variable rather than pass an ordinary
// int32_t pointer to it.
struct AdvParams {
    uint32_t flags;
    char startupFlightName[256];
    int32_t atcRate;
    int32_t atcChatterRate;
    int32_t maxHdgDeviation;
    int32_t maxSpdDeviation;
    int32_t maxAltDeviation;
    int32_t weatherChangeRate;
    // The odd length of 31 puts the fields behind it off their natural alignment: 284 + 31 = 315
    // for the call sign, and 315 + 256 = 571 for adventureFormat. Default packing would move the
    // latter to 572.
    char aircraftId[31];
    char aircraftCallSign[256];
    int32_t adventureFormat;
    int32_t outFileBufferSize;
    // Eleven seven-byte slots start here, the reserved one among them: 579 + 11 * 7 = 656, where
    // iniFileName begins. The unread slot has to stay, or the four behind it would shift.
    char atisDepartureFreq[7];
    char atisArrivalFreq[7];
    char clearanceFreq[7];
    char groundDepartureFreq[7];
    char towerDepartureFreq[7];
    char departureFreq[7];
    char reserved621[7];  // a further frequency slot, not read
    char flightServiceFreq[7];
    char groundArrivalFreq[7];
    char approachArrivalFreq[7];
    char towerArrivalFreq[7];
    char iniFileName[256];
    int32_t departureMinAlt;
    int32_t departureMaxAlt;
    int32_t arrivalMinAlt;
    int32_t arrivalMaxAlt;
    int32_t missedApproachAlt;
    // The reserved arrays keep later fields in place, and the number in each name is its offset:
    // 932 + 270 = 1202, the start of departureWeather. To name a field inside one, split the array
    // and keep the total length.
    uint8_t reserved932[270];
    // The three blocks lie back to back, 156 bytes each (1202, 1358, 1514, then 1670).
    // WeatherBlock is declared in another header, but a change of its size there breaks this
    // layout.
    WeatherBlock departureWeather;
    WeatherBlock routeWeather;
    WeatherBlock arrivalWeather;
    int32_t minApproachSpeed;
    int32_t maxApproachSpeed;
    uint8_t craftReliability;
    uint8_t reserved1679[31];
    char artccFreq[7];
    uint8_t reserved1717[17];
    // Open-ended in the host's record; read to its NUL or kArtccIdMaxChars, whichever
    // comes first. The host hands at least 2048 bytes, so this whole array is inside.
    char artccId[256];
};
#pragma pack(pop)

// One less than the array, so a copy cut at this limit still fits a 256-byte buffer with its NUL.
constexpr size_t kArtccIdMaxChars = 255;
// The smallest record a stand-alone host hands over (zero-filled).
constexpr size_t kAdvParamsHostSize = 2048;

// The record takes 1734 + 256 = 1990 bytes, 58 below the host's minimum. Growing beyond that would
// let reads run past what the host hands over.
static_assert(sizeof(AdvParams) <= kAdvParamsHostSize, "AdvParams fits the host record");
// These checks pin every field to its byte offset, so an accidental change of type, length or
// packing stops the build instead of silently reading the wrong bytes. When one fails, correct the
// struct, not the number: the host's layout is fixed.
static_assert(offsetof(AdvParams, flags) == 0, "flags");
static_assert(offsetof(AdvParams, startupFlightName) == 4, "startupFlightName");
static_assert(offsetof(AdvParams, atcRate) == 260, "atcRate");
static_assert(offsetof(AdvParams, atcChatterRate) == 264, "atcChatterRate");
static_assert(offsetof(AdvParams, maxHdgDeviation) == 268, "maxHdgDeviation");
static_assert(offsetof(AdvParams, maxSpdDeviation) == 272, "maxSpdDeviation");
static_assert(offsetof(AdvParams, maxAltDeviation) == 276, "maxAltDeviation");
static_assert(offsetof(AdvParams, weatherChangeRate) == 280, "weatherChangeRate");
static_assert(offsetof(AdvParams, aircraftId) == 284, "aircraftId");
static_assert(offsetof(AdvParams, aircraftCallSign) == 315, "aircraftCallSign");
static_assert(offsetof(AdvParams, adventureFormat) == 571, "adventureFormat");
static_assert(offsetof(AdvParams, outFileBufferSize) == 575, "outFileBufferSize");
static_assert(offsetof(AdvParams, atisDepartureFreq) == 579, "atisDepartureFreq");
static_assert(offsetof(AdvParams, atisArrivalFreq) == 586, "atisArrivalFreq");
static_assert(offsetof(AdvParams, clearanceFreq) == 593, "clearanceFreq");
static_assert(offsetof(AdvParams, groundDepartureFreq) == 600, "groundDepartureFreq");
static_assert(offsetof(AdvParams, towerDepartureFreq) == 607, "towerDepartureFreq");
static_assert(offsetof(AdvParams, departureFreq) == 614, "departureFreq");
static_assert(offsetof(AdvParams, reserved621) == 621, "reserved621");
static_assert(offsetof(AdvParams, flightServiceFreq) == 628, "flightServiceFreq");
static_assert(offsetof(AdvParams, groundArrivalFreq) == 635, "groundArrivalFreq");
static_assert(offsetof(AdvParams, approachArrivalFreq) == 642, "approachArrivalFreq");
static_assert(offsetof(AdvParams, towerArrivalFreq) == 649, "towerArrivalFreq");
static_assert(offsetof(AdvParams, iniFileName) == 656, "iniFileName");
static_assert(offsetof(AdvParams, departureMinAlt) == 912, "departureMinAlt");
static_assert(offsetof(AdvParams, departureMaxAlt) == 916, "departureMaxAlt");
static_assert(offsetof(AdvParams, arrivalMinAlt) == 920, "arrivalMinAlt");
static_assert(offsetof(AdvParams, arrivalMaxAlt) == 924, "arrivalMaxAlt");
static_assert(offsetof(AdvParams, missedApproachAlt) == 928, "missedApproachAlt");
static_assert(offsetof(AdvParams, reserved932) == 932, "reserved932");
static_assert(offsetof(AdvParams, departureWeather) == 1202, "departureWeather");
static_assert(offsetof(AdvParams, routeWeather) == 1358, "routeWeather");
static_assert(offsetof(AdvParams, arrivalWeather) == 1514, "arrivalWeather");
// Also catches a resized arrivalWeather, the last of the three blocks: 1514 + 156 = 1670.
static_assert(offsetof(AdvParams, minApproachSpeed) == 1670, "minApproachSpeed");
static_assert(offsetof(AdvParams, maxApproachSpeed) == 1674, "maxApproachSpeed");
static_assert(offsetof(AdvParams, craftReliability) == 1678, "craftReliability");
static_assert(offsetof(AdvParams, reserved1679) == 1679, "reserved1679");
static_assert(offsetof(AdvParams, artccFreq) == 1710, "artccFreq");
static_assert(offsetof(AdvParams, reserved1717) == 1717, "reserved1717");
static_assert(offsetof(AdvParams, artccId) == 1734, "artccId");

// Dump texts of the two enumerations; a value outside 0..2 gives "NONE".
const char* WeatherChangeRateText(int32_t rate);
// Takes the raw signed value from the record, so callers need no range check first.
const char* AdventureFormatText(int32_t format);
