// Placeholder: not written yet.
#include <cstdio>
#include "platform/platform.h"
#include "platform/posix/posix_config.h"
size_t PlatformHostExecutablePath(char* buffer, size_t size) {
    int n = std::snprintf(buffer, size, "%s/%s", PosixConfig().hostDir.c_str(), kPosixHostExecutableName);
    return n < 0 || static_cast<size_t>(n) >= size ? 0 : static_cast<size_t>(n);
}
