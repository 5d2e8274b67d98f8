// The live test's pilot: flies FlightGear's aircraft (started with --fdm=null, so that
// nothing else moves it) along the path of the preview's simulated aircraft for the
// same flight, script and seed, on FlightGear's clock at a speed-up, and logs what
// FlightGear's radios, message properties, altitude and METAR hold as it goes.
//
// usage: advtwk2_fgfs_mover FLIGHT.json SCRIPT.adv HOST:PORT SEED SPEEDUP PREVIEW.txt LOG.txt
// Writes the preview's transcript to PREVIEW.txt and its sounds, one a line, to
// PREVIEW.txt.sounds, prints "ready" once the aircraft
// stands at the gate, then flies until five minutes after parking (simulator time) and
// exits 0; 69 when FlightGear goes away, 75 when it stops answering, 2 on bad input.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "fgfs/props_client.h"
#include "preview/preview_run.h"
#include "shell/adv_params.h"
#include "sim/transcript.h"
#include "standin/flight_file.h"
#include "files/whole_file.h"

namespace {

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "fgfs_mover: %s\n", message.c_str());
    return status;
}

int Status(FgfsResult r) { return r == FgfsResult::NoAnswer ? 75 : 69; }

std::string Num(double v, const char* format = "%.7f") {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) return Fail("usage: FLIGHT.json SCRIPT.adv HOST:PORT SEED SPEEDUP PREVIEW.txt LOG.txt", 2);
    FlightFile flight;
    std::string error, script;
    if (!LoadFlightFile(argv[1], &flight, &error)) return Fail(error, 2);
    if (!ReadWholeFile(argv[2], &script, &error)) return Fail(error, 2);
    const AdvParams* params = reinterpret_cast<const AdvParams*>(flight.params.data());
    std::vector<SimCheckpoint> plan = PreviewCheckpoints(flight.flight, params);
    PreviewSettings settings;
    settings.randomSeed = std::strtoull(argv[4], nullptr, 10);
    SimFlight sim;
    AdventureMachine preview;
    RunPreview(script, plan, settings, &sim, &preview);  // the flight as the script replanned it
    std::FILE* out = std::fopen(argv[6], "w");
    if (!out) return Fail(std::string("cannot write ") + argv[6], 2);
    std::fputs(TranscriptText(preview.transcript).c_str(), out);
    std::fclose(out);
    // Every sound the preview played, spoken characters' sounds too, in order.
    std::FILE* sounds = std::fopen((std::string(argv[6]) + ".sounds").c_str(), "w");
    if (!sounds) return Fail(std::string("cannot write ") + argv[6] + ".sounds", 2);
    for (const PlayedSound& played : preview.transcript.sounds) std::fprintf(sounds, "%s\n", played.path.c_str());
    std::fclose(sounds);
    // The preview's surface wind as it changed: the departure weather's lowest WINDS layer
    // (the first time only), then the arrival weather's ground layer, as the preview's
    // world takes them; its last must be the world's at the end.
    struct WindFrom {
        double time, direction, knots;
    };
    std::vector<WindFrom> winds = {{0.0, settings.windDirection, settings.windKnots}};
    std::string block;
    bool departureTaken = false, arrivalTaken = false;
    for (const TranscriptLine& line : preview.transcript.lines) {
        if (line.kind != "WEATHER") continue;
        if (line.text.find("weather is set") != std::string::npos) block = line.text;
        double layer = 0, bottom = 0, top = 0, knots = 0, direction = 0;
        char kind[32];
        if (std::sscanf(line.text.c_str(), "WINDS %lf, %lf, %lf, %31[^,], %lf, %lf", &layer, &bottom, &top, kind, &knots,
                        &direction) != 6 || layer != 1.0)
            continue;
        bool departure = block.find("departure") != std::string::npos && !departureTaken && !settings.windGiven;
        bool arrival = block.find("arrival") != std::string::npos && !arrivalTaken && !settings.windGiven;
        if (!departure && !arrival) continue;
        (departure ? departureTaken : arrivalTaken) = true;
        winds.push_back({line.time, direction, knots});
    }
    if (winds.back().direction != preview.world.windDirection || winds.back().knots != preview.world.windKnots)
        return Fail("the preview's winds could not be followed", 2);
    auto windAt = [&](double t) {
        WindFrom w = winds.front();
        for (const WindFrom& change : winds)
            if (change.time <= t) w = change;
        return w;
    };
    std::FILE* log = std::fopen(argv[7], "w");
    if (!log) return Fail(std::string("cannot write ") + argv[7], 2);

    std::string host;
    int port = 0;
    if (!ParseFgfsAddress(argv[3], &host, &port)) return Fail("bad address", 2);
    FgfsConnection c;
    FgfsResult r = FgfsConnect(host, port, 10.0, &c, &error);
    if (r != FgfsResult::Ok) return Fail(error, Status(r));
    const double elevation = plan.front().altitudeFeet;
    auto place = [&](double t, std::vector<std::pair<std::string, std::string>>* sets) {
        SimState s = SimStateAt(sim, t);
        SimState before = SimStateAt(sim, t - 1.0);
        *sets = {{"/position/latitude-deg", Num(s.lat)},
                 {"/position/longitude-deg", Num(s.lon)},
                 {"/position/altitude-ft", Num(s.altFeet, "%.1f")},
                 {"/orientation/heading-deg", Num(s.heading, "%.2f")},
                 {"/velocities/airspeed-kt", Num(s.speedKnots, "%.1f")},
                 {"/velocities/groundspeed-kt", Num(s.speedKnots, "%.1f")},
                 {"/velocities/vertical-speed-fps", Num(s.altFeet - before.altFeet, "%.2f")},
                 {"/position/altitude-agl-ft", Num(std::fmax(0.0, s.altFeet - elevation), "%.1f")},
                 {"/gear/gear[0]/wow", s.onGround ? "true" : "false"},
                 {"/environment/metar/base-wind-dir-deg", Num(windAt(t).direction, "%.0f")},
                 {"/environment/metar/base-wind-speed-kt", Num(windAt(t).knots, "%.0f")}};
    };
    std::vector<std::pair<std::string, std::string>> sets;
    place(0.0, &sets);
    sets.push_back({"/sim/speed-up", argv[5]});
    sets.push_back({"/sim/messages/atc", ""});
    // A flight flown before this one in the same FlightGear left its last message here.
    sets.push_back({"/sim/screen/green", ""});
    if ((r = FgfsSet(&c, sets, &error)) != FgfsResult::Ok) return Fail(error, Status(r));
    const std::vector<std::string> watched = {
        "/sim/time/elapsed-sec", "/instrumentation/nav[0]/frequencies/selected-mhz",
        "/instrumentation/nav[0]/radials/selected-deg", "/instrumentation/adf[0]/frequencies/selected-khz",
        "/sim/screen/green", "/sim/messages/atc", "/environment/metar/data", "/position/altitude-ft",
        // What FlightGear's METAR parser made of fly's METARs.
        "/environment/metar/station-id", "/environment/metar/station-elevation-ft",
        "/environment/metar/temperature-degc", "/environment/metar/dewpoint-degc", "/environment/metar/pressure-inhg",
        "/environment/metar/clouds/layer[0]/elevation-ft", "/environment/metar/clouds/layer[1]/elevation-ft",
        "/environment/metar/clouds/layer[2]/elevation-ft"};
    std::vector<std::string> answers, last(watched.size());
    if ((r = FgfsGet(&c, watched, &answers, &error)) != FgfsResult::Ok) return Fail(error, Status(r));
    const double start = std::atof(answers[0].c_str());
    std::fprintf(log, "0.0 start %s\n", answers[0].c_str());
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        if ((r = FgfsGet(&c, watched, &answers, &error)) != FgfsResult::Ok) return Fail(error, Status(r));
        double t = std::atof(answers[0].c_str()) - start;
        for (size_t i = 1; i < watched.size(); ++i) {
            if (answers[i] == last[i]) continue;
            last[i] = answers[i];
            std::fprintf(log, "%.1f %s %s\n", t, watched[i].c_str(), answers[i].c_str());
            std::fflush(log);
        }
        if (t > sim.endTime + 300.0) break;
        place(t, &sets);
        if ((r = FgfsSet(&c, sets, &error)) != FgfsResult::Ok) return Fail(error, Status(r));
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    std::fclose(log);
    return 0;
}
