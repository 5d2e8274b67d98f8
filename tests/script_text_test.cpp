/*
 * Checks how fixed-width host text is read, and how text is made fit for one script comment line
 * or for a quoted literal.
 */
#include <gtest/gtest.h>

#include "shell/script_text.h"

TEST(ScriptText, HostTextStopsAtNulOrWidth) {
    const char field[6] = {'A', 'B', 'C', 'D', 'E', 'F'};  // filled without a NUL
    EXPECT_EQ(HostText(field, sizeof field), "ABCDEF");
    const char shorter[6] = "AB";
    EXPECT_EQ(HostText(shorter, sizeof shorter), "AB");
}

TEST(ScriptText, CommentTextBlanksControlCharacters) {
    // CR and LF each become a blank, so the pair leaves two.
    EXPECT_EQ(CommentText("KJFK\r\nTITLE \"x\"\t"), "KJFK  TITLE \"x\" ");
    EXPECT_EQ(CommentText("caf\xE9"), "caf\xE9");  // Latin-1 letters stay
    // The literal is split because "\x7Fb" would be read as one longer hex escape.
    EXPECT_EQ(CommentText(std::string("a\x7F" "b")), "a b");
}

TEST(ScriptText, LiteralTextAlsoTurnsDoubleQuotes) {
    EXPECT_EQ(LiteralText("say \"hi\"\n"), "say 'hi' ");
}
