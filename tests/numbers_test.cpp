/*
 * Pins down the number helpers, from text to number, from double to int32_t and up to a multiple,
 * with tables that favour the edges of each range. RealValue is also compared with strtod over
 * fixed and generated texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "shell/numbers.h"

TEST(Numbers, TruncToInt32) {
    const double inf = std::numeric_limits<double>::infinity();
    // Out-of-range values stop at the nearer limit and NaN gives 0, cases that a plain cast to
    // int32_t leaves undefined.
    struct Case {
        double in;
        int32_t out;
    } cases[] = {{12000.7, 12000}, {-15.9, -15}, {0.0, 0}, {-0.0, 0}, {2147483647.0, INT32_MAX},
                 {3e9, INT32_MAX}, {-3e9, INT32_MIN}, {inf, INT32_MAX}, {-inf, INT32_MIN},
                 {std::nan(""), 0}, {2147483646.9, 2147483646}, {-2147483648.5, INT32_MIN}};
    for (const Case& c : cases) EXPECT_EQ(TruncToInt32(c.in), c.out) << c.in;
}

TEST(Numbers, RealValue) {
    // Reading stops at the first character that doesn't fit, so "1e+" gives 1 and the unfinished
    // exponent is ignored. Unlike strtod, inf, nan and hexadecimal aren't understood and give 0.
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"95.5", 95.5}, {"  -1.25x", -1.25}, {"", 0}, {"abc", 0}, {"48.7212", 48.7212},
                 {"+3", 3}, {".5", 0.5}, {"5.", 5}, {"1e3", 1000}, {"1e", 1}, {"1e+", 1},
                 {"-", 0}, {".", 0}, {"inf", 0}, {"nan", 0}, {"0x10", 0}, {"\t7", 7}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RealValue(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(RealValue("1e400")));
}

// The value is the one strtod gives in the C locale, bit for bit, for every plain
// decimal text: the digits, rounding, underflow to subnormals and zero, and overflow.
TEST(Numbers, RealValueIsStrtodsBitForBit) {
    // The two 2.47e-324 texts lie on either side of half the smallest subnormal, so one rounds up
    // to it and the other down to zero. 9007199254740993 is 2^53 + 1, halfway between two doubles.
    std::vector<std::string> texts = {
        "1e-400", "-1e-400", "3e-324", "2e-324", "2.4703282292062328e-324",
        "2.4703282292062327e-324", "1e309", "-1e309", "1.7976931348623158e308",
        "1.7976931348623159e308", "2.2250738585072011e-308", "0e999999", "-0", "-0.0e-5",
        "1e-99999999999", "1e99999999999", "0.000000000000000000000000000001e-300",
        "100000000000000000000000000000000000000000000000000000000000e300", "+.5e-3",
        "9007199254740993", "0.1", "51.4773", "  -7.25e+2 "};
    // The fixed seed makes each run test the same texts. next takes the high bits because the low
    // bits of such a generator repeat quickly.
    uint64_t state = 15;
    auto next = [&state](uint32_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33) % bound;
    };
    for (int i = 0; i < 300000; ++i) {
        std::string text;
        if (next(4) == 0) text += next(2) ? "-" : "+";
        for (uint32_t n = next(20); n > 0; --n) text += static_cast<char>('0' + next(10));
        if (next(2)) {
            text += '.';
            for (uint32_t n = next(20); n > 0; --n) text += static_cast<char>('0' + next(10));
        }
        // Exponents from -350 to 349 reach past both ends of the double range.
        if (next(2)) text += "e" + std::to_string(static_cast<int>(next(700)) - 350);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const double expected = std::strtod(text.c_str(), nullptr);
        const double got = RealValue(text.c_str());
        // Bytes are compared because == would accept -0 for 0.
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text << ": " << got << " " << expected;
    }
}

TEST(Numbers, IntegerValue) {
    // Digits after a point are dropped, so "2000.9" gives 2000, and values too large for int32_t
    // stop at its limits.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"10", 10}, {" -2000", -2000}, {"2000.9", 2000}, {"", 0}, {"x1", 0}, {"+7", 7},
                 {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
                 {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX}};
    for (const Case& c : cases) EXPECT_EQ(IntegerValue(c.text), c.value) << c.text;
}

TEST(Numbers, RoundUpToMultiple) {
    // The multiple above INT32_MAX, 2147484000, doesn't fit, so the result is the last one that
    // does, 2147483000.
    struct Case {
        int32_t value, step, out;
    } cases[] = {{12000, 1000, 12000}, {11999, 1000, 12000}, {12001, 1000, 13000}, {0, 1000, 0},
                 {304, 100, 400},      {400, 100, 400},      {-15, 100, 0},        {-150, 100, -100},
                 {INT32_MAX, 1000, 2147483000}, {INT32_MIN, 100, -2147483600}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundUpToMultiple(c.value, c.step), c.out) << c.value << " by " << c.step;
}
