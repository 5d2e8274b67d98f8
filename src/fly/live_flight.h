// The live flight of fly: the script run against a running FlightGear (fly/live_run.h),
// its sounds played from a folder, stopped by SIGINT, SIGTERM or SIGHUP at its next wait.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fly/live_run.h"

struct LiveFlightRequest {
    std::string host = "127.0.0.1";
    int port = 5401;      // FlightGear's telnet property server
    std::string sounds;   // the sound folder; empty: text only
    bool haveRandomSeed = false;
    uint64_t randomSeed = 0;  // else the clock
    uint64_t maxSteps = kDefaultStepsWithoutWait;
};

// Connects, runs the script over the checkpoints to its end and returns how it ended;
// *error holds the fault's line for Unavailable and NoAnswer, *signalNumber the signal
// that stopped an Interrupted run. The transcript is printed as it grows, with a status
// line on standard error when that is a terminal.
LiveEnd FlyLive(const LiveFlightRequest& request, const std::string& scriptText, const std::vector<SimCheckpoint>& plan,
                std::string* error, int* signalNumber);
