// The formatter writing straight into a POSIX text stream's buffer, beside the C
// library's own writes to the same stream: order, CR LF, any length, failed writes.
#include <errno.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/failure_reason.h"
#include "shell/text_format.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

// How one piece of text reaches the stream.
enum class Way { Formatted, FormattedAsArgument, Fputs, Fwrite, Fputc, Fprintf };

struct Piece {
    Way way;
    std::string text;
};

const char* WayName(Way way) {
    switch (way) {
    case Way::Formatted: return "formatted";
    case Way::FormattedAsArgument: return "formatted %s";
    case Way::Fputs: return "fputs";
    case Way::Fwrite: return "fwrite";
    case Way::Fputc: return "fputc";
    case Way::Fprintf: return "fprintf";
    }
    return "?";
}

// Writes every piece in its way, closes the stream and returns the file's bytes.
std::string WrittenBytes(const std::vector<Piece>& pieces) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    FILE* stream = PlatformOpenText(path.c_str(), "wt");
    EXPECT_NE(stream, nullptr);
    if (!stream) return "";
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(WayName(piece.way));
        const char* text = piece.text.c_str();
        switch (piece.way) {
        case Way::Formatted:
            // A text without "%": the format is written as it stands.
            EXPECT_EQ(FormatToStream(stream, text), piece.text.size());
            break;
        case Way::FormattedAsArgument:
            EXPECT_EQ(FormatToStream(stream, "%s", text), piece.text.size());
            break;
        case Way::Fputs: EXPECT_GE(std::fputs(text, stream), 0); break;
        case Way::Fwrite:
            EXPECT_EQ(std::fwrite(text, 1, piece.text.size(), stream), piece.text.size());
            break;
        case Way::Fputc:
            for (char c : piece.text) EXPECT_EQ(std::fputc(c, stream), static_cast<unsigned char>(c));
            break;
        case Way::Fprintf: EXPECT_GE(std::fprintf(stream, "%s", text), 0); break;
        }
    }
    EXPECT_EQ(std::ferror(stream), 0);
    EXPECT_EQ(std::fclose(stream), 0);
    return ReadFileBytes(path);
}

std::string Joined(const std::vector<Piece>& pieces) {
    std::string text;
    for (const Piece& piece : pieces) text += piece.text;
    return text;
}

}  // namespace

TEST(PosixTextRoom, FormattedAndLibraryWritesKeepTheirOrderAndLineEnds) {
    const std::string big = TextWithLineFeedsAt(70000, {0, 32767, 32768, 65535, 65536, 69999});
    const struct {
        const char* name;
        std::vector<Piece> pieces;
    } cases[] = {
        {"one line each way",
         {{Way::Formatted, "SetUp:\n"},
          {Way::Fputs, "RETURN\n"},
          {Way::FormattedAsArgument, "\tgosub Say1\n"},
          {Way::Fwrite, "templ\nate\n"},
          {Way::Fputc, "c\n"},
          {Way::Fprintf, "printed\n"},
          {Way::Formatted, "last"}}},
        {"line ends at the edges and CR already there",
         {{Way::Formatted, "\n"},
          {Way::Fputs, "\r\n"},
          {Way::FormattedAsArgument, "\r\n\n\r"},
          {Way::Fwrite, "\n"},
          {Way::Formatted, "\r"},
          {Way::Fputc, "\n\n"},
          {Way::FormattedAsArgument, "\n"}}},
        {"library writes between texts larger than the buffer",
         {{Way::FormattedAsArgument, big},
          {Way::Fputs, "between\n"},
          {Way::FormattedAsArgument, big},
          {Way::Fwrite, big},
          {Way::Formatted, big},
          {Way::Fputc, "x"},
          {Way::Formatted, big},
          {Way::FormattedAsArgument, "tail\n"}}},
        {"only line feeds, more than the buffer holds",
         {{Way::FormattedAsArgument, std::string(40000, '\n')},
          {Way::Fputc, "\n"},
          {Way::FormattedAsArgument, std::string(40000, '\n')},
          {Way::Formatted, std::string(70000, '\n')}}},
    };
    for (const auto& c : cases) {
        const std::string bytes = WrittenBytes(c.pieces);
        const std::string expected = WithCrLf(Joined(c.pieces));
        EXPECT_TRUE(bytes == expected) << c.name << ": " << bytes.size() << " bytes instead of " << expected.size();
    }
}

TEST(PosixTextRoom, ManySmallFormattedWritesFillTheBufferOverAndOver) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    FILE* stream = PlatformOpenText(path.c_str(), "wt");
    ASSERT_NE(stream, nullptr);
    std::string expected;
    char line[64];
    // Lines of varying length, so that the buffer's end falls inside lines and line ends.
    for (int i = 0; i < 30000; ++i) {
        const int written = std::snprintf(line, sizeof line, "\tgosub Say%d%.*s\n", i, i % 7, "=======");
        ASSERT_GT(written, 0);
        expected += line;
        EXPECT_EQ(FormatToStream(stream, "\tgosub Say%d%.*s\n", i, i % 7, "======="),
                  static_cast<size_t>(written));
        if (i % 1000 == 999) {
            std::fputs("RETURN\n", stream);
            expected += "RETURN\n";
        }
    }
    ASSERT_EQ(std::fclose(stream), 0);
    EXPECT_TRUE(ReadFileBytes(path) == WithCrLf(expected));
}

TEST(PosixTextRoom, OneFormattedTextLargerThanTheBuffer) {
    const std::string text = TextWithLineFeedsAt(150000, {0, 1, 65534, 65535, 65536, 100000, 149999});
    const struct {
        const char* format;
        int width;
    } cases[] = {{"%s", 0}, {"<%*s>", 200000}, {"<%-*s>\n", 150001}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("out.txt");
        FILE* stream = PlatformOpenText(path.c_str(), "wt");
        ASSERT_NE(stream, nullptr);
        std::string expected(static_cast<size_t>(c.width) + text.size() + 8, '\0');
        const int length =
            c.width ? std::snprintf(&expected[0], expected.size(), c.format, c.width, text.c_str())
                    : std::snprintf(&expected[0], expected.size(), c.format, text.c_str());
        ASSERT_GT(length, 0);
        expected.resize(static_cast<size_t>(length));
        const size_t written = c.width ? FormatToStream(stream, c.format, c.width, text.c_str())
                                       : FormatToStream(stream, c.format, text.c_str());
        EXPECT_EQ(written, expected.size()) << c.format;
        ASSERT_EQ(std::fclose(stream), 0);
        EXPECT_TRUE(ReadFileBytes(path) == WithCrLf(expected)) << c.format;
    }
}

// Numbers written into the room are the C library's digits: every magnitude of int and
// long, the ends of both, beside reals and texts.
TEST(PosixTextRoom, NumbersInTheRoomAreTheCLibrarysOverManySeededValues) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    FILE* stream = PlatformOpenText(path.c_str(), "wt");
    ASSERT_NE(stream, nullptr);
    std::string expected;
    char line[256];
    const long ends[] = {0, 1, -1, 9, 10, -10, INT_MAX, INT_MIN, LONG_MAX, LONG_MIN, LONG_MIN + 1};
    for (long value : ends) {
        std::snprintf(line, sizeof line, "%ld|%d\n", value, static_cast<int>(value));
        expected += line;
        FormatToStream(stream, "%ld|%d\n", value, static_cast<int>(value));
    }
    uint64_t state = 20261222;
    for (int i = 0; i < 300000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const int shift = static_cast<int>(state >> 58);  // 0 to 63: every magnitude
        const long wide = static_cast<long>(state) >> shift;
        const int narrow = static_cast<int>(state >> 32) >> (shift % 32);
        const double real = static_cast<double>(wide) / 1024.0;
        std::snprintf(line, sizeof line, "\tgosub Say%d\n%ld %0.4f%s\n", narrow, wide, real, i % 2 ? "" : " x");
        expected += line;
        FormatToStream(stream, "\tgosub Say%d\n%ld %0.4f%s\n", narrow, wide, real, i % 2 ? "" : " x");
    }
    ASSERT_EQ(std::fclose(stream), 0);
    EXPECT_TRUE(ReadFileBytes(path) == WithCrLf(expected));
}

// The table of streams the formatter can write into has room for a few; any stream
// beyond it is written through the C library, with the same bytes.
TEST(PosixTextRoom, StreamsBeyondTheTableGetTheSameBytes) {
    TempDir dir;
    std::vector<FILE*> streams;
    for (int i = 0; i < 12; ++i) {
        FILE* stream = PlatformOpenText(dir.file("out" + std::to_string(i) + ".txt").c_str(), "wt");
        ASSERT_NE(stream, nullptr);
        streams.push_back(stream);
    }
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < streams.size(); ++i) {
            FormatToStream(streams[i], "%zu:%d\n", i, round);
            std::fputs("RETURN\n", streams[i]);
        }
    }
    for (FILE* stream : streams) EXPECT_EQ(std::fclose(stream), 0);
    for (size_t i = 0; i < streams.size(); ++i) {
        std::string expected;
        for (int round = 0; round < 3; ++round)
            expected += std::to_string(i) + ":" + std::to_string(round) + "\r\nRETURN\r\n";
        EXPECT_EQ(ReadFileBytes(dir.file("out" + std::to_string(i) + ".txt")), expected) << i;
    }
}

namespace {

// In a child process whose files may not grow past limit bytes (SIGXFSZ ignored, so a
// write past it fails with EFBIG), formats size bytes of lines. The exit status tells
// what was reported: 2 a nonzero fclose, 4 the reason kept is EFBIG; 8 the file could
// not be opened.
int FailingFormattedWriteReport(const std::string& path, rlim_t limit, size_t size) {
    return ExitStatusInChild([&] {
        LimitFileSize(limit);
        FILE* stream = PlatformOpenText(path.c_str(), "wt");
        if (!stream) _exit(8);
        const std::string line(39, 'w');
        for (size_t written = 0; written < size; written += 40) FormatToStream(stream, "%s\n", line.c_str());
        int report = 0;
        if (std::fclose(stream) != 0) report |= 2;
        if (PosixTakeFailure() == EFBIG) report |= 4;
        _exit(report);
    });
}

}  // namespace

TEST(PosixTextRoom, AFailedWriteIsReportedByTheClose) {
    TempDir dir;
    // Everything still in the buffer at the close.
    EXPECT_EQ(FailingFormattedWriteReport(dir.file("a.txt"), 100, 400), 2 | 4);
    // The buffer written many times over while the file is already past its limit.
    EXPECT_EQ(FailingFormattedWriteReport(dir.file("b.txt"), 100, 400000), 2 | 4);
    // The limit reached after several buffers were written.
    EXPECT_EQ(FailingFormattedWriteReport(dir.file("c.txt"), 200000, 400000), 2 | 4);
    // Nothing past the limit: no failure.
    EXPECT_EQ(FailingFormattedWriteReport(dir.file("d.txt"), 1000000, 400000), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("d.txt")).size(), 410000u);
}

TEST(PosixTextRoom, AFullDeviceIsReportedByTheClose) {
    for (size_t size : {size_t{10}, size_t{300000}}) {
        FILE* stream = PlatformOpenText("/dev/full", "wt");
        ASSERT_NE(stream, nullptr);
        const std::string text(size, 'f');
        FormatToStream(stream, "%s\n", text.c_str());
        EXPECT_NE(std::fclose(stream), 0) << size;
        EXPECT_EQ(PosixTakeFailure(), ENOSPC) << size;
    }
}
