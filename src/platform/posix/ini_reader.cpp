// Placeholder: not written yet.
#include <cstdio>
#include <cstring>
#include "platform/platform.h"
uint32_t PlatformProfileString(const char*, const char*, const char* d, char* buffer, uint32_t size, const char*) {
    if (!size) return 0;
    if (!d) d = "";
    std::snprintf(buffer, size, "%s", d);
    if (size >= 2 && !d[0]) buffer[1] = 0;
    return static_cast<uint32_t>(std::strlen(buffer));
}
