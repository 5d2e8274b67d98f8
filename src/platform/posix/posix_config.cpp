// The POSIX layer's settings, filled by the command-line program before a run.
#include "platform/posix/posix_config.h"

#include <new>

#include "platform/platform.h"

PosixPlatformConfig& PosixConfig() {
    static PosixPlatformConfig config;
    return config;
}

PosixRunReport& PosixReport() {
    static PosixRunReport report;
    return report;
}

// Called once the script and the briefing are in place, where nothing may throw: the
// run would report a failure over files it has replaced. Without the memory to keep
// the path, the briefing goes unreported.
void PlatformBriefingPlaced(const char* path) {
    try {
        PosixReport().placedBriefingPath = path;
    } catch (const std::bad_alloc&) {
        PosixReport().placedBriefingPath.clear();
    }
}

void PlatformBriefingLeftOut(const char* reason) { PosixReport().briefingLeftOut = reason; }

const char kPosixHostExecutableName[] = "RVP.EXE";
