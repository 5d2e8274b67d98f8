// The preview's surface wind through the weathers a script sets, on a fixture script
// (tests/preview/wind.adv) and on the example flight with an arrival wind of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "plan/nav_data.h"
#include "tests/support/program_run.h"
#include "tests/support/plan_fixture.h"
#include "tests/support/test_support.h"

namespace {

const std::string kExampleDir = std::string(ADVTWK2_SOURCE_DIR) + "/examples";
const std::string kExample = kExampleDir + "/eddf-lfpg.json";

std::vector<std::string> WindsShown(const std::string& transcript) {
    std::vector<std::string> out;
    std::istringstream in(transcript);
    const std::string mark = "PRINT    surface wind ";
    for (std::string line; std::getline(in, line);)
        if (line.compare(11, mark.size(), mark) == 0) out.push_back(line.substr(11 + mark.size()));
    return out;
}

}  // namespace

TEST(PreviewWeatherWind, ArrivalWeatherGroundLayerBecomesTheSurfaceWind) {
    TempDir dir;
    const std::string script = ShellQuote(std::string(ADVTWK2_SOURCE_DIR) + "/tests/preview/wind.adv");
    ProgramResult r = RunAdvtwk2(dir.path, "preview " + script + " --flight " + ShellQuote(kExample));
    ASSERT_EQ(r.status, 0) << r.err;
    // The values of the script's WINDS lines (speed, then direction).
    EXPECT_EQ(WindsShown(r.out), (std::vector<std::string>{"0/0", "250/12", "250/12", "80/15", "120/15", "120/15"}))
        << r.out;
    // --wind holds for the whole flight.
    ProgramResult given = RunAdvtwk2(dir.path, "preview " + script + " --flight " + ShellQuote(kExample) +
                                                   " --wind 180/10");
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(WindsShown(given.out), std::vector<std::string>(6, "180/10")) << given.out;
}

namespace {

// The arrival runway line of the example flight previewed with its arrival weather's
// ground-layer wind changed by edit.
template <typename Edit>
std::string ArrivalRunway(const TempDir& dir, Edit edit, const std::string& options) {
    nlohmann::json flight = nlohmann::json::parse(ReadFileBytes(kExample));
    edit(flight["params"]["arrivalWeather"]);
    WriteFileBytes(dir.file("flight.json"), flight.dump(2));
    WriteFileBytes(dir.file("eddf-lfpg.ini"), ReadFileBytes(kExampleDir + "/eddf-lfpg.ini"));
    ProgramResult r = RunAdvtwk2(dir.path, "preview flight.json --seed 1 " + options);
    EXPECT_EQ(r.status, 0) << r.err;
    size_t at = r.out.find("RUNWAY   arrival runway ");
    if (at == std::string::npos) return "";
    return r.out.substr(at + 24, 3);
}

}  // namespace

// The example departs with 250/12 (runway 25C). An easterly arrival wind of 080 lands on
// a runway of true heading 086 (09L or 08R of the INI file), no longer on one of 266
// with a tailwind; without a layer-1 wind the arrival keeps the departure's wind, and
// --wind rules throughout.
TEST(PreviewWeatherWind, ArrivalRunwayByTheArrivalWind) {
    TempDir a, b, c;
    auto easterly = [](nlohmann::json& w) { w["wind1"]["winds6"] = 80; };
    auto noGroundLayer = [](nlohmann::json& w) { w.erase("wind1"); };
    std::string landing = ArrivalRunway(a, easterly, "");
    EXPECT_TRUE(landing == "09L" || landing == "08R") << landing;
    std::string kept = ArrivalRunway(b, noGroundLayer, "");
    EXPECT_TRUE(kept == "27R" || kept == "26L" || kept == "27L" || kept == "26R") << kept;
    std::string given = ArrivalRunway(c, easterly, "--wind 250/10");
    EXPECT_TRUE(given == "27R" || given == "26L" || given == "27L" || given == "26R") << given;
}

// Planned real flights whose departure and arrival winds differ (the METARs given): the
// arrival runway is the one into the arrival's wind. YMML's runways are 09/27 and
// 16/34: 270/18 lands on 27, not 16 by Sydney's 160/15. RJBB's are 06L/24R and
// 06R/24L: 240/10 lands on a 24, not a 06 with a tailwind by Tokyo's 340/12.
TEST(PreviewWeatherWind, RealFlightsLandIntoTheArrivalWind) {
    NavDataFiles files;
    std::string dataDir;
    if (!LocateRealNavData(&files, &dataDir)) GTEST_SKIP() << "no navigation data: run scripts/navdata.sh";
    struct Case {
        std::string route, options;
        std::vector<std::string> runways;
    } cases[] = {
        {"YSSY SY H65 CB J42 AY DCT MNG H50 ML YMML",
         "--aircraft B738 --metar-dep 'YSSY 011200Z 16015KT 9999 Q1015' --metar-arr 'YMML 011300Z 27018G28KT 9999 Q1012'",
         {"27"}},
        {"RJTT XAC V17 SKE RJBB",
         "--aircraft B738 --metar-dep 'RJTT 011200Z 34012KT 9999 Q1020' --metar-arr 'RJBB 011300Z 24010KT 9999 Q1018'",
         {"24L", "24R"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        TempDir dir;
        ProgramResult r = RunAdvtwk2(dir.path, "preview " + ShellQuote(c.route) + " " + c.options + " --navdata " +
                                                   ShellQuote(dataDir) + " --seed 1");
        ASSERT_EQ(r.status, 0) << r.err;
        size_t at = r.out.find("RUNWAY   arrival runway ");
        ASSERT_NE(at, std::string::npos) << r.out;
        std::string runway = r.out.substr(at + 24, r.out.find(',', at) - at - 24);
        EXPECT_NE(std::find(c.runways.begin(), c.runways.end(), runway), c.runways.end()) << runway;
    }
}
