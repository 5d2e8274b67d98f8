// advtwk2 plan, and generate and preview given a route: the files they write, what the
// plug-in makes of them, and one clear line with a non-zero exit and no file touched
// for every kind of bad input.
#include <gtest/gtest.h>
#include <unistd.h>


#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/plan_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace {

using CliRun = ProgramResult;

// Runs advtwk2 in dir with the arguments (already quoted where needed); env goes
// before the program (VAR=value ...). Output goes to files outside dir.
CliRun Advtwk2(const TempDir& dir, const std::string& args, const std::string& env = "") {
    ProgramRun run;
    run.env = env;
    // The tests compare FilesIn(dir.path) with exact lists, so the captured output must not land
    // in the folder: it would count as a file the program wrote.
    run.outputsInFolder = false;
    return RunAdvtwk2(dir.path, args, run);
}

// The leading space lets the result be appended straight to an argument string, and the quoting
// keeps the folder one word for the shell.
std::string Navdata() { return " --navdata " + ShellQuote(PlanFixtureDirIndexed()); }
// The single quotes are part of the string, so the shell hands the whole route over as one
// argument. Without them each word would be an argument of its own, which the program refuses with
// status 64 ("quote the route line").
const char kRoute[] = "'EDDF SOBRA NTM DIK UN857 REM LFPG'";

// A plain substring search over the whole text: it says nothing of where or how often the part
// occurs, and an empty part is found in every text.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Joins the copies end to end with nothing between them; zero times gives an empty string. It
// builds the deeply nested XML of the bad input test.
std::string Repeat(const std::string& part, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += part;
    return text;
}

}  // namespace

// Checks the flight file as text and not as parsed JSON, so the layout counts too: the space after
// the colon, and the altitude written with a decimal.
TEST(PlanCli, PlanWritesTheFlightAndRunwayFiles) {
    TempDir dir;
    CliRun r = Advtwk2(dir, std::string("plan ") + kRoute + " -o f.json --registration DAIPX --callsign Lufthansa" +
                             " --aircraft B738 --cruise FL310 --date 2026-03-01" + Navdata());
    ASSERT_EQ(r.status, 0) << r.err;
    // The folder's whole list is compared, so a leftover temporary file fails the test just as a
    // missing INI file does.
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"f.ini", "f.json"}));
    EXPECT_TRUE(Has(r.out, "wrote the flight file f.json"));
    std::string json = ReadFileBytes(dir.file("f.json"));
    EXPECT_TRUE(Has(json, "\"aircraftId\": \"DAIPX\""));
    EXPECT_TRUE(Has(json, "\"aircraftCallSign\": \"Lufthansa\""));
    EXPECT_TRUE(Has(json, "\"name\": \"Boeing 737-800\""));
    // FL310 is 310 hundreds of feet, hence 31000.
    EXPECT_TRUE(Has(json, "\"altitude\": 31000.0"));
    EXPECT_TRUE(Has(json, "\"iniFileName\": \"f.ini\""));
}

// The planning options, each as the flight file then holds it. "/tod" and "/arrival"
// name the descent point's leg (kind 12, at the cruise level) and the last leg.
TEST(PlanCli, PlanningOptionsReachTheFlightFile) {
    // The header row and the # line must yield no centre: the expected array below has just the
    // two data rows. The names hold a space, and the blanks after the commas must not reach the
    // values.
    const std::string centers =
        "name, latitude, longitude, range, frequency, lower, upper\n"
        "# the user's own units\n"
        "Langen Radar, 50.1, 8.6, 120, 128.85, 0, 24500\n"
        "Paris Control, 49.0, 2.5, 150, 127.3, 10000, 45000\n";
    // The CSV's last two columns, lower and upper, become minAltitude and maxAltitude. centerType
    // is in no column, yet it is expected as 1 for both rows.
    const nlohmann::json centersWritten = nlohmann::json::parse(R"([
        {"name": "Langen Radar", "latitude": 50.1, "longitude": 8.6, "range": 120, "frequency": 128.85,
         "minAltitude": 0, "maxAltitude": 24500, "centerType": 1},
        {"name": "Paris Control", "latitude": 49.0, "longitude": 2.5, "range": 150, "frequency": 127.3,
         "minAltitude": 10000, "maxAltitude": 45000, "centerType": 1}])");
    // The speeds all differ, so a field read into the wrong place shows: 160 must come out at the
    // descent point and 85 on the last leg, with 75 and 95 as the approach limits. No runway
    // lengths are given, which brings a warning but still status 0.
    const std::string aircraft = R"({"type": "DA42", "name": "Diamond DA42", "heavy": false, "usesCopilot": false,
        "craftType": 0, "v1": 70, "vr": 72, "v2": 80, "climbSpeed": 100, "cruiseSpeed": 160, "descentSpeed": 140,
        "climbRate": 700, "descentRate": 700, "minApproachSpeed": 75, "maxApproachSpeed": 95,
        "approachSpeed": 85, "cruiseAltitude": 9000})";
    // Wind from 250 degrees at 12 knots; the 250 is what the case below looks for at winds6.
    const std::string metar = " --metar-dep 'EDDF 221150Z 25012KT 9999 Q1015'";
    using Json = nlohmann::json;
    // The arguments pass through a shell, since one case uses <(cat c.csv). Values are picked to
    // separate rules: 16384 is 0x4000, the single bit of ADVF_EXPORT_WEATHER, and departureMaxAlt
    // is 9000 with a cruise of 31000 ft but 5000 with a cruise of 5000 ft, so a low cruise pulls
    // it down.
    struct Case {
        std::string args;
        std::vector<std::pair<std::string, Json>> values;  // JSON pointer, value
    } cases[] = {
        {"--flags ADVF_DEBUG_STRINGS,ADVF_FLY_SID", {{"/params/flags", {"ADVF_DEBUG_STRINGS", "ADVF_FLY_SID"}}}},
        {"--flags 'advf_fly_star, ADVF_PLAY_HASH'", {{"/params/flags", {"ADVF_FLY_STAR", "ADVF_PLAY_HASH"}}}},
        // 0x0100 + 0x0800 + 0x4000
        {"--flags 18688",
         {{"/params/flags", {"ADVF_DEBUG_STRINGS", "ADVF_EXPORT_WEATHER", "ADVF_POSITION_AIRCRAFT"}}}},
        {"--flags 0", {{"/params/flags", Json::array()}}},
        // Flags given: a METAR adds no ADVF_EXPORT_WEATHER, though its weather is written.
        {"--flags ADVF_DEBUG_STRINGS" + metar,
         {{"/params/flags", {"ADVF_DEBUG_STRINGS"}}, {"/params/departureWeather/wind1/winds6", 250}}},
        {"--flags 16384" + metar, {{"/params/flags", {"ADVF_EXPORT_WEATHER"}}}},
        {"--cruise 31000", {{"/tod/altitude", 31000.0}, {"/params/departureMaxAlt", 9000}}},
        {"--cruise FL310", {{"/tod/altitude", 31000.0}}},
        {"--cruise fl250", {{"/tod/altitude", 25000.0}}},
        {"--cruise 5000", {{"/tod/altitude", 5000.0}, {"/params/departureMaxAlt", 5000}}},
        {"--centres c.csv", {{"/centers", centersWritten}}},
        {"--centres <(cat c.csv)", {{"/centers", centersWritten}}},  // a pipe, as a flight file may be
        {"--aircraft-file a.json",
         {{"/aircraft", {{"name", "Diamond DA42"}, {"heavy", false}, {"usesCopilot", false}, {"craftType", 0},
                         {"v1", 70}, {"vr", 72}, {"v2", 80}}},
          // The file's 9000 ft, flying west (EDDF to LFPG): the even thousands, 8000 ft.
          {"/tod/altitude", 8000.0},
          {"/tod/speed", 160.0},
          {"/arrival/speed", 85.0},
          {"/params/minApproachSpeed", 75},
          {"/params/maxApproachSpeed", 95}}},
        {"--aircraft-file a.json --cruise FL120", {{"/tod/altitude", 12000.0}, {"/tod/speed", 160.0}}},
    };
    // Each case starts from a fresh folder, so no flight file of an earlier case can be read by
    // mistake. Both input files are written every time, whether or not the case names them.
    for (const Case& c : cases) {
        TempDir dir;
        WriteFileBytes(dir.file("c.csv"), centers);
        WriteFileBytes(dir.file("a.json"), aircraft);
        CliRun r = Advtwk2(dir, std::string("plan ") + kRoute + " -o f.json --callsign Lufthansa " + c.args + Navdata());
        ASSERT_EQ(r.status, 0) << c.args << "\n" << r.err;
        Json flight = Json::parse(ReadFileBytes(dir.file("f.json")));
        // The first leg of type 12 is copied to a member of flight while the loop runs over
        // another member. This holds because Json keeps an object's members in a std::map, where
        // an insertion moves nothing; ordered_json keeps them in a vector, and there the loop's
        // reference could dangle.
        for (const Json& leg : flight["legs"])
            if (leg["type"] == 12 && !flight.contains("tod")) flight["tod"] = leg;
        // A JSON pointer needs a fixed index, and the position of the last leg depends on the
        // route. The copy gives the cases a path that stays the same; legs must not be empty here.
        flight["arrival"] = flight["legs"].back();
        for (const auto& v : c.values) {
            Json::json_pointer at(v.first);
            // Checked before the lookup because operator[] with a pointer on a non-const value
            // creates a missing member as null, which would blur a missing key with a wrong value.
            // A failed ASSERT ends the whole test, so later cases do not run.
            ASSERT_TRUE(flight.contains(at)) << c.args << ": " << v.first;
            // Copies on both sides: the flags are sorted below, while c is const and flight should
            // stay as it was read.
            Json actual = flight[at];
            Json expected = v.second;
            if (v.first == "/params/flags") {  // a set: the order of the names is the writer's
                std::sort(actual.begin(), actual.end());
                std::sort(expected.begin(), expected.end());
            }
            EXPECT_EQ(actual, expected) << c.args << ": " << v.first;
        }
    }
}

// Plans a route and generates the script in one command, then looks for single lines of the script
// and lets the program's own check read it back.
TEST(PlanCli, GenerateFromARouteGoesThroughThePlugInsOwnReaders) {
    TempDir dir;
    // The fixed seed and the fixed time (1767225600 seconds after 1970 is 2026-01-01 00:00 UTC)
    // keep the result from depending on the run or the day, so exact lines can be expected.
    CliRun r = Advtwk2(dir, std::string("generate ") + kRoute + " -o out.adv --seed 1 --no-takeoff-announce" +
                             " --no-landing-announce --flight-number 1028 --callsign Lufthansa" + Navdata(),
                    "SOURCE_DATE_EPOCH=1767225600");
    ASSERT_EQ(r.status, 0) << r.err;
    // The flight, runway and .brf files take their stem from the script's name: out.adv brings
    // out.json, out.ini and out.brf.
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"out.adv", "out.brf", "out.ini", "out.json"}));
    std::string script = ReadFileBytes(dir.file("out.adv"));
    // Each entry holds the leading tab and the CR LF at the end, so a value with extra digits does
    // not match. Altitudes of the fix are in tens of feet: 3800 ft is written as 380.
    const char* const lines[] = {
        // The arrival table as the plug-in read it from out.ini: 09L ILS 110.10 with its
        // fix at 3800 ft, 27R ILS; 08R (no aid) and 26L (a localiser) lie within 5
        // degrees of the ILS ends and are left out.
        "\tarrRunway0 = 091\r\n",
        "\tArrIls0 = 110.10\r\n",
        "\tIlsFlags0 = 194 ; ILS\r\n",
        "\tfaAltitude0 = 380\r\n",
        "\tArrIls1 = 110.35\r\n",
        "\tdepRunway0 = 072\r\n",
        "\tatisdep_freq = 118.025\r\n",
        "\tapproach_freq = 125.825\r\n",  // 125.82, completed
        "\tNAV1_FREQ = 114.20\r\n",
        "\tADF_FREQ = 423.0\r\n",
        "\tnbLegs = 9\r\n",  // no top-of-climb leg
        // Three centres, numbered as the route enters them: Frankfurt's departure unit
        // round EDDF (50.0389N), Hahn's on its stretch of the route, de Gaulle's
        // approach round LFPG (49.0257N).
        "\tCenter1Lat = 50.0389\r\n",
        "\tCenter3Lat = 49.0257\r\n",
    };
    // On failure only the script's first 200 characters are printed, which keeps the log readable.
    for (const char* line : lines) EXPECT_TRUE(Has(script, line)) << line << script.substr(0, 200);
    // With the lines above, the two absences fix the counts: centres are numbered from 1, so no
    // Center4 means three; arrival runways are numbered from 0, so no arrRunway2 means two.
    EXPECT_FALSE(Has(script, "Center4Lat"));
    EXPECT_FALSE(Has(script, "arrRunway2"));
    // check must succeed and also print nothing on standard output; a remark about the generated
    // script would fail here even with status 0.
    CliRun check = Advtwk2(dir, "check out.adv");
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_TRUE(check.out.empty()) << check.out;
}

// Takes the preview through three kinds of input: a route line, a plan file, and a finished script
// with a route given beside it. The steps share one folder, and the last needs the x.json and
// x.adv made just before it.
TEST(PlanCli, PreviewFromARouteAndFromAPlanFile) {
    TempDir dir;
    CliRun r = Advtwk2(dir, std::string("preview ") + kRoute + " --seed 1 --wind 270/10" + Navdata());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "touchdown at LFPG")) << r.out;
    // preview must leave the folder empty. This has to be asked now, before the later steps write
    // x.json and x.adv.
    EXPECT_TRUE(FilesIn(dir.path).empty());
    std::string plan = ShellQuote(std::string(ADVTWK2_SOURCE_DIR) + "/tests/plan/plans/eddf-lfpg.pln");
    CliRun p = Advtwk2(dir, "preview " + plan + " --seed 1" + Navdata());
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_TRUE(Has(p.out, "touchdown at LFPG")) << p.out;
    CliRun f = Advtwk2(dir, "plan " + ShellQuote(std::string(ADVTWK2_SOURCE_DIR) + "/tests/plan/plans/eddf-lfpg.xml") +
                             " -o x.json" + Navdata());
    ASSERT_EQ(f.status, 0) << f.err;
    // A script run against a route: the route is planned for the simulated flight.
    ASSERT_EQ(Advtwk2(dir, "generate x.json -o x.adv --seed 1 --no-takeoff-announce --no-landing-announce").status, 0);
    // The route after --flight is planned in this call, so it needs --navdata. The generate from
    // x.json above went without, as that flight was already planned.
    CliRun s = Advtwk2(dir, std::string("preview x.adv --flight ") + kRoute + " --seed 1" + Navdata());
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_TRUE(Has(s.out, "touchdown at LFPG")) << s.out;
}

// An aircraft file without runway lengths has no length rule, and the plan says so once.
TEST(PlanCli, AnAircraftFileWithoutRunwayLengthsIsWarnedAbout) {
    // The cases cover both lengths absent, one absent and none absent; when only the landing
    // length is missing, the message names that field alone and limits itself to landing.
    struct {
        const char* file;
        const char* warning;  // "" none
    } cases[] = {
        {R"({"name": "Own"})", "a.json gives no takeoffRunwayFeet or landingRunwayFeet: runways of any length are listed\n"},
        {R"({"takeoffRunwayFeet": 6000})", "a.json gives no landingRunwayFeet: runways of any length are listed for landing\n"},
        {R"({"takeoffRunwayFeet": 6000, "landingRunwayFeet": 4000})", ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteFileBytes(dir.file("a.json"), c.file);
        // A call sign is given because its absence is a warning too, and the case without a
        // warning expects the word nowhere in standard error.
        CliRun r = Advtwk2(dir, std::string("plan ") + kRoute + " -o f.json --callsign X --aircraft-file a.json" +
                                    Navdata());
        ASSERT_EQ(r.status, 0) << r.err;
        // *c.warning is the string's first character, which is zero just when the string is empty,
        // so this asks for a warning exactly where the case has one.
        EXPECT_EQ(Has(r.err, "warning: "), *c.warning != 0) << r.err;
        if (*c.warning) {
            EXPECT_TRUE(Has(r.err, std::string("advtwk2: warning: ") + c.warning)) << r.err;
        }
    }
}

// The preview's runway line names the arrival end's aid as it is: LFPG 27R an ILS
// (110.35), 26L a localiser alone (108.35), 08R none.
TEST(PlanCli, PreviewNamesTheArrivalRunwaysAid) {
    // Each label runs on to ", final approach fix", so the aid's text is matched from end to end:
    // a frequency added after "no ILS or localiser" would fail.
    struct {
        const char* runway;
        const char* label;
    } cases[] = {{"27R", ", ILS 110.35, final approach fix"},
                 {"26L", ", localiser 108.35, final approach fix"},
                 {"08R", ", no ILS or localiser, final approach fix"}};
    for (const auto& c : cases) {
        TempDir dir;
        // The wind blows from 270, so 08R is landed on with the wind behind. That case also shows
        // that --arr-runway decides the runway whatever the wind favours.
        CliRun r = Advtwk2(dir, std::string("preview ") + kRoute + " --seed 1 --wind 270/10 --arr-runway " + c.runway +
                                    Navdata());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.out, std::string("arrival runway ") + c.runway + ", approach heading")) << r.out;
        EXPECT_TRUE(Has(r.out, c.label)) << c.runway << "\n" << r.out;
    }
}

// The planner has no name to speak for the flight: without --callsign it says so once,
// and leaves the call sign empty rather than making one up.
TEST(PlanCli, WithoutACallSignThePlanSaysTheIdentificationHasNoName) {
    // Held in full, line end included, because standard error is compared whole below. The path
    // ends in "P\.wav" since the empty name leaves nothing between the folder and the extension.
    const std::string warning =
        "advtwk2: warning: no --callsign: the flight has no call sign, so the identification plays a recording "
        "with no name (twk\\id\\P\\.wav)\n";
    // An empty --callsign counts as none at all, as the second case shows. The plan cases carry
    // --quiet so that the summary does not join the warning on standard error.
    struct {
        std::string args;
        bool warns;
    } cases[] = {
        {std::string("plan ") + kRoute + " -o f.json --quiet --registration DAIPX" + Navdata(), true},
        {std::string("plan ") + kRoute + " -o f.json --quiet --callsign ''" + Navdata(), true},
        {std::string("plan ") + kRoute + " -o f.json --quiet --callsign Lufthansa" + Navdata(), false},
        {std::string("generate ") + kRoute + " -o f.adv --seed 1 --no-takeoff-announce --no-landing-announce" +
             Navdata(), true},
        {std::string("generate ") + kRoute + " -o f.adv --seed 1 --no-takeoff-announce --no-landing-announce" +
             " --callsign Lufthansa" + Navdata(), false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        CliRun r = Advtwk2(dir, c.args);
        ASSERT_EQ(r.status, 0) << c.args << "\n" << r.err;
        // Equality, not a search: the warning must come once and alone, and with a call sign
        // standard error must be empty.
        EXPECT_EQ(r.err, c.warns ? warning : "") << c.args;
        // Both commands leave f.json: generate writes it beside f.adv.
        std::string json = ReadFileBytes(dir.file("f.json"));
        EXPECT_EQ(Has(json, "\"aircraftCallSign\": \"\""), c.warns) << c.args;
        // Only generate writes a script, so the plan cases have no f.adv to look into.
        if (Has(c.args, "generate")) {
            EXPECT_EQ(Has(ReadFileBytes(dir.file("f.adv")), "PLAY \"twk\\id\\P\\.wav\""), c.warns) << c.args;
        }
    }
}

// The METAR's wind reaches the preview as the wind it blows from: its WINDS line
// holds the speed, then the direction, and the runway chosen faces into it.
TEST(PlanCli, MetarWindIsTheWindThePreviewTakes) {
    // The first two winds are opposites on purpose. If 070 were taken as the direction the wind
    // blows to, the first case would give 250 and runway 25C, the answer of the second; 180 would
    // likewise turn into 360. The 12 knots of the last case tell the speed apart from a constant
    // 10.
    struct {
        const char* wind;
        const char* windsLine;
        const char* runway;
    } cases[] = {
        {"07010KT", "WINDS 1, 0, 720.5472, steady, 10, 70, 0", "departure runway 07C"},
        {"25010KT", "WINDS 1, 0, 720.5472, steady, 10, 250, 0", "departure runway 25C"},
        {"18012KT", "WINDS 1, 0, 720.5472, steady, 12, 180, 0", "departure runway 18"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // The single quotes belong to the string: the report has spaces and must reach --metar-dep
        // as one argument.
        std::string metar = std::string("'EDDF 221150Z ") + c.wind + " 9999 FEW030 12/08 Q1015'";
        CliRun p = Advtwk2(dir, std::string("plan ") + kRoute + " -o f.json --callsign Lufthansa --metar-dep " + metar +
                                    Navdata());
        ASSERT_EQ(p.status, 0) << p.err;
        // No --wind and no --metar-dep here, so the wind can only come from what plan wrote into
        // f.json. The flight is already planned, hence no --navdata either.
        CliRun r = Advtwk2(dir, "preview f.json --seed 1 --no-takeoff-announce --no-landing-announce");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.out, c.windsLine)) << c.wind << "\n" << r.out.substr(0, 1200);
        EXPECT_TRUE(Has(r.out, c.runway)) << c.wind << "\n" << r.out;
    }
}

// First builds the unusable inputs in folders of their own, then runs every command line in a
// fresh folder that holds an earlier f.json, and checks status, message and that nothing in the
// folder changed.
TEST(PlanCli, BadInputIsOneLineANonZeroExitAndNoFileTouched) {
    TempDir damaged;
    for (const char* f : {"apt.dat", "nav.dat"}) {
        std::string text = ReadFileBytes(PlanFixtureDir() + "/" + f);
        // The nine characters "11690 130" shrink to five, which takes the 130 out of the row. The
        // fixture must contain that text: if find came back with npos, replace would throw
        // std::out_of_range.
        if (std::string(f) == "nav.dat") text.replace(text.find("11690 130"), 9, "11690");
        WriteFileBytes(damaged.file(f), text);
    }
    // This folder has two uses: it holds the bad plan files, and, having no apt.dat or nav.dat, it
    // serves as the --navdata folder without data that must give status 66.
    TempDir emptyData;
    // The third line closes PropertyList while route is still open. The expected position 3:3 is
    // the tag's name, just after the two characters "</".
    WriteFileBytes(emptyData.file("broken.xml"), "<PropertyList>\n  <route>\n</PropertyList>\n");
    std::string broken = ShellQuote(emptyData.file("broken.xml"));
    // The expected column 312 follows from the limit of 100: PropertyList is the first level and
    // its tag takes 14 characters, 99 x elements of 3 characters fill the levels up to 100, so the
    // one too deep starts after 14 + 297 = 311 characters.
    WriteFileBytes(emptyData.file("deep.xml"),
                   "<PropertyList>" + Repeat("<x>", 100000) + Repeat("</x>", 100000) + "</PropertyList>\n");
    std::string deep = ShellQuote(emptyData.file("deep.xml"));
    // One byte over the limit of a whole file (sparse: no 128 MB written to the disk).
    WriteFileBytes(emptyData.file("big.fms"), "I\n3 version\n");
    // A megabyte is 1,000,000 bytes here, so this is the smallest size to be refused. The file
    // grows with zero bytes, but the refusal must name the size, not the content.
    std::filesystem::resize_file(emptyData.file("big.fms"), 128000000u + 1u);
    std::string big = ShellQuote(emptyData.file("big.fms"));
    // A route of more points than a plan may have legs (docs/flight-file.md, "Size limits").
    std::string rows;
    // With the two airports this makes 100002 points, the count given in the file's header. As the
    // header is true, the number of legs is what remains to be refused.
    for (int i = 0; i < 100000; ++i) rows += "28 P 0 49.500000 5.500000\n";
    WriteFileBytes(emptyData.file("long.fms"), "I\n3 version\n1\n100002\n1 EDDF 364 50.038873 8.560806\n" + rows +
                                                   "1 LFPG 392 49.009722 2.547778\n");
    std::string longRoute = ShellQuote(emptyData.file("long.fms"));
    // Status 1 stands for a route, report or file that cannot be used, 64 for a misused command
    // line and 66 for a folder without navigation data; the last two are EX_USAGE and EX_NOINPUT
    // of sysexits.h. Sources such as <(yes) and /dev/zero never end and have no size to ask for,
    // so their cases finish only if the reading itself stops at the limit.
    struct Case {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {std::string("plan 'EDDF SOBRX LFPG' -o f.json") + Navdata(), 1, "unknown identifier \"SOBRX\" (did you mean SOBRA?)"},
        {std::string("plan 'EDXH SOBRA LFPG' -o f.json") + Navdata(), 1, "\"EDXH\" (\"Frankfurt Heliport\") has no runways"},
        {std::string("plan 'EDDF DIK UN857 XAMAN LFPG' -o f.json") + Navdata(), 1, "airway \"UN857\" does not join \"DIK\" and \"XAMAN\""},
        {"plan " + broken + " -o f.json" + Navdata(), 1, "broken.xml:3:3: mismatched tag"},
        {"plan " + deep + " -o f.json" + Navdata(), 1, "deep.xml:1:312: elements nested more than 100 deep"},
        // Plan, aircraft and centres files are read whole up to 128 MB, whatever they are.
        {"plan " + big + " -o f.json" + Navdata(), 1, "big.fms: cannot be read: larger than 128 MB"},
        {"plan <(yes) -o f.json" + Navdata(), 1, ": cannot be read: larger than 128 MB"},
        {"plan " + longRoute + " -o f.json" + Navdata(), 1,
         "the route makes more than 100000 legs, the most a plan may have"},
        {"generate " + longRoute + " -o out.adv" + Navdata(), 1,
         "the route makes more than 100000 legs, the most a plan may have"},
        {"plan . -o f.json" + Navdata(), 1, "advtwk2: .: cannot be read: Is a directory"},
        {std::string("plan ") + kRoute + " -o f.json --aircraft-file /dev/zero" + Navdata(), 1,
         "advtwk2: /dev/zero: cannot be read: larger than 128 MB"},
        {std::string("plan ") + kRoute + " -o f.json --aircraft-file " + big + Navdata(), 1,
         "big.fms: cannot be read: larger than 128 MB"},
        {std::string("plan ") + kRoute + " -o f.json --aircraft-file ." + Navdata(), 1,
         "advtwk2: .: cannot be read: Is a directory"},
        {std::string("plan ") + kRoute + " -o f.json --centres <(yes)" + Navdata(), 1,
         ": cannot be read: larger than 128 MB"},
        {std::string("plan ") + kRoute + " -o f.json --centres " + big + Navdata(), 1,
         "big.fms: cannot be read: larger than 128 MB"},
        {std::string("plan ") + kRoute + " -o f.json --centres ." + Navdata(), 1,
         "advtwk2: .: cannot be read: Is a directory"},
        {std::string("plan ") + kRoute + " -o f.json --navdata " + ShellQuote(damaged.path), 1, "nav.dat:6: radio aid row 3"},
        {std::string("plan ") + kRoute + " -o f.json --navdata " + ShellQuote(emptyData.path), 66, "scripts/navdata.sh"},
        {std::string("plan ") + kRoute + " -o f.json --dep-runway 09" + Navdata(), 1, "EDDF has no runway \"09\""},
        {std::string("plan ") + kRoute + " -o f.json --metar-dep 'fine day'" + Navdata(), 1, "--metar-dep: no wind or QNH"},
        {std::string("plan ") + kRoute + " -o f.json --aircraft-file missing.json" + Navdata(), 1, "missing.json: cannot be read: No such file or directory"},
        {std::string("plan ") + kRoute + Navdata(), 64, "no output given"},
        {std::string("plan ") + kRoute + " -o -" + Navdata(), 64,
         "advtwk2: the flight file cannot go to standard output (-o -): it needs a file, beside which the runway INI "
         "file is written (try 'advtwk2 plan --help')"},
        {std::string("plan ") + kRoute + " --output=-" + Navdata(), 64, "cannot go to standard output (-o -)"},
        {std::string("plan ") + kRoute + " -o f.json --cruise FL999" + Navdata(), 64, "--cruise needs"},
        {std::string("plan ") + kRoute + " -o f.json --cruise=FL999" + Navdata(), 64, "--cruise needs"},
        {std::string("generate ") + kRoute + " -o out.adv --date=2026-13-01" + Navdata(), 64, "--date needs"},
        {std::string("plan ") + kRoute + " -o f.json --aircraft Z999" + Navdata(), 64, "no preset \"Z999\""},
        {std::string("plan ") + kRoute + " -o f.json --flags ADVF_NOPE" + Navdata(), 64, "--flags needs"},
        {std::string("plan ") + kRoute + " -o f.json --flags ADVF_DEBUG_STRING,ADVF_FLY_SID" + Navdata(), 64,
         ": \"ADVF_DEBUG_STRING\" is none (did you mean `ADVF_DEBUG_STRINGS`?)"},
        {std::string("plan ") + kRoute + " -o f.json --date 2026-13-01" + Navdata(), 64, "--date needs"},
        {std::string("plan ") + kRoute + " -o f.json --registration D --flight-number 1" + Navdata(), 64, "exclude each other"},
        {std::string("plan ") + kRoute + " -o f.json --bogus" + Navdata(), 64, "unknown option --bogus"},
        {std::string("plan EDDF SOBRA LFPG -o f.json") + Navdata(), 64, "quote the route line"},
        {std::string("generate 'EDDF SOBRX LFPG' -o out.adv") + Navdata(), 1, "unknown identifier \"SOBRX\""},
        {std::string("preview 'EDDF SOBRX LFPG'") + Navdata(), 1, "unknown identifier \"SOBRX\""},
        {std::string("generate f.json -o out.adv --cruise FL300"), 64, "--cruise goes with a route or a plan file"},
        {std::string("preview f.json --aircraft B738"), 64, "--aircraft goes with a route or a plan file"},
        // A METAR group out of range, an option given twice, a plan file not there.
        {std::string("plan ") + kRoute + " -o f.json --metar-arr 'LFPG 37010KT Q1015'" + Navdata(), 1,
         "advtwk2: --metar-arr: the group \"37010KT\" is out of range"},
        {std::string("plan ") + kRoute + " -o f.json --metar-dep 'EDDF 27010KT Q9999'" + Navdata(), 1,
         "the group \"Q9999\" is out of range"},
        {std::string("plan ") + kRoute + " -o f.json --cruise FL300 --cruise FL320" + Navdata(), 64,
         "advtwk2: --cruise is given twice"},
        {std::string("plan ") + kRoute + " -o f.json --cruise=FL300 --cruise FL320" + Navdata(), 64, "--cruise is given twice"},
        {std::string("plan ") + kRoute + " -o f.json -o g.json" + Navdata(), 64, "-o (--output) is given twice"},
        {std::string("plan ") + kRoute + " -o f.json --quiet --quiet" + Navdata(), 64, "--quiet is given twice"},
        {std::string("generate ") + kRoute + " -o out.adv --aircraft A320 --aircraft B738" + Navdata(), 64,
         "--aircraft is given twice"},
        {"plan route.fms -o f.json" + Navdata(), 1, "advtwk2: route.fms: cannot be read: No such file or directory"},
        {"plan ROUTE.PLN -o f.json" + Navdata(), 1, "advtwk2: ROUTE.PLN: cannot be read: No such file or directory"},
        {"generate route.xml -o out.adv" + Navdata(), 1, "advtwk2: route.xml: cannot be read: No such file or directory"},
        // A runway the aircraft cannot use.
        {std::string("plan 'EDDF XRWY' -o f.json --aircraft B744 --arr-runway 09") + Navdata(), 1,
         "--arr-runway: XRWY runway 09 is"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // f.json is the output in most plan cases, so its old content shows whether a failed run
        // touched it. In the cases that read it as a flight, "earlier" is no valid flight file, so
        // their status 64 also shows that the options are refused first.
        WriteFileBytes(dir.file("f.json"), "earlier");
        CliRun r = Advtwk2(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, c.message)) << c.args << "\n" << r.err;
        // Without a line end find gives npos and substr takes the whole text, so a message that
        // lacks one is still examined.
        std::string firstLine = r.err.substr(0, r.err.find('\n'));
        // For statuses 1 and 66 the message must stand in the first line. A usage error may have
        // it further down, so for 64 the search above is enough.
        EXPECT_TRUE(Has(firstLine, c.message) || c.status == 64) << r.err;
        // Rules out partial results as well: no out.adv, no f.ini beside the old f.json, and no
        // g.json from the case with two outputs.
        EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"f.json"}) << c.args;
        EXPECT_EQ(ReadFileBytes(dir.file("f.json")), "earlier") << c.args;
    }
}

// plan ends with a summary on standard error (--quiet leaves it out), after the plan's
// warnings: a METAR of another station, the magnetic model outside its years.
TEST(PlanCli, PlanSummarisesWhatItPlanned) {
    TempDir dir;
    // The route and options each provoke one line: FRANK lies too close to an airport to be kept,
    // LFPB is not the arrival airport, and the date lies within the years of WMM2025, so the model
    // is named and not warned about.
    CliRun r = Advtwk2(dir, std::string("plan 'EDDF FRANK SOBRA NTM DIK UN857 REM LFPG' -o f.json --callsign X") +
                                " --cruise FL300 --date 2026-01-01 --metar-arr 'LFPB 221200Z 27008KT Q1012'" + Navdata());
    ASSERT_EQ(r.status, 0) << r.err;
    // The fragments are searched one by one, so their order is not tested, except inside the last
    // one, which spans four lines and so fixes the order of the units. Distances are left out by
    // cutting the text around them.
    const char* const lines[] = {
        "advtwk2: warning: --metar-arr: a report of \"LFPB\", not of the arrival airport LFPG: its weather is taken for "
        "LFPG\n",
        "advtwk2: planned EDDF to LFPG: ",
        " nm, cruise FL300\n",
        "advtwk2:   top of climb ",
        "advtwk2:   left out, less than 3 nm from an airport: \"FRANK\"\n",
        "advtwk2:   runways: EDDF 07C 25C 18 36 (departure), LFPG 09L 27R (arrival)\n",
        "(WMM2025)\n",
        "advtwk2:   control units, in the order flown:\n"
        "advtwk2:     EDDF  120.15 LANGEN DEPARTURE\n"
        "advtwk2:     EDFH  125.05 HAHN RADAR\n"
        "advtwk2:     LFPG  125.82 DE GAULLE APPROACH\n",
    };
    for (const char* line : lines) EXPECT_TRUE(Has(r.err, line)) << line << "\n" << r.err;
    // rfind from position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_TRUE(r.err.rfind("advtwk2: warning: --metar-arr", 0) == 0) << r.err;  // warnings first
    // The runway file names the units in full.
    std::string ini = ReadFileBytes(dir.file("f.ini"));
    EXPECT_TRUE(Has(ini, ";   EDFH: HAHN RADAR, 125.05\n")) << ini;
    EXPECT_LT(ini.find(";   EDFH"), ini.find("[DEPARTURE_RWY]"));

    // The year 2031.4 in the message comes from the date: 151 days lie before 1 June, and 151 /
    // 365 is 0.41. The call sign and --quiet leave this warning as the only text on standard
    // error.
    CliRun q = Advtwk2(dir, std::string("plan ") + kRoute + " -o f.json --callsign X --quiet --date 2031-06-01" + Navdata());
    ASSERT_EQ(q.status, 0) << q.err;
    EXPECT_EQ(q.err,
              "advtwk2: warning: the magnetic model WMM2025 holds the years 2025.0 to 2030.0, not 2031.4: the variation is "
              "the slaved variation of the VOR REM nearest each airport (the data's, maybe years old)\n");
    // --quiet drops the summary from standard error, but the line on standard output remains.
    EXPECT_TRUE(Has(q.out, "wrote the flight file f.json"));
}

// A plan file's runways and cruise are taken, the command line's win, and what does
// not fit is said and left out. EDDF's runways, longest first: 07C 25C 18 36.
TEST(PlanCli, RunwaysAndCruiseOfPlanFiles) {
    // A template whose %DEP% and %ARR% the cases fill in. SOBRA's 30000 ft is the altitude of one
    // point and must not be taken for the cruise: the cases on this plan expect 34000.
    const std::string fms = "I\n1100 Version\nCYCLE 1710\nADEP EDDF\nDEPRWY RW%DEP%\nADES LFPG\nDESRWY RW%ARR%\n"
                            "NUMENR 3\n1 EDDF ADEP 364.0 50.038873 8.560806\n11 SOBRA DCT 30000.0 49.960200 7.763000\n"
                            "1 LFPG ADES 392.0 49.009722 2.547778\n";
    const std::string pln = ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/tests/plan/plans/eddf-lfpg.pln");
    const std::string xml = ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/tests/plan/plans/eddf-lfpg.xml");
    // Changes the first occurrence only and gives the text back unaltered when from is not found,
    // so the plan files must keep the tags that the cases look for.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // The plan's runways stand or fall together: with 25X for the departure, the valid 27R is
    // dropped as well and both tables list every usable runway. A plan that names only one end, as
    // r.xml does, restricts that end alone. An altitude of "high" falls back to 34000, the cruise
    // chosen when the plan gives none.
    struct Case {
        std::string file, text, options;
        std::string departures, arrivals;  // the tables' designators
        double cruise;                     // the descent point's altitude
        std::string warning;               // "" none
    } cases[] = {
        {"r.fms", replaced(replaced(fms, "%DEP%", "25C"), "%ARR%", "27R"), "", "25C", "27R", 34000, ""},
        {"r.fms", replaced(replaced(fms, "%DEP%", "25C"), "%ARR%", "27R"), "--dep-runway 18 --arr-runway 09L", "18",
         "09L", 34000, ""},
        {"r.fms", replaced(replaced(fms, "%DEP%", "25X"), "%ARR%", "27R"), "", "07C 25C 18 36", "09L 27R", 34000,
         "advtwk2: warning: r.fms: the plan's runways are not used: EDDF has no runway \"25X\" (its runways: 07C, "
         "25C, 18, 36)\n"},
        {"r.xml", xml, "", "25C", "09L 27R", 34000, ""},
        {"r.xml", replaced(xml, "</destination>", "<runway>26L</runway></destination><cruise><flight-level "
                                                  "type=\"int\">280</flight-level></cruise>"),
         "", "25C", "26L", 28000, ""},
        {"r.pln", replaced(pln, "<Title>", "<CruisingAlt>31000.000</CruisingAlt><Title>"), "", "07C 25C 18 36",
         "09L 27R", 31000, ""},
        {"r.pln", replaced(pln, "<Title>", "<CruisingAlt>31000</CruisingAlt><Title>"), "--cruise FL250",
         "07C 25C 18 36", "09L 27R", 25000, ""},
        {"r.pln", replaced(pln, "<Title>", "<CruisingAlt>high</CruisingAlt><Title>"), "", "07C 25C 18 36", "09L 27R",
         34000, "advtwk2: warning: r.pln: the plan's cruise altitude \"high\" is not used: not FL10 to FL600 or 1000 "
                "to 60000 ft\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.options);
        TempDir dir;
        WriteFileBytes(dir.file(c.file), c.text);
        CliRun r = Advtwk2(dir, "plan " + c.file + " -o f.json --quiet --callsign X " + c.options + Navdata());
        ASSERT_EQ(r.status, 0) << r.err;
        // With --quiet and a call sign given, standard error holds nothing but the expected
        // warning, and is empty where the case has none.
        EXPECT_EQ(r.err, c.warning);
        std::string ini = ReadFileBytes(dir.file("f.ini"));
        auto table = [&](const char* section) {
            std::string out;
            // Reading starts at the section's header, which the first getline then skips. The
            // section must exist, since substr throws when find gives npos.
            std::istringstream in(ini.substr(ini.find(section)));
            std::string line;
            std::getline(in, line);
            // Takes the rows that begin with R and stops at the first line that does not, so the
            // next section is not read. The designator lies between the equals sign and the first
            // space: with these at 2 and 6, substr(3, 3) cuts out three characters such as 25C.
            while (std::getline(in, line) && !line.empty() && line[0] == 'R')
                out += (out.empty() ? "" : " ") + line.substr(line.find('=') + 1, line.find(' ') - line.find('=') - 1);
            return out;
        };
        EXPECT_EQ(table("[DEPARTURE_RWY]"), c.departures);
        EXPECT_EQ(table("[ARRIVAL_RWY]"), c.arrivals);
        nlohmann::json flight = nlohmann::json::parse(ReadFileBytes(dir.file("f.json")));
        // Starts at 0, which no case expects, so a flight without a descent point fails the
        // comparison below.
        double cruise = 0;
        for (const auto& leg : flight["legs"])
            if (leg["type"].get<int>() == 12) cruise = leg["altitude"].get<double>();
        EXPECT_DOUBLE_EQ(cruise, c.cruise);
    }
}

// A planned flight whose files cannot be written: 2, as for a script.
TEST(PlanCli, AFolderThatIsNotThereIsAWriteFailure) {
    // The folder out is never made. The route and data are good, so planning succeeds and status 2
    // can only come from the writing; the program must not create the folder either.
    TempDir dir;
    CliRun g = Advtwk2(dir, std::string("generate ") + kRoute + " -o out/x.adv --callsign X" + Navdata());
    EXPECT_EQ(g.status, 2) << g.err;
    EXPECT_TRUE(Has(g.err, "cannot be written (No such file or directory)")) << g.err;
    CliRun p = Advtwk2(dir, std::string("plan ") + kRoute + " -o out/x.json --callsign X" + Navdata());
    EXPECT_EQ(p.status, 2) << p.err;
    EXPECT_TRUE(FilesIn(dir.path).empty());
}

// Generating x.adv also writes x.ini for the runways, which here is the very plan being read. The
// command must be refused as misuse before anything is written, so the plan survives byte for
// byte.
TEST(PlanCli, GenerateNeverPlansOverItsOwnPlanFile) {
    TempDir dir;
    std::string plan = ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/tests/plan/plans/eddf-lfpg-v3.fms");
    WriteFileBytes(dir.file("x.ini"), plan);  // a plan file by its content
    CliRun r = Advtwk2(dir, "generate x.ini -o x.adv" + Navdata());
    EXPECT_EQ(r.status, 64) << r.err;
    EXPECT_TRUE(Has(r.err, "would overwrite the plan file")) << r.err;
    EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"x.ini"});
    EXPECT_EQ(ReadFileBytes(dir.file("x.ini")), plan);
}

TEST(PlanCli, NoDataAnywhereSaysHowToGetIt) {
    // Three folders: one to run in, one as a home without any cached data, and one to lay over the
    // installed data.
    TempDir dir, home, empty;
    // FlightGear's own data, where it is installed (the live test installs it), is found
    // before any other: the run then sees an empty folder in its place, bound over it in
    // a mount namespace of the run's own, which needs root (as the test command has).
    std::string hide;
    if (FileExists("/usr/share/games/flightgear/Airports/apt.dat.gz")) {
        // Being root may not be enough, since a container can forbid mounts, so a trial unshare is
        // run as well. It is reached only as root, because the first condition already decides
        // otherwise.
        if (geteuid() != 0 || std::system("unshare --mount true >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "FlightGear's data is installed and cannot be hidden without root";
        // In sh -c the word after the script becomes $0 and the empty folder $1. After the mount,
        // shift drops the folder and exec runs the rest, which is the env command and the program.
        // The mount lives in the new namespace, so it ends with the run and the system's own
        // folder is untouched.
        hide = "unshare --mount -- sh -c 'mount --bind \"$1\" /usr/share/games/flightgear && shift && exec \"$@\"' sh " +
               ShellQuote(empty.path) + " ";
    }
    // No --navdata, and the places that could supply data from the user's side are closed: both
    // variables are unset and HOME is an empty folder. The hiding command comes first, as it has
    // to wrap env and the program.
    CliRun r = Advtwk2(dir, std::string("plan ") + kRoute + " -o f.json",
                       hide + "env -u FG_ROOT -u XDG_CACHE_HOME HOME=" + ShellQuote(home.path));
    EXPECT_EQ(r.status, 66) << r.err;
    // Compared whole, so the advice is the only output, in one line that names all three ways to
    // supply the data.
    EXPECT_EQ(r.err, "advtwk2: no navigation data found; install the package flightgear-data-base (its files in "
                     "/usr/share/games/flightgear are read), run scripts/navdata.sh of the source tree to fetch it, "
                     "or give --navdata DIR\n");
    EXPECT_TRUE(FilesIn(dir.path).empty());
}

TEST(PlanCli, HelpTellsTheOptions) {
    TempDir dir;
    CliRun r = Advtwk2(dir, "plan --help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--navdata", "--cruise", "--aircraft", "--aircraft-file", "--callsign", "--registration",
                               "--flight-number", "--flags", "--dep-runway", "--arr-runway", "--metar-dep",
                               "--metar-arr", "--centres", "--date", "-o, --output"})
        EXPECT_TRUE(Has(r.out, option)) << option;
    // generate accepts a route or plan file as plan does, so its help has to show that form and
    // the planning options; --metar-arr is checked as a sample of them.
    CliRun g = Advtwk2(dir, "generate --help");
    EXPECT_TRUE(Has(g.out, "ROUTE|PLANFILE"));
    EXPECT_TRUE(Has(g.out, "--metar-arr"));
    CliRun top = Advtwk2(dir, "--help");
    EXPECT_TRUE(Has(top.out, "plan ROUTE|PLANFILE -o FLIGHT.json"));
}
