// Process id and the file operations used to replace an output file.
#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/failure_reason.h"
#include "platform/posix/interrupt_cleanup.h"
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

namespace {

constexpr int kNameLetters = 8;
constexpr int kAttempts = 100;
const char kNameAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// Eight random letters and digits; the kernel's generator, or at worst the clock.
std::string RandomLetters() {
    unsigned char bytes[kNameLetters] = {};
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) * 2654435761u ^
                                 static_cast<unsigned long long>(getpid()) << 20;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(mix >>= 3);
    }
    std::string letters;
    for (unsigned char b : bytes) letters += kNameAlphabet[b % (sizeof kNameAlphabet - 1)];
    return letters;
}

}  // namespace

FILE* PlatformCreateTemporaryText(const char* folder, char* path, size_t size) {
    if (!folder || !path || size == 0) return nullptr;
    path[0] = '\0';
    const std::string base = PosixSlashPath(folder).text;
    if (base.empty() && folder[0] != '\0') return nullptr;  // too long a folder
    // A reason kept from an earlier file is no reason for this one.
    PosixNoteFailure(0);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = base + "~adv" + RandomLetters() + ".tmp";
        if (name.size() >= size || name.size() >= PATH_MAX) return nullptr;
        int fd, openError = 0;
        {
            PosixInterruptsHeld held;
            // O_EXCL: only a file this call makes; O_NOFOLLOW: never through a planted link.
            fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) PosixNoteTemporary(name.c_str());
            else openError = errno;
        }
        if (fd < 0 && openError == EEXIST) continue;
        if (fd < 0) {
            PosixNoteFailure(openError);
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
    return nullptr;
}

// Follows a chain of symbolic links to the file the last one names; a link relative
// to its own folder. Gives up after as many links as the system follows.
bool PlatformReplacementTarget(const char* path, char* resolved, size_t size) {
    if (!path || !resolved || size == 0) return false;
    std::string current = PosixSlashPath(path).text;
    if (current.empty()) return false;
    for (int depth = 0; depth < 40; ++depth) {
        char link[PATH_MAX];
        ssize_t length = readlink(current.c_str(), link, sizeof link - 1);
        if (length < 0) break;  // not a link (or nothing there): this is the file
        link[length] = '\0';
        if (link[0] == '/') {
            current = link;
        } else {
            size_t slash = current.rfind('/');
            current = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + link;
        }
    }
    if (current.size() >= size) return false;
    std::memcpy(resolved, current.c_str(), current.size() + 1);
    return true;
}

// A file that no temporary can be made beside (a folder without write permission) is
// written in place, as the command-line program always has.
bool PlatformWritesInPlaceWithoutTemporary() { return true; }
