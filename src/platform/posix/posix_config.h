// Settings of the POSIX platform layer and what a run tells back, handed over by the
// command-line program for one call into the plug-in (PosixRunScope).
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

// What the run told the POSIX layer through its hooks.
struct PosixRunReport {
    std::string placedBriefingPath;  // PlatformBriefingPlaced: empty when none was placed
    const char* briefingLeftOut = nullptr;  // PlatformBriefingLeftOut: why, when it was
};

// One call into the plug-in as the POSIX layer sees it: the settings it answers from,
// and the report its hooks fill.
struct PosixRunContext {
    PosixPlatformConfig config;
    PosixRunReport report;
};

// Makes context the one the POSIX layer reads and reports into for the scope's life,
// its report cleared first, and puts back the one before (none, outside every scope)
// on every way out. The plug-in's calls into the platform carry no context of their
// own, so the layer keeps this one pointer while the scope lasts. Outside every scope
// the layer answers from the default settings (no host folder, the clock's ticks, the
// locale's country code, no dialog answers, nothing asked) and keeps no report.
struct PosixRunScope {
    explicit PosixRunScope(PosixRunContext* context);
    ~PosixRunScope();
    PosixRunScope(const PosixRunScope&) = delete;
    PosixRunScope& operator=(const PosixRunScope&) = delete;

    PosixRunContext* saved;
};

// The settings of the context in place, or the defaults outside every scope.
const PosixPlatformConfig& PosixCurrentConfig();

// The fixed file name joined to hostDir to make the host executable's path.
extern const char kPosixHostExecutableName[];
