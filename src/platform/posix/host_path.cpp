// The host executable's path: the host folder joined with a fixed file name, so that
// the folder part of the path is the host folder itself.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_config.h"

size_t PlatformHostExecutablePath(char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    buffer[0] = '\0';
    std::string folder = PosixCurrentConfig().hostDir;
    if (folder.empty()) return 0;
    // One separator between folder and name: drop the folder's own trailing ones
    // (a "\" separates as well as a "/"), so "/" alone stays the root.
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    int n = std::snprintf(buffer, size, "%s/%s", folder.c_str(), kPosixHostExecutableName);
    if (n < 0 || static_cast<size_t>(n) >= size) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<size_t>(n);
}
