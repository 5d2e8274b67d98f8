#include <windows.h>

#include "platform/platform.h"

long PlatformProcessId() { return static_cast<long>(GetCurrentProcessId()); }

bool PlatformPathExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool PlatformIsRegularFile(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool PlatformRemoveFile(const char* path) { return DeleteFileA(path) != 0; }

bool PlatformReplaceFile(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

// The host learns of the briefing from the file itself: nothing to tell it.
void PlatformBriefingPlaced(const char*) {}
