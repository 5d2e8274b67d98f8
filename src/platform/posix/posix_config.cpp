#include "platform/posix/posix_config.h"

PosixPlatformConfig& PosixConfig() {
    static PosixPlatformConfig config;
    return config;
}

const char kPosixHostExecutableName[] = "RVP.EXE";
