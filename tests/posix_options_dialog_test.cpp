/*
 * Checks how the two announcement switches get their values from preset answers or from questions
 * on a terminal. Answers builds a configuration, Terminal supplies typed input and records the
 * prompts, and PosixRunOptionsDialog sets takeoffAnnounce and landingAnnounce. A result of 0 means
 * the answers were applied, -1 that the dialog could not be shown. The last tests go through the
 * platform entry points for the dialog and the error message.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/posix/options_dialog.h"
#include "platform/posix/posix_config.h"
#include "shell/options_dialog.h"
#include "tests/support/posix_scopes.h"

namespace {

// Compared byte for byte with the recorded output. Neither prompt ends in a line break, so two
// questions in a row are simply joined.
const char kTakeoffPrompt[] = "copilot will say V1, Vr, V2 during takeoff? [y/N] ";
const char kLandingPrompt[] = "Stewardess will say after landing message? [y/N] ";

// An answer is 1 for yes, 0 for no and -1 for not given.
PosixPlatformConfig Answers(int takeoff, int landing, bool interactive) {
    PosixPlatformConfig config;
    config.takeoffAnswer = takeoff;
    config.landingAnswer = landing;
    config.interactive = interactive;
    return config;
}

// A terminal stand-in: input comes through a pipe, prompts go to memory.
struct Terminal {
    // The input is written before anything reads it, so it must fit in the pipe's buffer or the
    // write would block.
    explicit Terminal(const std::string& typed) {
        int ends[2];
        if (pipe(ends) != 0) return;
        ssize_t written = write(ends[1], typed.data(), typed.size());
        EXPECT_EQ(written, static_cast<ssize_t>(typed.size()));
        // Closing the write end lets the reader meet end of input after the typed text; otherwise
        // it would wait forever.
        close(ends[1]);
        in = fdopen(ends[0], "r");
        // The stream keeps the addresses of shown and shownSize, so the object must stay where it
        // is while out is open.
        out = open_memstream(&shown, &shownSize);
    }
    ~Terminal() {
        if (in) std::fclose(in);
        if (out) std::fclose(out);
        // The memory stream's buffer belongs to the caller and may be freed once the stream is
        // closed.
        std::free(shown);
    }
    std::string Prompts() {
        // shown and shownSize are brought up to date by a flush or close, so flush before reading
        // them.
        std::fflush(out);
        return std::string(shown, shownSize);
    }
    FILE* in = nullptr;
    FILE* out = nullptr;
    char* shown = nullptr;
    size_t shownSize = 0;
};

}  // namespace

TEST(PosixOptionsDialog, CommandLineAnswersTickTheBoxes) {
    DialogSwitchesScope restore;
    struct AnswerCase {
        int takeoff, landing;
        int takeoffSwitch, landingSwitch;
    };
    const AnswerCase cases[] = {
        {1, 1, 1, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {0, 0, 0, 0},
        // One answer given: the other box counts as unticked.
        {1, -1, 1, 0}, {-1, 1, 0, 1}, {0, -1, 0, 0},
    };
    for (const AnswerCase& c : cases) {
        takeoffAnnounce = 0;
        landingAnnounce = 0;
        // Input is waiting here, yet no prompt may appear: one preset answer is enough to settle
        // both switches without a terminal.
        Terminal terminal("y\ny\n");
        EXPECT_EQ(PosixRunOptionsDialog(Answers(c.takeoff, c.landing, false), terminal.in, terminal.out), 0);
        EXPECT_EQ(takeoffAnnounce, c.takeoffSwitch) << c.takeoff << " " << c.landing;
        EXPECT_EQ(landingAnnounce, c.landingSwitch) << c.takeoff << " " << c.landing;
        EXPECT_EQ(terminal.Prompts(), "") << c.takeoff << " " << c.landing;
    }
}

TEST(PosixOptionsDialog, NoAnswersAndNoTerminalMeansNotShown) {
    DialogSwitchesScope restore;
    // Starting from 1 shows that the switches are left alone, not cleared, when the dialog is not
    // shown.
    takeoffAnnounce = 1;
    landingAnnounce = 1;
    Terminal terminal("y\ny\n");
    EXPECT_EQ(PosixRunOptionsDialog(Answers(-1, -1, false), terminal.in, terminal.out), -1);
    EXPECT_EQ(takeoffAnnounce, 1);
    EXPECT_EQ(landingAnnounce, 1);
    EXPECT_EQ(terminal.Prompts(), "");
}

TEST(PosixOptionsDialog, UnansweredQuestionsAreAskedOnTheTerminal) {
    DialogSwitchesScope restore;
    struct TerminalCase {
        int takeoff, landing;
        std::string typed;
        std::string prompts;
        int takeoffSwitch, landingSwitch;
    };
    const std::string both = std::string(kTakeoffPrompt) + kLandingPrompt;
    // Blanks around a reply and its letter case are ignored, and "y" or "yes" means yes; an empty
    // line, "yess" or end of input means no. In the overlong case the first line is 203 characters
    // ending in "no", so takeoff is 0, and the following "y" must go to the landing question,
    // giving 1. A preset answer suppresses its own prompt.
    const TerminalCase cases[] = {
        {-1, -1, "y\nn\n", both, 1, 0},
        {-1, -1, "n\nyes\n", both, 0, 1},
        {-1, -1, "Y\r\n YES \n", both, 1, 1},
        {-1, -1, "", both, 0, 0},                    // end of input: no
        {-1, -1, "y", both, 1, 0},                   // last line without its line end
        {-1, -1, "\nyess\n", both, 0, 0},
        // An overlong line is read whole: its start alone would be a "y".
        {-1, -1, "y" + std::string(200, ' ') + "no\ny\n", both, 0, 1},
        {1, -1, "y\n", kLandingPrompt, 1, 1},
        {-1, 0, "yes\n", kTakeoffPrompt, 1, 0},
        {0, 1, "y\ny\n", "", 0, 1},
    };
    for (const TerminalCase& c : cases) {
        takeoffAnnounce = 0;
        landingAnnounce = 0;
        Terminal terminal(c.typed);
        ASSERT_NE(terminal.in, nullptr);
        EXPECT_EQ(PosixRunOptionsDialog(Answers(c.takeoff, c.landing, true), terminal.in, terminal.out), 0);
        EXPECT_EQ(terminal.Prompts(), c.prompts) << c.typed;
        EXPECT_EQ(takeoffAnnounce, c.takeoffSwitch) << c.typed;
        EXPECT_EQ(landingAnnounce, c.landingSwitch) << c.typed;
    }
}

TEST(PosixOptionsDialog, PlatformDialogUsesTheSettings) {
    DialogSwitchesScope restoreSwitches;
    PosixContextScope run;
    // The platform call takes no arguments and picks its answers up from the configuration in
    // force. Interactive is off, so the test never waits for input.
    run.config = Answers(0, 1, false);
    takeoffAnnounce = 0;
    landingAnnounce = 0;
    EXPECT_EQ(PlatformRunOptionsDialog(), 0);
    EXPECT_EQ(takeoffAnnounce, 0);
    EXPECT_EQ(landingAnnounce, 1);

    run.config = Answers(-1, -1, false);
    EXPECT_EQ(PlatformRunOptionsDialog(), -1);
}

TEST(PosixErrorBox, OneLineOnStandardError) {
    testing::internal::CaptureStderr();
    PlatformErrorBox("Can't open /tmp/x.adv");
    // The full comparison also fixes the program prefix and the closing line break, which the
    // caller does not supply.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "advtwk2: Can't open /tmp/x.adv\n");
}
