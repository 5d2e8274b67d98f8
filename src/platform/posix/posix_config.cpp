// The POSIX layer's settings, filled by the command-line program before a run.
#include "platform/posix/posix_config.h"

#include "platform/platform.h"

PosixPlatformConfig& PosixConfig() {
    static PosixPlatformConfig config;
    return config;
}

PosixRunReport& PosixReport() {
    static PosixRunReport report;
    return report;
}

void PlatformBriefingPlaced(const char* path) { PosixReport().placedBriefingPath = path; }

void PlatformBriefingLeftOut(const char* reason) { PosixReport().briefingLeftOut = reason; }

const char kPosixHostExecutableName[] = "RVP.EXE";
