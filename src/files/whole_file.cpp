/*
 * Reads a file in chunks through stdio and appends them to the caller's text, while FileCloser
 * closes the stream on every return.
 */
#include "files/whole_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

struct FileCloser {
    FILE* file;
    ~FileCloser() {
        if (file) std::fclose(file);
    }
};

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* text, std::string* reason) {
    // A folder opens as a stream on some systems but holds no file's bytes.
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        *reason = std::strerror(EISDIR);
        return false;
    }
    // Cleared so that a read failure that sets no errno is reported as "read error".
    errno = 0;
    FileCloser in{std::fopen(path.c_str(), "rb")};
    if (!in.file) {
        *reason = std::strerror(errno);
        return false;
    }
    char chunk[65536];
    size_t got = 0;
    const size_t before = text->size();
    while ((got = std::fread(chunk, 1, sizeof chunk, in.file)) > 0) {
        // Counts only the bytes added by this call, and tests before appending, so the limit is
        // never passed even for an endless device.
        if (text->size() - before + got > kWholeFileLimitBytes) {
            text->resize(before);
            text->shrink_to_fit();
            *reason = "larger than " + std::to_string(kWholeFileLimitMegabytes) + " MB";
            return false;
        }
        text->append(chunk, got);
    }
    if (std::ferror(in.file)) {
        *reason = errno ? std::strerror(errno) : "read error";
        return false;
    }
    return true;
}
