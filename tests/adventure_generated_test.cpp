// The project's own scripts (sample templates and generated half) checked and
// previewed. The generated subroutines' behaviour in the interpreter is tested beside
// their emitters (choose_runways_test, choose_center_test, change_checkpoint_test,
// say_checkpoint_test, say_id_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "adventure/builtins.h"
#include "adventure/interpreter.h"
#include "adventure/lines.h"
#include "adventure/statements.h"
#include "flightdata/center_entry.h"
#include "preview/preview_run.h"
#include "tests/support/generated_script.h"
#include "tests/support/test_support.h"
#include "text/ascii_case.h"

TEST(AdventureGenerated, ExampleFlightScriptHasNoFaults) {
    std::string json = ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json");
    ASSERT_FALSE(json.empty());
    TempDir dir;
    std::string out = dir.file("example.adv");
    std::string command = std::string(ADVTWK2_CLI_PATH) + " generate " + ADVTWK2_SOURCE_DIR +
                          "/examples/eddf-lfpg.json --seed 3 -o " + out + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Faults(ReadFileBytes(out)), std::vector<std::string>{});
}

TEST(AdventureGenerated, TestFlightScriptsHaveNoFaultsAndFlyGateToGate) {
    for (const Variant& v : AllVariants()) {
        SCOPED_TRACE(VariantName(v));
        TestFlight f = MakeFlight(v);
        std::string script = Generate(&f);
        ASSERT_FALSE(script.empty());
        EXPECT_EQ(Faults(script), std::vector<std::string>{});

        std::vector<SimCheckpoint> plan = PreviewCheckpoints(f.flight, f.params.get());
        ASSERT_EQ(plan.size(), static_cast<size_t>(v.dropClimbAndDescent && v.legs >= 5 ? v.legs - 2 : v.legs));
        PreviewSettings settings;
        settings.windDirection = 250;
        settings.windKnots = 10;
        settings.windGiven = true;
        SimFlight sim;
        AdventureMachine m;
        RunEnd end = RunPreview(script, plan, settings, &sim, &m);
        EXPECT_EQ(end, RunEnd::EndOfScript) << m.endMessage;
        EXPECT_TRUE(TranscriptHas(m, "AIRCRAFT", "parked at the gate of ARRB"));
        EXPECT_TRUE(TranscriptHas(m, "PRINT", "End of the flight"));
        EXPECT_TRUE(TranscriptHas(m, "LEG", "leg 0 begins: to checkpoint 1"));
        // The identification: the pilot's recording, then N12.AB spelled, heavy.
        EXPECT_TRUE(TranscriptHas(m, "PLAY", "twk\\id\\P\\Speedbird 12.wav"));
        EXPECT_TRUE(TranscriptHas(m, "SAY", "November One Two Point Alpha Bravo Heavy"));
        EXPECT_EQ(TranscriptHas(m, "RUNWAY", "departure runway 27, initial heading 270"), v.runways);
        EXPECT_EQ(TranscriptHas(m, "RUNWAY", "arrival runway 27R"), v.runways);
        EXPECT_EQ(TranscriptHas(m, "WEATHER", "CLOUDS"), v.weather);
        EXPECT_TRUE(TranscriptHas(m, "CENTRE", v.centers ? "centre " : "general en-route control"));
        for (size_t i = 1; i < m.transcript.lines.size(); ++i)
            EXPECT_LE(m.transcript.lines[i - 1].time, m.transcript.lines[i].time) << i;
    }
}

// Every real number that reaches the generator from outside (host legs, radio aids, the
// heading correction, the INI file's runway texts) set in turn to a value that is not
// finite or is huge: the script still has no faults, and no "inf" or "nan" stands in it.
TEST(AdventureGenerated, NumbersThatAreNotFiniteLeaveAScriptWithoutFaults) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double hostValues[] = {inf, -inf, nan, 1e308, -1e308};
    using Mutation = void (*)(TestFlight*, double);
    struct HostPath {
        const char* name;
        Mutation set;
    } hostPaths[] = {
        {"departure latitude", [](TestFlight* f, double x) { f->flight.legs[0].latitude = x; }},
        {"departure longitude", [](TestFlight* f, double x) { f->flight.legs[0].longitude = x; }},
        {"en-route latitude", [](TestFlight* f, double x) { f->flight.legs[4].latitude = x; }},
        {"en-route longitude", [](TestFlight* f, double x) { f->flight.legs[4].longitude = x; }},
        {"arrival latitude", [](TestFlight* f, double x) { f->flight.legs.back().latitude = x; }},
        {"arrival longitude", [](TestFlight* f, double x) { f->flight.legs.back().longitude = x; }},
        {"leg altitude", [](TestFlight* f, double x) { f->flight.legs[4].altitude = x; }},
        {"leg speed", [](TestFlight* f, double x) { f->flight.legs[4].speed = x; }},
        {"VOR leg frequency", [](TestFlight* f, double x) { f->flight.legs[5].frequency = x; }},
        {"VOR leg course", [](TestFlight* f, double x) { f->flight.legs[5].course = x; }},
        {"NDB leg frequency", [](TestFlight* f, double x) { f->flight.legs[6].frequency = x; }},
        {"VOR frequency", [](TestFlight* f, double x) { f->flight.vors[0].frequency = x; }},
        {"VOR position", [](TestFlight* f, double x) { f->flight.vors[0].latitude = x; }},
        {"NDB frequency", [](TestFlight* f, double x) { f->flight.ndbs[0].frequency = x; }},
        {"heading correction", [](TestFlight* f, double x) { f->flight.headingCorrection = x; }},
    };
    for (const HostPath& path : hostPaths) {
        for (double value : hostValues) {
            SCOPED_TRACE(std::string(path.name) + " = " + std::to_string(value));
            TestFlight f = MakeFlight({12, false, true, true, false});
            path.set(&f, value);
            std::string script = Generate(&f);
            ASSERT_FALSE(script.empty());
            EXPECT_EQ(Faults(script), std::vector<std::string>{});
        }
    }
    // The host's control centres: a field of the first centre along the route ("ctra")
    // set in turn. It is listed, and so written, when its distance from a test point is
    // a number below its range less 5 miles: for a position that is not finite the
    // distance is not a number and the centre is never listed; an infinite range or one
    // of 1e308 covers the whole route. Each case that is listed is shown written.
    struct CenterPath {
        const char* name;
        void (*set)(CenterEntry*, double);
        const char* printed;  // the InitVars line of the value, its format; null: none
        bool (*listed)(double);
    } centerPaths[] = {
        {"latitude", [](CenterEntry* c, double x) { c->latitude = x, c->range = HUGE_VAL; }, "Center1Lat = %0.4f",
         [](double x) { return std::isfinite(x); }},
        {"longitude", [](CenterEntry* c, double x) { c->longitude = x, c->range = HUGE_VAL; }, "Center1Lon = %0.4f",
         [](double x) { return std::isfinite(x); }},
        {"range", [](CenterEntry* c, double x) { c->range = x; }, "Center1Range = %0.4f",
         [](double x) { return x > 1e300; }},
        {"minimum altitude", [](CenterEntry* c, double x) { c->minAltitude = x; }, "Center1MinAlt = %0.0f",
         [](double) { return true; }},
        {"maximum altitude", [](CenterEntry* c, double x) { c->maxAltitude = x; }, "Center1MaxAlt = %0.0f",
         [](double) { return true; }},
        {"frequency", [](CenterEntry* c, double x) { c->frequency = x; }, nullptr, [](double) { return true; }},
    };
    for (const CenterPath& path : centerPaths) {
        for (double value : hostValues) {
            SCOPED_TRACE(std::string("centre ") + path.name + " = " + std::to_string(value));
            TestFlight f = MakeFlight({12, true, true, true, false});
            ASSERT_EQ(std::string(f.flight.centers[0].name), "ctra");
            path.set(&f.flight.centers[0], value);
            std::string script = Generate(&f);
            ASSERT_FALSE(script.empty());
            EXPECT_EQ(Faults(script), std::vector<std::string>{});
            std::vector<std::string> lines;
            for (const AdventureLine& line : SplitAdventure(script)) lines.push_back(line.text);
            auto has = [&](const std::string& text) {
                return std::find(lines.begin(), lines.end(), text) != lines.end();
            };
            for (const std::string& line : lines)
                for (const char* word : {"= inf", "= -inf", "= nan", "= -nan"})
                    EXPECT_EQ(line.find(word), std::string::npos) << line;
            // Both centres listed, or the one at the end of the route alone.
            const bool listed = path.listed(value);
            EXPECT_EQ(has("	DECLARE Center2Lat, Center2Lon, Center2Range, Center2MinAlt, Center2MaxAlt"), listed);
            if (!listed) continue;
            if (path.printed) {
                char expected[400];
                std::snprintf(expected, sizeof expected, path.printed, std::isfinite(value) ? value : 0.0);
                EXPECT_TRUE(has(std::string("	") + expected)) << expected;
            } else {
                // No frequency of this kind fits a frequency text: "0", as any malformed one.
                EXPECT_TRUE(has("		center_freq = 0"));
            }
        }
    }
    // The INI file's texts: an arrival runway value with one field replaced.
    const std::string huge = "1" + std::string(400, '0');
    const char* fields[] = {"heading", "final distance", "final altitude", "latitude", "longitude",
                            "ILS frequency"};
    const std::string texts[] = {"1e999", "-1e999", "inf", "nan", "1e308", huge};
    for (size_t field = 0; field < 6; ++field) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(fields[field]) + " = " + text.substr(0, 12));
            std::string value[] = {"266", "0", "10", "3000", "50.0010", "3.6", "110.35"};
            value[field == 0 ? 0 : field + 1] = text;
            TestFlight f = MakeFlight({12, false, true, true, false});
            f.ini = "[DEPARTURE_RWY]\nR1=27 270 X\n[ARRIVAL_RWY]\nR1=27R " + value[0] + " " + value[1] +
                    " " + value[2] + " " + value[3] + " " + value[4] + " " + value[5] + " " + value[6] +
                    " ILS\n";
            std::string script = Generate(&f);
            ASSERT_FALSE(script.empty());
            EXPECT_EQ(Faults(script), std::vector<std::string>{});
        }
    }
}

// The interpreter hands the reports of the generated subroutines only the variables
// NamesReadOnReturn lists: each report must read the same with every variable of the
// script at hand, after each subroutine has run with runways, centres and legs in place.
TEST(AdventureGenerated, ReportsReadOnlyTheNamesTheyList) {
    TestFlight f = MakeFlight({4, true, true, true, false});
    Loaded loaded(&f);
    for (const char* label : {"ChooseDepRunway", "ChooseArrRunway", "ChooseCenter", "ChangeCheckpoint"}) {
        SCOPED_TRACE(label);
        loaded.Call(label);
        const std::string upper = UpperAsciiText(label);
        const std::vector<std::string>& names = NamesReadOnReturn(upper);
        ASSERT_FALSE(names.empty());
        ObservedVariables all, listed;
        for (const auto& v : loaded.m.variables) {
            ObservedValue value{v.second.isText ? 0.0 : v.second.number, ValueText(v.second)};
            all[v.first] = value;
            if (std::find(names.begin(), names.end(), v.first) != names.end()) listed[v.first] = value;
        }
        ASSERT_GT(all.size(), listed.size());
        AdventureTranscript fromAll, fromListed;
        ObservationState stateAll, stateListed;
        SimFlight flightAll, flightListed;
        ObserveReturn({&fromAll, 0.0, &flightAll, &stateAll}, upper, all);
        ObserveReturn({&fromListed, 0.0, &flightListed, &stateListed}, upper, listed);
        ASSERT_EQ(fromAll.lines.size(), 1u);
        ASSERT_EQ(fromListed.lines.size(), 1u);
        EXPECT_EQ(fromListed.lines[0].text, fromAll.lines[0].text);
        EXPECT_EQ(fromListed.lines[0].text.find('?'), std::string::npos) << fromListed.lines[0].text;
    }
    EXPECT_TRUE(NamesReadOnReturn("SETDEPWEATHER").empty());
}

// What a leg adds to a script stays within the bytes a leg may take
// (docs/flight-file.md, "Size limits": 1 280), so that a script of the most legs a
// plan may have fits in the bound of the files the program reads: every leg a radio
// aid with the longest ident and name, every flag set (the parameter dump lists the legs).
TEST(AdventureGenerated, ALegAddsAtMostItsShareOfTheFileBound) {
    size_t bytes[2] = {0, 0};
    const int kLegs[2] = {1000, 2000};
    for (int k = 0; k < 2; ++k) {
        TestFlight f = MakeFlight({kLegs[k], true, true, true, false});
        for (size_t i = 1; i + 1 < f.flight.legs.size(); ++i) {
            PlanLeg& leg = f.flight.legs[i];
            leg.type = 3;  // VOR
            leg.frequency = 113.45;
            leg.course = 123.4;
            std::snprintf(leg.ident, sizeof leg.ident, "V%04zu", i % 10000);
            std::string name(sizeof leg.name - 1, 'N');
            std::snprintf(leg.name, sizeof leg.name, "%s", name.c_str());
        }
        f.params.get()->flags = 0xFFFF & ~ADVF_USE_TOC_AND_BOD;
        bytes[k] = Generate(&f).size();
        ASSERT_GT(bytes[k], 0u);
    }
    const double perLeg = static_cast<double>(bytes[1] - bytes[0]) / (kLegs[1] - kLegs[0]);
    EXPECT_LT(perLeg, 1280.0) << bytes[0] << " and " << bytes[1] << " bytes";
    EXPECT_LT(static_cast<double>(bytes[0]) / kLegs[0], 1280.0) << bytes[0] << " bytes";
    EXPECT_GT(perLeg, 655.0);  // the dump and the aids are in
}
