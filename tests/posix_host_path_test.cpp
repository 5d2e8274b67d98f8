/*
 * Checks the path PlatformHostExecutablePath builds from the configured hostDir and the fixed
 * executable name. The tests set hostDir in a PosixContextScope, fetch the path, and split it
 * again with SplitPath, the way a template file beside the host is located. Failure cases cover an
 * empty folder and a buffer that is too small.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/path_split.h"
#include "platform/platform.h"
#include "platform/posix/posix_config.h"
#include "tests/support/posix_scopes.h"
#include "tests/support/test_support.h"

namespace {

// The returned length leaves out the NUL, so a path of n characters needs a size of n + 1. Failure
// comes back as "".
std::string HostPath(size_t size = 260) {
    std::string buffer(size, '?');
    size_t length = PlatformHostExecutablePath(&buffer[0], size);
    if (length == 0) return "";
    EXPECT_EQ(length, std::strlen(buffer.c_str()));
    return buffer.substr(0, length);
}

}  // namespace

TEST(PosixHostPath, JoinsTheFolderAndTheFileNameWithOneSlash) {
    PosixContextScope run;
    const std::string name = kPosixHostExecutableName;
    struct JoinCase {
        const char* hostDir;
        std::string path;
        const char* folder;  // as the path splits
    };
    // Trailing slashes or a backslash shrink to one slash, the root does not become "//", and a
    // relative folder stays relative.
    const JoinCase cases[] = {
        {"/opt/rvp", "/opt/rvp/" + name, "/opt/rvp/"},
        {"/opt/rvp/", "/opt/rvp/" + name, "/opt/rvp/"},
        {"/opt/rvp//", "/opt/rvp/" + name, "/opt/rvp/"},
        {"/opt/rvp\\", "/opt/rvp/" + name, "/opt/rvp/"},
        {"/", "/" + name, "/"},
        {"sample-host", "sample-host/" + name, "sample-host/"},
    };
    for (const JoinCase& c : cases) {
        run.config.hostDir = c.hostDir;
        std::string path = HostPath();
        EXPECT_EQ(path, c.path) << c.hostDir;
        PathParts parts = SplitPath(path);
        EXPECT_EQ(parts.drive, "") << c.hostDir;
        EXPECT_EQ(parts.folder, c.folder) << c.hostDir;
        EXPECT_EQ(parts.name + parts.extension, name) << c.hostDir;
    }
}

TEST(PosixHostPath, TemplatesAreFoundBesideTheHost) {
    PosixContextScope run;
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("system").c_str(), 0777), 0);
    WriteFileBytes(dir.file("system/twk2_0.txt"), "; first template\r\n");
    run.config.hostDir = dir.path;
    PathParts parts = SplitPath(HostPath());
    // The folder part already ends in a slash. The backslash after "system" must still reach the
    // file made with a forward slash.
    std::string templatePath = parts.drive + parts.folder + "system\\twk2_0.txt";
    FILE* stream = PlatformOpenText(templatePath.c_str(), "rt");
    ASSERT_NE(stream, nullptr) << templatePath;
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
    std::fclose(stream);
    // The file holds "\r\n"; reading in text mode drops the carriage return.
    EXPECT_STREQ(line, "; first template\n");
}

TEST(PosixHostPath, FailsWhenThereIsNoFolderOrNoRoom) {
    PosixContextScope run;
    run.config.hostDir = "";
    EXPECT_EQ(HostPath(), "");

    run.config.hostDir = "/h";
    const std::string whole = std::string("/h/") + kPosixHostExecutableName;
    EXPECT_EQ(HostPath(whole.size() + 1), whole);
    char small[64];
    std::memset(small, '?', sizeof small);
    // The array could hold the path, so the failure below comes from the size passed, which leaves
    // no room for the NUL.
    ASSERT_LT(whole.size(), sizeof small);
    EXPECT_EQ(PlatformHostExecutablePath(small, whole.size()), 0u);
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(PlatformHostExecutablePath(small, 0), 0u);
    EXPECT_EQ(small[0], '\0');

    // The folder alone has 301 characters, more than the 260 offered.
    run.config.hostDir = "/" + std::string(300, 'd');
    EXPECT_EQ(HostPath(260), "");
}
