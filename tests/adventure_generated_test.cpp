// The project's own scripts (sample templates and generated half) checked, previewed,
// and their generated subroutines run in the interpreter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "adventure/checker.h"
#include "adventure/interpreter.h"
#include "cli/preview_command.h"
#include "geo/spherical.h"
#include "platform/posix/posix_config.h"
#include "shell/generation_run.h"
#include "tests/support/test_support.h"

namespace {

struct TestFlight {
    StandinFlight flight;
    ParamsRecord params;
    std::string ini;  // the flight INI file's text; empty: no INI file
};

// Generates the flight's script with the sample template set and returns its text.
std::string Generate(TestFlight* f) {
    TempDir dir;
    PosixPlatformConfig saved = PosixConfig();
    PosixConfig().hostDir = std::string(ADVTWK2_SOURCE_DIR) + "/sample-host";
    PosixConfig().haveSeed = true;
    PosixConfig().seed = 7;
    if (!f->ini.empty()) {
        WriteFileBytes(dir.file("flight.ini"), f->ini);
        SetText(f->params->iniFileName, dir.file("flight.ini").c_str());
    }
    std::string path = dir.file("flight.adv");
    int32_t result = 0;
    {
        StandinScope scope(&f->flight);
        result = GenerateAdventure(path.c_str(), f->params.get(), 1, 1);
    }
    PosixConfig() = saved;
    EXPECT_EQ(result, 1);
    return result == 1 ? ReadFileBytes(path) : std::string();
}

WeatherBlock SomeWeather(bool storm) {
    WeatherBlock w{};
    w.present = 1;
    w.lowerCloud.top = 6000;
    w.lowerCloud.base = 3000;
    w.lowerCloud.coverage = 5;
    w.upperCloud.top = 26000;
    w.upperCloud.base = 22000;
    w.upperCloud.coverage = 2;
    w.stormPresent = storm ? 1 : 0;
    w.stormCloud.top = 25000;
    w.stormCloud.base = 3000;
    w.stormCloud.coverage = 1;
    w.wind1.top = 3000;
    w.wind1.winds5 = 250;
    w.wind1.winds6 = 12;
    w.wind2.top = 12000;
    w.wind2.base = 3000;
    w.wind2.winds5 = 260;
    w.wind2.winds6 = 30;
    w.pressure = 2992;
    w.temperature1.level = 1000;
    w.temperature1.temperature = 12;
    w.temperature2.level = 10000;
    w.temperature2.temperature = -8;
    w.visibility = 5;
    return w;
}

struct Variant {
    int legs;
    bool centres, runways, weather;
    bool dropClimbAndDescent;
};

// A route westward along 50 degrees north, a checkpoint every 0.4 degree of longitude
// (about 15 nautical miles), with radio aids, a top of climb and a bottom of descent.
TestFlight MakeFlight(const Variant& v) {
    TestFlight f;
    f.flight.hasAircraft = true;
    f.flight.aircraft.flags = kAircraftUsesCopilot | kAircraftHeavy;
    SetText(f.flight.aircraft.name, "Test Jet");
    for (int i = 0; i < v.legs; ++i) {
        bool first = i == 0, last = i == v.legs - 1;
        int32_t type = first || last ? 0 : (i % 4 == 1 ? 3 : i % 4 == 2 ? 1 : i % 4 == 3 ? 2 : 0);
        if (v.legs >= 5 && i == 1) type = LEG_TOP_OF_CLIMB;
        if (v.legs >= 5 && i == v.legs - 3) type = LEG_BOTTOM_OF_DESCENT;
        if (v.legs >= 9 && i == v.legs - 2) type = LEG_HOST_KIND_4;
        double altitude = first ? 300 : last ? 400 : (i >= v.legs - 2 ? 5000 : 12000);
        std::string ident = first ? "DEPA" : last ? "ARRB" : "W" + std::to_string(i);
        PlanLeg leg = MakeLeg(type, 50.0, 8.0 - 0.4 * i, altitude, ident.c_str(), ident.c_str());
        leg.speed = first ? 0 : 250;
        leg.frequency = type == 3 ? 113.9 : type == 1 ? 375.0 : 0.0;
        leg.course = type == 3 ? 87.6 : 0.0;
        f.flight.legs.push_back(leg);
    }
    NavaidRecord vor{}, ndb{};
    vor.latitude = 50.1;
    vor.longitude = 8.1;
    vor.frequency = 114.2;
    ndb.latitude = 49.9;
    ndb.longitude = 7.9;
    ndb.frequency = 423.0;
    f.flight.vors = {vor};
    f.flight.ndbs = {ndb};
    if (v.centres) {
        double span = 0.4 * (v.legs - 1);
        CenterEntry a{}, b{};
        a.latitude = b.latitude = 50.0;
        a.longitude = 8.0 - span / 3;
        b.longitude = 8.0 - span;
        a.frequency = 127.1;
        b.frequency = 132.02;
        a.range = 40;
        b.range = 30;
        a.centerType = b.centerType = 1;
        SetText(a.name, "ctra");
        SetText(b.name, "CTRB");
        f.flight.centers = {a, b};
    }
    if (v.runways)
        f.ini = "[DEPARTURE_RWY]\nR1=27 270 X\nR2=09L 090 X\n"
                "[ARRIVAL_RWY]\nR1=27R 268 0 10 3000 50.0010 " +
                std::to_string(8.0 - 0.4 * (v.legs - 1) + 0.01) +
                " 110.30 ILS\nR2=09 088 0 8 2500\n";
    AdvParams* p = f.params.get();
    p->flags = ADVF_FLY_SID | ADVF_RADAR_APPROACH;
    if (v.weather) {
        p->flags |= ADVF_EXPORT_WEATHER;
        p->departureWeather = SomeWeather(false);
        p->routeWeather = SomeWeather(false);
        p->arrivalWeather = SomeWeather(true);
        p->adventureFormat = v.legs % 2 ? 2 : 1;
    }
    if (v.dropClimbAndDescent) p->flags |= ADVF_USE_TOC_AND_BOD;
    SetText(p->aircraftId, "N12.ab");
    SetText(p->aircraftCallSign, "Speedbird 12");
    SetText(p->artccFreq, v.centres && v.legs % 2 ? "" : "128.5");
    SetText(p->artccId, "ZNY");
    SetText(p->towerDepartureFreq, "119.9");
    p->arrivalMinAlt = 3000;
    return f;
}

std::string VariantName(const Variant& v) {
    return std::to_string(v.legs) + " legs" + (v.centres ? ", centres" : "") +
           (v.runways ? ", runways" : "") + (v.weather ? ", weather" : "") +
           (v.dropClimbAndDescent ? ", without TOC/BOD" : "");
}

std::vector<Variant> AllVariants() {
    std::vector<Variant> variants;
    for (int legs : {2, 3, 9, 10, 11, 12, 20, 21}) {
        variants.push_back({legs, false, false, false, false});
        variants.push_back({legs, true, true, true, false});
        variants.push_back({legs, legs % 2 == 0, legs % 2 == 1, legs % 3 == 0, legs > 10});
    }
    return variants;
}

std::vector<std::string> Faults(const std::string& script) {
    std::vector<std::string> faults;
    for (const CheckFinding& f : CheckAdventure(SplitAdventure(script)))
        if (!f.warning) faults.push_back(std::to_string(f.line) + ": " + f.message);
    return faults;
}

bool TranscriptHas(const AdventureMachine& m, const std::string& kind, const std::string& part) {
    for (const TranscriptLine& line : m.transcript.lines)
        if (line.kind == kind && line.text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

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
        EXPECT_TRUE(TranscriptHas(m, "CENTRE", v.centres ? "centre " : "general en-route control"));
        for (size_t i = 1; i < m.transcript.lines.size(); ++i)
            EXPECT_LE(m.transcript.lines[i - 1].time, m.transcript.lines[i].time) << i;
    }
}

// ---- The generated subroutines run in the interpreter ----

namespace {

// A machine holding the script of the flight, after InitVars has run.
struct Loaded {
    AdventureMachine m;
    explicit Loaded(TestFlight* f) {
        LoadAdventure(Generate(f), &m);
        EXPECT_EQ(CallLabel(&m, "InitVars"), RunEnd::Returned) << m.endMessage;
    }
    RunEnd Call(const char* label) {
        RunEnd end = CallLabel(&m, label);
        EXPECT_EQ(end, RunEnd::Returned) << label << ": " << m.endMessage;
        return end;
    }
    double Get(const std::string& name) const { return GetVariable(m, name); }
    // The SAY and PLAY lines written since the given line.
    std::vector<std::string> Heard(size_t since) const {
        std::vector<std::string> out;
        for (size_t i = since; i < m.transcript.lines.size(); ++i) {
            const TranscriptLine& line = m.transcript.lines[i];
            if (line.kind == "SAY" || line.kind == "PLAY") out.push_back(line.kind + " " + line.text);
        }
        return out;
    }
};

TestFlight RunwayFlight(const std::string& departure, const std::string& arrival) {
    TestFlight f = MakeFlight({3, false, false, false, false});
    f.ini = "[DEPARTURE_RWY]\n" + departure + "[ARRIVAL_RWY]\n" + arrival;
    return f;
}

}  // namespace

TEST(AdventureBehaviour, DepartureRunwayClosestToTheWindFirstOnATie) {
    TestFlight f = RunwayFlight("R1=09 90 X\nR2=27 270 X\n", "");
    Loaded run(&f);
    struct Case {
        double wind;
        double runway, heading;
    } cases[] = {
        {260, 270, 270},  // angles 170 and 10: runway 1
        {80, 90, 90},     // angles 10 and 170: runway 0 stays
        {180, 90, 90},    // angles 90 and 90: the first stays
        {355, 270, 270},  // angles 95 and 85 (across north)
    };
    for (const Case& c : cases) {
        run.m.world.windDirection = c.wind;
        run.m.world.windKnots = 12;
        run.Call("ChooseDepRunway");
        EXPECT_EQ(run.Get("depRunway"), c.runway) << c.wind;
        EXPECT_EQ(run.Get("InitialHdg"), c.heading) << c.wind;
    }
}

TEST(AdventureBehaviour, ArrivalRunwaysWithinFiveDegreesShareByTheCoin) {
    // Wind 100: runway 0 lies 12 degrees off; runway 1 15 degrees (shares) or 18 (never).
    struct Case {
        const char* second;
        bool shares;
    } cases[] = {{"R2=09R 115 0 10 3000 50.0 6.0 110.5 ILS\n", true},
                 {"R2=09R 118 0 10 3000 50.0 6.0 110.5 ILS\n", false}};
    for (const Case& c : cases) {
        TestFlight f = RunwayFlight("", std::string("R1=09L 112 0 8 2500 50.0 6.1 109.3 ILS\n") + c.second);
        Loaded run(&f);
        int second = 0;
        const int seeds = 400;
        for (int seed = 0; seed < seeds; ++seed) {
            SeedRandom(&run.m, static_cast<uint64_t>(seed));
            run.m.world.windDirection = 100;
            run.m.world.windKnots = 8;
            run.Call("ChooseArrRunway");
            double runway = run.Get("arrRunway");
            ASSERT_TRUE(runway == 91 || runway == 93) << runway;
            if (runway != 93) continue;
            ++second;
            // Every variable of the runway comes along.
            EXPECT_EQ(run.Get("ApproachHdg"), c.shares ? 115 : 118);
            EXPECT_EQ(run.Get("faDist"), 10);
            EXPECT_EQ(run.Get("faAltitude"), 300);
            EXPECT_DOUBLE_EQ(run.Get("ArrivalIls"), 110.5);
            EXPECT_EQ(run.Get("IlsFlags"), 194);
            EXPECT_DOUBLE_EQ(run.Get("arrRwyLon"), 6.0);
        }
        if (c.shares) {
            EXPECT_GT(second, seeds / 4) << c.second;
            EXPECT_LT(second, seeds * 3 / 4) << c.second;
        } else {
            EXPECT_EQ(second, 0) << c.second;
        }
    }
}

TEST(AdventureBehaviour, CalmAirDepartureAtRandomArrivalStraightIn) {
    TestFlight f = RunwayFlight("R1=09 90 X\nR2=27 270 X\n",
                                "R1=27 270 0 10 3000 50.0 7.2\nR2=09 090 0 10 3000 50.0 7.2\n");
    Loaded run(&f);
    run.m.world.windKnots = 0;
    run.m.world.windDirection = 90;  // not read in calm air
    int runway1 = 0;
    for (int seed = 0; seed < 200; ++seed) {
        SeedRandom(&run.m, static_cast<uint64_t>(seed));
        run.Call("ChooseDepRunway");
        if (run.Get("depRunway") == 270) ++runway1;
    }
    EXPECT_GT(runway1, 50);
    EXPECT_LT(runway1, 150);

    // The arrival lies at 50 N 7.2 E; an aircraft east of it flies west and lands on 27,
    // one west of it lands on 09 (heading of the RADIAL plus 180).
    double arrLat = run.Get("chkArrLat"), arrLon = run.Get("chkArrLon");
    ASSERT_DOUBLE_EQ(arrLon, 7.2);
    struct Case {
        double lonOffset, runway;
    } cases[] = {{+0.5, 270}, {-0.5, 90}};
    for (const Case& c : cases) {
        run.m.world.planeLat = arrLat;
        run.m.world.planeLon = arrLon + c.lonOffset;
        run.Call("ChooseArrRunway");
        EXPECT_EQ(run.Get("arrRunway"), c.runway) << c.lonOffset;
    }
}

TEST(AdventureBehaviour, CentreChoice) {
    // Centres at 50 N, 7.0 E (range 40), 6.4 E (range 40) and 3.0 E (range 30) along a
    // route from 8 E to 2 E: taken in that order as centres 1, 2 and 3.
    TestFlight f = MakeFlight({7, false, false, false, false});
    for (int i = 0; i < 7; ++i) f.flight.legs[i].longitude = 8.0 - i;
    const double lons[] = {7.0, 6.4, 3.0}, ranges[] = {40, 40, 30}, freqs[] = {127.1, 128.2, 129.3};
    for (int i = 0; i < 3; ++i) {
        CenterEntry c{};
        c.latitude = 50.0;
        c.longitude = lons[i];
        c.range = ranges[i];
        c.frequency = freqs[i];
        c.centerType = 1;
        SetText(c.name, ("C" + std::to_string(i + 1)).c_str());
        f.flight.centers.push_back(c);
    }
    SetText(f.params->artccFreq, "121.5");
    Loaded run(&f);
    for (int n = 1; n <= 3; ++n) ASSERT_EQ(run.Get("Center" + std::to_string(n) + "Lon"), lons[n - 1]);

    struct Case {
        const char* what;
        double lat, lon, centerBefore;
        double centerAfter, freqAfter;
    } cases[] = {
        // 11.6 nm from centres 1 and 2: the higher number wins.
        {"overlap of 1 and 2", 50.0, 6.7, 0, 2, 128.2},
        {"overlap, from centre 1", 50.0, 6.7, 1, 2, 128.2},
        {"inside 1 only", 50.0, 7.5, 0, 1, 127.1},
        // 180 nm north of every centre: every area is more than 60 nm away.
        {"far away, leaving 3", 53.0, 6.0, 3, 0, 121.5},
        // Outside every area, but 21.7 nm from centre 2's: centre 3 stays.
        {"between, leaving 3", 50.0, 4.8, 3, 3, 99.9},
        // centerNum below 0 always gets the general frequency when no area holds it.
        {"between, centerNum -1", 50.0, 4.8, -1, 0, 121.5},
        {"far away, centerNum -1", 53.0, 6.0, -1, 0, 121.5},
        // With the general control already, nothing changes.
        {"far away, general", 53.0, 6.0, 0, 0, 99.9},
    };
    for (const Case& c : cases) {
        run.m.world.planeLat = c.lat;
        run.m.world.planeLon = c.lon;
        SetVariable(&run.m, "centerNum", c.centerBefore);
        SetVariable(&run.m, "center_freq", 99.9);
        run.Call("ChooseCenter");
        EXPECT_EQ(run.Get("centerNum"), c.centerAfter) << c.what;
        EXPECT_DOUBLE_EQ(run.Get("center_freq"), c.freqAfter) << c.what;
    }
    // The fixtures' distances, by the great circle.
    EXPECT_NEAR(GreatCircleDistance(50.0, 4.8, 50.0, 6.4) / 1852 - 40, 21.7, 0.2);
    EXPECT_GT(GreatCircleDistance(50.0, 4.8, 50.0, 3.0) / 1852, 30.0);
}

TEST(AdventureBehaviour, ChangeCheckpointMovesOnAndTunesAhead) {
    // Checkpoint 2 is a VOR (113.9, course 87.6), checkpoint 3 an NDB (375).
    TestFlight f = MakeFlight({5, false, false, false, false});
    auto& legs = f.flight.legs;
    const double lats[] = {50.0, 50.2, 50.4, 50.6, 50.8};
    const double alts[] = {300, 6000, 9000, 12000, 400};
    const double speeds[] = {0, 210, 230, 250, 140};
    const int32_t types[] = {0, 2, 3, 1, 0};
    for (int i = 0; i < 5; ++i) {
        legs[i].type = types[i];
        legs[i].latitude = lats[i];
        legs[i].longitude = 8.0;
        legs[i].altitude = alts[i];
        legs[i].speed = speeds[i];
    }
    legs[2].frequency = 113.9;
    legs[2].course = 87.6;
    legs[3].frequency = 375;
    Loaded run(&f);
    SetVariable(&run.m, "Leg", -1);
    struct Expected {
        double leg, lastLat, nextLat, nextAlt, nextSpeed;
        double nav1, obs, adf;
    } expected[] = {
        {0, 50.0, 50.2, 600, 0, 0, 0, 0},
        {1, 50.2, 50.4, 900, 210, 113.9, 88, 0},
        {2, 50.4, 50.6, 1200, 230, 113.9, 88, 375},
        {3, 50.6, 50.8, 0, 250, 113.9, 88, 375},  // towards the arrival: altitude 0
    };
    for (const Expected& e : expected) {
        // The aircraft stands 0.1 degree west of the checkpoint ahead.
        run.m.world.planeLat = e.nextLat;
        run.m.world.planeLon = 7.9;
        run.Call("ChangeCheckpoint");
        EXPECT_EQ(run.Get("Leg"), e.leg);
        EXPECT_DOUBLE_EQ(run.Get("LastPosLat"), e.lastLat) << e.leg;
        EXPECT_DOUBLE_EQ(run.Get("LastPosLon"), 8.0) << e.leg;
        EXPECT_DOUBLE_EQ(run.Get("NextPosLat"), e.nextLat) << e.leg;
        EXPECT_EQ(run.Get("NextAltitude"), e.nextAlt) << e.leg;
        EXPECT_EQ(run.Get("NextSpeed"), e.nextSpeed) << e.leg;
        EXPECT_EQ(run.Get("NextSidStar"), 0) << e.leg;
        EXPECT_NEAR(run.Get("AirwayHdg"), 270, 0.5) << e.leg;  // the radial the aircraft is on
        EXPECT_DOUBLE_EQ(run.m.world.nav1Frequency, e.nav1) << e.leg;
        EXPECT_EQ(run.m.world.vor1Course, e.obs) << e.leg;
        EXPECT_EQ(run.m.world.adfFrequency, e.adf) << e.leg;
    }
    // Past the last leg Leg still counts on and nothing else moves.
    run.Call("ChangeCheckpoint");
    EXPECT_EQ(run.Get("Leg"), 4);
    EXPECT_DOUBLE_EQ(run.Get("NextPosLat"), 50.8);
}

TEST(AdventureBehaviour, SayNextCheckpointSpeaksTheCheckpointAhead) {
    TestFlight f = MakeFlight({5, false, false, false, false});
    const char* idents[] = {"EGLL", "ab1", " CD ", "E.F", "LFPG"};
    for (int i = 0; i < 5; ++i) {
        SetText(f.flight.legs[i].ident, idents[i]);
        f.flight.legs[i].type = 0;
    }
    Loaded run(&f);
    struct Case {
        double leg;
        std::vector<std::string> heard;
    } cases[] = {
        {-1, {"SAY Alpha Bravo One"}},
        {0, {"SAY Alpha Bravo One"}},
        {1, {"SAY Charlie Delta"}},
        {2, {"SAY Echo Point Foxtrot"}},
        {3, {"SAY Lima Foxtrot Papa Golf"}},
        {4, {}},
        {7, {}},
    };
    for (const Case& c : cases) {
        SetVariable(&run.m, "Leg", c.leg);
        size_t since = run.m.transcript.lines.size();
        run.Call("SayNextCheckpoint");
        EXPECT_EQ(run.Heard(since), c.heard) << c.leg;
    }
}

TEST(AdventureBehaviour, SayIdByPilotAndSpeaker) {
    for (bool heavy : {false, true}) {
        TestFlight f = MakeFlight({3, false, false, false, false});
        f.flight.aircraft.flags = heavy ? kAircraftHeavy : 0;
        SetText(f.params->aircraftId, "g-ab9");
        SetText(f.params->aircraftCallSign, "Shuttle 7");
        Loaded run(&f);
        std::string spelled = std::string("SAY Golf Alpha Bravo Niner") + (heavy ? " Heavy" : "");
        SetVariable(&run.m, "Pilot", 1);
        SetVariable(&run.m, "Speaker", 3);
        size_t since = run.m.transcript.lines.size();
        run.Call("SayId");
        EXPECT_EQ(run.Heard(since), (std::vector<std::string>{"PLAY twk\\id\\P\\Shuttle 7.wav", spelled}));
        SetVariable(&run.m, "Pilot", 0);
        for (int speaker = 0; speaker < 8; ++speaker) {
            SetVariable(&run.m, "Speaker", speaker);
            since = run.m.transcript.lines.size();
            run.Call("SayId");
            std::string file = "PLAY twk\\id\\" + std::to_string(speaker) + "\\Shuttle 7.wav";
            EXPECT_EQ(run.Heard(since), (std::vector<std::string>{file, spelled})) << speaker;
        }
    }
}
