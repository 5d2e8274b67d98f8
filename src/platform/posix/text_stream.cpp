// Text-mode files as the Windows C runtime makes them, behind an ordinary FILE*
// (glibc fopencookie): writing turns every "\n" into CR LF; reading turns CR LF into
// "\n", keeps a lone CR and stops at a byte 0x1A.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/platform.h"
#include "platform/posix/failure_reason.h"
#include "platform/posix/slash_path.h"
#include "platform/posix/text_stream.h"
#include "platform/posix/write_all.h"

namespace {

constexpr size_t kChunk = 4096;
// Writes are gathered into large pieces: every write call costs the kernel more than
// the bytes it copies.
constexpr size_t kWriteChunk = 65536;
constexpr char kEndOfFile = 0x1A;

struct TextFile {
    int fd = -1;
    bool failed = false;       // a write or read of the file failed: close reports it
    bool ended = false;        // end of file or a 0x1A reached
    bool pendingCr = false;    // a CR ended the last chunk; its follower is not read yet
    bool pendingError = false; // a read failed after some bytes were handed out
    size_t position = 0;
    size_t length = 0;
    char raw[kChunk];
    // Writing: the bytes as the file holds them (line ends already CR LF), not yet
    // written. The stream itself is unbuffered, so that what the C library writes and
    // what the formatter puts here directly keep their order.
    size_t pending = 0;
    char out[kWriteChunk];
};

// The streams open for writing, so that the formatter's stream can be found.
constexpr int kWriters = 8;
struct Writer {
    FILE* stream;
    TextFile* file;
};
Writer writers[kWriters];

TextFile* WriterFile(FILE* stream) {
    if (!stream) return nullptr;
    for (const Writer& writer : writers)
        if (writer.stream == stream) return writer.file;
    return nullptr;
}

// A stream beyond the table's room is still written, through the C library alone.
void NoteWriter(FILE* stream, TextFile* file) {
    for (Writer& writer : writers) {
        if (writer.stream) continue;
        writer = Writer{stream, file};
        return;
    }
}

void ForgetWriter(TextFile* file) {
    for (Writer& writer : writers)
        if (writer.file == file) writer = Writer{};
}

// Writes the pending bytes; they are dropped when the write fails, as the C library
// drops its buffer, and the failure is kept for the close.
bool WritePending(TextFile* file) {
    const bool written = PosixWriteAll(file->fd, file->out, file->pending);
    file->pending = 0;
    if (written) return true;
    file->failed = true;
    PosixNoteFailure(errno ? errno : EIO);
    return false;
}

// Copies count bytes of from into to with every "\n" as CR LF; returns the bytes
// written (at most twice count).
size_t TranslateLineEnds(const char* from, size_t count, char* to) {
    const char* end = from + count;
    size_t out = 0;
    while (from < end) {
        const char* newline = static_cast<const char*>(std::memchr(from, '\n', end - from));
        const char* runEnd = newline ? newline : end;
        std::memcpy(to + out, from, runEnd - from);
        out += runEnd - from;
        if (!newline) break;
        to[out++] = '\r';
        to[out++] = '\n';
        from = newline + 1;
    }
    return out;
}

// What the C library writes reaches the file before the call returns, behind the
// formatter's pending bytes: its fflush and error flag mean what they always meant.
// Returns how many bytes of data were taken; fewer than size tells the stream that
// the write failed, which sets its error flag.
ssize_t WriteText(void* cookie, const char* data, size_t size) {
    TextFile* file = static_cast<TextFile*>(cookie);
    bool written = true;
    size_t taken = 0;
    while (taken < size) {
        size_t room = (kWriteChunk - file->pending) / 2;
        if (room == 0) {
            written = WritePending(file) && written;
            continue;
        }
        size_t piece = size - taken < room ? size - taken : room;
        file->pending += TranslateLineEnds(data + taken, piece, file->out + file->pending);
        taken += piece;
    }
    written = WritePending(file) && written;
    return written ? static_cast<ssize_t>(size) : 0;
}

// Refills the raw chunk; false at the end of the file or on a read error.
bool FillChunk(TextFile* file) {
    ssize_t got;
    do {
        got = read(file->fd, file->raw, sizeof file->raw);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        file->failed = true;
        file->pendingError = true;
        return false;
    }
    if (got == 0) {
        file->ended = true;
        return false;
    }
    file->position = 0;
    file->length = static_cast<size_t>(got);
    return true;
}

ssize_t ReadText(void* cookie, char* buffer, size_t size) {
    TextFile* file = static_cast<TextFile*>(cookie);
    size_t out = 0;
    while (out < size) {
        if (file->position == file->length) {
            if (file->pendingError) break;
            // Hand out what there is rather than wait for more (a pipe), unless a CR
            // still waits for the byte that decides what it is.
            if (out > 0 && !file->pendingCr) break;
            if (file->ended || !FillChunk(file)) {
                if (file->pendingCr) {
                    file->pendingCr = false;
                    buffer[out++] = '\r';
                }
                break;
            }
        }
        char c = file->raw[file->position];
        if (file->pendingCr) {
            file->pendingCr = false;
            if (c == '\n') ++file->position;
            buffer[out++] = c == '\n' ? '\n' : '\r';
            continue;
        }
        if (c == kEndOfFile) {
            file->ended = true;
            file->position = file->length = 0;
            break;
        }
        ++file->position;
        if (c != '\r') {
            buffer[out++] = c;
            continue;
        }
        if (file->position == file->length) {
            file->pendingCr = true;
            continue;
        }
        bool crLf = file->raw[file->position] == '\n';
        if (crLf) ++file->position;
        buffer[out++] = crLf ? '\n' : '\r';
    }
    if (out == 0 && file->pendingError) {
        file->pendingError = false;
        return -1;
    }
    return static_cast<ssize_t>(out);
}

int CloseText(void* cookie) {
    TextFile* file = static_cast<TextFile*>(cookie);
    ForgetWriter(file);
    if (file->pending > 0) WritePending(file);
    int closed = close(file->fd);
    if (closed != 0) PosixNoteFailure(errno);
    bool failed = file->failed;
    delete file;
    return closed != 0 || failed ? -1 : 0;
}

// Opens the file itself; a folder is refused for reading as Windows refuses it.
int OpenDescriptor(const char* path, bool writing) {
    int flags = writing ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
    int fd = open(path, flags | O_CLOEXEC, 0666);
    if (fd < 0 || writing) return fd;
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FILE* PlatformOpenText(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    bool writing = std::strcmp(mode, "wt") == 0;
    if (!writing && std::strcmp(mode, "rt") != 0) return nullptr;
    // A reason kept from an earlier file is no reason for this one.
    if (writing) PosixNoteFailure(0);
    int fd = OpenDescriptor(PosixSlashPath(path).text, writing);
    if (fd < 0) {
        if (writing) PosixNoteFailure(errno);
        return nullptr;
    }
    FILE* stream = PosixTextStream(fd, writing);
    if (!stream) close(fd);
    return stream;
}

FILE* PosixTextStream(int fd, bool writing) {
    TextFile* file = new (std::nothrow) TextFile;
    if (!file) return nullptr;
    file->fd = fd;
    cookie_io_functions_t functions{};
    if (writing) {
        functions.write = WriteText;
    } else {
        functions.read = ReadText;
    }
    functions.close = CloseText;
    FILE* stream = fopencookie(file, writing ? "w" : "r", functions);
    if (!stream) {
        delete file;  // the caller still owns the descriptor
        return nullptr;
    }
    if (writing) {
        setvbuf(stream, nullptr, _IONBF, 0);
        NoteWriter(stream, file);
    }
    return stream;
}

char* PlatformTextRoom(FILE* stream, size_t least, size_t* size) {
    TextFile* file = WriterFile(stream);
    if (!file || least > kWriteChunk) return nullptr;
    if (kWriteChunk - file->pending < least) WritePending(file);
    *size = kWriteChunk - file->pending;
    return file->out + file->pending;
}

void PlatformTextWritten(FILE* stream, size_t count) {
    TextFile* file = WriterFile(stream);
    if (!file) return;
    file->pending += count < kWriteChunk - file->pending ? count : kWriteChunk - file->pending;
}
