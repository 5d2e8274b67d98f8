#define _CRT_RAND_S
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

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

static const int kNameLetters = 8;
static const int kAttempts = 100;
static const char kNameAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
// "~adv", eight letters, ".tmp": the name where the folder leaves room for it.
static const size_t kFullNameChars = 16;

// Random letters and digits from the system's generator (rand_s), or at worst from the
// clock.
static std::string RandomLetters(size_t count) {
    std::string letters;
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    unsigned long long mix = static_cast<unsigned long long>(counter.QuadPart) * 2654435761u ^
                             static_cast<unsigned long long>(GetCurrentProcessId()) << 20;
    for (size_t i = 0; i < count; ++i) {
        unsigned int value = 0;
        if (rand_s(&value) != 0) value = static_cast<unsigned int>(mix >>= 3);
        letters += kNameAlphabet[value % (sizeof kNameAlphabet - 1)];
    }
    return letters;
}

// Characters a file name in folder may have within MAX_PATH (the terminating NUL
// counted), measured on the full path the system makes of it: a relative folder counts
// with the current folder in front. 0 when the folder leaves no room.
static size_t NameRoom(const char* folder) {
    const char* asked = folder[0] != '\0' ? folder : ".";
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(asked, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) return 0;
    // The full path of "." or "X:" has no separator at its end; the name needs one.
    size_t used = length;
    if (full[length - 1] != '\\' && full[length - 1] != '/') ++used;
    return used + 1 < MAX_PATH ? MAX_PATH - 1 - used : 0;
}

// A temporary name of room characters at most: "~advXXXXXXXX.tmp", or in a folder too
// long for it "~" and as many letters as fit (up to eight), so that any folder whose
// files' paths fit MAX_PATH gets a temporary file. Empty when not even "~" and one
// letter fit.
static std::string TemporaryName(size_t room) {
    if (room >= kFullNameChars) return "~adv" + RandomLetters(kNameLetters) + ".tmp";
    if (room < 2) return std::string();
    return "~" + RandomLetters(room - 1 < kNameLetters ? room - 1 : kNameLetters);
}

// CREATE_NEW makes only a file that is not there, whatever stands at the name (the C
// runtime's "x" mode is not honoured here); the handle becomes a text-mode stream.
FILE* PlatformCreateTemporaryText(const char* folder, char* path, size_t size) {
    if (!folder || !path || size == 0) return nullptr;
    path[0] = '\0';
    const size_t room = NameRoom(folder);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string letters = TemporaryName(room);
        if (letters.empty()) return nullptr;
        std::string name = std::string(folder) + letters;
        if (name.size() >= size || name.size() >= MAX_PATH) return nullptr;
        HANDLE handle = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            return nullptr;
        }
        int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_TEXT);
        if (fd < 0) {
            CloseHandle(handle);
            DeleteFileA(name.c_str());
            return nullptr;
        }
        FILE* stream = _fdopen(fd, "wt");
        if (!stream) {
            _close(fd);
            DeleteFileA(name.c_str());
            return nullptr;
        }
        std::memcpy(path, name.c_str(), name.size() + 1);
        return stream;
    }
    return nullptr;
}


// The file at path itself: MoveFileEx replaces what stands there.
bool PlatformReplacementTarget(const char* path, char* resolved, size_t size) {
    if (!path || !resolved || size == 0) return false;
    size_t length = std::strlen(path);
    if (length >= size) return false;
    std::memcpy(resolved, path, length + 1);
    return true;
}

// The host learns of the briefing from the file itself: nothing to tell it.
void PlatformBriefingPlaced(const char*) {}
void PlatformBriefingLeftOut(const char*) {}
