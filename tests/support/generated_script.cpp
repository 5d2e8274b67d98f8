#include "tests/support/generated_script.h"

#include "adventure/checker.h"
#include "shell/generation_run.h"
#include "standin/standin_run.h"

std::string Generate(TestFlight* f) {
    TempDir dir;
    StandinRun run;
    run.flight = &f->flight;
    run.platform.config.hostDir = std::string(ADVTWK2_SOURCE_DIR) + "/sample-host";
    // A fixed seed keeps the generator's random choices from differing between runs.
    run.platform.config.haveSeed = true;
    run.platform.config.seed = 7;
    // Without INI text no file is written and iniFileName is left as the caller set it.
    if (!f->ini.empty()) {
        WriteFileBytes(dir.file("flight.ini"), f->ini);
        SetText(f->params->iniFileName, dir.file("flight.ini").c_str());
    }
    std::string path = dir.file("flight.adv");
    int32_t result = 0;
    {
        StandinRunScope installed(&run);
        StandinResetCalls();
        result = GenerateAdventure(path.c_str(), f->params.get(), 1, 1);
    }
    EXPECT_EQ(result, 1);
    // The expectation above does not stop the test, so a failed generation gives an empty script
    // and the caller carries on with it.
    return result == 1 ? ReadFileBytes(path) : std::string();
}

WeatherBlock SomeWeather(bool storm) {
    WeatherBlock w{};
    w.present = 1;
    w.lowerCloud = MakeCloud(3000, 6000, 5);
    w.upperCloud = MakeCloud(22000, 26000, 2);
    // Only this flag depends on storm; the storm cloud is filled in either way, so a block without
    // a storm still carries its data.
    w.stormPresent = storm ? 1 : 0;
    w.stormCloud = MakeCloud(3000, 25000, 1);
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


TestFlight MakeFlight(const Variant& v) {
    TestFlight f;
    f.flight.hasAircraft = true;
    f.flight.aircraft.flags = kAircraftUsesCopilot | kAircraftHeavy;
    SetText(f.flight.aircraft.name, "Test Jet");
    for (int i = 0; i < v.legs; ++i) {
        bool first = i == 0, last = i == v.legs - 1;
        // Inner checkpoints cycle through types 3, 1, 2, 0 and the lines below replace some of
        // them. With 9 legs, index 1 becomes the top of climb, 6 the bottom of descent and 7 the
        // host's kind 4, while 2 to 5 keep 1, 2, 0, 3.
        int32_t type = first || last ? 0 : (i % 4 == 1 ? 3 : i % 4 == 2 ? 1 : i % 4 == 3 ? 2 : 0);
        if (v.legs >= 5 && i == 1) type = LEG_TOP_OF_CLIMB;
        if (v.legs >= 5 && i == v.legs - 3) type = LEG_BOTTOM_OF_DESCENT;
        if (v.legs >= 9 && i == v.legs - 2) type = LEG_HOST_KIND_4;
        double altitude = first ? 300 : last ? 400 : (i >= v.legs - 2 ? 5000 : 12000);
        std::string ident = first ? "DEPA" : last ? "ARRB" : "W" + std::to_string(i);
        PlanLeg leg = MakeLeg(type, 50.0, 8.0 - 0.4 * i, altitude, ident.c_str(), ident.c_str());
        leg.speed = first ? 0 : 250;
        // Frequency and course follow the final type, so they must be set after the replacements
        // above.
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
    if (v.centers) {
        // The first centre lies a third of the way along and the second at the last checkpoint:
        // with 11 legs span is 4.0, which puts them at longitudes 6.67 and 4.0.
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
        // Odd leg counts get format 2 and even ones 1, so the weather variants cover both.
        p->adventureFormat = v.legs % 2 ? 2 : 1;
    }
    if (v.dropClimbAndDescent) p->flags |= ADVF_USE_TOC_AND_BOD;
    SetText(p->aircraftId, "N12.ab");
    SetText(p->aircraftCallSign, "Speedbird 12");
    // The frequency is left empty only with centres and an odd leg count; AllVariants holds
    // flights of either kind.
    SetText(p->artccFreq, v.centers && v.legs % 2 ? "" : "128.5");
    SetText(p->artccId, "ZNY");
    SetText(p->towerDepartureFreq, "119.9");
    p->arrivalMinAlt = 3000;
    return f;
}

std::string VariantName(const Variant& v) {
    return std::to_string(v.legs) + " legs" + (v.centers ? ", centres" : "") +
           (v.runways ? ", runways" : "") + (v.weather ? ", weather" : "") +
           (v.dropClimbAndDescent ? ", without TOC/BOD" : "");
}

std::vector<Variant> AllVariants() {
    std::vector<Variant> variants;
    for (int legs : {2, 3, 9, 10, 11, 12, 20, 21}) {
        variants.push_back({legs, false, false, false, false});
        variants.push_back({legs, true, true, true, false});
        // The third variant mixes the options by leg count: 9 gives runways and weather, 12 gives
        // centres, weather and the dropped climb and descent points.
        variants.push_back({legs, legs % 2 == 0, legs % 2 == 1, legs % 3 == 0, legs > 10});
    }
    return variants;
}

// Warnings are left out, so an empty list means no errors, not that the checker had nothing to
// say.
std::vector<std::string> Faults(const std::string& script) {
    std::vector<std::string> faults;
    for (const CheckFinding& f : CheckAdventure(SplitAdventure(script)))
        if (!f.warning) faults.push_back(std::to_string(f.line) + ": " + f.message);
    return faults;
}

bool TranscriptHas(const AdventureMachine& m, const std::string& kind, const std::string& part) {
    // Kind must match exactly and part may stand anywhere in the text, both on the same line.
    for (const TranscriptLine& line : m.transcript.lines)
        if (line.kind == kind && line.text.find(part) != std::string::npos) return true;
    return false;
}


TestFlight RunwayFlight(const std::string& departure, const std::string& arrival) {
    TestFlight f = MakeFlight({3, false, false, false, false});
    // Each argument must end its lines with a newline, or the arrival heading would run on from
    // the last departure line.
    f.ini = "[DEPARTURE_RWY]\n" + departure + "[ARRIVAL_RWY]\n" + arrival;
    return f;
}
