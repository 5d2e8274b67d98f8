// Writing an output file through a temporary file beside it.
#include "cli/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/posix/interrupt_cleanup.h"
#include "platform/posix/write_all.h"

bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string* error) {
    size_t slash = path.rfind('/');
    // Keeps the trailing slash, and is empty for a bare name such as out.adv. The temporary file
    // thus lies in the target's own folder, which lets rename replace the target in one step.
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string temporary;
    int fd = -1;
    // A name already taken moves on to the next number; any other error ends the loop at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + ".advtwk2-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    PosixNoteTemporary(temporary.c_str());  // an interrupted run removes it too
    bool written = PosixWriteAll(fd, bytes.data(), bytes.size());
    // Kept at once, because the later close and remove calls may change errno before the message
    // is made.
    int saved = errno;
    // A failing close counts as a failed write, but does not hide an earlier write error.
    if (close(fd) != 0 && written) {
        written = false;
        saved = errno;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) {
        PosixForgetTemporary(temporary.c_str());
        return true;
    }
    if (written) saved = errno;
    std::remove(temporary.c_str());
    PosixForgetTemporary(temporary.c_str());
    *error = std::strerror(saved ? saved : EIO);
    return false;
}
