#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/numbers.h"

TEST(Numbers, TruncToInt32) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in;
        int32_t out;
    } cases[] = {{12000.7, 12000}, {-15.9, -15}, {0.0, 0}, {-0.0, 0}, {2147483647.0, INT32_MAX},
                 {3e9, INT32_MAX}, {-3e9, INT32_MIN}, {inf, INT32_MAX}, {-inf, INT32_MIN},
                 {std::nan(""), 0}, {2147483646.9, 2147483646}, {-2147483648.5, INT32_MIN}};
    for (const Case& c : cases) EXPECT_EQ(TruncToInt32(c.in), c.out) << c.in;
}

TEST(Numbers, RealValue) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"95.5", 95.5}, {"  -1.25x", -1.25}, {"", 0}, {"abc", 0}, {"48.7212", 48.7212},
                 {"+3", 3}, {".5", 0.5}, {"5.", 5}, {"1e3", 1000}, {"1e", 1}, {"1e+", 1},
                 {"-", 0}, {".", 0}, {"inf", 0}, {"nan", 0}, {"0x10", 0}, {"\t7", 7}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RealValue(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(RealValue("1e400")));
}

TEST(Numbers, IntegerValue) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"10", 10}, {" -2000", -2000}, {"2000.9", 2000}, {"", 0}, {"x1", 0}, {"+7", 7},
                 {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
                 {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX}};
    for (const Case& c : cases) EXPECT_EQ(IntegerValue(c.text), c.value) << c.text;
}

TEST(Numbers, RoundUpToMultiple) {
    struct Case {
        int32_t value, step, out;
    } cases[] = {{12000, 1000, 12000}, {11999, 1000, 12000}, {12001, 1000, 13000}, {0, 1000, 0},
                 {304, 100, 400},      {400, 100, 400},      {-15, 100, 0},        {-150, 100, -100},
                 {INT32_MAX, 1000, 2147483000}, {INT32_MIN, 100, -2147483600}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundUpToMultiple(c.value, c.step), c.out) << c.value << " by " << c.step;
}
