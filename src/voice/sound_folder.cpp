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
#include <utility>


#include "platform/posix/replace_file.h"
#include "text/ascii_case.h"
#include "text/quoted_input.h"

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

// The names of folder dirFd, read once into listing.
static void ReadListing(int dirFd, SoundFolderListing* listing) {
    int listFd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return;
    }
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        std::string lower = LowerAsciiText(name);
        auto found = listing->byLowerCase.find(lower);
        if (found == listing->byLowerCase.end() || name < found->second) listing->byLowerCase[lower] = name;
        listing->names.insert(std::move(name));
    }
    closedir(dir);
}

// As EntryIgnoringCase, from the listing of the folder at path (read at its first use).
static std::string ListedEntry(int dirFd, const std::string& path, const std::string& name,
                               SoundFolderListings* listings) {
    if (!listings) return EntryIgnoringCase(dirFd, name);
    auto [at, added] = listings->try_emplace(path);
    if (added) ReadListing(dirFd, &at->second);
    if (at->second.names.count(name)) return name;
    std::string lower = LowerAsciiText(name);
    auto found = at->second.byLowerCase.find(lower);
    return found == at->second.byLowerCase.end() ? std::string() : found->second;
}

// Opens the folder element under dirFd (found ignoring case), creating it when create is
// set; -1 with *problem otherwise.
static int OpenFolder(int dirFd, const std::string& path, const std::string& element, bool create, bool* missing,
                      std::string* used, SoundFolderListings* listings, std::string* problem) {
    std::string name = ListedEntry(dirFd, path, element, listings);
    if (name.empty()) {
        if (!create) {
            *missing = true;
            return -1;
        }
        if (mkdirat(dirFd, element.c_str(), 0755) != 0 && errno != EEXIST) {
            *problem = "cannot create folder " + QuotedInput(element) + ": " + std::strerror(errno);
            return -1;
        }
        name = element;
    }
    *used = name;
    int fd = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat info;
        bool link = fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
        *problem = QuotedInput(name) + (link ? " is a symbolic link" : std::string(": ") + std::strerror(errno));
        return -1;
    }
    return fd;
}

// Opens the folder holding the file of elements; -1 when it is missing or unusable.
// *path receives that folder's path (root and the names found on the way).
static int OpenParent(const std::string& root, const std::vector<std::string>& elements, bool create,
                      bool* missing, std::string* path, std::string* problem,
                      SoundFolderListings* listings = nullptr) {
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
        int next = OpenFolder(current.fd, *path, elements[i], create, missing, &used, listings, problem);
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
    return FindSoundFile(root, elements, nullptr, problem);
}

SoundFileState FindSoundFile(const std::string& root, const std::vector<std::string>& elements,
                             SoundFolderListings* listings, std::string* problem) {
    bool missing = false;
    std::string folderPath;
    FdGuard parent(OpenParent(root, elements, false, &missing, &folderPath, problem, listings));
    if (parent.fd < 0) return missing ? SoundFileState::Missing : SoundFileState::Unusable;
    std::string name = ListedEntry(parent.fd, folderPath, elements.back(), listings);
    if (name.empty()) return SoundFileState::Missing;
    struct stat info;
    if (fstatat(parent.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return SoundFileState::Missing;
    if (S_ISDIR(info.st_mode)) {
        *problem = QuotedInput(name) + " is a folder";
        return SoundFileState::Unusable;
    }
    return SoundFileState::Present;
}

SoundFileOutput::~SoundFileOutput() {
    PosixAbandonReplacement(&file);
    if (folderFd >= 0) close(folderFd);
}

// OpenSoundFile's work; with probing, a pipe or a device at the name is left unopened
// (true): it is written through when the file is made, and opening it now would hand a
// pipe's reader its end or wait for one.
static bool OpenSoundFileFor(const std::string& root, const std::vector<std::string>& elements,
                             SoundFileOutput* output, bool probing, std::string* error) {
    bool missing = false;
    std::string folderPath;
    FdGuard parent(OpenParent(root, elements, true, &missing, &folderPath, error));
    if (parent.fd < 0) return false;
    std::string name = EntryIgnoringCase(parent.fd, elements.back());
    if (name.empty()) name = elements.back();
    struct stat info;
    bool exists = fstatat(parent.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        *error = QuotedInput(name) + " is a folder";
        return false;
    }
    if (probing && exists && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return true;
    // The sound folder's rule: a link in the file's place is replaced, never followed out
    // of the folder.
    output->name = name;
    if (!PosixOpenReplacement(&output->file, name, false, parent.fd, folderPath + "/")) {
        *error = "cannot write " + QuotedInput(name) + ": " + std::strerror(errno);
        return false;
    }
    output->folderFd = parent.fd;
    parent.fd = -1;
    return true;
}

bool OpenSoundFile(const std::string& root, const std::vector<std::string>& elements, SoundFileOutput* output,
                   std::string* error) {
    return OpenSoundFileFor(root, elements, output, false, error);
}

bool ProbeSoundFile(const std::string& root, const std::vector<std::string>& elements, std::string* error) {
    SoundFileOutput probe;  // abandoned on the way out
    return OpenSoundFileFor(root, elements, &probe, true, error);
}

bool FinishSoundFile(SoundFileOutput* output, const std::string& bytes, std::string* error) {
    std::string failed;
    if (!PosixWriteReplacement(&output->file, bytes.data(), bytes.size())) {
        *error = "cannot write " + QuotedInput(output->name) + ": " + std::strerror(errno);
        PosixAbandonReplacement(&output->file);
        return false;
    }
    if (!PosixCommitReplacements({&output->file}, &failed)) {
        *error = "cannot write " + QuotedInput(output->name) + ": " + std::strerror(errno);
        return false;
    }
    PosixKeepReplacements({&output->file});
    return true;
}

bool WriteSoundFile(const std::string& root, const std::vector<std::string>& elements,
                    const std::string& bytes, std::string* error) {
    SoundFileOutput output;
    return OpenSoundFile(root, elements, &output, error) && FinishSoundFile(&output, bytes, error);
}

// The largest sound file read back: far above any phrase's (a few hundred kilobytes).
static constexpr size_t kMaxSoundFileBytes = 64u << 20;

bool ReadSoundFile(const std::string& root, const std::vector<std::string>& elements, std::string* bytes,
                   std::string* problem) {
    bool missing = false;
    std::string folderPath;
    FdGuard parent(OpenParent(root, elements, false, &missing, &folderPath, problem));
    if (parent.fd < 0) return false;
    std::string name = EntryIgnoringCase(parent.fd, elements.back());
    if (name.empty()) return false;
    FdGuard file(openat(parent.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) {
        *problem = QuotedInput(name) + ": " + std::strerror(errno);
        return false;
    }
    // A sound is a regular file of bounded size: a pipe or a device would never end.
    struct stat info;
    if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<unsigned long long>(info.st_size) > kMaxSoundFileBytes) {
        *problem = QuotedInput(name) + ": not a regular file of at most 64 MiB";
        return false;
    }
    bytes->clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *problem = QuotedInput(name) + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        if (bytes->size() + static_cast<size_t>(n) > kMaxSoundFileBytes) {
            *problem = QuotedInput(name) + ": not a regular file of at most 64 MiB";
            return false;
        }
        bytes->append(buffer, static_cast<size_t>(n));
    }
}
