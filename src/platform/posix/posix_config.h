// Settings of the POSIX platform layer, filled by the command-line program.
#pragma once

#include <cstdint>
#include <string>

struct PosixPlatformConfig {
    std::string hostDir;  // folder of the host installation (holds system/twk2_*.txt)
    bool haveSeed = false;
    uint32_t seed = 0;  // tick count when haveSeed
    bool haveCountryCode = false;
    int countryCode = 0;
    int takeoffAnswer = -1;  // -1: no answer on the command line, else 0 or 1
    int landingAnswer = -1;
    bool interactive = false;  // questions without an answer may be asked on the terminal
};

PosixPlatformConfig& PosixConfig();

// What the run told the POSIX layer through its hooks; the command-line program
// clears it before a run and reads it after.
struct PosixRunReport {
    std::string placedBriefingPath;  // PlatformBriefingPlaced: empty when none was placed
    const char* briefingLeftOut = nullptr;  // PlatformBriefingLeftOut: why, when it was
};
PosixRunReport& PosixReport();

// The fixed file name joined to hostDir to make the host executable's path.
extern const char kPosixHostExecutableName[];
