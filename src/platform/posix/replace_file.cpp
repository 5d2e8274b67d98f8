// Replacing a file whole through an exclusive temporary file beside it.
#include "platform/posix/replace_file.h"

#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/posix/interrupt_cleanup.h"
#include "platform/posix/write_all.h"

namespace {

constexpr int kNameLetters = 8;
constexpr int kAttempts = 100;
const char kNameAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// Eight random letters and digits; the kernel's generator, or at worst the clock.
std::string RandomName() {
    unsigned char bytes[kNameLetters] = {};
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        static unsigned long long calls = 0;
        unsigned long long mix = (static_cast<unsigned long long>(now.tv_nsec) + ++calls) * 2654435761u ^
                                 static_cast<unsigned long long>(getpid()) << 20;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(mix >>= 3);
    }
    std::string name = "~adv";
    for (unsigned char b : bytes) name += kNameAlphabet[b % (sizeof kNameAlphabet - 1)];
    return name + ".tmp";
}

// The folder part of path with its "/", or "" for a name in the current folder.
std::string FolderPrefix(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path to note for a name relative to the replacement's folder.
std::string NotedPath(const PosixReplacement& file, const std::string& name) { return file.notedFolder + name; }

// Closes the descriptor; false with errno set when the close reports a failed write.
bool CloseWritten(PosixReplacement* file) {
    if (file->fd < 0) return true;
    int fd = file->fd;
    file->fd = -1;
    return close(fd) == 0;
}

void RemoveTemporary(PosixReplacement* file) {
    if (file->temporary.empty()) return;
    unlinkat(file->folderFd, file->temporary.c_str(), 0);
    PosixForgetTemporary(NotedPath(*file, file->temporary).c_str());
    file->temporary.clear();
}

// A second name of the earlier file, made exclusively beside it and noted so that an
// interrupt moves it back; "" when the file system makes no hard links.
std::string KeepEarlier(const PosixReplacement& file) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = FolderPrefix(file.replaced) + RandomName();
        if (linkat(file.folderFd, file.replaced.c_str(), file.folderFd, name.c_str(), 0) != 0) {
            if (errno == EEXIST) continue;
            return "";
        }
        if (!PosixNoteRestore(NotedPath(file, name).c_str(), NotedPath(file, file.replaced).c_str())) {
            unlinkat(file.folderFd, name.c_str(), 0);
            return "";
        }
        return name;
    }
    return "";
}

// Puts one moved file back as it was before the commit.
void PutBack(PosixReplacement* file) {
    if (!file->moved) return;
    if (!file->backup.empty()) {
        renameat(file->folderFd, file->backup.c_str(), file->folderFd, file->replaced.c_str());
        PosixForgetTemporary(NotedPath(*file, file->backup).c_str());
        file->backup.clear();
    } else if (!file->hadEarlier) {
        unlinkat(file->folderFd, file->replaced.c_str(), 0);
        PosixForgetTemporary(NotedPath(*file, file->replaced).c_str());
    }
    file->moved = false;
}

}  // namespace

int PosixCreateTemporary(int folderFd, const std::string& prefix, const std::string& notedPrefix,
                         std::string* name) {
    // Room for the name before the file exists: taking it must not fail and leave the
    // file behind.
    name->reserve(prefix.size() + kPosixTemporaryNameLength);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string candidate = prefix + RandomName();
        std::string noted = notedPrefix + candidate;
        if (noted.size() >= PATH_MAX) {
            errno = ENAMETOOLONG;
            return -1;
        }
        // Held between the file's making and its noting: an interrupt in that window
        // would leave a temporary that nobody removes.
        PosixInterruptsHeld held;
        // O_EXCL: only a file this call makes; O_NOFOLLOW: never through a planted link.
        int fd = openat(folderFd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        if (!PosixNoteTemporary(noted.c_str())) {
            close(fd);
            unlinkat(folderFd, candidate.c_str(), 0);
            errno = ENAMETOOLONG;
            return -1;
        }
        name->assign(candidate);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Follows a chain of symbolic links to the file the last one names; a link relative
// to its own folder. Gives up after as many links as the system follows.
std::string PosixFinalLinkTarget(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        char link[PATH_MAX];
        ssize_t length = readlink(current.c_str(), link, sizeof link - 1);
        if (length < 0) break;  // not a link (or nothing there): this is the file
        link[length] = '\0';
        current = link[0] == '/' ? std::string(link) : FolderPrefix(current) + link;
    }
    return current;
}

bool PosixOpenReplacement(PosixReplacement* file, const std::string& path, bool followLinks, int folderFd,
                          const std::string& notedFolder) {
    *file = PosixReplacement{};
    file->folderFd = folderFd;
    file->notedFolder = notedFolder;
    file->replaced = followLinks ? PosixFinalLinkTarget(path) : path;
    if (file->replaced.empty()) {
        errno = ENOENT;
        return false;
    }
    struct stat info;
    // A name the system refuses (too long, a folder on the way that is not one) fails
    // here, before anything is written.
    const bool exists = fstatat(folderFd, file->replaced.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists) {
        if (S_ISDIR(info.st_mode)) {
            errno = EISDIR;
            return false;
        }
        // A device, a pipe or a socket stays what it is: written through, never moved over.
        if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
            file->fd = openat(folderFd, file->replaced.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
            file->inPlace = file->fd >= 0;
            return file->inPlace;
        }
    }
    file->fd = PosixCreateTemporary(folderFd, FolderPrefix(file->replaced), notedFolder, &file->temporary);
    return file->fd >= 0;
}

bool PosixWriteReplacement(PosixReplacement* file, const void* bytes, size_t count) {
    if (file->fd < 0) {
        errno = EBADF;
        return false;
    }
    return PosixWriteAll(file->fd, bytes, count);
}

void PosixAbandonReplacement(PosixReplacement* file) {
    if (file->fd >= 0) close(file->fd);
    file->fd = -1;
    RemoveTemporary(file);
}

bool PosixCommitReplacements(const std::vector<PosixReplacement*>& files, std::string* failed) {
    PosixInterruptsHeld held;  // the set moves as a whole or not at all
    int error = 0;
    for (PosixReplacement* file : files) {
        if (!CloseWritten(file) && error == 0) {
            error = errno;
            *failed = file->replaced;
        }
    }
    for (PosixReplacement* file : files) {
        if (error != 0) break;
        if (file->temporary.empty()) continue;
        struct stat info;
        file->hadEarlier = fstatat(file->folderFd, file->replaced.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (file->hadEarlier) file->backup = KeepEarlier(*file);
        // A file new in its place is removed again by an interrupt before the set is final.
        if (!file->hadEarlier) PosixNoteTemporary(NotedPath(*file, file->replaced).c_str());
        if (renameat(file->folderFd, file->temporary.c_str(), file->folderFd, file->replaced.c_str()) != 0) {
            error = errno;
            *failed = file->replaced;
            if (!file->hadEarlier) PosixForgetTemporary(NotedPath(*file, file->replaced).c_str());
            break;
        }
        PosixForgetTemporary(NotedPath(*file, file->temporary).c_str());
        file->temporary.clear();
        file->moved = true;
    }
    if (error == 0) return true;
    for (PosixReplacement* file : files) {
        PutBack(file);
        if (!file->backup.empty()) {
            unlinkat(file->folderFd, file->backup.c_str(), 0);
            PosixForgetTemporary(NotedPath(*file, file->backup).c_str());
            file->backup.clear();
        }
        RemoveTemporary(file);
    }
    errno = error;
    return false;
}

void PosixKeepReplacements(const std::vector<PosixReplacement*>& files) {
    PosixInterruptsHeld held;
    for (PosixReplacement* file : files) {
        if (!file->backup.empty()) {
            unlinkat(file->folderFd, file->backup.c_str(), 0);
            PosixForgetTemporary(NotedPath(*file, file->backup).c_str());
            file->backup.clear();
        }
        if (file->moved && !file->hadEarlier) PosixForgetTemporary(NotedPath(*file, file->replaced).c_str());
        file->moved = false;
    }
}

void PosixUndoReplacements(const std::vector<PosixReplacement*>& files) {
    PosixInterruptsHeld held;
    for (PosixReplacement* file : files) {
        PutBack(file);
        PosixAbandonReplacement(file);
    }
}

bool PosixWriteFileReplacing(const std::string& path, const std::string& bytes, std::string* error) {
    PosixReplacement file;
    if (!PosixOpenReplacement(&file, path) || !PosixWriteReplacement(&file, bytes.data(), bytes.size())) {
        *error = std::strerror(errno);
        PosixAbandonReplacement(&file);
        return false;
    }
    std::string failed;
    if (!PosixCommitReplacements({&file}, &failed)) {
        *error = std::strerror(errno);
        return false;
    }
    PosixKeepReplacements({&file});
    return true;
}
