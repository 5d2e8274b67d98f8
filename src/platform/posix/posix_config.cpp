// The POSIX layer's settings, filled by the command-line program before a run.
#include "platform/posix/posix_config.h"

PosixPlatformConfig& PosixConfig() {
    static PosixPlatformConfig config;
    return config;
}

const char kPosixHostExecutableName[] = "RVP.EXE";
