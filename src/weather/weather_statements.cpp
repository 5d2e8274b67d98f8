/*
 * Turns one WeatherBlock into script text: cloud layers first, then pressure and visibility,
 * temperatures and winds. WriteWeatherStatements picks the fields and layer numbers, and the
 * writers below it decide whether an item is printed. Codes in the block become words through the
 * name tables, and a code beyond its table drops that item while the rest is still written. A
 * format of 2 or more changes the cloud type names and the storm's coverage and leaves out the
 * fourth wind layer. Nothing is kept between calls, so the order of the calls is the order of the
 * script.
 */
#include "weather/weather_statements.h"

#include "shell/script_writer.h"
#include "text/ascii_case.h"
#include "weather/weather_block.h"

// Lookup goes by position and does not read the code, so entries must stay in order. The position
// is also what WriteCloudLayer prints as vCldCvr and what StormCoverageForFs2k refers to.
const WeatherNameEntry CloudCoverageNames[kCloudCoverageNameCount] = {
    {0, "clear"},      {1, "scattered1"}, {2, "scattered2"}, {3, "scattered3"}, {4, "scattered4"},
    {5, "broken5"},    {6, "broken6"},    {7, "broken7"},    {8, "overcast"},
};

const WeatherNameEntry StormDensityNames[kStormDensityNameCount] = {
    {0, "wide"},
    {1, "scattered"},
    {2, "dense"},
};

const WeatherNameEntry WindTypeNames[kWindTypeNameCount] = {
    {0, "steady"},
    {1, "gusty"},
};

// The names are numbers kept as text and printed as they stand, so code 12 puts 0.75 in the
// script.
const WeatherNameEntry VisibilityNames[kVisibilityNameCount] = {
    {0, ""},     {1, "40"},    {2, "30"},   {3, "20"},    {4, "15"},    {5, "10"},
    {6, "7"},    {7, "5"},     {8, "2.5"},  {9, "2"},     {10, "1.5"},  {11, "1"},
    {12, "0.75"}, {13, "0.5"}, {14, "0.37"}, {15, "0.25"}, {16, "0.12"}, {17, "0.06"},
};

// ASCII letters only, so the comparison does not depend on the locale.
static bool EqualIgnoringCase(const char* a, const char* b) { return SameTextIgnoringAsciiCase(a, b); }

// Callers must test for nullptr before printing the name.
const char* WeatherName(const WeatherNameEntry* table, size_t count, uint32_t index) {
    if (index >= count) return nullptr;
    return table[index].name;
}

// The FS 2K storm: its density stands for one of the coverage names.
static const char* StormCoverageForFs2k(uint8_t density) {
    // Indexes into CloudCoverageNames by density: 0 (wide) gives scattered3, 1 (scattered) gives
    // broken5 and 2 (dense) gives overcast.
    static const uint32_t kCoverageOfDensity[kStormDensityNameCount] = {3, 5, 8};
    // Checked before the array above is read; the check inside WeatherName would come too late for
    // that.
    if (density >= kStormDensityNameCount) return nullptr;
    return WeatherName(CloudCoverageNames, kCloudCoverageNameCount, kCoverageOfDensity[density]);
}

static bool IsFs2k(int32_t adventureFormat) { return adventureFormat >= 2; }

static const char* StormTypeName(int32_t format) {
    return IsFs2k(format) ? "thunderstorm" : "cumulonimbus";
}

// The limit belongs to the higher type: a base of 4000 is cumulus, 3999 is stratus.
static const char* LowerTypeName(int32_t format, int32_t base) {
    if (!IsFs2k(format)) return "userdefined";
    return base >= 4000 ? "cumulus" : "stratus";
}

// Here too the limit counts as higher: 20000 is cirrus, 19999 is cumulus.
static const char* UpperTypeName(int32_t format, int32_t base) {
    if (!IsFs2k(format)) return "userdefined";
    return base >= 20000 ? "cirrus" : "cumulus";
}

// A layer whose coverage names no entry is left out.
static void WriteNamedCloudLayer(int32_t layer, const CloudLayer& cloud, const char* typeName,
                                 const char* coverageName) {
    if (!coverageName) return;
    WriteCloudLayer(layer, cloud.base, cloud.top, typeName, coverageName, cloud.clouds6,
                    cloud.clouds7, cloud.clouds8);
}

static const char* CoverageName(uint8_t coverage) {
    return WeatherName(CloudCoverageNames, kCloudCoverageNameCount, coverage);
}

void WriteWeatherStatements(const WeatherBlock* block, int32_t adventureFormat) {
    const int32_t format = adventureFormat;
    // The number of the lower cloud layer. With a storm the layers are 1 storm, 2 lower, 3 upper;
    // without one they are 1 lower, 2 upper.
    int32_t layer = 1;
    if (block->stormPresent != 0) {
        const uint8_t density = block->stormCloud.coverage;
        // The same byte is read in two ways: density 1 is written as "broken5" from format 2 on
        // and as "scattered" below it.
        const char* coverageName =
            IsFs2k(format) ? StormCoverageForFs2k(density)
                           : WeatherName(StormDensityNames, kStormDensityNameCount, density);
        WriteNamedCloudLayer(1, block->stormCloud, StormTypeName(format), coverageName);
        // Moves on even if the storm layer was left out for its top or density, so the other
        // layers' numbers depend on stormPresent alone.
        layer = 2;
    }
    WriteNamedCloudLayer(layer, block->lowerCloud, LowerTypeName(format, block->lowerCloud.base),
                         CoverageName(block->lowerCloud.coverage));
    WriteNamedCloudLayer(layer + 1, block->upperCloud,
                         UpperTypeName(format, block->upperCloud.base),
                         CoverageName(block->upperCloud.coverage));

    WriteBaroAndVisibility(block->pressure, block->baroValue, block->visibility);

    // One value shared by the three temperature layers, unlike level and temperature, which each
    // layer has for itself.
    const int32_t temperatureValue = block->temperatureValue;
    WriteTemperatureLayer(1, block->temperature1.level, block->temperature1.temperature,
                          temperatureValue);
    WriteTemperatureLayer(2, block->temperature2.level, block->temperature2.temperature,
                          temperatureValue);
    WriteTemperatureLayer(3, block->temperature3.level, block->temperature3.temperature,
                          temperatureValue);

    // The surface layer's base is always written as 0.
    const WindLayer wind1 = block->wind1;
    // The last argument is written in tens: a winds7 of 27 becomes 270. The same holds for the
    // layers below.
    WriteWindLayer(1, 0, wind1.top, wind1.windType, wind1.winds5, wind1.winds6,
                   int32_t{wind1.winds7} * 10);
    const WindLayer wind2 = block->wind2;
    WriteWindLayer(2, wind2.base, wind2.top, wind2.windType, wind2.winds5, wind2.winds6,
                   int32_t{wind2.winds7} * 10);
    const WindLayer wind3 = block->wind3;
    WriteWindLayer(3, wind3.base, wind3.top, wind3.windType, wind3.winds5, wind3.winds6,
                   int32_t{wind3.winds7} * 10);
    if (IsFs2k(format)) return;
    const WindLayer wind4 = block->wind4;
    WriteWindLayer(4, wind4.base, wind4.top, wind4.windType, wind4.winds5, wind4.winds6,
                   int32_t{wind4.winds7} * 10);
}

void WriteCloudLayer(int32_t layer, int32_t base, int32_t top, const char* typeName,
                     const char* coverageName, int32_t clouds6, int32_t clouds7,
                     int32_t clouds8) {
    // A top of 0 marks an unused layer; the base is not tested, since 0 is a valid base.
    if (top == 0) return;
    // The CLOUDS line below refers to these script variables by name, and every layer reuses them,
    // so they must be assigned again before each CLOUDS line.
    ScriptPrint("\t%s = FTOM(%d)\n", "vCldBot", base);
    ScriptPrint("\t%s = FTOM(%d)\n", "vCldTop", top);
    // Finds the coverage's number from its name. The storm names used below format 2 are not in
    // this table, so such a layer gets no vCldCvr line.
    for (uint32_t i = 0; i < kCloudCoverageNameCount; ++i) {
        if (EqualIgnoringCase(CloudCoverageNames[i].name, coverageName))
            ScriptPrint("\t%s = %u\n", "vCldCvr", i);
    }
    ScriptPrint("\tCLOUDS %d, %s, %s, %s, %s, %d, %d, %d\n", layer, "vCldBot", "vCldTop", typeName,
                coverageName, clouds6, clouds7, clouds8);
}

void WriteBaroAndVisibility(int32_t pressure, uint8_t baroValue, uint8_t visibility) {
    // The pressure is held in hundredths: 2992 is written as 29.92.
    ScriptPrint("\t%s = %0.2f\n", "vBaro", static_cast<double>(pressure) * 0.01);
    ScriptPrint("\tBARO_PRESSURE %s, %d\n", "vBaro", int32_t{baroValue});
    // Leaves after the pressure lines, which are written whatever the visibility is.
    if (visibility == 0) return;
    const char* name = WeatherName(VisibilityNames, kVisibilityNameCount, visibility);
    if (!name) return;
    ScriptPrint("\t%s = %s\n", "vVis", name);
    ScriptPrint("\tVISIBILITY %s\n\tcurrentVisibility = %s\n", "vVis", "vVis");
}

void WriteTemperatureLayer(int32_t layer, int32_t level, int16_t temperature,
                           int32_t temperatureValue) {
    // Only 0 means an absent layer; a negative level would be written.
    if (level == 0) return;
    ScriptPrint("\tTEMPERATURE %d, FTOM( %d ), %d, %d\n", layer, level, int32_t{temperature},
                temperatureValue);
}

// seventh is printed as given, so the caller has already multiplied it by ten.
void WriteWindLayer(int32_t layer, int32_t base, int32_t top, uint8_t windType, uint16_t winds5,
                    int32_t winds6, int32_t seventh) {
    // Only the top decides, because the surface layer is passed with base 0.
    if (top == 0) return;
    const char* typeName = WeatherName(WindTypeNames, kWindTypeNameCount, windType);
    if (!typeName) return;  // a wind type beyond the table: the layer is left out
    ScriptPrint("\tWINDS %d, FTOM(%d), FTOM(%d), %s, %d, %d, %d\n", layer, base, top, typeName,
                int32_t{winds5}, winds6, seventh);
}
