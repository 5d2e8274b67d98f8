/*
 * Checks the platform's file calls against real entries, mostly in a temporary folder that each
 * test makes for itself. Test helpers and plain POSIX calls set up the entries, so the calls are
 * judged by the state they leave on disk as well as by their return values. Paths come with
 * slashes and with backslashes, and both spellings must reach the same entry.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "tests/support/test_support.h"

TEST(PosixFileOps, ProcessIdIsOurs) { EXPECT_EQ(PlatformProcessId(), static_cast<long>(getpid())); }

TEST(PosixFileOps, TellsFilesFromFoldersAndMissingPaths) {
    TempDir dir;
    WriteFileBytes(dir.file("file.txt"), "x");
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0777), 0);
    struct PathCase {
        std::string path;
        bool exists;
        bool regular;
    };
    // "/dev/null" and the folder exist without being regular files, so the two calls must differ
    // there. "file.txt/below" uses a file as a folder and has to count as missing too.
    const PathCase cases[] = {
        {dir.file("file.txt"), true, true},
        {dir.path + "\\file.txt", true, true},
        {dir.file("folder"), true, false},
        {dir.path + "\\folder", true, false},
        {dir.file("missing.txt"), false, false},
        {dir.file("file.txt/below"), false, false},
        {"/dev/null", true, false},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(PlatformPathExists(c.path.c_str()), c.exists) << c.path;
        EXPECT_EQ(PlatformIsRegularFile(c.path.c_str()), c.regular) << c.path;
    }
}

TEST(PosixFileOps, ReplacesAnExistingFile) {
    TempDir dir;
    WriteFileBytes(dir.file("new.tmp"), "new");
    WriteFileBytes(dir.file("target.txt"), "old");
    EXPECT_TRUE(PlatformReplaceFile((dir.path + "\\new.tmp").c_str(), (dir.path + "\\target.txt").c_str()));
    EXPECT_EQ(ReadFileBytes(dir.file("target.txt")), "new");
    // A mere copy would pass the content check but leave the source behind.
    EXPECT_FALSE(PlatformPathExists(dir.file("new.tmp").c_str()));
}

TEST(PosixFileOps, ReplacingFailsWithoutASource) {
    TempDir dir;
    WriteFileBytes(dir.file("target.txt"), "old");
    EXPECT_FALSE(PlatformReplaceFile(dir.file("missing.tmp").c_str(), dir.file("target.txt").c_str()));
    EXPECT_EQ(ReadFileBytes(dir.file("target.txt")), "old");
}

TEST(PosixFileOps, RemovesFilesOnly) {
    TempDir dir;
    WriteFileBytes(dir.file("file.txt"), "x");
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0777), 0);
    EXPECT_TRUE(PlatformRemoveFile((dir.path + "\\file.txt").c_str()));
    EXPECT_FALSE(PlatformPathExists(dir.file("file.txt").c_str()));
    // The file went two lines up, so removing it again must fail.
    EXPECT_FALSE(PlatformRemoveFile(dir.file("file.txt").c_str()));
    EXPECT_FALSE(PlatformRemoveFile(dir.file("folder").c_str()));
    EXPECT_TRUE(PlatformPathExists(dir.file("folder").c_str()));
}
