/*
 * Reads a file in 64 KB chunks until a short read, which means either the end or an error, or
 * until the limit is passed.
 */
#include "standin/bounded_read.h"

#include <cerrno>
#include <cstdio>

namespace {

// Closes the file on every way out.
struct FileCloser {
    FILE* file;
    ~FileCloser() {
        if (file) std::fclose(file);
    }
};

}  // namespace

BoundedReadResult ReadBoundedFile(const std::string& path, size_t limit, std::string* bytes, int* error) {
    bytes->clear();
    *error = 0;
    // The C library need not set errno on failure, so it is cleared here and EIO stands in when it
    // is still 0.
    errno = 0;
    FileCloser in{std::fopen(path.c_str(), "rb")};
    if (!in.file) {
        *error = errno ? errno : EIO;
        return BoundedReadResult::Unreadable;
    }
    char chunk[65536];
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof chunk, in.file);
        // Tested before appending, so bytes never outgrows limit; a file of exactly limit bytes is
        // accepted.
        if (bytes->size() + got > limit) {
            // The swap gives the memory back, which clear() may keep.
            std::string().swap(*bytes);
            return BoundedReadResult::TooLarge;
        }
        bytes->append(chunk, got);
        if (got == sizeof chunk) continue;
        if (!std::ferror(in.file)) return BoundedReadResult::Read;
        // A folder opens as a stream on some systems; reading it fails with EISDIR.
        *error = errno ? errno : EIO;
        bytes->clear();
        return BoundedReadResult::Unreadable;
    }
}

std::string TooLargeText(size_t limit) {
    if (limit % (1024u * 1024u) == 0) return "larger than " + std::to_string(limit / (1024u * 1024u)) + " MB";
    return "larger than " + std::to_string(limit) + " bytes";
}
