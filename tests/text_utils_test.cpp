#include <gtest/gtest.h>

#include <string>

#include "flightdata/text_utils.h"
#include "text/ascii_case.h"

TEST(TextUtils, TrimRight) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"ABC  \t", "ABC"}, {"   ", ""}, {"", ""}, {"A B", "A B"},
        {"ABC\xE9", "ABC"},          // a byte above 127 counts as blank
        {"AB\xFF\x80 ", "AB"}, {"X\r\n", "X"},
    };
    for (const Case& c : cases) {
        std::string buffer = c.in;
        // The function writes into the string's own storage and cannot change its size, so the
        // check goes through c_str(), which stops at the new terminator. For "ABC  \t" the size
        // stays 6 while the text read is "ABC".
        TrimRight(buffer.data());
        EXPECT_EQ(std::string(buffer.c_str()), c.out) << "'" << c.in << "'";
    }
}

TEST(TextUtils, TrimLeft) {
    struct Case {
        std::string in, out;
    } cases[] = {{"  ABC", "ABC"}, {"", ""}, {" \t ", ""}, {"ABC ", "ABC "}, {"\xE9Z", "Z"}};
    for (const Case& c : cases) {
        std::string buffer = c.in;
        // The result is read from the start of the buffer again, so the kept text has to move to
        // the front: "  ABC" must leave 'A' at index 0. Blanks on the right stay.
        TrimLeft(buffer.data());
        EXPECT_EQ(std::string(buffer.c_str()), c.out) << "'" << c.in << "'";
    }
}

TEST(TextUtils, GetToken) {
    struct Case {
        const char* src;
        int n;
        const char* out;
    } cases[] = {
        {"09 L, 1234", 1, "09"}, {"09 L, 1234", 2, "L"}, {"09 L, 1234", 3, "1234"},
        {"09 L, 1234", 4, ""},   {"09 L, 1234", 0, "09"}, {"09 L, 1234", -5, "09"},
        {",,09", 1, "09"},       {"27R,,275", 2, "275"},  {"", 1, ""},
        {" ,\t", 1, ""},         {"a\tb", 2, "b"},
    };
    for (const Case& c : cases) {
        char dst[64];
        // Tokens count from 1, and any n below 1 gives the first. A run of separators counts as
        // one, so token 2 of "27R,,275" is "275" and not an empty field. Asking past the last
        // token gives "".
        EXPECT_STREQ(GetToken(dst, c.src, " \t,", c.n), c.out) << c.src << " n=" << c.n;
    }
}

TEST(TextUtils, GetTokenMayWorkInPlace) {
    char text[] = "  first second";
    // Source and destination are the same array: "second" starts at index 8 and ends up at index
    // 0.
    EXPECT_STREQ(GetToken(text, text, " ", 2), "second");
}

TEST(TextUtils, GetTokenKeepsNoStateBetweenCalls) {
    char a[32], b[32];
    GetToken(a, "x y z", " ", 2);
    // This call on another text comes between two calls on "x y z"; a helper that remembered its
    // place, as strtok does, could fail the third.
    GetToken(b, "p q", " ", 1);
    EXPECT_STREQ(a, "y");
    EXPECT_STREQ(b, "p");
    EXPECT_STREQ(GetToken(a, "x y z", " ", 3), "z");
}

TEST(TextUtils, FindText) {
    EXPECT_EQ(FindText("R", "09R"), 2);
    EXPECT_EQ(FindText("C", "09R"), -1);
    EXPECT_EQ(FindText("", "09R"), 0);
    // The text sought comes first, and the result is the zero-based index of the first hit, so 1
    // and not 3.
    EXPECT_EQ(FindText("9R", "09R9R"), 1);
}

// Only the 26 letters change case; the bytes next to them in ASCII, digits and every
// byte from 128 on stay as they are, whatever the locale would say of them.
TEST(TextUtils, AsciiLetterCase) {
    struct Case {
        char in, upper, lower;
    } cases[] = {
        {'a', 'A', 'a'}, {'z', 'Z', 'z'}, {'A', 'A', 'a'}, {'Z', 'Z', 'z'}, {'m', 'M', 'm'},
        {'`', '`', '`'}, {'{', '{', '{'}, {'@', '@', '@'}, {'[', '[', '['}, {'5', '5', '5'},
        {'\xE9', '\xE9', '\xE9'}, {'\xC9', '\xC9', '\xC9'}, {'\xFF', '\xFF', '\xFF'}, {'\0', '\0', '\0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpperAscii(c.in), c.upper) << static_cast<int>(c.in);
        EXPECT_EQ(LowerAscii(c.in), c.lower) << static_cast<int>(c.in);
    }
    EXPECT_EQ(UpperAsciiText("eddf 25c caf\xE9 z{}"), "EDDF 25C CAF\xE9 Z{}");
    EXPECT_EQ(UpperAsciiText(""), "");
    EXPECT_EQ(LowerAsciiText("EDDF 25C CAF\xC9 Z[]@"), "eddf 25c caf\xC9 z[]@");  // [ ] @ border A to Z
    EXPECT_EQ(LowerAsciiText(""), "");
    char text[] = "lfpg/27r";
    UpperAsciiInPlace(text);
    EXPECT_STREQ(text, "LFPG/27R");
}

TEST(TextUtils, SameTextIgnoringAsciiCase) {
    EXPECT_TRUE(SameTextIgnoringAsciiCase("b738", "B738"));
    EXPECT_TRUE(SameTextIgnoringAsciiCase("", ""));
    EXPECT_FALSE(SameTextIgnoringAsciiCase("B738", "B7380"));
    EXPECT_FALSE(SameTextIgnoringAsciiCase("CAF\xE9", "caf\xC9"));  // not ASCII letters
    // '@' and '`' differ in the single bit 0x20, just as 'A' and 'a' do, so a comparison that
    // merely masked that bit would wrongly accept them.
    EXPECT_FALSE(SameTextIgnoringAsciiCase("A@", "a`"));
}

TEST(TextUtils, TrimmedText) {
    struct Case {
        std::string in;
        const char* blanks;
        std::string out;
    } cases[] = {
        {"  EDDF \t\r\n", " \t\r\n", "EDDF"},
        {"\n\r\tA B\t", " \t\r\n", "A B"},  // blanks inside stay
        {" \t\r\n", " \t\r\n", ""},
        {"", " \t\r\n", ""},
        {"X", " \t\r\n", "X"},
        {"\vX\v", " \t\r\n", "\vX\v"},      // a byte not among the blanks stays
        {" a\r ", " \t", "a\r"},            // only the bytes given count
        {"\t\t", " \t", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TrimmedText(c.in, c.blanks), c.out) << "'" << c.in << "'";
    EXPECT_EQ(TrimmedText(" \t x \r\n"), "x");  // the default: spaces, tabs, line ends
}
