#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "flightdata/record_array.h"
#include "flightdata/runway_entry.h"
#include "geo/spherical.h"
#include "initvars/runway_vars.h"
#include "shell/run_state.h"
#include "standin/standin_host.h"
#include "tests/support/test_support.h"

namespace {

// Metres of arc for one nautical mile: one arc-minute of the distance sphere.
constexpr double kMetresPerMile = 0.0002908882086657216 * 6367311.808277457;

// An empty list gives a table with count 0, not a null pointer. Absent tables are tested
// separately.
RecordArray* MakeTable(const std::vector<RunwayEntry>& entries) {
    RecordArray* table = CreateRecordArray(kRunwayRecords);
    for (const RunwayEntry& entry : entries) AppendRecord(table, &entry);
    return table;
}

// Makes the run's runway tables hold these entries for the scope.
struct RunwayTablesScope {
    // Pointers already installed are overwritten without being released, so these scopes must not
    // be nested.
    RunwayTablesScope(const std::vector<RunwayEntry>& departures,
                      const std::vector<RunwayEntry>& arrivals) {
        departureRunways = MakeTable(departures);
        arrivalRunways = MakeTable(arrivals);
    }
    ~RunwayTablesScope() {
        FreeRecordArray(departureRunways);
        FreeRecordArray(arrivalRunways);
        departureRunways = nullptr;
        arrivalRunways = nullptr;
    }
};

// Starts from a zeroed entry, so the fields not set here read as empty text.
RunwayEntry Departure(const char* designator, const char* heading) {
    RunwayEntry entry{};
    SetText(entry.designator, designator);
    SetText(entry.heading, heading);
    return entry;
}

// The defaults match what the table reader stores for a line of seven fields: frequency "0" and an
// empty aid type.
RunwayEntry Arrival(const char* designator, const char* heading, const char* finalDistance,
                    const char* finalAltitude, const char* lat, const char* lon,
                    const char* ils = "0", const char* aid = "") {
    RunwayEntry entry{};
    SetText(entry.designator, designator);
    SetText(entry.heading, heading);
    SetText(entry.finalDistance, finalDistance);
    SetText(entry.finalAltitude, finalAltitude);
    SetText(entry.runwayLat, lat);
    SetText(entry.runwayLon, lon);
    SetText(entry.ilsFrequency, ils);
    SetText(entry.aidType, aid);
    return entry;
}

std::string WriteWith(const std::vector<RunwayEntry>& departures,
                      const std::vector<RunwayEntry>& arrivals, double correction = 0.0) {
    StandinFlight flight;
    flight.headingCorrection = correction;
    StandinScope host(&flight);
    RunwayTablesScope tables(departures, arrivals);
    return CaptureScript([] { WriteRunwayVars(); });
}

// The whole line that starts with prefix, without its newline; "<none>" when absent.
std::string LineOf(const std::string& text, const std::string& prefix) {
    // The leading newline ties the match to the start of a line, so a DECLARE line naming the same
    // variable is not taken by mistake. The very first line can't match, but the output opens with
    // a blank line, so nothing is lost.
    size_t at = text.find("\n" + prefix);
    if (at == std::string::npos) return "<none>";
    size_t end = text.find('\n', at + 1);
    return text.substr(at + 1, end - at - 1);
}

// The number after "name = " on its line.
double ValueOf(const std::string& text, const std::string& name) {
    std::string line = LineOf(text, "\t" + name + " = ");
    // NaN fails both the nearness and the finiteness checks, so a missing line can't pass as a
    // value.
    if (line == "<none>") return std::numeric_limits<double>::quiet_NaN();
    // Skips the tab, the name and the three characters of " = ", which is the name's length plus
    // 4.
    return std::strtod(line.c_str() + name.size() + 4, nullptr);
}

// The conversion rewrites the text in place and can lengthen it, as "27" becomes "270", so the
// buffer has to be larger than the designator.
std::string NumberText(const char* designator) {
    char buffer[8] = {};
    std::strcpy(buffer, designator);
    RunwayNumberText(buffer);
    return buffer;
}

// The side becomes a last digit: none is 0, L is 1, C is 2 and R is 3, in either case. A leading
// zero is kept, so "09R" gives "093" while "9R" gives "93". Text that doesn't fit the pattern
// keeps its characters apart from upper-casing, and empty text becomes "0".
TEST(RunwayNumberText, DesignatorsBecomeScriptNumbers) {
    struct Case {
        const char* designator;
        const char* number;
    } cases[] = {{"27", "270"},  {"9", "90"},   {"09", "090"}, {"27L", "271"}, {"27c", "272"},
                 {"09R", "093"}, {"9L", "91"},  {"36", "360"}, {"9R", "93"},   {"18C", "182"},
                 {"", "0"},      {"270", "270"}, {"l", "1"},   {"27x", "27X"}, {"1234", "1234"}};
    for (const Case& c : cases) EXPECT_EQ(NumberText(c.designator), c.number) << c.designator;
}

// Covers tables with no entries and then null table pointers, the latter with no flight set in the
// host.
TEST(RunwayVarsOutput, EmptyOrAbsentTablesWriteNothing) {
    EXPECT_EQ(WriteWith({}, {}), "");
    StandinScope host(nullptr);
    departureRunways = nullptr;
    arrivalRunways = nullptr;
    EXPECT_EQ(CaptureScript([] { WriteRunwayVars(); }), "");
}

// An empty heading still gets its assignment, with nothing after the equals sign.
TEST(RunwayVarsOutput, DepartureGroupsInTableOrder) {
    std::string text = WriteWith({Departure("27L", "268"), Departure("9", "")}, {});
    EXPECT_EQ(text,
              "\n\tDECLARE depRunway0, initialHdg0\n\tdepRunway0 = 271\n\tinitialHdg0 = 268\n"
              "\n\tDECLARE depRunway1, initialHdg1\n\tdepRunway1 = 90\n\tinitialHdg1 = \n");
}

TEST(RunwayVarsOutput, ArrivalGroupLines) {
    // Runway 36 at 10N 10E: the fix lies 10 miles due south, 10/60 of a degree.
    std::string text =
        WriteWith({}, {Arrival("36", "360", "10", "2000", "10.0", "10.0", "110.30", "ILS")});
    // Heading 360 puts the fix on course 180, so its latitude is 10 - 10/60 = 9.8333 and its
    // longitude is unchanged. The fix is written with four decimals, while the runway position
    // keeps the text of the entry.
    EXPECT_EQ(text,
              "\n\tDECLARE arrRunway0, ApproachHdg0, ArrIls0, faDist0, IlsFlags0\n"
              "\tarrRunway0 = 360\n"
              "\tApproachHdg0 = 360\n"
              "\tArrIls0 = 110.30\n"
              "\tfaDist0 = 10\n"
              "\tIlsFlags0 = 194 ; ILS\n"
              "\tDECLARE faLat0, faLon0, faAltitude0, arrRwyLat0, arrRwyLon0\n"
              "\tfaLat0 = 9.8333\n"
              "\tfaLon0 = 10.0000\n"
              "\tarrRwyLon0 = 10.0\n"
              "\tarrRwyLat0 = 10.0\n"
              "\tfaAltitude0 = 200\n");
}

TEST(RunwayVarsOutput, DeparturesComeBeforeArrivalsEachNumberedFromZero) {
    std::string text = WriteWith({Departure("09", "90"), Departure("27", "270")},
                                 {Arrival("18C", "180", "5", "1500", "1", "2"),
                                  Arrival("36", "360", "5", "1500", "1", "2")});
    size_t dep1 = text.find("\tdepRunway1 = 270\n");
    size_t arr0 = text.find("\tarrRunway0 = 182\n");
    size_t arr1 = text.find("\tarrRunway1 = 360\n");
    ASSERT_NE(dep1, std::string::npos);
    ASSERT_NE(arr0, std::string::npos);
    ASSERT_NE(arr1, std::string::npos);
    EXPECT_LT(text.find("\tdepRunway0 = 090\n"), dep1);
    EXPECT_LT(dep1, arr0);
    EXPECT_LT(arr0, arr1);
    EXPECT_EQ(LineOf(text, "\tfaAltitude1"), "\tfaAltitude1 = 150");
}

// The correction is added first, then one wrap is made: above 360 loses 360, below 1 gains 360,
// and the result is cut to a whole number. So 10 - 30 = -20 becomes 340. The wrapped value isn't
// tested again, which is why 360.2 ends as 0 and not 360.
TEST(RunwayVarsApproach, HeadingCorrectedAndWrappedOnce) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* heading;
        double correction;
        const char* line;
    } cases[] = {
        {"95.5", -1.2, "\tApproachHdg0 = 94"},  // 94.3
        {"359", 1.2, "\tApproachHdg0 = 0"},     // 360.2 - 360
        {"0.5", 0.0, "\tApproachHdg0 = 360"},   // below 1: 360.5
        {"360", 0.0, "\tApproachHdg0 = 360"},   // exactly 360 stays
        {"359", 1.0, "\tApproachHdg0 = 360"},
        {"180", 0.0, "\tApproachHdg0 = 180"},
        {"1", 0.0, "\tApproachHdg0 = 1"},
        {"", 0.0, "\tApproachHdg0 = 360"},      // no number reads as 0
        {"350", 25.0, "\tApproachHdg0 = 15"},
        {"10", -30.0, "\tApproachHdg0 = 340"},
        {"90", nan, "\tApproachHdg0 = 0"},      // a NaN correction truncates to 0
    };
    for (const Case& c : cases) {
        std::string text = WriteWith({}, {Arrival("27", c.heading, "5", "0", "1", "2")},
                                     c.correction);
        EXPECT_EQ(LineOf(text, "\tApproachHdg0"), c.line) << c.heading << " " << c.correction;
    }
}

TEST(RunwayVarsApproach, CorrectionAskedOncePerArrival) {
    StandinFlight flight;
    StandinScope host(&flight);
    RunwayTablesScope tables({Departure("09", "90")}, {Arrival("27", "270", "5", "0", "1", "2"),
                                                       Arrival("09", "90", "5", "0", "1", "2")});
    CaptureScript([] { WriteRunwayVars(); });
    EXPECT_EQ(StandinCalls().headingCorrection, 2);
}

// Two values come from one heading: the script gets 95.5 - 1.2 = 94.3, cut to 94, while the fix
// uses the uncorrected 95, whose reciprocal is 275. The tolerance of 0.05 degrees rules out both
// 274 and 275.5.
TEST(RunwayVarsApproach, FixCourseUsesTheTruncatedHeading) {
    // Heading 95.5 corrected by -1.2: the fix lies on the reciprocal of 95, not of 95.5.
    std::string text =
        WriteWith({}, {Arrival("09", "95.5", "60", "0", "48.7212", "2.3561")}, -1.2);
    EXPECT_EQ(LineOf(text, "\tApproachHdg0"), "\tApproachHdg0 = 94");
    double lat = ValueOf(text, "faLat0");
    double lon = ValueOf(text, "faLon0");
    EXPECT_NEAR(InitialTrueCourse(48.7212, 2.3561, lat, lon), 275.0, 0.05);
    // Four decimals of a degree can shift the fix by several metres, so the distance is allowed
    // 10.
    EXPECT_NEAR(GreatCircleDistance(48.7212, 2.3561, lat, lon), 60 * kMetresPerMile, 10.0);
}

// A number ending in 2 or 7 after the point gets a 5 appended, so 109.52 becomes 109.525. Text
// that isn't a number becomes 0. In the last case the 11 characters that fit the field grow to 12,
// so the result needs more room than the field gives.
TEST(RunwayVarsIls, FrequencyRepaired) {
    struct Case {
        const char* ils;
        const char* line;
    } cases[] = {{"110.3", "\tArrIls0 = 110.3"}, {"109.52", "\tArrIls0 = 109.525"},
                 {"0", "\tArrIls0 = 0"},         {"I110", "\tArrIls0 = 0"},
                 {"108.17", "\tArrIls0 = 108.175"}, {"109.50", "\tArrIls0 = 109.50"},
                 {"111.1234562", "\tArrIls0 = 111.12345625"}};
    for (const Case& c : cases) {
        std::string text = WriteWith({}, {Arrival("27", "270", "5", "0", "1", "2", c.ils)});
        EXPECT_EQ(LineOf(text, "\tArrIls0"), c.line) << c.ils;
    }
}

// The whole text must match a known name once upper-cased. Otherwise the value is -1 and no name
// follows it, which keeps text such as "ILS;X" out of the script. A partial match isn't enough:
// "ILS DME" is unknown although "ILS DME GS" is known.
TEST(RunwayVarsAid, TypeLookedUpUpperCased) {
    struct Case {
        const char* aid;
        const char* line;
    } cases[] = {
        {"ils", "\tIlsFlags0 = 194 ; ILS"},  {"ILS", "\tIlsFlags0 = 194 ; ILS"},
        {"Ils", "\tIlsFlags0 = 194 ; ILS"},  {"VORTAC", "\tIlsFlags0 = 3 ; VORTAC"},
        {"NDB", "\tIlsFlags0 = -1"},         {"vor", "\tIlsFlags0 = 0 ; VOR"},
        {"Dme", "\tIlsFlags0 = 9 ; DME"},    {"llz", "\tIlsFlags0 = 130 ; LLZ"},
        {"", "\tIlsFlags0 = -1"},            {"ILS;X", "\tIlsFlags0 = -1"},
        {"VOR DME", "\tIlsFlags0 = 1 ; VOR DME"},
        {"LLZ DME", "\tIlsFlags0 = 131 ; LLZ DME"},
        {"LOC GS", "\tIlsFlags0 = 192 ; LOC GS"},
        {"loc dme gs", "\tIlsFlags0 = 193 ; LOC DME GS"},
        {"ILS DME LLZ", "\tIlsFlags0 = 195 ; ILS DME LLZ"},
        {"ILS DME GS", "\tIlsFlags0 = 211 ; ILS DME GS"},
        {"ILS DME", "\tIlsFlags0 = -1"},
    };
    for (const Case& c : cases) {
        std::string text = WriteWith({}, {Arrival("27", "270", "5", "0", "1", "2", "0", c.aid)});
        EXPECT_EQ(LineOf(text, "\tIlsFlags0"), c.line) << c.aid;
    }
}

TEST(RunwayVarsFix, DistanceZeroIsTheRunwayItself) {
    std::string text = WriteWith({}, {Arrival("27L", "268", "0", "0", "48.7212", "2.3561")});
    EXPECT_EQ(LineOf(text, "\tfaLat0"), "\tfaLat0 = 48.7212");
    EXPECT_EQ(LineOf(text, "\tfaLon0"), "\tfaLon0 = 2.3561");
}

// On the equator a minute of longitude is one mile, so 10 miles west of 10 degrees is 10 - 10/60,
// about 9.8333.
TEST(RunwayVarsFix, TenMilesOutOnTheReciprocal) {
    // Heading 90 on the equator: 10 miles on 270 is 10 arc-minutes west.
    std::string text = WriteWith({}, {Arrival("09", "90", "10", "0", "0", "10")});
    EXPECT_NEAR(ValueOf(text, "faLat0"), 0.0, 5e-5);
    EXPECT_NEAR(ValueOf(text, "faLon0"), 10 - 10.0 / 60, 5e-5);
    // Away from the equator: 10 miles away on the true bearing 270.
    text = WriteWith({}, {Arrival("09", "90", "10", "0", "48.7212", "2.3561")});
    double lat = ValueOf(text, "faLat0");
    double lon = ValueOf(text, "faLon0");
    EXPECT_NEAR(InitialTrueCourse(48.7212, 2.3561, lat, lon), 270.0, 0.1);
    EXPECT_NEAR(GreatCircleDistance(48.7212, 2.3561, lat, lon), 10 * kMetresPerMile, 10.0);
}

// Latitude and longitude are replaced as a pair: if either is empty, both come from the last leg,
// here 20 and 30. Six miles south of it is 20 - 6/60 = 19.9. Only the fix uses the replacement, as
// the runway lines still show the entry's own text.
TEST(RunwayVarsFix, MissingPositionUsesTheLastLeg) {
    LegsScope legs({MakeLeg(0, 48.7, 2.3, 300, "DEP", "Departure"),
                    MakeLeg(0, 20.0, 30.0, 100, "ARR", "Arrival")});
    struct Case {
        const char *lat, *lon;
    } cases[] = {{"", ""}, {"10.0", ""}, {"", "10.0"}};
    for (const Case& c : cases) {
        // Heading 360, 6 miles: a tenth of a degree south of the arrival leg.
        std::string text = WriteWith({}, {Arrival("36", "360", "6", "3000", c.lat, c.lon)});
        EXPECT_EQ(LineOf(text, "\tfaLat0"), "\tfaLat0 = 19.9000") << c.lat << "|" << c.lon;
        EXPECT_EQ(LineOf(text, "\tfaLon0"), "\tfaLon0 = 30.0000") << c.lat << "|" << c.lon;
        EXPECT_EQ(LineOf(text, "\tarrRwyLat0"), std::string("\tarrRwyLat0 = ") + c.lat);
        EXPECT_EQ(LineOf(text, "\tarrRwyLon0"), std::string("\tarrRwyLon0 = ") + c.lon);
        EXPECT_EQ(LineOf(text, "\tfaAltitude0"), "\tfaAltitude0 = 300");
    }
}

// Overflowing numbers, "nan", "inf" and numbers with trailing letters are treated like empty text.
// One bad half is enough to discard the other, so "48.7" beside "1e999" isn't used.
TEST(RunwayVarsFix, PositionThatIsNotAPlainNumberCountsAsMissing) {
    LegsScope legs({MakeLeg(0, 48.7, 2.3, 300, "DEP", "Departure"),
                    MakeLeg(0, 20.0, 30.0, 100, "ARR", "Arrival")});
    struct Case {
        const char *lat, *lon;
    } cases[] = {{"1e999", "2.5612"}, {"48.7", "1e999"}, {"nan", "nan"}, {"inf", "2.5"},
                 {"48.7N", "2.5"},    {"48.7", "2.5E"}};
    for (const Case& c : cases) {
        std::string text = WriteWith({}, {Arrival("36", "360", "6", "3000", c.lat, c.lon)});
        EXPECT_EQ(LineOf(text, "\tfaLat0"), "\tfaLat0 = 19.9000") << c.lat << "|" << c.lon;
        EXPECT_EQ(LineOf(text, "\tfaLon0"), "\tfaLon0 = 30.0000") << c.lat << "|" << c.lon;
    }
}

// The heading overflows to infinity, which one subtraction of 360 can't bring back. The written
// value stops at the largest 32-bit signed integer, and the course of the fix must still give
// finite coordinates.
TEST(RunwayVarsApproach, InfiniteHeadingSaturatesAndKeepsAFiniteFix) {
    std::string text = WriteWith({}, {Arrival("27", "1e999", "10", "0", "48.7", "2.5")});
    EXPECT_EQ(LineOf(text, "\tApproachHdg0"), "\tApproachHdg0 = 2147483647");
    EXPECT_TRUE(std::isfinite(ValueOf(text, "faLat0"))) << LineOf(text, "\tfaLat0");
    EXPECT_TRUE(std::isfinite(ValueOf(text, "faLon0"))) << LineOf(text, "\tfaLon0");
}

TEST(RunwayVarsFix, NoPositionAndNoLegsStartsAtZeroZero) {
    // The expected position depends on there being no legs, so the test stops if an earlier one
    // left some installed.
    ASSERT_EQ(legs, nullptr);
    std::string text = WriteWith({}, {Arrival("36", "360", "6", "0", "", "")});
    EXPECT_NEAR(ValueOf(text, "faLat0"), -0.1, 5e-5);
    EXPECT_NEAR(ValueOf(text, "faLon0"), 0.0, 5e-5);
    EXPECT_EQ(LineOf(text, "\tarrRwyLat0"), "\tarrRwyLat0 = ");
}

// The altitude is divided by ten and cut towards zero, so 2009 gives 200 and -15 gives -1. Empty
// or non-numeric text counts as 0.
TEST(RunwayVarsFix, AltitudeInTensOfFeet) {
    struct Case {
        const char* altitude;
        const char* line;
    } cases[] = {{"2000", "\tfaAltitude0 = 200"}, {"2009", "\tfaAltitude0 = 200"},
                 {"-15", "\tfaAltitude0 = -1"},   {"", "\tfaAltitude0 = 0"},
                 {"ft", "\tfaAltitude0 = 0"},     {"999999999", "\tfaAltitude0 = 99999999"}};
    for (const Case& c : cases) {
        std::string text = WriteWith({}, {Arrival("27", "270", "5", c.altitude, "1", "2")});
        EXPECT_EQ(LineOf(text, "\tfaAltitude0"), c.line) << c.altitude;
    }
}

// A plain number is an optional sign and digits, with a point only between digits, so "12." and
// ".5" are refused. Refused text is written as 0, while empty text stays empty. The same text goes
// through four fields to show that they share the rule.
TEST(RunwayVarsValues, OnlyPlainNumbersReachTheScript) {
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {{"268", "268"}, {"-12", "-12"}, {"+7", "+7"},  {"2.5", "2.5"}, {"", ""},
                 {"2\"7", "0"},  {"9;", "0"},    {"1e3", "0"}, {"12.", "0"},  {".5", "0"},
                 {"-", "0"},     {"1.2.", "0"},  {"ab", "0"}};
    for (const Case& c : cases) {
        std::string text = WriteWith({Departure("27", c.text)},
                                     {Arrival("27", "270", c.text, "0", c.text, c.text)});
        std::string written = c.written;
        EXPECT_EQ(LineOf(text, "\tinitialHdg0"), "\tinitialHdg0 = " + written) << c.text;
        EXPECT_EQ(LineOf(text, "\tfaDist0"), "\tfaDist0 = " + written) << c.text;
        EXPECT_EQ(LineOf(text, "\tarrRwyLat0"), "\tarrRwyLat0 = " + written) << c.text;
        EXPECT_EQ(LineOf(text, "\tarrRwyLon0"), "\tarrRwyLon0 = " + written) << c.text;
    }
}

// The number conversion leaves "27X" as it is, so the writer's own check has to turn it into 0.
TEST(RunwayVarsValues, DesignatorWithQuoteOrOddLetterIsZero) {
    std::string text = WriteWith({Departure("2\"7", "270")}, {Arrival("27;", "270", "5", "0", "", ""),
                                                              Arrival("27X", "270", "5", "0", "", "")});
    EXPECT_EQ(LineOf(text, "\tdepRunway0"), "\tdepRunway0 = 0");
    EXPECT_EQ(LineOf(text, "\tarrRunway0"), "\tarrRunway0 = 0");
    EXPECT_EQ(LineOf(text, "\tarrRunway1"), "\tarrRunway1 = 0");
    EXPECT_EQ(text.find('"'), std::string::npos);
    // With no aid type the flags line carries no "; name" part, so a semicolon could only have
    // come from the designator.
    EXPECT_EQ(text.find(';'), std::string::npos);
}

// The heading follows the designator in the record, and the spare text follows the heading. A read
// that ran on would therefore add "67890" or "99" to the number.
TEST(RunwayVarsValues, FieldsAreReadWithinTheirWidth) {
    // Fields filled to their width with no NUL: nothing of the next field is read.
    RunwayEntry entry{};
    std::memcpy(entry.designator, "12345", 5);
    std::memcpy(entry.heading, "67890", 5);
    SetText(entry.spareText, "99");
    std::string text = WriteWith({entry}, {});
    EXPECT_EQ(LineOf(text, "\tdepRunway0"), "\tdepRunway0 = 12345");
    EXPECT_EQ(LineOf(text, "\tinitialHdg0"), "\tinitialHdg0 = 67890");

    RunwayEntry arrival = Arrival("36", "360", "5", "0", "", "");
    // All 12 bytes are text, and the last digit is 2, so the repaired frequency has 13 characters.
    std::memcpy(arrival.ilsFrequency, "108.77777772", 12);
    std::memcpy(arrival.aidType, "ILSXXXXXXXXX", 12);
    text = WriteWith({}, {arrival});
    EXPECT_EQ(LineOf(text, "\tArrIls0"), "\tArrIls0 = 108.777777725");
    EXPECT_EQ(LineOf(text, "\tIlsFlags0"), "\tIlsFlags0 = -1");
}

}  // namespace
