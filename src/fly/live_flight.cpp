// The live flight of fly: the settings of the run, the signals that stop it at its
// next wait, the connection to FlightGear and the run.
#include "fly/live_flight.h"

#include <signal.h>
#include <unistd.h>

#include <ctime>

#include "fly/live_sounds.h"

namespace {

volatile int gFlyStop = 0;
volatile int gFlySignal = 0;

void OnFlySignal(int number) {
    gFlySignal = number;
    gFlyStop = 1;
}

// SIGINT, SIGTERM and SIGHUP stop the run at its next wait instead of ending the process
// at once; the earlier handlers come back at the end of the scope.
struct FlySignalsCaught {
    struct sigaction before[3];
    static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
    FlySignalsCaught() {
        struct sigaction a {};
        a.sa_handler = OnFlySignal;
        sigemptyset(&a.sa_mask);
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &a, &before[i]);
    }
    ~FlySignalsCaught() {
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &before[i], nullptr);
    }
};

}  // namespace

LiveEnd FlyLive(const LiveFlightRequest& o, const std::string& scriptText, const std::vector<SimCheckpoint>& plan,
                std::string* error, int* signalNumber) {
    LiveSounds sounds;
    sounds.folder = o.sounds;
    sounds.stop = &gFlyStop;
    LiveSettings settings;
    settings.plan = plan;
    settings.randomSeed = o.haveRandomSeed ? o.randomSeed : static_cast<uint64_t>(std::time(nullptr));
    settings.stepsWithoutWait = o.maxSteps;
    settings.status = isatty(STDERR_FILENO) ? stderr : nullptr;
    settings.sounds = &sounds;
    settings.stop = &gFlyStop;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    settings.day = utc.tm_mday;
    settings.hour = utc.tm_hour;
    settings.minute = utc.tm_min;

    FlySignalsCaught caught;
    FgfsConnection connection;
    connection.stop = &gFlyStop;
    FgfsResult connected = FgfsConnect(o.host, o.port, kFgfsAnswerSeconds, &connection, error);
    LiveEnd end = connected == FgfsResult::Ok ? LiveEnd::Finished
                  : connected == FgfsResult::NoAnswer ? LiveEnd::NoAnswer
                  : connected == FgfsResult::Interrupted ? LiveEnd::Interrupted
                                                         : LiveEnd::Unavailable;
    AdventureMachine machine;
    if (end == LiveEnd::Finished) end = RunLive(scriptText, settings, &connection, &machine, error);
    if (end == LiveEnd::Finished && gFlyStop) end = LiveEnd::Interrupted;  // while the last sounds played
    *signalNumber = gFlySignal ? gFlySignal : SIGINT;
    return end;
}
