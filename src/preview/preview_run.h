// The preview run: an adventure run with a simulated flight, its transcript ended by
// the way the run ended, with the HEARD lines when a phrase table is given. preview runs
// it; fly runs it to find the departure runway the script picks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "adventure/interpreter.h"
#include "standin/standin_host.h"

struct AdvParams;
struct PhraseTable;

struct PreviewSettings {
    uint64_t randomSeed = 0;
    double windDirection = 0.0, windKnots = 0.0;  // surface wind; 0 knots: calm
    bool windGiven = false;  // else the departure weather's first WINDS layer sets it
    uint64_t stepsWithoutWait = kDefaultStepsWithoutWait;
    const PhraseTable* phrases = nullptr;  // the words of the HEARD lines; none: no such lines
};

// The checkpoints of the script for a flight: the host's legs as the plug-in keeps
// them (top of climb and bottom of descent named or dropped by the settings).
std::vector<SimCheckpoint> PreviewCheckpoints(const StandinFlight& flight, const AdvParams* params);

// Loads the script into the machine, lets the simulated aircraft fly the checkpoints and
// runs the script from its first line. The transcript ends with the way the run ended;
// with a phrase table, each transmission the script marked has its HEARD line.
RunEnd RunPreview(const std::string& scriptText, const std::vector<SimCheckpoint>& plan,
                  const PreviewSettings& settings, SimFlight* flight, AdventureMachine* machine);
