// Millisecond tick: the monotonic clock, or the seed set on the command line so that
// the weather draws can be reproduced.
#include <time.h>

#include "platform/platform.h"
#include "platform/posix/posix_config.h"

uint32_t PlatformTickCount() {
    const PosixPlatformConfig& config = PosixCurrentConfig();
    if (config.haveSeed) return config.seed;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000u +
                            static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Wraps at 2^32 like the 32-bit tick it stands for.
    return static_cast<uint32_t>(milliseconds);
}
