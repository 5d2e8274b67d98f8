/*
 * Checks the statements written for one weather block: clouds, pressure, visibility, temperatures
 * and winds, in that order. Most tests start from a zeroed block, set the few fields they are
 * about, and compare the captured text for a given format. Two rules run through the expected
 * texts: a layer whose top or level is 0 is left out, and a layer's number comes from its field
 * and not from how many were written before it. Formats below 2 and from 2 up differ in cloud type
 * names, in storm wording and in whether the fourth wind layer appears.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "weather/weather_block.h"
#include "weather/weather_statements.h"

namespace {

std::string Statements(const WeatherBlock& block, int32_t format) {
    return CaptureScript([&] { WriteWeatherStatements(&block, format); });
}

// Zeroing the whole block switches off the optional parts, since a zero top, level or visibility
// index means nothing is written. A test therefore sees only what it sets, plus the pressure
// lines.
WeatherBlock EmptyBlock() {
    WeatherBlock block;
    std::memset(&block, 0, sizeof block);
    block.present = 1;
    return block;
}

// Leaves winds5, winds6 and winds7 at 0, which gives the three zeros at the end of a WINDS line
// unless a test sets them.
WindLayer Wind(int32_t base, int32_t top, uint8_t type) {
    WindLayer wind;
    std::memset(&wind, 0, sizeof wind);
    wind.base = base;
    wind.top = top;
    wind.windType = type;
    return wind;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The pressure lines have no off state: pressure 0 is written as 0.00, so they turn up in the
// expected text of nearly every test.
const char kZeroPressure[] = "\tvBaro = 0.00\n\tBARO_PRESSURE vBaro, 0\n";

}  // namespace

TEST(WeatherStatements, EmptyBlockWritesOnlyThePressureLines) {
    for (int32_t format : {0, 1, 2}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(Statements(EmptyBlock(), format), kZeroPressure);
    }
}

// With no storm the lower layer owns number 1 and the upper one number 2, even when the lower is
// absent. The value 70000 would not survive being narrowed to 16 bits.
TEST(WeatherStatements, UpperLayerAloneKeepsNumberTwo) {
    WeatherBlock block = EmptyBlock();
    block.upperCloud = MakeCloud(3000, 5000, 8);
    block.upperCloud.clouds6 = 6;
    block.upperCloud.clouds7 = 70000;
    block.upperCloud.clouds8 = 8;
    EXPECT_EQ(Statements(block, 1),
              std::string("\tvCldBot = FTOM(3000)\n"
                          "\tvCldTop = FTOM(5000)\n"
                          "\tvCldCvr = 8\n"
                          "\tCLOUDS 2, vCldBot, vCldTop, userdefined, overcast, 6, 70000, 8\n") +
                  kZeroPressure);
}

// Below format 2 the type is userdefined whatever the base. From 2 up, a lower layer is stratus
// under 4000 and cumulus from there on, and an upper layer is cirrus from 20000 and cumulus at
// 19999. Formats -1 and 7 show that the test is a comparison with 2 and not a list of known
// formats.
TEST(WeatherStatements, CloudTypeNamesByFormatAndBase) {
    struct Case {
        int32_t format;
        bool upper;
        int32_t base;
        const char* typeName;
    } cases[] = {
        {2, false, 3999, "stratus"},  {2, false, 4000, "cumulus"},
        {2, true, 20000, "cirrus"},   {2, true, 19999, "cumulus"},
        {1, false, 4000, "userdefined"}, {0, true, 20000, "userdefined"},
        {-1, true, 20000, "userdefined"}, {7, false, 4000, "cumulus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + (c.upper ? " upper " : " lower ") +
                     std::to_string(c.base));
        // The conditional below picks a field to assign to and not a copy, as both sides are
        // lvalues of the same type.
        WeatherBlock block = EmptyBlock();
        (c.upper ? block.upperCloud : block.lowerCloud) = MakeCloud(c.base, c.base + 1000, 0);
        std::string expected = std::string("\tCLOUDS ") + (c.upper ? "2" : "1") +
                               ", vCldBot, vCldTop, " + c.typeName + ", clear, 0, 0, 0\n";
        EXPECT_TRUE(Contains(Statements(block, c.format), expected));
    }
}

// A present storm takes number 1 and pushes the lower layer to 2 and the upper to 3. Its third
// value is a density and not a coverage: density 1 becomes broken5 in format 2, whereas the lower
// layer's 2 is directly scattered2.
TEST(WeatherStatements, StormLayerComesFirstAndShiftsTheOthers) {
    WeatherBlock block = EmptyBlock();
    block.stormPresent = 1;
    block.stormCloud = MakeCloud(2000, 30000, 1);
    block.lowerCloud = MakeCloud(4000, 6000, 2);
    block.upperCloud = MakeCloud(25000, 27000, 0);
    EXPECT_EQ(Statements(block, 2),
              std::string("\tvCldBot = FTOM(2000)\n"
                          "\tvCldTop = FTOM(30000)\n"
                          "\tvCldCvr = 5\n"
                          "\tCLOUDS 1, vCldBot, vCldTop, thunderstorm, broken5, 0, 0, 0\n"
                          "\tvCldBot = FTOM(4000)\n"
                          "\tvCldTop = FTOM(6000)\n"
                          "\tvCldCvr = 2\n"
                          "\tCLOUDS 2, vCldBot, vCldTop, cumulus, scattered2, 0, 0, 0\n"
                          "\tvCldBot = FTOM(25000)\n"
                          "\tvCldTop = FTOM(27000)\n"
                          "\tvCldCvr = 0\n"
                          "\tCLOUDS 3, vCldBot, vCldTop, cirrus, clear, 0, 0, 0\n") +
                  kZeroPressure);
}

// From format 2 up, densities 0, 1 and 2 are turned into coverages 3, 5 and 8, which also yields a
// vCldCvr line. Below that, the density name itself goes into the statement.
TEST(WeatherStatements, StormDensityNamesByFormat) {
    struct Case {
        int32_t format;
        uint8_t density;
        const char* lines;  // what the storm layer writes after its two altitude lines
    } cases[] = {
        {2, 0, "\tvCldCvr = 3\n\tCLOUDS 1, vCldBot, vCldTop, thunderstorm, scattered3, 0, 0, 0\n"},
        {2, 1, "\tvCldCvr = 5\n\tCLOUDS 1, vCldBot, vCldTop, thunderstorm, broken5, 0, 0, 0\n"},
        {2, 2, "\tvCldCvr = 8\n\tCLOUDS 1, vCldBot, vCldTop, thunderstorm, overcast, 0, 0, 0\n"},
        // A density name matches no coverage name: no vCldCvr line.
        {1, 0, "\tCLOUDS 1, vCldBot, vCldTop, cumulonimbus, wide, 0, 0, 0\n"},
        {1, 1, "\tCLOUDS 1, vCldBot, vCldTop, cumulonimbus, scattered, 0, 0, 0\n"},
        {0, 2, "\tCLOUDS 1, vCldBot, vCldTop, cumulonimbus, dense, 0, 0, 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " density " + std::to_string(c.density));
        WeatherBlock block = EmptyBlock();
        block.stormPresent = 1;
        block.stormCloud = MakeCloud(1000, 9000, c.density);
        EXPECT_EQ(Statements(block, c.format),
                  std::string("\tvCldBot = FTOM(1000)\n\tvCldTop = FTOM(9000)\n") + c.lines +
                      kZeroPressure);
    }
}

// Numbering follows stormPresent and not what was written: the storm layer disappears because its
// top is 0, yet the lower layer still becomes number 2.
TEST(WeatherStatements, StormWithTopZeroStillTakesNumberOne) {
    WeatherBlock block = EmptyBlock();
    block.stormPresent = 1;
    block.stormCloud = MakeCloud(1000, 0, 1);
    block.lowerCloud = MakeCloud(1000, 2000, 0);
    std::string text = Statements(block, 1);
    EXPECT_FALSE(Contains(text, "CLOUDS 1,"));
    EXPECT_TRUE(Contains(text, "\tCLOUDS 2, vCldBot, vCldTop, userdefined, clear, 0, 0, 0\n"));
}

// Extreme and distinct values show up swapped or narrowed fields: clouds6 and clouds8 must print
// above 127 as unsigned, while the base and clouds7 must keep their minus sign.
TEST(WeatherStatements, CloudValuesInTheirPlaces) {
    WeatherBlock block = EmptyBlock();
    block.lowerCloud = MakeCloud(-100, 1500, 5);
    block.lowerCloud.clouds6 = 255;
    block.lowerCloud.clouds7 = -7;
    block.lowerCloud.clouds8 = 200;
    EXPECT_TRUE(Contains(Statements(block, 0),
                         "\tvCldBot = FTOM(-100)\n\tvCldTop = FTOM(1500)\n\tvCldCvr = 5\n"
                         "\tCLOUDS 1, vCldBot, vCldTop, userdefined, broken5, 255, -7, 200\n"));
}

// The coverage number is found by looking the name up without regard to case, so BroKen7 gives 7,
// but the statement repeats the name as it was passed in.
TEST(WeatherStatements, CoverageLineComparesIgnoringCase) {
    std::string text = CaptureScript(
        [] { WriteCloudLayer(4, 100, 200, "cumulus", "BroKen7", 1, 2, 3); });
    EXPECT_EQ(text,
              "\tvCldBot = FTOM(100)\n\tvCldTop = FTOM(200)\n\tvCldCvr = 7\n"
              "\tCLOUDS 4, vCldBot, vCldTop, cumulus, BroKen7, 1, 2, 3\n");
    // The check for top 0 sits in the layer writer itself and suppresses the altitude lines too,
    // not just the CLOUDS statement.
    EXPECT_EQ(CaptureScript([] { WriteCloudLayer(1, 100, 0, "cumulus", "clear", 1, 2, 3); }), "");
}

// Pressure is held in hundredths and written with two decimals, so 2992 becomes 29.92 and -150
// becomes -1.50. Visibility is an index into a name table: 1 writes 40, 8 writes 2.5 and 17, the
// last entry, 0.06.
TEST(WeatherStatements, PressureAndVisibility) {
    struct Case {
        int32_t pressure;
        uint8_t baroValue;
        uint8_t visibility;
        const char* text;
    } cases[] = {
        {2992, 3, 0, "\tvBaro = 29.92\n\tBARO_PRESSURE vBaro, 3\n"},
        {-150, 255, 0, "\tvBaro = -1.50\n\tBARO_PRESSURE vBaro, 255\n"},
        {1013, 0, 1,
         "\tvBaro = 10.13\n\tBARO_PRESSURE vBaro, 0\n\tvVis = 40\n"
         "\tVISIBILITY vVis\n\tcurrentVisibility = vVis\n"},
        {0, 0, 8,
         "\tvBaro = 0.00\n\tBARO_PRESSURE vBaro, 0\n\tvVis = 2.5\n"
         "\tVISIBILITY vVis\n\tcurrentVisibility = vVis\n"},
        {0, 0, 17,
         "\tvBaro = 0.00\n\tBARO_PRESSURE vBaro, 0\n\tvVis = 0.06\n"
         "\tVISIBILITY vVis\n\tcurrentVisibility = vVis\n"},
        // Beyond the table: no visibility lines, as for 0.
        {0, 0, 18, "\tvBaro = 0.00\n\tBARO_PRESSURE vBaro, 0\n"},
        {0, 0, 255, "\tvBaro = 0.00\n\tBARO_PRESSURE vBaro, 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WeatherBlock block = EmptyBlock();
        block.pressure = c.pressure;
        block.baroValue = c.baroValue;
        block.visibility = c.visibility;
        EXPECT_EQ(Statements(block, 1), c.text);
    }
}

// Only level 0 leaves a layer out; a negative level such as -300 is written. The single
// temperatureValue of the block ends every temperature line. The blanks inside FTOM( 100 ) belong
// to the expected text, unlike in the cloud and wind lines.
TEST(WeatherStatements, TemperatureLayersAreSignedAndNumberedByField) {
    WeatherBlock block = EmptyBlock();
    block.temperature1.level = 100;
    block.temperature1.temperature = -10;
    block.temperature2.level = 0;  // left out; number 2 stays unused
    block.temperature2.temperature = 5;
    block.temperature3.level = -300;
    block.temperature3.temperature = 32767;
    block.temperatureValue = -4;
    EXPECT_EQ(Statements(block, 2), std::string(kZeroPressure) +
                                        "\tTEMPERATURE 1, FTOM( 100 ), -10, -4\n"
                                        "\tTEMPERATURE 3, FTOM( -300 ), 32767, -4\n");
}

// Layer 1 starts at FTOM(0) whatever its base says. The last value is winds7 times 10, so 255 must
// come out as 2550 without wrapping at 8 bits. winds5 prints as unsigned up to 65535 and winds6
// keeps its sign.
TEST(WeatherStatements, WindLayersByFormat) {
    WeatherBlock block = EmptyBlock();
    block.wind1 = Wind(999, 1000, 0);  // the surface layer's base is never read
    block.wind1.winds5 = 65535;
    block.wind1.winds6 = -20;
    block.wind1.winds7 = 3;
    block.wind2 = Wind(1000, 5000, 1);
    block.wind2.winds5 = 270;
    block.wind2.winds6 = 15;
    block.wind3 = Wind(5000, 10000, 0);
    block.wind3.winds7 = 255;
    block.wind4 = Wind(10000, 30000, 1);
    const std::string three =
        "\tWINDS 1, FTOM(0), FTOM(1000), steady, 65535, -20, 30\n"
        "\tWINDS 2, FTOM(1000), FTOM(5000), gusty, 270, 15, 0\n"
        "\tWINDS 3, FTOM(5000), FTOM(10000), steady, 0, 0, 2550\n";
    // Layer 4 belongs to formats below 2 only. Format 3 is tried as well, to show that it behaves
    // like 2.
    const std::string four = three + "\tWINDS 4, FTOM(10000), FTOM(30000), gusty, 0, 0, 0\n";
    EXPECT_EQ(Statements(block, 0), kZeroPressure + four);
    EXPECT_EQ(Statements(block, 1), kZeroPressure + four);
    EXPECT_EQ(Statements(block, 2), kZeroPressure + three);
    EXPECT_EQ(Statements(block, 3), kZeroPressure + three);
}

// Layer 2 goes missing because its top is 0, and layer 3 keeps its own number instead of moving
// up.
TEST(WeatherStatements, WindLayerWithTopZeroIsLeftOut) {
    WeatherBlock block = EmptyBlock();
    block.wind2 = Wind(1000, 0, 0);
    block.wind3 = Wind(5000, 6000, 0);
    EXPECT_EQ(Statements(block, 1),
              std::string(kZeroPressure) + "\tWINDS 3, FTOM(5000), FTOM(6000), steady, 0, 0, 0\n");
}

// An index past the end of its name table drops that one layer and leaves the others and their
// numbers alone. Each case stores its own copy of the block, so the shared variable can be changed
// between them.
TEST(WeatherStatements, IndexesBeyondTheTablesLeaveTheirLayerOut) {
    struct Case {
        const char* what;
        int32_t format;
        WeatherBlock block;
        std::string text;
    };
    std::vector<Case> cases;
    WeatherBlock block = EmptyBlock();
    // Coverage 9 is the first index past the table, while 8 is its last valid one, so the upper
    // layer is still written as number 2.
    block.lowerCloud = MakeCloud(100, 200, 9);
    block.upperCloud = MakeCloud(300, 400, 8);
    cases.push_back({"lower coverage 9", 1, block,
                     "\tvCldBot = FTOM(300)\n\tvCldTop = FTOM(400)\n\tvCldCvr = 8\n"
                     "\tCLOUDS 2, vCldBot, vCldTop, userdefined, overcast, 0, 0, 0\n" +
                         std::string(kZeroPressure)});
    block = EmptyBlock();
    block.upperCloud = MakeCloud(300, 400, 255);
    cases.push_back({"upper coverage 255", 2, block, kZeroPressure});
    // Density 3 has no name in either format. The storm is left out but still counts, so the lower
    // layer is number 2.
    block = EmptyBlock();
    block.stormPresent = 1;
    block.stormCloud = MakeCloud(100, 200, 3);
    block.lowerCloud = MakeCloud(300, 400, 0);
    cases.push_back({"storm density 3, format 1", 1, block,
                     "\tvCldBot = FTOM(300)\n\tvCldTop = FTOM(400)\n\tvCldCvr = 0\n"
                     "\tCLOUDS 2, vCldBot, vCldTop, userdefined, clear, 0, 0, 0\n" +
                         std::string(kZeroPressure)});
    // Builds on the block of the previous case: the storm with density 3 stays, and clearing the
    // lower cloud leaves nothing but the pressure lines.
    block.lowerCloud = MakeCloud(0, 0, 0);
    cases.push_back({"storm density 3, format 2", 2, block, kZeroPressure});
    block = EmptyBlock();
    // The table knows wind types 0 and 1, so 2 drops layer 1 while layer 2 is still written.
    block.wind1 = Wind(0, 100, 2);
    block.wind2 = Wind(100, 200, 1);
    cases.push_back({"wind type 2", 1, block,
                     kZeroPressure + std::string("\tWINDS 2, FTOM(100), FTOM(200), gusty, 0, 0, 0\n")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Statements(c.block, c.format), c.text);
    }
}

// Format 1 is used because layer 4 of the winds would be missing from 2 on. Layers left at zero,
// such as temperature 2 and winds 2 and 3, are not expected.
TEST(WeatherStatements, StatementOrder) {
    WeatherBlock block = EmptyBlock();
    block.stormPresent = 1;
    block.stormCloud = MakeCloud(1, 2, 0);
    block.lowerCloud = MakeCloud(3, 4, 0);
    block.upperCloud = MakeCloud(5, 6, 0);
    block.visibility = 5;
    block.temperature1.level = 7;
    block.temperature3.level = 8;
    block.wind1 = Wind(0, 9, 0);
    block.wind4 = Wind(10, 11, 0);
    std::string text = Statements(block, 1);
    std::vector<std::string> marks = {"CLOUDS 1,", "CLOUDS 2,", "CLOUDS 3,", "BARO_PRESSURE",
                                      "VISIBILITY",  "TEMPERATURE 1", "TEMPERATURE 3",
                                      "WINDS 1",   "WINDS 4"};
    size_t last = 0;
    for (const std::string& mark : marks) {
        size_t at = text.find(mark);
        // Ends the test at the first missing mark. The value for not found is the largest size_t
        // and would otherwise pass the comparison below.
        ASSERT_NE(at, std::string::npos) << mark;
        EXPECT_GT(at, last) << mark;
        last = at;
    }
}

// Lookups rely on each code being equal to its position. The terminator must lie inside the name
// field, or reading the name as a C string would run past it. An index equal to the count, the
// first one outside, has to give a null pointer, which is how callers can tell that there is no
// name.
TEST(WeatherStatements, NameTablesAreCodedByIndex) {
    struct Table {
        const WeatherNameEntry* entries;
        size_t count;
        const char* first;
        const char* last;
    } tables[] = {
        {CloudCoverageNames, 9, "clear", "overcast"},
        {StormDensityNames, 3, "wide", "dense"},
        {WindTypeNames, 2, "steady", "gusty"},
        {VisibilityNames, 18, "", "0.06"},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.first);
        for (size_t i = 0; i < t.count; ++i) {
            EXPECT_EQ(t.entries[i].code, i);
            EXPECT_NE(std::memchr(t.entries[i].name, '\0', sizeof t.entries[i].name), nullptr);
        }
        EXPECT_STREQ(WeatherName(t.entries, t.count, 0), t.first);
        EXPECT_STREQ(WeatherName(t.entries, t.count, static_cast<uint32_t>(t.count - 1)), t.last);
        EXPECT_EQ(WeatherName(t.entries, t.count, static_cast<uint32_t>(t.count)), nullptr);
    }
}

// Walks both tables through the complete output, so a wrong name in the middle shows up as well as
// one at the ends.
TEST(WeatherStatements, EveryVisibilityAndCoverageIndexWritesItsName) {
    const char* const visibility[] = {"40",  "30", "20",   "15",  "10",   "7",    "5",    "2.5", "2",
                                      "1.5", "1",  "0.75", "0.5", "0.37", "0.25", "0.12", "0.06"};
    // Starts at 1 because index 0 writes no visibility lines. The array above therefore lags by
    // one: index 8 reads its eighth entry, 2.5.
    for (uint8_t index = 1; index <= 17; ++index) {
        // A uint8_t would be streamed as a character, so it is converted to show up as a number.
        SCOPED_TRACE(int(index));
        WeatherBlock block = EmptyBlock();
        block.visibility = index;
        EXPECT_EQ(Statements(block, 1), std::string(kZeroPressure) + "\tvVis = " +
                                            visibility[index - 1] +
                                            "\n\tVISIBILITY vVis\n\tcurrentVisibility = vVis\n");
    }
    const char* const coverage[] = {"clear",   "scattered1", "scattered2", "scattered3", "scattered4",
                                    "broken5", "broken6",    "broken7",    "overcast"};
    // Coverage, unlike visibility, uses index 0. The number in vCldCvr has to match the index the
    // name came from, and base 1000 in format 2 makes each of these layers stratus.
    for (uint8_t index = 0; index <= 8; ++index) {
        SCOPED_TRACE(int(index));
        WeatherBlock block = EmptyBlock();
        block.lowerCloud = MakeCloud(1000, 2000, index);
        EXPECT_EQ(Statements(block, 2),
                  "\tvCldBot = FTOM(1000)\n\tvCldTop = FTOM(2000)\n\tvCldCvr = " +
                      std::to_string(index) + "\n\tCLOUDS 1, vCldBot, vCldTop, stratus, " +
                      coverage[index] + ", 0, 0, 0\n" + kZeroPressure);
    }
}
