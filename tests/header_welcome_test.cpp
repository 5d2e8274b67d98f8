/*
 * Captures the script text that WriteWelcome emits for a given leg list and compares it literally
 * with what is expected. A LegsScope supplies the route first, because WriteWelcome takes no
 * arguments and reads the legs from shared state. The names come from the first and last legs.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/header.h"
#include "tests/support/test_support.h"

namespace {
const std::string kSeparator = ";" + std::string(83, '=') + "\n";
}

TEST(HeaderWelcome, WritesRevisionAndWelcomeSubroutines) {
    LegsScope scope({MakeLeg(0, 0, 0, 0, "LFPG", "CHARLES DE GAULLE"),
                     MakeLeg(0, 0, 0, 0, "ABC", "MIDDLE"), MakeLeg(0, 0, 0, 0, "LFMN", "COTE D'AZUR")});
    std::string text = CaptureScript([] { WriteWelcome(); });
    EXPECT_EQ(text, "\n" + kSeparator +
                        "DLL_revision:\n\tPRINT \"ADVTWK2.DLL version: 2.0.0.6\"\n\tWAIT 3\nRETURN\n"
                        "\n" + kSeparator +
                        "WelcomeMsg:\n\tPRINT \"Welcome to flight: CHARLES DE GAULLE to COTE D'AZUR\"\n"
                        "\tWAIT 3\n\tPRINT \"Press CTRL+1 for help\"\n\tWAIT 3\nRETURN\n");
}

// Both names land inside a quoted PRINT literal. Double quotes become single ones and a line break
// becomes a space, so "X\nGOTO Y" stays text instead of starting a script line.
TEST(HeaderWelcome, AirportNamesCannotCloseTheLiteral) {
    LegsScope scope({MakeLeg(0, 0, 0, 0, "A", "SAY \"HI\""), MakeLeg(0, 0, 0, 0, "B", "X\nGOTO Y")});
    std::string text = CaptureScript([] { WriteWelcome(); });
    EXPECT_NE(text.find("\tPRINT \"Welcome to flight: SAY 'HI' to X GOTO Y\"\n"), std::string::npos)
        << text;
}

TEST(HeaderWelcome, NoLegsWritesEmptyNames) {
    LegsScope scope({});
    std::string text = CaptureScript([] { WriteWelcome(); });
    EXPECT_NE(text.find("\tPRINT \"Welcome to flight:  to \"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("RETURN\n\n" + kSeparator + "WelcomeMsg:\n"), std::string::npos);
}
