#include <windows.h>

#include "platform/platform.h"

// The host's executable: the module that started the process, not this library.
size_t PlatformHostExecutablePath(char* buffer, size_t size) {
    if (size == 0) return 0;
    DWORD length = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size));
    if (length == 0 || length >= size) {
        buffer[0] = '\0';  // a cut path would name the wrong folder
        return 0;
    }
    return length;
}
