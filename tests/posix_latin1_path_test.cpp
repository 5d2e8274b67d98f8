// Host paths in the host's single-byte code page on a UTF-8 file system: a path that
// names nothing is read once more with its non-UTF-8 components taken as Latin-1.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/posix/slash_path.h"
#include "tests/support/test_support.h"

namespace {

// "é", "ï" in Latin-1 and in UTF-8.
const std::string kELatin1 = "\xe9";
const std::string kEUtf8 = "\xc3\xa9";
const std::string kILatin1 = "\xef";
const std::string kIUtf8 = "\xc3\xaf";

struct Latin1Fixture : ::testing::Test {
    TempDir dir;
    std::string summer = "/" + kEUtf8 + "t" + kEUtf8;  // the folder "été", named in UTF-8

    void SetUp() override {
        WriteFileBytes(dir.file("caf" + kEUtf8 + ".txt"), "x");
        ASSERT_EQ(mkdir((dir.path + summer).c_str(), 0777), 0);
        WriteFileBytes(dir.path + summer + "/vol-" + kEUtf8 + ".ini", "[ARRIVAL_RWY]\nR1=27 266\n");
        // Both spellings of "naïve.txt" exist: the bytes as given win.
        WriteFileBytes(dir.file("na" + kILatin1 + "ve.txt"), "latin-1");
        WriteFileBytes(dir.file("na" + kIUtf8 + "ve.txt"), "utf-8");
    }
};

}  // namespace

TEST_F(Latin1Fixture, APathThatNamesNothingIsTriedInLatin1) {
    const std::string& d = dir.path;
    struct PathCase {
        const char* what;
        std::string given;
        std::string used;
    };
    const PathCase cases[] = {
        {"Latin-1 name of a UTF-8 file", d + "/caf" + kELatin1 + ".txt", d + "/caf" + kEUtf8 + ".txt"},
        {"the same with a backslash", d + "\\caf" + kELatin1 + ".txt", d + "/caf" + kEUtf8 + ".txt"},
        {"UTF-8 name, as today", d + "/caf" + kEUtf8 + ".txt", d + "/caf" + kEUtf8 + ".txt"},
        {"UTF-8 folder kept, Latin-1 name converted", d + summer + "/vol-" + kELatin1 + ".ini",
         d + summer + "/vol-" + kEUtf8 + ".ini"},
        {"a new file in the UTF-8 spelling of its folder", d + "/" + kELatin1 + "t" + kELatin1 + "/new.adv",
         d + summer + "/new.adv"},
        {"the bytes as given name a file", d + "/na" + kILatin1 + "ve.txt", d + "/na" + kILatin1 + "ve.txt"},
        {"neither spelling names anything", d + "/missing-" + kELatin1 + ".txt", d + "/missing-" + kELatin1 + ".txt"},
        {"a new file in an existing folder", d + "/new-" + kELatin1 + ".adv", d + "/new-" + kELatin1 + ".adv"},
        {"not UTF-8, converted finds nothing", d + "/\xff\xfe/x", d + "/\xff\xfe/x"},
    };
    for (const PathCase& c : cases) EXPECT_EQ(PosixSlashPath(c.given.c_str()).text, c.used) << c.what;
}

TEST_F(Latin1Fixture, FileServicesFindAndCreateThroughTheLatin1Reading) {
    EXPECT_TRUE(PlatformIsRegularFile(dir.file("caf" + kELatin1 + ".txt").c_str()));
    EXPECT_TRUE(PlatformPathExists(dir.file("caf" + kELatin1 + ".txt").c_str()));

    // The flight's runway file, named in the host's code page.
    std::string ini = dir.path + summer + "/vol-" + kELatin1 + ".ini";
    char keys[64] = {};
    EXPECT_EQ(PlatformProfileString("ARRIVAL_RWY", nullptr, "", keys, sizeof keys, ini.c_str()), 3u);
    EXPECT_STREQ(keys, "R1");

    std::string script = dir.path + "/" + kELatin1 + "t" + kELatin1 + "/new.adv";
    FILE* out = PlatformOpenText(script.c_str(), "wt");
    ASSERT_NE(out, nullptr);
    std::fputs("x\n", out);
    std::fclose(out);
    EXPECT_EQ(ReadFileBytes(dir.path + summer + "/new.adv"), "x\r\n");
    EXPECT_EQ(ReadFileBytes(dir.file("na" + kILatin1 + "ve.txt")), "latin-1");
}
