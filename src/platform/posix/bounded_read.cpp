/*
 * Reads a whole file into memory piece by piece, stopping once the content passes the caller's
 * limit, and words that limit for messages. The descriptor closes itself on every return.
 */
#include "platform/posix/bounded_read.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

BoundedReadResult ReadBoundedFile(const std::string& path, size_t limit, std::string* bytes, int* error) {
    bytes->clear();
    *error = 0;
    Descriptor in{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) {
        *error = errno;
        return BoundedReadResult::Unreadable;
    }
    struct stat info;
    // Opening a folder for reading succeeds, so it is turned away here with its own reason.
    if (fstat(in.fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        *error = EISDIR;
        return BoundedReadResult::Unreadable;
    }
    char chunk[65536];
    for (;;) {
        ssize_t got = read(in.fd, chunk, sizeof chunk);
        // A signal arriving before any data is no failure; the read is repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = errno;
            bytes->clear();
            return BoundedReadResult::Unreadable;
        }
        if (got == 0) return BoundedReadResult::Read;
        // Tested before appending, so a file of exactly limit bytes still passes. The swap also
        // gives up the memory held so far.
        if (bytes->size() + static_cast<size_t>(got) > limit) {
            std::string().swap(*bytes);
            return BoundedReadResult::TooLarge;
        }
        bytes->append(chunk, static_cast<size_t>(got));
    }
}

std::string TooLargeText(size_t limit) {
    // 2097152 gives "2 MB", 1500 gives "1500 bytes".
    if (limit % (1024u * 1024u) == 0) return "larger than " + std::to_string(limit / (1024u * 1024u)) + " MB";
    return "larger than " + std::to_string(limit) + " bytes";
}
