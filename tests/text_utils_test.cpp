#include <gtest/gtest.h>

#include <string>

#include "flightdata/text_utils.h"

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
        EXPECT_STREQ(GetToken(dst, c.src, " \t,", c.n), c.out) << c.src << " n=" << c.n;
    }
}

TEST(TextUtils, GetTokenMayWorkInPlace) {
    char text[] = "  first second";
    EXPECT_STREQ(GetToken(text, text, " ", 2), "second");
}

TEST(TextUtils, GetTokenKeepsNoStateBetweenCalls) {
    char a[32], b[32];
    GetToken(a, "x y z", " ", 2);
    GetToken(b, "p q", " ", 1);
    EXPECT_STREQ(a, "y");
    EXPECT_STREQ(b, "p");
    EXPECT_STREQ(GetToken(a, "x y z", " ", 3), "z");
}

TEST(TextUtils, FindText) {
    EXPECT_EQ(FindText("R", "09R"), 2);
    EXPECT_EQ(FindText("C", "09R"), -1);
    EXPECT_EQ(FindText("", "09R"), 0);
    EXPECT_EQ(FindText("9R", "09R9R"), 1);
}
