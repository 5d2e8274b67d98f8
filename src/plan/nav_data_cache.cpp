// The navigation data index in the cache folder: found, checked, mapped and read, or
// built from the data files and put in place whole.
#include "plan/nav_data_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plan/nav_data_image.h"
#include "platform/posix/replace_file.h"

namespace {

// The file's own path (links and relative parts resolved), or path when it has none.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (path.empty() || !realpath(path.c_str(), resolved)) return path;
    return resolved;
}

// What the index is built from: each file's real path, size and modification time.
std::string SourceStamp(const NavDataFiles& files) {
    std::string stamp;
    for (const std::string* path : {&files.apt, &files.nav, &files.fix, &files.awy}) {
        std::string real = RealPath(*path);
        struct stat st;
        char line[96] = "-";
        if (!path->empty() && stat(path->c_str(), &st) == 0)
            std::snprintf(line, sizeof line, "%lld %lld.%09ld", static_cast<long long>(st.st_size),
                          static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
        stamp += real + "\n" + line + "\n";
    }
    return stamp;
}

// Guard over a read-only mapping of a whole file.
struct MappedFile {
    explicit MappedFile(const std::string& path) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        there = true;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            size = static_cast<size_t>(st.st_size);
            void* p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (p != MAP_FAILED) bytes = static_cast<const unsigned char*>(p);
        }
        close(fd);
    }
    ~MappedFile() {
        if (bytes) munmap(const_cast<unsigned char*>(bytes), size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    bool there = false;  // opened, whether mapped or not
};

// Makes folder and the folders above it; false with errno set when one cannot be made.
bool MakeFolders(const std::string& folder) {
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// Writes bytes to path through a temporary of the same folder, renamed into place, so
// that a run reading the index meanwhile sees the old one or the new one whole. "" when
// written, else the system's reason.
std::string WriteIndex(const std::string& folder, const std::string& path, const std::string& bytes) {
    if (!MakeFolders(folder)) return std::strerror(errno);
    std::string error;
    if (!PosixWriteFileReplacing(path, bytes, &error)) return error;
    return "";
}

}  // namespace

std::string NavIndexFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cache && *cache) return std::string(cache) + "/advtwk2";
    if (home && *home) return std::string(home) + "/.cache/advtwk2";
    return "";
}

std::string NavIndexPath(const std::string& folder, const NavDataFiles& files) {
    // One name per set of files: the first 64 bits of the checksum of their real paths.
    std::string paths = RealPath(files.apt) + "\n" + RealPath(files.nav) + "\n" + RealPath(files.fix) + "\n" +
                        RealPath(files.awy);
    char name[48];
    std::snprintf(name, sizeof name, "/navdata-index-%016llx.bin",
                  static_cast<unsigned long long>(
                      NavImageChecksum(reinterpret_cast<const unsigned char*>(paths.data()), paths.size())));
    return folder + name;
}

bool OpenNavData(const NavDataFiles& files, const std::string& folder, NavData* data, std::string* note,
                 std::string* error) {
    note->clear();
    std::string stamp = SourceStamp(files);
    std::string path = folder.empty() ? "" : NavIndexPath(folder, files);
    std::string why;
    if (!path.empty()) {
        MappedFile mapped(path);
        if (mapped.bytes && ReadNavDataImage(mapped.bytes, mapped.size, stamp, data, &why)) return true;
        if (mapped.there && !mapped.bytes) why = "it is not an index";  // empty, or not a file
    }
    if (!LoadNavData(files, data, error)) return false;
    if (path.empty()) {
        *note = "warning: the navigation data index cannot be written (neither XDG_CACHE_HOME nor HOME is set): "
                "the data were read without it";
        return true;
    }
    std::string problem = WriteIndex(folder, path, NavDataImage(*data, stamp));
    if (!problem.empty()) {
        *note = "warning: the navigation data index cannot be written in " + folder + " (" + problem +
                "): the data were read without it";
        return true;
    }
    *note = std::string(why.empty() ? "built" : "rebuilt") + " the navigation data index " + path +
            (why.empty() ? "" : " (" + why + ")") + "; later runs read it";
    return true;
}
