/*
 * Calls HandleDialogCommand directly and checks its return value, the two global switches and the
 * end flag it writes.
 */
#include <gtest/gtest.h>

#include "shell/options_dialog.h"

TEST(OptionsDialog, CommandsSetSwitchesAndOkEnds) {
    takeoffAnnounce = landingAnnounce = 0;
    // Starts as true so that the EXPECT_FALSE below proves the handler wrote to it; an untouched
    // flag would fail.
    bool end = true;
    EXPECT_TRUE(HandleDialogCommand(kDialogTakeoffBox, true, &end));
    EXPECT_FALSE(end);
    EXPECT_EQ(takeoffAnnounce, 1);
    EXPECT_TRUE(HandleDialogCommand(kDialogTakeoffBox, false, &end));  // checked, then unchecked
    EXPECT_EQ(takeoffAnnounce, 0);
    EXPECT_TRUE(HandleDialogCommand(kDialogLandingBox, true, &end));
    EXPECT_EQ(landingAnnounce, 1);
    EXPECT_TRUE(HandleDialogCommand(kDialogOk, false, &end));
    EXPECT_TRUE(end);
    EXPECT_EQ(landingAnnounce, 1);
}

TEST(OptionsDialog, OtherCommandsAreNotHandled) {
    bool end = true;
    EXPECT_FALSE(HandleDialogCommand(2 /* IDCANCEL: Escape */, false, &end));
    EXPECT_FALSE(end);
    EXPECT_FALSE(HandleDialogCommand(-1, true, &end));
}
