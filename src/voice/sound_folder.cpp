// Walking the sound folder one element at a time from a folder descriptor, so that no
// symbolic link is followed below the root the user named.
#include "voice/sound_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/interrupt_cleanup.h"
#include "platform/posix/write_all.h"

// Closes a descriptor on every path.
struct FdGuard {
    int fd;
    explicit FdGuard(int f) : fd(f) {}
    ~FdGuard() {
        if (fd >= 0) close(fd);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    void Reset(int f) {
        if (fd >= 0) close(fd);
        fd = f;
    }
};

// The entry of folder dirFd named like name ignoring case: the exact name when it
// exists, else the smallest name that matches (so the choice is the same every run);
// empty when none.
static std::string EntryIgnoringCase(int dirFd, const std::string& name) {
    int listFd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return "";
    DIR* dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return "";
    }
    std::string found;
    while (dirent* entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        if (candidate == name) {
            found = candidate;
            break;
        }
        if (strcasecmp(candidate.c_str(), name.c_str()) == 0 && (found.empty() || candidate < found))
            found = candidate;
    }
    closedir(dir);
    return found;
}

// Opens the folder element under dirFd (found ignoring case), creating it when create is
// set; -1 with *problem otherwise.
static int OpenFolder(int dirFd, const std::string& element, bool create, bool* missing,
                      std::string* used, std::string* problem) {
    std::string name = EntryIgnoringCase(dirFd, element);
    if (name.empty()) {
        if (!create) {
            *missing = true;
            return -1;
        }
        if (mkdirat(dirFd, element.c_str(), 0755) != 0 && errno != EEXIST) {
            *problem = "cannot create folder " + element + ": " + std::strerror(errno);
            return -1;
        }
        name = element;
    }
    *used = name;
    int fd = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat info;
        bool link = fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
        *problem = name + (link ? " is a symbolic link" : std::string(": ") + std::strerror(errno));
        return -1;
    }
    return fd;
}

// Opens the folder holding the file of elements; -1 when it is missing or unusable.
// *path receives that folder's path (root and the names found on the way).
static int OpenParent(const std::string& root, const std::vector<std::string>& elements, bool create,
                      bool* missing, std::string* path, std::string* problem) {
    *missing = false;
    *path = root;
    if (create && mkdir(root.c_str(), 0755) != 0 && errno != EEXIST) {
        *problem = "cannot create " + root + ": " + std::strerror(errno);
        return -1;
    }
    FdGuard current(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (current.fd < 0) {
        if (errno == ENOENT && !create) {
            *missing = true;
        } else {
            *problem = "cannot open " + root + ": " + std::strerror(errno);
        }
        return -1;
    }
    for (size_t i = 0; i + 1 < elements.size(); ++i) {
        std::string used;
        int next = OpenFolder(current.fd, elements[i], create, missing, &used, problem);
        if (next < 0) return -1;
        current.Reset(next);
        *path += "/" + used;
    }
    int fd = current.fd;
    current.fd = -1;
    return fd;
}

SoundFileState FindSoundFile(const std::string& root, const std::vector<std::string>& elements,
                             std::string* problem) {
    bool missing = false;
    std::string folderPath;
    FdGuard parent(OpenParent(root, elements, false, &missing, &folderPath, problem));
    if (parent.fd < 0) return missing ? SoundFileState::Missing : SoundFileState::Unusable;
    std::string name = EntryIgnoringCase(parent.fd, elements.back());
    if (name.empty()) return SoundFileState::Missing;
    struct stat info;
    if (fstatat(parent.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return SoundFileState::Missing;
    if (S_ISDIR(info.st_mode)) {
        *problem = name + " is a folder";
        return SoundFileState::Unusable;
    }
    return SoundFileState::Present;
}

bool WriteSoundFile(const std::string& root, const std::vector<std::string>& elements,
                    const std::string& bytes, std::string* error) {
    bool missing = false;
    std::string folderPath;
    FdGuard parent(OpenParent(root, elements, true, &missing, &folderPath, error));
    if (parent.fd < 0) return false;
    std::string name = EntryIgnoringCase(parent.fd, elements.back());
    if (name.empty()) name = elements.back();
    struct stat info;
    if (fstatat(parent.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)) {
        *error = name + " is a folder";
        return false;
    }
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = ".advtwk2-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        fd = openat(parent.fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        *error = std::string("cannot create a temporary file: ") + std::strerror(errno);
        return false;
    }
    // An interrupted run removes it too.
    const std::string notedPath = folderPath + "/" + temporary;
    PosixNoteTemporary(notedPath.c_str());
    bool written = PosixWriteAll(fd, bytes.data(), bytes.size());
    int saved = errno;
    if (close(fd) != 0 && written) {
        written = false;
        saved = errno;
    }
    if (!written || renameat(parent.fd, temporary.c_str(), parent.fd, name.c_str()) != 0) {
        if (written) saved = errno;
        unlinkat(parent.fd, temporary.c_str(), 0);
        PosixForgetTemporary(notedPath.c_str());
        *error = std::string("cannot write ") + name + ": " + std::strerror(saved);
        return false;
    }
    PosixForgetTemporary(notedPath.c_str());
    return true;
}

bool ReadSoundFile(const std::string& root, const std::vector<std::string>& elements, std::string* bytes,
                   std::string* problem) {
    bool missing = false;
    std::string folderPath;
    FdGuard parent(OpenParent(root, elements, false, &missing, &folderPath, problem));
    if (parent.fd < 0) return false;
    std::string name = EntryIgnoringCase(parent.fd, elements.back());
    if (name.empty()) return false;
    FdGuard file(openat(parent.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.fd < 0) {
        *problem = name + ": " + std::strerror(errno);
        return false;
    }
    bytes->clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *problem = name + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        bytes->append(buffer, static_cast<size_t>(n));
    }
}
