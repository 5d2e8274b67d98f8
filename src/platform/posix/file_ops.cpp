// Process id and the file operations used to replace an output file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/platform.h"
#include "platform/posix/failure_reason.h"
#include "platform/posix/slash_path.h"

long PlatformProcessId() { return static_cast<long>(getpid()); }

bool PlatformIsRegularFile(const char* path) {
    struct stat info;
    return stat(PosixSlashPath(path).text, &info) == 0 && S_ISREG(info.st_mode);
}

bool PlatformPathExists(const char* path) {
    struct stat info;
    return stat(PosixSlashPath(path).text, &info) == 0;
}

// unlink(), not remove(): like DeleteFile it never removes a folder.
bool PlatformRemoveFile(const char* path) { return unlink(PosixSlashPath(path).text) == 0; }

// rename() replaces an existing target atomically, as MoveFileEx with
// MOVEFILE_REPLACE_EXISTING does.
bool PlatformReplaceFile(const char* from, const char* to) {
    if (std::rename(PosixSlashPath(from).text, PosixSlashPath(to).text) == 0) return true;
    PosixNoteFailure(errno);
    return false;
}
