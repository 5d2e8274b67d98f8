/*
 * Runs a table of raw strings through QuotedInput and compares each whole result, quotes and any
 * trailing dots included.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/quoted_input.h"

TEST(QuotedInput, EscapesAndCuts) {
    // The cap counts input bytes, not escaped output: 59 letters and one newline fill it, though
    // they print as 61 characters.
    const std::string sixty(60, 'a');
    struct Case {
        // The NUL case passes its length, 3, since a bare literal would end at "x".
        std::string in, out;
    } cases[] = {
        {"", "\"\""},
        {"KLAX", "\"KLAX\""},
        {"a\nb", "\"a\\nb\""},
        {"\r\t", "\"\\r\\t\""},
        {std::string("x\0y", 3), "\"x\\x00y\""},
        {"\x1b[31m", "\"\\x1B[31m\""},
        {"\x7f\x1f", "\"\\x7F\\x1F\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\x", "\"C:\\\\x\""},
        {"Aerol\xEDneas", "\"Aerol\xEDneas\""},      // Latin-1 stays as it is
        {"\xC3\xA9", "\"\xC3\xA9\""},                // so does UTF-8
        {sixty, "\"" + sixty + "\""},               // exactly the cap: not cut
        {sixty + "b", "\"" + sixty + "\"..."},
        {std::string(59, 'a') + "\n\n", "\"" + std::string(59, 'a') + "\\n\"..."},
    };
    for (const Case& c : cases) EXPECT_EQ(QuotedInput(c.in), c.out) << c.out;
}
