// CLOUDS, BARO_PRESSURE, VISIBILITY, TEMPERATURE and WINDS from a WeatherBlock.
// Run state (shell/run_state.h): writes script, through ScriptPrint; reads nothing else.
#pragma once

#include <cstddef>
#include <cstdint>

struct WeatherBlock;

// One entry of a weather name table: a code equal to its index and a NUL-padded name.
struct WeatherNameEntry {
    uint16_t code;
    char name[14];
};
static_assert(sizeof(WeatherNameEntry) == 16, "a name entry is 16 bytes");

constexpr size_t kCloudCoverageNameCount = 9;
constexpr size_t kStormDensityNameCount = 3;
constexpr size_t kWindTypeNameCount = 2;
constexpr size_t kVisibilityNameCount = 18;  // entry 0 is the empty name, never written

extern const WeatherNameEntry CloudCoverageNames[kCloudCoverageNameCount];
extern const WeatherNameEntry StormDensityNames[kStormDensityNameCount];
extern const WeatherNameEntry WindTypeNames[kWindTypeNameCount];
extern const WeatherNameEntry VisibilityNames[kVisibilityNameCount];

// The name at index, or nullptr when the index is beyond the table. A layer whose
// coverage, density or wind type names no entry is not written (its number stays
// taken, as for a layer with top 0); a visibility beyond the table writes no
// visibility lines, as visibility 0 does.
const char* WeatherName(const WeatherNameEntry* table, size_t count, uint32_t index);

void WriteWeatherStatements(const WeatherBlock* block, int32_t adventureFormat);

// The four writers; a layer with top (or level) 0 writes nothing.
void WriteCloudLayer(int32_t layer, int32_t base, int32_t top, const char* typeName,
                     const char* coverageName, int32_t clouds6, int32_t clouds7, int32_t clouds8);
void WriteBaroAndVisibility(int32_t pressure, uint8_t baroValue, uint8_t visibility);
void WriteTemperatureLayer(int32_t layer, int32_t level, int16_t temperature,
                           int32_t temperatureValue);
void WriteWindLayer(int32_t layer, int32_t base, int32_t top, uint8_t windType, uint16_t winds5,
                    int32_t winds6, int32_t seventh);
