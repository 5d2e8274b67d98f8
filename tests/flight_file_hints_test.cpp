// The UTF-8 check of flight files and the nearest-name hint of unknown names.
#include <gtest/gtest.h>

#include <string>

#include "standin/utf8_check.h"
#include "text/nearest_name.h"

// The accepted rows sit at the edges of the allowed ranges, and the refused ones step just past
// them: ED 9F BF passes while ED A0 80, the first surrogate, does not. A refusal must also tell
// the user how to save the file.
TEST(Utf8Check, AcceptsWellFormedAndRefusesEveryIllFormedSequence) {
    struct Case {
        std::string text;
        bool valid;
        const char* why;
    } cases[] = {
        {"plain ASCII\n", true, "ASCII"},
        {"\xC3\xA9", true, "e acute, two bytes"},
        {"\xE2\x82\xAC", true, "euro sign, three bytes"},
        {"\xF0\x9D\x84\x9E", true, "four bytes"},
        {"\xED\x9F\xBF", true, "last before the surrogates"},
        {"\xF4\x8F\xBF\xBF", true, "U+10FFFF"},
        {"\xE9", false, "Latin-1 byte alone"},
        {"\xC2\x20", false, "lead without follower (once read as U+00A0)"},
        {"\xC0\x80", false, "overlong NUL"},
        {"\xC1\xBF", false, "overlong two bytes"},
        {"\xE0\x80\x80", false, "overlong three bytes"},
        {"\xF0\x80\x80\x80", false, "overlong four bytes"},
        {"\xED\xA0\x80", false, "surrogate"},
        {"\xF4\x90\x80\x80", false, "above U+10FFFF"},
        {"\xF5\x80\x80\x80", false, "lead above F4"},
        {"\x80", false, "follower alone"},
        {"\xE2\x82", false, "cut short at the end"},
        {"\xE2\x82x", false, "cut short by an ASCII byte"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that the message of an earlier case cannot satisfy the check
        // of a later one.
        std::string fault;
        EXPECT_EQ(CheckUtf8(c.text, &fault), c.valid) << c.why;
        if (!c.valid) {
            EXPECT_NE(fault.find("save the file as UTF-8"), std::string::npos) << c.why;
        }
    }
}

TEST(Utf8Check, NamesTheLineAndTheByte) {
    std::string fault;
    EXPECT_FALSE(CheckUtf8("{\n\"a\": \"\xC3\xA9\",\r\n\"b\": \"\xE9\"}", &fault));
    EXPECT_EQ(fault.rfind("line 3: byte 0xE9 is not UTF-8", 0), 0u) << fault;
}

// Covers a letter left out, doubled or swapped and a difference in case. "lat" is part of a known
// name but too far from it, so it gives no hint, and neither does an empty name.
TEST(DidYouMean, SuggestsTheNearestKnownName) {
    const std::vector<std::string> members = {"latitude", "longitude", "altitude", "frequency", "ident",
                                              "name", "type"};
    struct Case {
        const char* name;
        const char* hint;
    } cases[] = {
        {"latitud", " (did you mean `latitude`?)"},
        {"Latitude", " (did you mean `latitude`?)"},
        {"lattitude", " (did you mean `latitude`?)"},
        {"longtiude", " (did you mean `longitude`?)"},
        {"frequncy", " (did you mean `frequency`?)"},
        {"idnet", " (did you mean `ident`?)"},
        {"typ", " (did you mean `type`?)"},
        {"wingspan", ""},
        {"lat", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DidYouMean(c.name, members), c.hint) << c.name;
}

// A flag name is also compared without its ADVF_ prefix and without regard to case, while a near
// miss that has the prefix still works. A long name unlike any flag gives an empty hint.
TEST(DidYouMean, FindsAFlagWithoutItsPrefix) {
    const std::vector<std::string> flags = {"ADVF_DEBUG_STRINGS", "ADVF_FLY_SID", "ADVF_FLY_STAR"};
    EXPECT_EQ(DidYouMean("DEBUG_STRINGS", flags), " (did you mean `ADVF_DEBUG_STRINGS`?)");
    EXPECT_EQ(DidYouMean("fly_star", flags), " (did you mean `ADVF_FLY_STAR`?)");
    EXPECT_EQ(DidYouMean("ADVF_FLY_SIDS", flags), " (did you mean `ADVF_FLY_SID`?)");
    EXPECT_EQ(DidYouMean(std::string(200, 'A'), flags), "");
}
