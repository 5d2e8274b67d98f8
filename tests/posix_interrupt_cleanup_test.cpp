// An interrupted run removes its temporaries and exits with 128 + the signal's number.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/posix/interrupt_cleanup.h"
#include "shell/output_file.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

// Each signal gets its own child process, since the run is meant to end in it. The codes from 90
// up mark a setup step that failed or a signal that did not end the child, so they can't be
// mistaken for 128 + the signal, such as 130 for SIGINT.
TEST(PosixInterruptCleanup, InterruptRemovesTheTemporariesAndExitsWith128PlusTheSignal) {
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        TempDir dir;
        WriteFileBytes(dir.file("plan.adv"), "earlier script");
        int status = ExitStatusInChild([&] {
            PosixInstallInterruptCleanup();
            OutputFile script, briefing;
            // The output goes to a temporary until it is committed, which is why the earlier
            // plan.adv must survive the interrupt unchanged.
            if (!OpenOutputFile(&script, dir.file("plan.adv"))) _exit(90);
            if (!OpenOutputFile(&briefing, dir.file("plan.brf"))) _exit(91);
            std::fputs("half a script", script.stream);
            std::fflush(script.stream);
            // A temporary folder with a file in it, as the preview makes.
            const std::string folder = dir.file("preview");
            if (mkdir(folder.c_str(), 0777) != 0) _exit(92);
            WriteFileBytes(folder + "/preview.adv", "x");
            PosixNoteTemporary((folder + "/preview.adv").c_str());
            // A folder can be removed only when empty, so preview.adv has to go before it.
            PosixNoteTemporary(folder.c_str(), true);
            raise(signalNumber);
            _exit(93);
        });
        EXPECT_EQ(status, 128 + signalNumber);
        EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"plan.adv"});
        EXPECT_EQ(ReadFileBytes(dir.file("plan.adv")), "earlier script");
    }
}

// The signal is raised while held and takes effect when the inner scope ends, after the file was
// noted. Without the hold, the child would exit before the note and leave made.tmp behind.
TEST(PosixInterruptCleanup, AnInterruptBetweenMakingAndNotingWaitsUntilTheFileIsNoted) {
    TempDir dir;
    int status = ExitStatusInChild([&] {
        PosixInstallInterruptCleanup();
        {
            PosixInterruptsHeld held;
            WriteFileBytes(dir.file("made.tmp"), "x");
            raise(SIGTERM);  // held back: the file is not noted yet
            PosixNoteTemporary(dir.file("made.tmp").c_str());
        }
        _exit(93);
    });
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{});
}

TEST(PosixInterruptCleanup, FilesPutInPlaceAreForgotten) {
    TempDir dir;
    int status = ExitStatusInChild([&] {
        PosixInstallInterruptCleanup();
        OutputFile script;
        if (!OpenOutputFile(&script, dir.file("plan.adv"))) _exit(90);
        std::fputs("whole script", script.stream);
        // The temporary's name is copied before the close and the commit, to be used again
        // afterwards.
        const std::string temporary = script.written;
        if (!CloseOutputFile(&script) || !CommitOutputFile(&script)) _exit(91);
        // A file made later under the temporary's old name is not the run's to remove.
        WriteFileBytes(temporary, "other");
        raise(SIGTERM);
        _exit(93);
    });
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(ReadFileBytes(dir.file("plan.adv")), "whole script");
    std::vector<std::string> files = FilesIn(dir.path);
    ASSERT_EQ(files.size(), 2u);
    // Takes whichever of the two names is not plan.adv, so the temporary's name needn't be known
    // here.
    EXPECT_EQ(ReadFileBytes(dir.file(files[1] == "plan.adv" ? files[0] : files[1])), "other");
}

// Here raise must return, so the child reaches its own exit code 5; an installed handler would
// give 128 + SIGHUP instead.
TEST(PosixInterruptCleanup, SignalIgnoredAtTheStartStaysIgnored) {
    int status = ExitStatusInChild([] {
        signal(SIGHUP, SIG_IGN);
        PosixInstallInterruptCleanup();
        raise(SIGHUP);
        _exit(5);
    });
    EXPECT_EQ(status, 5);
}
