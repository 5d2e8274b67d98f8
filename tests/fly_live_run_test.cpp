// The live run against the tests' property server: the built-ins read from properties,
// a missing property named once, WAIT in simulator time (standing still while paused),
// radios and PRINT sent on, the weather as a METAR, and the connection lost mid-flight.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "fly/live_metar.h"
#include "fly/live_run.h"
#include "sim/transcript.h"
#include "tests/support/props_server.h"

namespace {

// The properties of an aircraft on the ground at San Francisco, all but the weight on
// wheels (which an aircraft without gear properties lacks).
void Aircraft(PropsServer* s) {
    s->Set("/position/latitude-deg", "37.6188056");
    s->Set("/position/longitude-deg", "-122.3754167");
    s->Set("/position/altitude-ft", "13.0");
    s->Set("/orientation/heading-deg", "298.0");
    s->Set("/velocities/airspeed-kt", "0");
    s->Set("/environment/metar/base-wind-dir-deg", "280");
    s->Set("/environment/metar/base-wind-speed-kt", "12");
    s->Set("/instrumentation/nav[0]/frequencies/selected-mhz", "109.55");
    s->Set("/instrumentation/nav[0]/radials/selected-deg", "0");
    s->Set("/instrumentation/adf[0]/frequencies/selected-khz", "350");
    s->Set("/sim/time/elapsed-sec", "100.0");
    s->Set("/position/altitude-agl-ft", "4.2");
    s->Set("/velocities/groundspeed-kt", "0");
    s->Set("/velocities/vertical-speed-fps", "0");
}

struct LiveRunResult {
    AdventureMachine machine;
    LiveEnd end;
    std::string error;
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const TranscriptLine& l : machine.transcript.lines) out.push_back(l.kind + " " + l.text);
        return out;
    }
    bool has(const std::string& line) const {
        for (const std::string& l : lines())
            if (l == line) return true;
        return false;
    }
};

void Fly(PropsServer* server, const std::string& script, LiveRunResult* run, double pollSeconds = 0.05) {
    FgfsConnection c;
    c.answerSeconds = 3.0;
    ASSERT_EQ(FgfsConnect("127.0.0.1", server->port, 3.0, &c, &run->error), FgfsResult::Ok) << run->error;
    LiveSettings settings;
    settings.plan = {{"KSFO", 37.6188056, -122.3754167, 13, 0}, {"KLAX", 33.9425, -118.4081, 125, 0}};
    settings.pollSeconds = pollSeconds;
    settings.refreshSeconds = 0.0;
    settings.day = 31, settings.hour = 19, settings.minute = 5;
    std::FILE* sink = std::tmpfile();
    settings.transcript = sink;
    run->end = RunLive(script, settings, &c, &run->machine, &run->error);
    std::fclose(sink);
    // One more read: the server has taken every set before it answers (it reads in order).
    std::vector<std::string> answers;
    std::string ignored;
    if (run->end == LiveEnd::Finished) FgfsGet(&c, {"/sim/time/elapsed-sec"}, &answers, &ignored);
}

}  // namespace

TEST(FlyLiveRun, BuiltinsReadThePropertiesAndAMissingOneIsNamedOnce) {
    PropsServerBehaviour b;
    b.elapsedStep = 1.0;
    PropsServer server(b);
    Aircraft(&server);
    LiveRunResult run;
    Fly(&server,
        "\tDECLARE a, g, w, n\n"
        "\ta = PLANE_ALT\n\tg = ON_GROUND\n\tw = WIND_SURF_DIR * 1000 + WIND_SURF_VEL\n\tn = NAV1FREQ\n"
        "\tg = g + ON_GROUND\n\tRETURN\n",
        &run);
    ASSERT_EQ(run.end, LiveEnd::Finished) << run.error;
    EXPECT_EQ(GetVariable(run.machine, "a"), 13.0);
    EXPECT_EQ(GetVariable(run.machine, "g"), 2.0);  // no weight on wheels: on the ground, twice
    EXPECT_EQ(GetVariable(run.machine, "w"), 280012.0);
    EXPECT_EQ(GetVariable(run.machine, "n"), 109.55);
    int named = 0;
    for (const std::string& l : run.lines()) named += l.find("/gear/gear[0]/wow") != std::string::npos;
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(run.has("END the adventure ended (RETURN of the main flow)"));
}

TEST(FlyLiveRun, RadiosAndPrintAreSentAndNothingTalksThroughFlightGearsVoice) {
    PropsServerBehaviour b;
    b.elapsedStep = 1.0;
    PropsServer server(b);
    Aircraft(&server);
    LiveRunResult run;
    Fly(&server,
        "\tNAV1FREQ = 113.55\n\tVOR1OBS = 271\n\tPRINT \"Cleared for take-off\"\n\tADF1FREQ = 362.5\n"
        "\tPRINT \"Bonne journ\xe9" "e\"\n\tRETURN\n",
        &run);
    ASSERT_EQ(run.end, LiveEnd::Finished) << run.error;
    EXPECT_EQ(server.SetsOf("/instrumentation/nav[0]/frequencies/selected-mhz"), std::vector<std::string>{"113.550"});
    EXPECT_EQ(server.SetsOf("/instrumentation/nav[0]/radials/selected-deg"), std::vector<std::string>{"271.0"});
    EXPECT_EQ(server.SetsOf("/instrumentation/adf[0]/frequencies/selected-khz"), std::vector<std::string>{"362.5"});
    // The script's single-byte e acute reaches FlightGear in UTF-8.
    EXPECT_EQ(server.SetsOf("/sim/screen/green"),
              (std::vector<std::string>{"Cleared for take-off", "Bonne journ\xc3\xa9" "e"}));
    for (const std::string& line : server.Received()) EXPECT_EQ(line.find("/sim/messages"), std::string::npos) << line;
}

TEST(FlyLiveRun, WaitCountsSimulatorTimeAndStandsStillWhilePaused) {
    PropsServer server;  // the clock moves only when the test moves it
    Aircraft(&server);
    std::thread resume([&server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        server.Set("/sim/time/elapsed-sec", "103.0");  // not yet: 3 of 5 seconds
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.Set("/sim/time/elapsed-sec", "105.5");
    });
    auto start = std::chrono::steady_clock::now();
    LiveRunResult run;
    Fly(&server, "\tPRINT \"before\"\n\tWAIT 5\n\tPRINT \"after\"\n\tRETURN\n", &run);
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    resume.join();
    ASSERT_EQ(run.end, LiveEnd::Finished) << run.error;
    EXPECT_GE(real, 0.85);  // the WAIT ended only when the paused clock went on past 105
    const auto& lines = run.machine.transcript.lines;
    for (const TranscriptLine& l : lines) {
        if (l.kind == "PRINT" && l.text == "before") {
            EXPECT_EQ(l.time, 0.0);
        }
        if (l.kind == "PRINT" && l.text == "after") {
            EXPECT_EQ(l.time, 5.5);  // the simulator's time, not the WAIT's
        }
    }
    EXPECT_TRUE(run.has("PRINT after"));
}

TEST(FlyLiveRun, TheScriptsWeatherIsSetAsAMetarWithLiveWeatherOff) {
    PropsServerBehaviour b;
    b.elapsedStep = 1.0;
    PropsServer server(b);
    Aircraft(&server);
    LiveRunResult run;
    Fly(&server,
        "\tCLOUDS 1, 1066.8, 1828.8, stratus, broken5, 0, 0, 0\n\tBARO_PRESSURE 29.92, 0\n\tVISIBILITY 10\n"
        "\tTEMPERATURE 1, 304.8, 12, 3\n\tWINDS 1, 0, 914.4, steady, 12, 250, 0\n\tWAIT 1\n\tRETURN\n",
        &run);
    ASSERT_EQ(run.end, LiveEnd::Finished) << run.error;
    // 1066.8 m is 3500 ft: broken at 035; 10 statute miles are beyond 9999 m.
    // No dew point in the script: the temperature group ends at its solidus.
    std::string metar = "KSFO 311905Z 25012KT 9999 BKN035 12/ A2992";
    EXPECT_EQ(server.SetsOf("/environment/metar/data"), std::vector<std::string>{metar});
    EXPECT_EQ(server.SetsOf("/environment/realwx/enabled"), std::vector<std::string>{"false"});
    EXPECT_TRUE(run.has("FLY FlightGear's weather set, live weather fetching off: " + metar));
}

TEST(FlyLiveRun, AConnectionLostMidFlightEndsTheRun) {
    PropsServerBehaviour b;
    b.elapsedStep = 0.5;
    b.closeAfterGets = 15 * 3;  // three refreshes
    PropsServer server(b);
    Aircraft(&server);
    LiveRunResult run;
    Fly(&server, "Loop:\n\tWAIT 1\n\tGOTO Loop\n", &run);
    EXPECT_EQ(run.end, LiveEnd::Unavailable);
    EXPECT_NE(run.error.find("connection was lost"), std::string::npos) << run.error;
}

TEST(FlyMetar, LayersAndCodes) {
    struct Case {
        std::vector<std::string> lines;
        const char* metar;
    } cases[] = {
        {{}, ""},
        {{"WEATHER rvpweather, 40, 8, 60, 8"}, ""},
        {{"WINDS 1, 0, 914.4, steady, 0, 250, 0"}, "EDDF 010000Z 00000KT"},
        {{"WINDS 2, 914.4, 3657.6, steady, 25, 260, 0", "WINDS 1, 0, 914.4, steady, 5, 0, 0"}, "EDDF 010000Z 36005KT"},
        {{"VISIBILITY 2.5"}, "EDDF 010000Z 4000"},
        {{"CLOUDS 2, 6705.6, 7924.8, cirrus, scattered2, 0, 0, 0", "CLOUDS 1, 304.8, 900, stratus, overcast, 0, 0, 0"},
         "EDDF 010000Z OVC010 FEW220"},
        {{"CLOUDS 1, 609.6, 9000, thunderstorm, dense, 0, 0, 0"}, "EDDF 010000Z BKN020CB"},
        // The storm layer is numbered first but lies above the stratus (3000 ft over
        // 1800 ft): the lowest base comes first, whatever the numbers say.
        {{"CLOUDS 1, 914.4, 7620, thunderstorm, broken5, 0, 0, 0", "CLOUDS 2, 548.64, 1371.6, stratus, overcast, 0, 0, 0"},
         "EDDF 010000Z OVC018 BKN030CB"},
        {{"CLOUDS 1, 914.4, 7620, thunderstorm, broken5, 0, 0, 0", "CLOUDS 3, 6705.6, 7924.8, cirrus, scattered2, 0, 0, 0",
          "CLOUDS 2, 548.64, 1371.6, stratus, overcast, 0, 0, 0"},
         "EDDF 010000Z OVC018 BKN030CB FEW220"},
        // Two layers at one base keep the script's order.
        {{"CLOUDS 2, 914.4, 1500, stratus, scattered4, 0, 0, 0", "CLOUDS 1, 914.4, 7620, thunderstorm, broken5, 0, 0, 0"},
         "EDDF 010000Z BKN030CB SCT030"},
        // Temperatures only, no dew point: "M03/" and "00/" as a METAR writes a missing one.
        {{"TEMPERATURE 1, 304.8, -3, 3"}, "EDDF 010000Z M03/"},
        {{"TEMPERATURE 2, 3048, -8, 3", "TEMPERATURE 1, 304.8, 0, 3"}, "EDDF 010000Z 00/"},
        // Two digits at most, as the group has: beyond them the nearest that fits.
        {{"TEMPERATURE 1, 304.8, 150, 3"}, "EDDF 010000Z 99/"},
        {{"TEMPERATURE 1, 304.8, -120.4, 3"}, "EDDF 010000Z M99/"},
        {{"BARO_PRESSURE 0, 0"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptMetar(c.lines, "EDDF", 1, 0, 0), c.metar) << c.metar;
}

TEST(FlyMetar, WeatherGroupsAreToldByTheirFirstLine) {
    struct Case {
        const char* text;
        WeatherGroup group;
    } cases[] = {
        {"the departure weather is set", WeatherGroup::Departure},
        {"the route weather is set", WeatherGroup::Route},
        {"the arrival weather is set", WeatherGroup::Arrival},
        {"CLOUDS 1, 914.4, 7620, thunderstorm, broken5, 0, 0, 0", WeatherGroup::None},
        {"the weather is set", WeatherGroup::None},
    };
    for (const Case& c : cases) EXPECT_EQ(WeatherGroupOf(c.text), c.group) << c.text;
}

// The station a METAR goes out under is the airport whose weather it is: the flight goes
// from KSFO to KLAX; the route's weather takes the airport nearer the aircraft.
TEST(FlyLiveRun, TheMetarsStationIsTheAirportWhoseWeatherItIs) {
    struct Case {
        const char* call;      // the subroutine the script calls, or none
        double lat, lon;       // the aircraft when the weather goes out
        const char* station;
    } cases[] = {
        {"SetDepWeather", 33.9425, -118.4081, "KSFO"},  // at KLAX, still the departure's
        {"SetArrWeather", 37.6188056, -122.3754167, "KLAX"},
        {"SetRouteWeather", 37.2, -121.9, "KSFO"},  // about 33 nm from KSFO, 260 from KLAX
        {"SetRouteWeather", 34.4, -119.1, "KLAX"},  // about 45 nm from KLAX
        {nullptr, 33.9425, -118.4081, "KSFO"},      // weather outside the groups
    };
    for (const Case& c : cases) {
        PropsServerBehaviour b;
        b.elapsedStep = 1.0;
        PropsServer server(b);
        Aircraft(&server);
        server.Set("/position/latitude-deg", std::to_string(c.lat));
        server.Set("/position/longitude-deg", std::to_string(c.lon));
        std::string weather = "\tTEMPERATURE 1, 304.8, 21, 2\n";
        std::string script = c.call ? "\tGOSUB " + std::string(c.call) + "\n\tWAIT 1\n\tRETURN\n" + c.call + ":\n" +
                                          weather + "\tRETURN\n"
                                    : weather + "\tWAIT 1\n\tRETURN\n";
        LiveRunResult run;
        Fly(&server, script, &run);
        ASSERT_EQ(run.end, LiveEnd::Finished) << run.error;
        EXPECT_EQ(server.SetsOf("/environment/metar/data"),
                  std::vector<std::string>{std::string(c.station) + " 311905Z 21/"})
            << (c.call ? c.call : "no group");
    }
}

// Each group's METAR goes out when its subroutine returns, whole and alone: nothing of an
// earlier group (the departure's temperature) is carried into the arrival's.
TEST(FlyLiveRun, EachGroupsMetarGoesOutWhenItsSubroutineReturns) {
    PropsServerBehaviour b;
    b.elapsedStep = 1.0;
    PropsServer server(b);
    Aircraft(&server);
    LiveRunResult run;
    Fly(&server,
        "\tGOSUB SetDepWeather\n\tGOSUB SetArrWeather\n\tWAIT 1\n\tRETURN\n"
        "SetDepWeather:\n\tTEMPERATURE 1, 304.8, 21, 2\n\tVISIBILITY 10\n\tRETURN\n"
        "SetArrWeather:\n\tVISIBILITY 2.5\n\tRETURN\n",
        &run);
    ASSERT_EQ(run.end, LiveEnd::Finished) << run.error;
    EXPECT_EQ(server.SetsOf("/environment/metar/data"),
              (std::vector<std::string>{"KSFO 311905Z 9999 21/", "KLAX 311905Z 4000"}));
}

// A runway is chosen by the wind right after the weather that sets it, with no WAIT
// between: the statement after the group's return reads the wind of its METAR.
TEST(FlyLiveRun, TheWindIsReadAgainAfterAGroupsMetar) {
    PropsServerBehaviour b;
    b.elapsedStep = 1.0;
    b.metarSetsWind = true;
    PropsServer server(b);
    Aircraft(&server);  // 280 degrees, 12 knots
    LiveRunResult run;
    Fly(&server,
        "\tDECLARE w\n\tw = WIND_SURF_DIR\n\tGOSUB SetArrWeather\n\tw = w * 1000000 + WIND_SURF_DIR * 1000 + "
        "WIND_SURF_VEL\n\tRETURN\n"
        "SetArrWeather:\n\tWINDS 1, 0, 609.6, steady, 14, 230, 0\n\tRETURN\n",
        &run);
    ASSERT_EQ(run.end, LiveEnd::Finished) << run.error;
    EXPECT_EQ(server.SetsOf("/environment/metar/data"), std::vector<std::string>{"KLAX 311905Z 23014KT"});
    EXPECT_EQ(GetVariable(run.machine, "w"), 280230014.0);  // 280 before, 230 at 14 knots after
}

// When a group's METARs go out: a WAIT inside it sends what it has set so far and its
// return the group whole; weather statements after its return wait for the next WAIT.
TEST(FlyLiveRun, AGroupsMetarGoesOutAtAWaitInsideItAndWholeAtItsReturn) {
    struct Case {
        const char* script;
        std::vector<std::string> metars;
    } cases[] = {
        {"\tGOSUB SetArrWeather\n\tRETURN\n"
         "SetArrWeather:\n\tVISIBILITY 2.5\n\tWAIT 1\n\tTEMPERATURE 1, 304.8, 9, 2\n\tRETURN\n",
         {"KLAX 311905Z 4000", "KLAX 311905Z 4000 09/"}},
        {"\tGOSUB SetArrWeather\n\tTEMPERATURE 1, 304.8, 9, 2\n\tBARO_PRESSURE 29.87, 0\n\tWAIT 1\n\tRETURN\n"
         "SetArrWeather:\n\tVISIBILITY 2.5\n\tRETURN\n",
         {"KLAX 311905Z 4000", "KLAX 311905Z 4000 09/ A2987"}},
    };
    for (const Case& c : cases) {
        PropsServerBehaviour b;
        b.elapsedStep = 1.0;
        PropsServer server(b);
        Aircraft(&server);
        LiveRunResult run;
        Fly(&server, c.script, &run);
        ASSERT_EQ(run.end, LiveEnd::Finished) << run.error;
        EXPECT_EQ(server.SetsOf("/environment/metar/data"), c.metars) << c.script;
    }
}
