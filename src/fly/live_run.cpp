// The live run's loop: statements, reads, sets, waits and the live transcript.
#include "fly/live_run.h"

#include <chrono>
#include <cmath>
#include <set>
#include <thread>

#include "adventure/interpreter.h"
#include "adventure/world_reads.h"
#include "fly/live_metar.h"
#include "fly/live_sounds.h"
#include "fly/live_world.h"
#include "geo/spherical.h"
#include "geo/units.h"
#include "sim/transcript.h"
#include "text/single_byte_text.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Live {
    const LiveSettings& settings;
    FgfsConnection* connection;
    AdventureMachine* machine;
    std::string* error;
    LiveStatus status;
    double startElapsed = 0.0;
    Clock::time_point lastRead{};
    std::set<std::string> namedMissing;
    size_t linesShown = 0, soundsPlayed = 0;
    // The weather statements of the group running or last run, the group, the depth of
    // its subroutine's call (0: outside any), and how many of the lines were sent.
    std::vector<std::string> weather;
    WeatherGroup weatherGroup = WeatherGroup::None;
    size_t weatherDepth = 0, weatherSent = 0;
    bool statusShown = false;
    bool started = false;  // startElapsed is set
};

LiveEnd EndOf(FgfsResult r) {
    return r == FgfsResult::NoAnswer ? LiveEnd::NoAnswer
           : r == FgfsResult::Interrupted ? LiveEnd::Interrupted
                                          : LiveEnd::Unavailable;
}

void ClearStatus(Live* live) {
    if (!live->statusShown) return;
    std::fputs("\r\033[K", live->settings.status);
    live->statusShown = false;
}

void ShowStatus(Live* live, bool paused) {
    std::FILE* out = live->settings.status;
    if (!out) return;
    const AdventureMachine& m = *live->machine;
    const std::vector<SimCheckpoint>& plan = live->settings.plan;
    std::string phase = m.world.onGround ? "on the ground"
                        : live->status.verticalFeetPerMinute > 300 ? "climbing"
                        : live->status.verticalFeetPerMinute < -300 ? "descending"
                                                                    : "level";
    if (paused) phase = "paused";
    long leg = std::lround(GetVariable(m, "LEG"));
    std::string next = "-";
    if (leg >= 0 && static_cast<size_t>(leg + 1) < plan.size()) {
        const SimCheckpoint& c = plan[static_cast<size_t>(leg + 1)];
        char text[96];
        std::snprintf(text, sizeof text, "%s %.1f nm", c.ident.c_str(),
                      GreatCircleDistance(m.world.planeLat, m.world.planeLon, c.latitude, c.longitude) / kMetresPerNauticalMile);
        next = text;
    }
    std::string unit = m.observed.lastCenter.empty() ? "-" : m.observed.lastCenter;
    std::fprintf(out, "\r\033[K[%s] %s, leg %ld, next %s, %s | %.0f ft AGL, GS %.0f kt, VS %+.0f fpm",
                 ClockText(m.time).c_str(), phase.c_str(), leg, next.c_str(), unit.c_str(), live->status.aglFeet,
                 live->status.groundKnots, live->status.verticalFeetPerMinute);
    std::fflush(out);
    live->statusShown = true;
}

void Note(Live* live, const std::string& text) {
    AddTranscriptLine(&live->machine->transcript, live->machine->time, "FLY", text);
}

LiveEnd Read(Live* live) {
    std::vector<std::string> answers;
    FgfsResult r = ReadLive(live->connection, &answers, live->error);
    if (r != FgfsResult::Ok) return EndOf(r);
    live->lastRead = Clock::now();
    std::vector<std::string> missing;
    if (!TakeLiveAnswers(answers, &live->machine->world, &live->status, &live->namedMissing, &missing)) {
        *live->error = "FlightGear at " + live->connection->where + " has no " + kElapsedProperty +
                       ": WAIT cannot count simulator time";
        return LiveEnd::Unavailable;
    }
    // The transcript's time is the simulator's at the last read: the round trips of the
    // statements that read the world take simulator time too.
    double now = live->status.elapsedSeconds - live->startElapsed;
    if (live->started && now > live->machine->time) live->machine->time = now;
    for (const std::string& path : missing) {
        bool status = path == std::string("/position/altitude-agl-ft") || path == std::string("/velocities/groundspeed-kt") ||
                      path == std::string("/velocities/vertical-speed-fps");
        Note(live, "FlightGear has no " + path + " on this aircraft: " +
                       (status ? "the status line shows 0"
                               : path == "/gear/gear[0]/wow" ? "its built-in reads 1 (on the ground)" : "its built-in reads 0"));
    }
    return LiveEnd::Finished;
}

// A group's first line (told when its subroutine is called) starts its METAR afresh:
// nothing of an earlier group's weather is carried into it.
void TakeWeatherLine(Live* live, const std::string& text) {
    WeatherGroup group = WeatherGroupOf(text);
    if (group == WeatherGroup::None) {
        live->weather.push_back(text);
        return;
    }
    live->weather.clear();
    live->weatherGroup = group;
    live->weatherDepth = live->machine->calls.size();
    live->weatherSent = 0;
}

// Whether the weather group's subroutine has just returned: its METAR goes out now, for
// the statements after it (a runway chosen by the wind) read the wind it sets.
bool WeatherGroupReturned(const Live& live) {
    return live.weatherDepth > 0 && live.machine->calls.size() < live.weatherDepth;
}

// The airport whose weather the METAR is: FlightGear takes the station's elevation to
// bring its temperature and pressure to sea level. The route's weather has no airport
// of its own: it goes out under the nearer of the two to the aircraft, whose elevation
// is the better guess for the ground the aircraft flies over near either end.
std::string MetarStation(const Live& live) {
    const std::vector<SimCheckpoint>& plan = live.settings.plan;
    if (plan.empty()) return "XXXX";  // FlightGear's own name for no known station
    const SimCheckpoint &departure = plan.front(), &arrival = plan.back();
    if (live.weatherGroup == WeatherGroup::Arrival) return arrival.ident;
    if (live.weatherGroup != WeatherGroup::Route) return departure.ident;
    const AdventureWorld& w = live.machine->world;
    double toDeparture = GreatCircleDistance(w.planeLat, w.planeLon, departure.latitude, departure.longitude);
    double toArrival = GreatCircleDistance(w.planeLat, w.planeLon, arrival.latitude, arrival.longitude);
    return toArrival < toDeparture ? arrival.ident : departure.ident;
}

// Sends what the statements set, shows the new transcript lines, PRINTs and heard
// transmissions on the screen, plays the new sounds.
LiveEnd Deliver(Live* live, bool send = true) {
    AdventureMachine* m = live->machine;
    std::vector<std::pair<std::string, std::string>> sets = RadioSets(m->world);
    m->world.radiosSet = 0;
    for (; live->linesShown < m->transcript.lines.size(); ++live->linesShown) {
        const TranscriptLine& line = m->transcript.lines[live->linesShown];
        // FlightGear's texts are UTF-8; the script's are the host's single bytes.
        if (line.kind == "PRINT" || line.kind == "HEARD")
            sets.push_back({"/sim/screen/green", SingleByteToUtf8(line.text)});
        if (line.kind == "WEATHER") TakeWeatherLine(live, line.text);
        AdventureTranscript one;
        one.lines.push_back(line);
        ClearStatus(live);
        std::fputs(TranscriptText(one).c_str(), live->settings.transcript);
    }
    std::fflush(live->settings.transcript);
    for (; live->soundsPlayed < m->transcript.sounds.size(); ++live->soundsPlayed)
        if (live->settings.sounds) PlayLiveSound(live->settings.sounds, m->transcript.sounds[live->soundsPlayed].path);
    if (!send) return LiveEnd::Finished;
    FgfsResult r = FgfsSet(live->connection, sets, live->error);
    return r == FgfsResult::Ok ? LiveEnd::Finished : EndOf(r);
}

// The weather of the group, as FlightGear's METAR, when it holds lines not yet sent:
// the whole group's so far (a group with a WAIT inside it goes out twice, the second
// time whole). The world is read again before the next statement that reads it: the
// METAR changed FlightGear's wind.
LiveEnd SendWeather(Live* live) {
    if (live->weather.size() <= live->weatherSent) return LiveEnd::Finished;
    std::string metar = ScriptMetar(live->weather, MetarStation(*live), live->settings.day, live->settings.hour,
                                    live->settings.minute);
    live->weatherSent = live->weather.size();
    if (metar.empty()) return LiveEnd::Finished;
    live->lastRead = Clock::time_point{};
    FgfsResult r = FgfsSet(live->connection, {{"/environment/realwx/enabled", "false"}, {"/environment/metar/data", metar}},
                           live->error);
    if (r != FgfsResult::Ok) return EndOf(r);
    Note(live, "FlightGear's weather set, live weather fetching off: " + metar);
    return Deliver(live);
}

// Lets the simulator's clock reach the WAIT's end; reads the world on the way. The
// reads come every pollSeconds, sooner when the clock's pace (a speed-up) says the end
// is nearer, so that a short WAIT does not last a whole poll.
LiveEnd WaitFor(Live* live, double target) {
    double last = live->status.elapsedSeconds;
    Clock::time_point lastMoved = Clock::now();
    double pace = 1.0;  // simulator seconds a real second
    for (;;) {
        Clock::time_point asked = Clock::now();
        LiveEnd e = Read(live);
        if (e != LiveEnd::Finished) return e;
        double now = live->status.elapsedSeconds - live->startElapsed;
        if (live->status.elapsedSeconds != last) {
            double real = std::chrono::duration<double>(asked - lastMoved).count();
            if (real > 0.0 && live->status.elapsedSeconds > last)
                pace = std::fmax(0.01, (live->status.elapsedSeconds - last) / real);
            lastMoved = asked;
            last = live->status.elapsedSeconds;
        }
        if (now >= target) {
            live->machine->time = now;
            return LiveEnd::Finished;
        }
        bool paused = Clock::now() - lastMoved > std::chrono::seconds(1);
        ShowStatus(live, paused);
        double step = std::fmin(live->settings.pollSeconds, std::fmax(0.02, (target - now) / pace));
        for (double slept = 0.0; slept < step; slept += 0.02) {
            if (live->settings.stop && *live->settings.stop) return LiveEnd::Interrupted;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

const char* EndKind(RunEnd end) {
    return end == RunEnd::StepLimit ? "STOPPED" : end == RunEnd::Fault ? "FAULT" : "END";
}

LiveEnd Run(Live* live) {
    AdventureMachine* m = live->machine;
    LiveEnd e = Read(live);
    if (e != LiveEnd::Finished) return e;
    live->startElapsed = live->status.elapsedSeconds;
    live->started = true;
    m->time = 0.0;
    char clock[64];
    std::snprintf(clock, sizeof clock, "%.1f", live->startElapsed);
    Note(live, "connected to FlightGear at " + live->connection->where + ", its simulator clock at " + clock + " s");
    if ((e = Deliver(live)) != LiveEnd::Finished) return e;
    while (m->end == RunEnd::Running) {
        if (live->settings.stop && *live->settings.stop) return LiveEnd::Interrupted;
        bool stale = Clock::now() - live->lastRead >
                     std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(live->settings.refreshSeconds));
        if (stale && StatementReadsWorld(m->program, m->pc) && (e = Read(live)) != LiveEnd::Finished) return e;
        double before = m->time;
        StepAdventure(m);
        if ((e = Deliver(live)) != LiveEnd::Finished) return e;
        if (WeatherGroupReturned(*live)) {
            live->weatherDepth = 0;  // weather statements after it wait for the next WAIT
            if ((e = SendWeather(live)) != LiveEnd::Finished) return e;
        }
        if (m->time <= before || m->end != RunEnd::Running) continue;
        // A WAIT: the interpreter counted the time; the simulator's clock must reach it.
        double target = m->time;
        m->time = before;
        if ((e = SendWeather(live)) != LiveEnd::Finished) return e;
        if ((e = WaitFor(live, target)) != LiveEnd::Finished) return e;
    }
    return LiveEnd::Finished;
}

}  // namespace

LiveEnd RunLive(const std::string& scriptText, const LiveSettings& settings, FgfsConnection* connection,
                AdventureMachine* machine, std::string* error) {
    Live live{settings, connection, machine, error, {}, 0.0, {}, {}, 0, 0, {}, WeatherGroup::None, 0, 0, false, false};
    LoadAdventure(scriptText, machine);
    machine->flight = nullptr;
    machine->world.windFromDepartureWeather = false;  // the wind is FlightGear's
    machine->stepsWithoutTimeLimit = settings.stepsWithoutWait;
    machine->observed.checkpointIdents.clear();
    for (const SimCheckpoint& c : settings.plan) machine->observed.checkpointIdents.push_back(c.ident);
    SeedRandom(machine, settings.randomSeed);
    LiveEnd end = Run(&live);
    FlushSpeech(&machine->transcript);
    if (end == LiveEnd::Finished) {
        std::string message = machine->endMessage;
        if (machine->end == RunEnd::Fault)
            message = "runtime fault at line " + std::to_string(machine->endLine) + ": " + message;
        AddTranscriptLine(&machine->transcript, machine->time, EndKind(machine->end), message);
        LiveEnd delivered = Deliver(&live);
        if (delivered != LiveEnd::Finished) end = delivered;
    } else {
        // Show what was already said before the fault's line; FlightGear is not asked again.
        Deliver(&live, false);
    }
    ClearStatus(&live);
    if (settings.sounds) FinishLiveSounds(settings.sounds, end == LiveEnd::Finished);
    return end;
}
