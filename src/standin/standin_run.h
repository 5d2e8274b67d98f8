// One call into the plug-in by the command-line program: the flight the stand-in host
// answers from and the POSIX layer's context, handed over together for the call and
// taken back on every way out. Header only: the Windows tests' host libraries, built
// from standin/*.cpp, hold their flight for good and have no POSIX layer.
#pragma once

#include <cstdint>

#include "platform/posix/posix_config.h"
#include "shell/write_adv.h"
#include "standin/standin_host.h"

struct StandinRun {
    const StandinFlight* flight = nullptr;  // nullptr: an empty host
    PosixRunContext platform;               // the settings, and the report the run fills
};

// Installs run's flight and context for the scope's life; the ones before come back at
// its end, whatever way the call ends.
struct StandinRunScope {
    explicit StandinRunScope(StandinRun* run)
        : savedFlight(StandinCurrentFlight()), platform(&run->platform) {
        StandinSetFlight(run->flight);
    }
    ~StandinRunScope() { StandinSetFlight(savedFlight); }
    StandinRunScope(const StandinRunScope&) = delete;
    StandinRunScope& operator=(const StandinRunScope&) = delete;

    const StandinFlight* savedFlight;
    PosixRunScope platform;
};

// WriteAdv (shell/write_adv.h) with run's flight and context in place for the call;
// run->platform.report then holds what the run told back.
inline int32_t StandinWriteAdv(StandinRun* run, const char* outputPath, AdvParams* params) {
    StandinRunScope scope(run);
    return WriteAdv(outputPath, params);
}
