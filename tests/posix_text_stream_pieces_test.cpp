// Large text-mode writes: the stream hands its bytes on in pieces, and a line end may
// fall on either side of a piece boundary, or every byte may be a line end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace {

// Writes text in pieces of `step` bytes (0: all at once) and returns the file's bytes.
std::string WrittenInPieces(const std::string& text, size_t step) {
    TempDir dir;
    std::string path = dir.file("out.txt");
    FILE* stream = PlatformOpenText(path.c_str(), "wt");
    EXPECT_NE(stream, nullptr);
    if (!stream) return "";
    if (step == 0) step = text.size() + 1;
    for (size_t at = 0; at < text.size(); at += step) {
        size_t count = text.size() - at < step ? text.size() - at : step;
        EXPECT_EQ(std::fwrite(text.data() + at, 1, count, stream), count);
    }
    EXPECT_EQ(std::fclose(stream), 0);
    return ReadFileBytes(path);
}

}  // namespace

TEST(PosixTextStreamPieces, LineEndsOnEitherSideOfEveryBoundaryBecomeCrLf) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"around 4 KB", TextWithLineFeedsAt(9000, {4095, 4096, 8191, 8192, 8999})},
        {"around 32 KB", TextWithLineFeedsAt(70000, {0, 32766, 32767, 32768, 65535, 65536, 69999})},
        {"only line feeds", std::string(70000, '\n')},
        {"no line feed", TextWithLineFeedsAt(70000, {})},
    };
    for (const auto& c : cases) {
        for (size_t step : {size_t{0}, size_t{1}, size_t{4097}, size_t{32769}}) {
            std::string bytes = WrittenInPieces(c.text, step);
            EXPECT_TRUE(bytes == WithCrLf(c.text))
                << c.name << ", pieces of " << step << ": " << bytes.size() << " bytes instead of "
                << WithCrLf(c.text).size();
        }
    }
}
