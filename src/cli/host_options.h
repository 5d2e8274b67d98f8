// The options that set up the stand-in host and the POSIX platform for a run, shared by
// the commands that generate a script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/option_table.h"

struct PosixPlatformConfig;

// What the host options said: the four dialog answers, --host-dir, --seed and
// --country-code.
struct HostChoices {
    std::string hostDir;
    uint64_t seed = 0;
    bool haveSeed = false;
    uint64_t countryCode = 0;
    bool haveCountryCode = false;
    int takeoffAnswer = -1;  // -1: not given, else 0 or 1
    int landingAnswer = -1;
};

// The host options' rows, filling *choices.
void AddHostOptionRows(HostChoices* choices, std::vector<OptionRow>* rows);

// Sets config->hostDir (empty when --host-dir was not given) and whatever else the
// choices give.
void ApplyHostChoices(const HostChoices& choices, PosixPlatformConfig* config);

struct PlanRequest;
// The parse of a command that generates a script: its own rows with the host options'
// and the planning options' added, the host options' values then put into *config.
ParseEnd ParseGeneratingCommand(int argc, char** argv, std::vector<OptionRow> rows, PlanRequest* plan,
                                PosixPlatformConfig* config, ParsedLine* line);

// Gives config->hostDir its default when --host-dir was not given (cli/default_host_dir.h);
// false with *error set when no host folder is found.
bool SettleHostDir(PosixPlatformConfig* config, std::string* error);
