// Placeholder: not written yet.
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/platform.h"
long PlatformProcessId() { return static_cast<long>(getpid()); }
bool PlatformIsRegularFile(const char* path) { struct stat s; return stat(path, &s) == 0 && S_ISREG(s.st_mode); }
bool PlatformPathExists(const char* path) { struct stat s; return stat(path, &s) == 0; }
bool PlatformRemoveFile(const char* path) { return std::remove(path) == 0; }
bool PlatformReplaceFile(const char* from, const char* to) { return std::rename(from, to) == 0; }
