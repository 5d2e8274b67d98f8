#include <windows.h>

#include "platform/platform.h"

uint32_t PlatformProfileString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, uint32_t size, const char* path) {
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, path);
}

// The system's reader keeps its own cache of the file.
void PlatformBeginProfileRun() {}
void PlatformEndProfileRun() {}
