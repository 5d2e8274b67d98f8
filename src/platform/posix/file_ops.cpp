// Process id and the file operations used to replace an output file.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/failure_reason.h"
#include "platform/posix/interrupt_cleanup.h"
#include "platform/posix/replace_file.h"
#include "platform/posix/slash_path.h"
#include "platform/posix/text_stream.h"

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
bool PlatformRemoveFile(const char* path) {
    PosixPath posix = PosixSlashPath(path);
    bool removed = unlink(posix.text) == 0;
    if (removed) PosixForgetTemporary(posix.text);
    return removed;
}

// rename() replaces an existing target atomically, as MoveFileEx with
// MOVEFILE_REPLACE_EXISTING does.
bool PlatformReplaceFile(const char* from, const char* to) {
    PosixPath posixFrom = PosixSlashPath(from);
    bool moved = std::rename(posixFrom.text, PosixSlashPath(to).text) == 0;
    if (moved) PosixForgetTemporary(posixFrom.text);
    if (!moved) PosixNoteFailure(errno);
    return moved;
}

FILE* PlatformCreateTemporaryText(const char* folder, char* path, size_t size) {
    if (!folder || !path || size == 0) return nullptr;
    path[0] = '\0';
    const std::string base = PosixSlashPath(folder).text;
    if (base.empty() && folder[0] != '\0') return nullptr;  // too long a folder
    // "~adv", eight letters and ".tmp" must fit before the file is made.
    if (base.size() + kPosixTemporaryNameLength >= size) return nullptr;
    // A reason kept from an earlier file is no reason for this one.
    PosixNoteFailure(0);
    std::string name;
    int fd = PosixCreateTemporary(AT_FDCWD, base, "", &name);
    if (fd < 0) {
        if (errno != EEXIST) PosixNoteFailure(errno);
        return nullptr;
    }
    FILE* stream = PosixTextStream(fd, true);
    if (!stream) {
        close(fd);
        unlink(name.c_str());
        PosixForgetTemporary(name.c_str());
        return nullptr;
    }
    std::memcpy(path, name.c_str(), name.size() + 1);
    return stream;
}

bool PlatformReplacementTarget(const char* path, char* resolved, size_t size) {
    if (!path || !resolved || size == 0) return false;
    std::string current = PosixSlashPath(path).text;
    if (current.empty()) return false;
    current = PosixFinalLinkTarget(current);
    if (current.size() >= size) return false;
    std::memcpy(resolved, current.c_str(), current.size() + 1);
    return true;
}
