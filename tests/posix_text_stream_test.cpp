/*
 * Pins down the byte translation of the streams PlatformOpenText returns. A "wt" stream turns each
 * LF into CR LF, and an "rt" stream turns CR LF back into LF and stops at 0x1A. One helper writes
 * through the stream and reads the raw file, the other goes the opposite way, and tables of cases
 * drive both. The remaining tests cover paths, accepted modes and failed writes; those use a child
 * process with a file size limit, or a device that is always full.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

// Writes text through a "wt" stream and returns the bytes that reached the file.
std::string WrittenBytes(const std::string& text) {
    TempDir dir;
    std::string path = dir.file("out.txt");
    FILE* stream = PlatformOpenText(path.c_str(), "wt");
    EXPECT_NE(stream, nullptr);
    if (!stream) return "";
    // The count is of characters handed over, not of bytes in the file: "abc\n" gives 4 here and 5
    // on disk.
    EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), stream), text.size());
    // The text may sit in the stream's buffer until the close, so the file is read only after it.
    EXPECT_EQ(std::fclose(stream), 0);
    return ReadFileBytes(path);
}

// Puts bytes into a file and reads it back through an "rt" stream.
std::string ReadBack(const std::string& bytes) {
    TempDir dir;
    std::string path = dir.file("in.txt");
    WriteFileBytes(path, bytes);
    FILE* stream = PlatformOpenText(path.c_str(), "rt");
    EXPECT_NE(stream, nullptr);
    if (!stream) return "";
    std::string text;
    // Smaller than the longest cases, so those take several reads and the translation has to carry
    // on from one read to the next.
    char buffer[1000];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, got);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    EXPECT_FALSE(std::ferror(stream));
    EXPECT_EQ(std::fclose(stream), 0);
    return text;
}

struct WriteCase {
    const char* name;
    std::string text;   // written through the stream
    std::string bytes;  // in the file
};

// Both sides are std::string because one case holds a NUL byte, where a C string would end.
struct ReadCase {
    const char* name;
    std::string bytes;  // in the file
    std::string text;   // read through the stream
};

// Bytes made readable in a failure message: control characters escaped, long texts cut.
std::string Shown(const std::string& bytes) {
    std::string shown;
    char escape[8];
    // Taken as unsigned char, a byte such as 0xE9 prints as \xE9. As a negative char it would
    // widen to int and print eight digits, too long for the escape buffer.
    for (unsigned char c : bytes.substr(0, 120)) {
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
            continue;
        }
        std::snprintf(escape, sizeof escape, "\\x%02X", c);
        shown += escape;
    }
    if (bytes.size() > 120) shown += "... (" + std::to_string(bytes.size()) + " bytes)";
    return shown;
}

// The two texts are copied once, so an argument that writes or reads a file runs a single time.
// The do/while makes the macro one statement, usable as the body of a loop without braces.
#define EXPECT_BYTES(got, want, what) \
    do { \
        std::string got_ = (got), want_ = (want); \
        EXPECT_TRUE(got_ == want_) << what << ": got " << Shown(got_) << ", want " << Shown(want_); \
    } while (0)

}  // namespace

TEST(PosixTextStream, WritesEveryLineFeedAsCrLf) {
    const std::string longLine(5000, 'a');
    // A CR already in the text gets no special treatment: "a\r\n" has 3 bytes and becomes the 4
    // bytes "a\r\r\n". The literals after \x1A are split because a following b or c would be read
    // as another hex digit.
    const std::vector<WriteCase> cases = {
        {"empty", "", ""},
        {"no line end", "abc", "abc"},
        {"one line", "abc\n", "abc\r\n"},
        {"two lines", "a\nb\n", "a\r\nb\r\n"},
        {"blank lines", "\n\n", "\r\n\r\n"},
        {"CR LF written", "a\r\n", "a\r\r\n"},
        {"lone CR", "a\rb", "a\rb"},
        {"0x1A passes", "a\x1A" "b\n", "a\x1A" "b\r\n"},
        {"5000-character line", longLine + "\n" + longLine + "\n",
         longLine + "\r\n" + longLine + "\r\n"},
    };
    for (const WriteCase& c : cases) EXPECT_BYTES(WrittenBytes(c.text), c.bytes, c.name);
}

// The stream is a normal FILE, so the C library's other output functions must pass through the
// same translation as fwrite.
TEST(PosixTextStream, FormattedAndCharacterWritesTranslateToo) {
    TempDir dir;
    std::string path = dir.file("out.txt");
    FILE* stream = PlatformOpenText(path.c_str(), "wt");
    ASSERT_NE(stream, nullptr);
    std::fprintf(stream, "%s\t%d\n", "KSEA", 34);
    std::fputc('\n', stream);
    std::fputs("end\n", stream);
    ASSERT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(ReadFileBytes(path), "KSEA\t34\r\n\r\nend\r\n");
}

TEST(PosixTextStream, WritingTruncatesAnEarlierFile) {
    TempDir dir;
    std::string path = dir.file("out.txt");
    // Longer than the new text, so that any bytes left over would show.
    WriteFileBytes(path, "an earlier, longer content\r\n");
    FILE* stream = PlatformOpenText(path.c_str(), "wt");
    ASSERT_NE(stream, nullptr);
    std::fputs("new\n", stream);
    ASSERT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(ReadFileBytes(path), "new\r\n");
}

TEST(PosixTextStream, ReadsCrLfAsLineFeed) {
    const std::string longLine(5000, 'b');
    // A CR is dropped only when an LF comes right after it: in "a\r\r\n" the first CR stays and
    // the second goes, giving "a\r\n". The NUL case passes its lengths, 5 and 4, since a string
    // built from the bare literal would stop at the NUL.
    const std::vector<ReadCase> cases = {
        {"empty", "", ""},
        {"CR LF", "a\r\nb\r\n", "a\nb\n"},
        {"LF alone stays", "a\nb\n", "a\nb\n"},
        {"lone CR kept", "a\rb", "a\rb"},
        {"CR at the end kept", "a\r", "a\r"},
        {"CR CR LF", "a\r\r\n", "a\r\n"},
        {"LF CR", "a\n\rb", "a\n\rb"},
        {"0x1A ends the file", "a\r\nb\x1A" "c\r\nd", "a\nb"},
        {"0x1A first", "\x1A" "abc", ""},
        {"CR before 0x1A kept", "a\r\x1A\n", "a\r"},
        {"NUL bytes pass", std::string("a\0b\r\n", 5), std::string("a\0b\n", 4)},
        {"5000-character line", longLine + "\r\n" + longLine + "\r\n", longLine + "\n" + longLine + "\n"},
    };
    for (const ReadCase& c : cases) EXPECT_BYTES(ReadBack(c.bytes), c.text, c.name);
}

// The file is read in chunks; whatever their size (a power of two from 1024 to 8192),
// one of these prefixes puts the CR last in a chunk.
TEST(PosixTextStream, CrAtTheEndOfAReadChunk) {
    // With 1023 bytes before it, the CR is byte 1024, the last of a 1024-byte chunk, and what
    // follows it comes with the next chunk. The reader can't settle such a CR until it sees more:
    // an LF drops it, while another byte, the end of the file or 0x1A keeps it.
    for (size_t prefix : {1023u, 1024u, 4095u, 4096u, 8191u, 8192u}) {
        const std::string head(prefix, 'x');
        EXPECT_BYTES(ReadBack(head + "\r\ny"), head + "\ny", prefix);
        EXPECT_BYTES(ReadBack(head + "\ry"), head + "\ry", prefix);
        EXPECT_BYTES(ReadBack(head + "\r"), head + "\r", prefix);
        EXPECT_BYTES(ReadBack(head + "\r\r\n"), head + "\r\n", prefix);
        EXPECT_BYTES(ReadBack(head + "\r\x1A" "z"), head + "\r", prefix);
        EXPECT_BYTES(ReadBack(head + "\x1A" "z"), head, prefix);
    }
}

TEST(PosixTextStream, LinesReadWithFgets) {
    TempDir dir;
    std::string path = dir.file("in.txt");
    // The lone CR must not split the second line, and the last line comes without a line end.
    WriteFileBytes(path, "first\r\nsecond\rstill\r\nlast");
    FILE* stream = PlatformOpenText(path.c_str(), "rt");
    ASSERT_NE(stream, nullptr);
    char line[64];
    std::vector<std::string> lines;
    while (std::fgets(line, sizeof line, stream)) lines.push_back(line);
    EXPECT_TRUE(std::feof(stream));
    std::fclose(stream);
    EXPECT_EQ(lines, (std::vector<std::string>{"first\n", "second\rstill\n", "last"}));
}

TEST(PosixTextStream, WrittenTextReadsBackUnchanged) {
    TempDir dir;
    std::string path = dir.file("round.txt");
    // Holds no 0x1A, which would be written as it is but would end the text when read back.
    const std::string text = "line one\n\tindented\n\nlast\n";
    FILE* out = PlatformOpenText(path.c_str(), "wt");
    ASSERT_NE(out, nullptr);
    std::fputs(text.c_str(), out);
    ASSERT_EQ(std::fclose(out), 0);
    EXPECT_EQ(ReadBack(ReadFileBytes(path)), text);
}

TEST(PosixTextStream, BackslashesSeparateFolders) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0777), 0);
    // On POSIX a backslash is an ordinary character in a name. Taken literally, this path would
    // name an entry beside the temporary folder, so reading sub/file.txt below proves that the
    // separators were converted.
    std::string windowsStyle = dir.path + "\\sub\\file.txt";
    FILE* out = PlatformOpenText(windowsStyle.c_str(), "wt");
    ASSERT_NE(out, nullptr);
    std::fputs("x\n", out);
    ASSERT_EQ(std::fclose(out), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("sub/file.txt")), "x\r\n");

    FILE* in = PlatformOpenText(windowsStyle.c_str(), "rt");
    ASSERT_NE(in, nullptr);
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
    std::fclose(in);
    EXPECT_STREQ(line, "x\n");
}

TEST(PosixTextStream, OpenFailsWhereNoFileCanBe) {
    TempDir dir;
    WriteFileBytes(dir.file("plain.txt"), "data");
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0777), 0);
    struct OpenCase {
        const char* name;
        std::string path;
        const char* mode;
    };
    // Opening a folder for reading needs a check of its own, because a plain fopen with "r" can
    // succeed on a folder and fail only at the first read.
    const std::vector<OpenCase> cases = {
        {"missing folder", dir.file("missing/out.txt"), "wt"},
        {"under a regular file", dir.file("plain.txt/out.txt"), "wt"},
        {"under a regular file, backslash", dir.path + "\\plain.txt\\out.txt", "wt"},
        {"a folder for writing", dir.file("folder"), "wt"},
        {"a folder for reading", dir.file("folder"), "rt"},
        {"missing file for reading", dir.file("none.txt"), "rt"},
        {"under a regular file for reading", dir.file("plain.txt/x"), "rt"},
    };
    for (const OpenCase& c : cases) {
        FILE* stream = PlatformOpenText(c.path.c_str(), c.mode);
        EXPECT_EQ(stream, nullptr) << c.name;
        if (stream) std::fclose(stream);
    }
    // The failed opens beneath plain.txt must not have touched it.
    EXPECT_EQ(ReadFileBytes(dir.file("plain.txt")), "data");
}

TEST(PosixTextStream, OnlyTextModesOpen) {
    TempDir dir;
    std::string path = dir.file("out.txt");
    // Near misses of "wt" and "rt". A refused mode must not create the file either, as a plain
    // fopen with "w" or "a" would.
    for (const char* mode : {"w", "r", "wb", "rb", "a", "at", "w+", "wt+", "rt+", "", "tw"}) {
        FILE* stream = PlatformOpenText(path.c_str(), mode);
        EXPECT_EQ(stream, nullptr) << '"' << mode << '"';
        if (stream) std::fclose(stream);
        EXPECT_FALSE(PlatformPathExists(path.c_str())) << '"' << mode << '"';
    }
}

namespace {

// In a child process whose files may not grow past limit bytes (SIGXFSZ ignored, so a
// write past it fails with EFBIG), writes size bytes of lines, flushing first when asked.
// The exit status tells what the stream reported: 1 ferror after the flush, 2 a nonzero
// fclose; 8 the file could not be opened.
int FailingWriteReport(const std::string& path, rlim_t limit, size_t size, bool flushFirst) {
    // The limit is set in the child, so it ends with that process and doesn't reach later tests.
    // _exit leaves without running exit handlers or flushing stdio buffers inherited from the
    // parent.
    return ExitStatusInChild([&] {
        LimitFileSize(limit);
        FILE* stream = PlatformOpenText(path.c_str(), "wt");
        if (!stream) _exit(8);
        std::string line(39, 'w');
        // Each line counts as 40 bytes here but takes 41 in the file, because of the added CR.
        for (size_t written = 0; written < size; written += 40) std::fprintf(stream, "%s\n", line.c_str());
        int report = 0;
        if (flushFirst) {
            std::fflush(stream);
            if (std::ferror(stream)) report |= 1;
        }
        if (std::fclose(stream) != 0) report |= 2;
        _exit(report);
    });
}

}  // namespace

TEST(PosixTextStream, AFailedWriteIsReported) {
    TempDir dir;
    // A buffer's worth of lines and more, so that writes reach the file before the close.
    EXPECT_EQ(FailingWriteReport(dir.file("a.txt"), 100, 20000, true), 1 | 2);
    // Without the flush ferror isn't asked, so only the close can report the failure, and the
    // status is 2 alone.
    EXPECT_EQ(FailingWriteReport(dir.file("b.txt"), 100, 20000, false), 2);
    // Everything still buffered until the close: the close itself reports it.
    EXPECT_EQ(FailingWriteReport(dir.file("c.txt"), 100, 400, false), 2);
    // Nothing past the limit: no failure.
    EXPECT_EQ(FailingWriteReport(dir.file("d.txt"), 100000, 400, true), 0);
    // 400 bytes make 10 lines, and 10 times 41 is 410.
    EXPECT_EQ(ReadFileBytes(dir.file("d.txt")).size(), 410u);
}

TEST(PosixTextStream, AFullDeviceIsReported) {
    // Linux lets this device be opened but fails every write to it with ENOSPC, so the error can
    // first appear at the flush.
    FILE* stream = PlatformOpenText("/dev/full", "wt");
    ASSERT_NE(stream, nullptr);
    std::fputs("one line\n", stream);
    std::fflush(stream);
    EXPECT_TRUE(std::ferror(stream));
    std::clearerr(stream);
    // Even with the error flag cleared, the close does not report success.
    EXPECT_NE(std::fclose(stream), 0);
}
