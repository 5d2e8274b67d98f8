// Placeholder: not written yet.
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <sys/stat.h>
#include "platform/platform.h"
#include "platform/posix/posix_config.h"
PosixPlatformConfig& PosixConfig() { static PosixPlatformConfig c; return c; }
const char kPosixHostExecutableName[] = "RVP.EXE";
long PlatformRunOptionsDialog() { return -1; }
void PlatformErrorBox(const char* text) { std::fprintf(stderr, "Error: %s\n", text); }
size_t PlatformHostExecutablePath(char* buffer, size_t size) { if (size) buffer[0] = 0; return 0; }
void PlatformLocalTime(PlatformDateTime* now) { *now = PlatformDateTime{1970, 1, 1, 0, 0, 0}; }
// Answers every request with the default and reads no file. The count is taken from the buffer
// after the cut, so "abcdef" with size 4 stores "abc" and returns 3.
uint32_t PlatformProfileString(const char*, const char*, const char* d, char* buffer, uint32_t size, const char*) {
    if (!size) return 0;
    if (!d) d = "";
    std::snprintf(buffer, size, "%s", d);
    // An empty default also gets a second NUL where it fits, so a caller walking the buffer as a
    // key list finds it ended at once.
    if (size >= 2 && !d[0]) buffer[1] = 0;
    return static_cast<uint32_t>(std::strlen(buffer));
}
int PlatformCountryCodeText(char*, int) { return 0; }
uint32_t PlatformTickCount() { return PosixConfig().seed; }
// Any mode that does not begin with "w" opens for reading, so "a" would not append.
FILE* PlatformOpenText(const char* path, const char* mode) { return std::fopen(path, mode[0] == 'w' ? "w" : "r"); }
long PlatformProcessId() { return static_cast<long>(getpid()); }
// stat follows symbolic links, so a link to a regular file counts as one.
bool PlatformIsRegularFile(const char* path) { struct stat s; return stat(path, &s) == 0 && S_ISREG(s.st_mode); }
bool PlatformPathExists(const char* path) { struct stat s; return stat(path, &s) == 0; }
bool PlatformRemoveFile(const char* path) { return std::remove(path) == 0; }
bool PlatformReplaceFile(const char* from, const char* to) { return std::rename(from, to) == 0; }
