// The adventure run live against FlightGear: the interpreter of the preview, its world
// read from the simulator before the statements that read it and after each WAIT,
// the radios the script sets sent on, WAIT counted in simulator time, PRINT (and heard
// transmissions) on FlightGear's screen, the script's weather as a METAR, and the
// transcript printed as it grows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "adventure/machine.h"
#include "fgfs/props_client.h"
#include "sim/simulated_aircraft.h"

struct LiveSounds;

struct LiveSettings {
    uint64_t randomSeed = 0;
    uint64_t stepsWithoutWait = kDefaultStepsWithoutWait;
    std::vector<SimCheckpoint> plan;  // the checkpoints: departure first, arrival last
    // Real seconds between reads while a WAIT runs, and the least age of the world
    // before a statement that reads it reads it again (the server answers a few times a
    // second; asking faster only waits longer).
    double pollSeconds = 0.2, refreshSeconds = 0.1;
    int day = 1, hour = 12, minute = 0;  // UTC, the METAR's time group
    std::FILE* transcript = stdout;       // the live transcript
    std::FILE* status = nullptr;          // the one-line status (a terminal), or none
    LiveSounds* sounds = nullptr;         // plays PLAY's files; none: text only
    const volatile int* stop = nullptr;   // Ctrl-C asked to stop
};

enum class LiveEnd { Finished, Unavailable, NoAnswer, Interrupted };

// Runs the script from its first line until it ends, FlightGear goes away or a stop is
// asked for; *error holds the fault's line for the last three.
LiveEnd RunLive(const std::string& scriptText, const LiveSettings& settings, FgfsConnection* connection,
                AdventureMachine* machine, std::string* error);
