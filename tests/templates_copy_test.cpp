#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "shell/run_state.h"
#include "shell/templates.h"
#include "tests/support/posix_scopes.h"
#include "tests/support/test_support.h"

namespace {

// A host installation folder for the scope; the previous context comes back afterwards.
struct HostInstallation {
    HostInstallation() {
        run.config.hostDir = dir.path;
        mkdir(dir.file("system").c_str(), 0700);
    }

    // The plug-in opens "<folder>\system\twk2_<k>.txt", which the file layer maps to
    // system/twk2_<k>.txt.
    void Place(int k, const std::string& bytes) const {
        WriteFileBytes(dir.file("system/twk2_" + std::to_string(k) + ".txt"), bytes);
    }

    TempDir dir;
    PosixContextScope run;
};

}  // namespace

TEST(TemplatesCopy, AllFourFilesInOrderExactlyAsRead) {
    HostInstallation host;
    host.Place(0, "; declarations\n\tDECLARE Leg\n");
    host.Place(1, "Main:\n\tgosub InitVars\n");
    // No line end may be added here: the line is ended only by the line feed that opens the next
    // file.
    host.Place(2, "no line end at the end");
    host.Place(3, "\nSayA:\n\tPLAY \"twk\\alpha\\A.wav\"\nRETURN\n");
    std::string text = CaptureScript([] { CopyTemplates(); });
    EXPECT_EQ(text,
              "; declarations\n\tDECLARE Leg\nMain:\n\tgosub InitVars\nno line end at the end"
              "\nSayA:\n\tPLAY \"twk\\alpha\\A.wav\"\nRETURN\n");
}

TEST(TemplatesCopy, TextIsNeverUsedAsAFormat) {
    HostInstallation host;
    // Used as a format, this line would make %s, %d and %n take arguments that were not passed,
    // and %% would shrink to a single percent sign.
    const std::string line = "\tPRINT \"100% sure %s %d %n %%\"\n";
    host.Place(0, line);
    EXPECT_EQ(CaptureScript([] { CopyTemplates(); }), line);
}

TEST(TemplatesCopy, LinesLongerThanTheReadBufferArriveWhole) {
    HostInstallation host;
    const std::string longLine = std::string(5000, 'x') + "\n";
    // The first line is 4096 bytes with its line feed, and the second is 4096 bytes without one,
    // so pieces can end exactly at a line end or at the end of the file.
    const std::string exact = std::string(4095, 'y') + "\n" + std::string(4096, 'z');
    host.Place(1, longLine + "next\n");
    host.Place(2, exact);
    EXPECT_EQ(CaptureScript([] { CopyTemplates(); }), longLine + "next\n" + exact);
}

TEST(TemplatesCopy, MissingFilesArePassedOver) {
    {
        HostInstallation host;
        host.Place(1, "one\n");
        host.Place(3, "three\n");
        EXPECT_EQ(CaptureScript([] { CopyTemplates(); }), "one\nthree\n");
    }
    {
        HostInstallation host;  // no template at all
        EXPECT_EQ(CaptureScript([] { CopyTemplates(); }), "");
    }
    {
        // A host path that does not fit the 260-byte buffer names no folder.
        PosixContextScope run;
        run.config.hostDir = "/" + std::string(300, 'd');
        EXPECT_EQ(CaptureScript([] { CopyTemplates(); }), "");
    }
}

// A template that is a pipe nobody writes to, a link to a device that never ends, or a
// folder is passed over as a missing one is: the run neither blocks nor grows.
TEST(TemplatesCopy, TemplatesThatAreNoRegularFilesArePassedOver) {
    HostInstallation host;
    // One regular file shows that the others are skipped one by one and the copy as a whole is not
    // given up.
    host.Place(0, "zero\n");
    ASSERT_EQ(mkfifo(host.dir.file("system/twk2_1.txt").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", host.dir.file("system/twk2_2.txt").c_str()), 0);
    ASSERT_EQ(mkdir(host.dir.file("system/twk2_3.txt").c_str(), 0700), 0);
    EXPECT_EQ(CaptureScript([] { CopyTemplates(); }), "zero\n");
}

TEST(TemplatesCopy, LfFileArrivesWithItsLineEndsForTheTextModeWrite) {
    HostInstallation host;
    host.Place(0, "a\nb\n\n");
    EXPECT_EQ(CaptureScript([] { CopyTemplates(); }), "a\nb\n\n");
}

TEST(TemplatesCopy, CrLfFileReachesTheScriptFileByteForByte) {
    HostInstallation host;
    // The stream is opened in text mode, so this fails if a CR LF pair reaches the disk as CR CR
    // LF.
    const std::string bytes = "Main:\r\n\tPRINT \"x\"\r\nRETURN\r\n";
    host.Place(0, bytes);
    TempDir out;
    std::string path = out.file("out.adv");
    FILE* saved = script;
    script = PlatformOpenText(path.c_str(), "wt");
    ASSERT_NE(script, nullptr);
    CopyTemplates();
    // Closing writes out the buffered bytes, so it must come before the file is read back.
    std::fclose(script);
    script = saved;
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

TEST(TemplatesCopy, SampleInstallationReachesTheScriptWithCrLf) {
    const std::string sample = std::string(ADVTWK2_SOURCE_DIR) + "/sample-host";
    std::string expected;
    for (int k = 0; k < 4; ++k)
        expected += ReadFileBytes(sample + "/system/twk2_" + std::to_string(k) + ".txt");
    ASSERT_NE(expected.find("MainFlow:\n"), std::string::npos);
    PosixContextScope run;
    run.config.hostDir = sample;
    TempDir out;
    std::string path = out.file("out.adv");
    FILE* savedScript = script;
    script = PlatformOpenText(path.c_str(), "wt");
    ASSERT_NE(script, nullptr);
    CopyTemplates();
    std::fclose(script);
    script = savedScript;
    EXPECT_EQ(ReadFileBytes(path), WithCrLf(expected));
}
