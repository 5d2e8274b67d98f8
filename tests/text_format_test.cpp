// The plug-in's formatter against the C library's snprintf in the C locale.
#include "shell/text_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// A 64-bit linear congruential generator (Knuth's MMIX constants), high bits used.
struct Random {
    uint64_t state;
    uint64_t Next() {
        // Unsigned arithmetic wraps modulo 2^64, which is the modulus of the generator. A fixed
        // seed gives the same values in every run, so a failure can be repeated.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state;
    }
    // The low bits of such a generator repeat after short periods, the lowest one alternating, so
    // the upper half is taken.
    uint32_t Next32() { return static_cast<uint32_t>(Next() >> 32); }
    // The shift leaves 53 bits, as many as a double holds exactly, and the divisor is 2^53, so the
    // result is at least 0 and below 1.
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
};

// The attribute has the compiler check the arguments against the format. It stands on a separate
// declaration because GCC does not accept it there on a definition.
std::string Ours(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Ours(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const size_t length = FormatToBufferV(buffer, sizeof buffer, format, args);
    va_end(args);
    // The returned length is that of the whole text, even when the buffer cuts it, so a length
    // below the size proves that nothing was lost. The longest real here, DBL_MAX with ten
    // decimals, needs 320 characters without its sign.
    EXPECT_LT(length, sizeof buffer);
    return std::string(buffer, length);
}

std::string Library(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Library(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    EXPECT_GE(length, 0);
    return std::string(buffer, static_cast<size_t>(length));
}

// Doubles of every kind: raw bit patterns (huge, tiny, subnormal, NaN), magnitudes as
// the script's numbers have them, and values at or next to a tie of a printed digit.
double DrawReal(Random* random) {
    // Two of the four outcomes fall to default, so about half of the values lie at or beside a
    // tie, where rounding errors show.
    switch (random->Next32() % 4) {
    case 0: {
        const uint64_t bits = random->Next();
        double value;
        // Copying the bytes reinterprets them as a double without breaking the aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case 1:
        // The exponent runs from -8 to 7 and the factor from -0.5 to below 0.5, so magnitudes
        // reach 5,000,000.
        return (random->Unit() - 0.5) * std::pow(10.0, static_cast<int>(random->Next32() % 16) - 8);
    default: {
        // k / 2^s for small s is exact: ties of every precision up to 6, and their
        // neighbours one unit in the last place away.
        const double tie = static_cast<double>(static_cast<int32_t>(random->Next32() % 2000001) - 1000000) /
                           std::ldexp(1.0, static_cast<int>(random->Next32() % 20));
        switch (random->Next32() % 3) {
        case 0: return tie;
        case 1: return std::nextafter(tie, HUGE_VAL);
        default: return std::nextafter(tie, -HUGE_VAL);
        }
    }
    }
}

const char* const kRealFormats[] = {"%0.0f", "%0.1f", "%0.2f", "%0.3f", "%0.4f",
                                    "%0.6f", "%f",    "%02.2f", "%8.3f", "%-9.1f|",
                                    "%+.2f", "% .1f", "%08.2f", "%.10f", "%F", "%0.3lf"};

TEST(TextFormat, RealsAreTheCLibrarysOverMillionsOfSeededValues) {
    Random random{20261222};
    long compared = 0;
    for (int i = 0; i < 400000; ++i) {
        const double value = DrawReal(&random);
        for (const char* format : kRealFormats) {
            const std::string expected = Library(format, value);
            const std::string got = Ours(format, value);
            ++compared;
            // Stops at the first difference and prints the value with %a, whose hexadecimal digits
            // give the double exactly, so the case can be rebuilt.
            if (got != expected) {
                char bits[32];
                std::snprintf(bits, sizeof bits, "%a", value);
                FAIL() << format << " of " << bits << ": got " << got << ", expected " << expected;
            }
        }
    }
    // Confirms that every value met every format. The 16 is the length of kRealFormats and must
    // change with it.
    EXPECT_EQ(compared, 400000L * 16);
}

TEST(TextFormat, RealEdgeValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With no decimals 0.5, 1.5 and 2.5 give 0, 2 and 2, as ties go to the even digit. 2.675 only
    // looks like a tie: its double lies slightly below, so two decimals give 2.67. 99999.99995
    // with three decimals carries through all its digits to 100000.000.
    const double edges[] = {0.0,     -0.0,     0.5,     1.5,     2.5,     -0.5,      -2.5,
                            0.125,   0.375,    -0.125,  1.005,   2.675,   0.045,     1e-5,
                            5e-5,    -5e-5,    0.00005, 0.99995, 9.9999499, 9.99995, 99999.99995,
                            DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN, DBL_TRUE_MIN, 1e308, 1e22,
                            1e23,    4503599627370495.5, 9007199254740993.0, 2147483647.5,
                            HUGE_VAL, -HUGE_VAL, nan,   -nan,     51.4773, 114.2,    123.456};
    for (double value : edges)
        for (const char* format : kRealFormats) EXPECT_EQ(Ours(format, value), Library(format, value)) << format << " " << value;
}

// Precision sets the least number of digits and width the least number of characters: %.3d prints
// 7 as 007, and %.0d prints nothing for 0. In %08.3d the precision cancels the zero flag, so 7 is
// padded with blanks to eight characters.
const char* const kIntegerFormats[] = {"%d",   "%ld",  "%.2d", "%.3d", "%.4d", "%0.4d", "%5d",
                                       "%-5d|", "%05d", "%+d",  "% d",  "%.0d", "%i",   "%u",
                                       "%lu",  "%08.3d"};

TEST(TextFormat, IntegersAreTheCLibrarysOverMillionsOfSeededValues) {
    Random random{7};
    std::vector<int32_t> values = {0, 1, -1, 9, 10, 99, 100, -99, -100, 999, 1000, 9999,
                                   INT32_MAX, INT32_MIN, INT32_MIN + 1};
    for (int i = 0; i < 200000; ++i) {
        const uint32_t bits = random.Next32();
        // Every magnitude: shift the draw down by 0 to 31 bits.
        values.push_back(static_cast<int32_t>(bits) >> (random.Next32() % 32));
    }
    for (int32_t value : values) {
        for (const char* format : kIntegerFormats) {
            std::string got, expected;
            // An argument must have the type its format names, so the formats with an l get a long
            // and the rest an int.
            if (std::strchr(format, 'l')) {
                got = Ours(format, static_cast<long>(value));
                expected = Library(format, static_cast<long>(value));
            } else {
                got = Ours(format, value);
                expected = Library(format, value);
            }
            ASSERT_EQ(got, expected) << format << " " << value;
        }
    }
    // The negative of LONG_MIN does not fit in a long, so a formatter that simply negates its
    // argument fails here.
    EXPECT_EQ(Ours("%ld %ld %ld", LONG_MIN, LONG_MAX, LONG_MIN + 1),
              Library("%ld %ld %ld", LONG_MIN, LONG_MAX, LONG_MIN + 1));
    // Each length modifier must take an argument of its own size, or the ones after it are
    // misread. -5000000000 does not fit in 32 bits.
    EXPECT_EQ(Ours("%lld %hd %hhd %zu %jd", -5000000000LL, static_cast<short>(-300),
                   static_cast<signed char>(-7), static_cast<size_t>(42), static_cast<intmax_t>(-1)),
              Library("%lld %hd %hhd %zu %jd", -5000000000LL, static_cast<short>(-300),
                      static_cast<signed char>(-7), static_cast<size_t>(42), static_cast<intmax_t>(-1)));
}

TEST(TextFormat, CharactersAndTexts) {
    // The 40-character text is longer than every width below, and a width must not cut it; only a
    // precision may.
    const std::string texts[] = {"", "A", "EDDF", "FRANKFURT MAIN", std::string(40, 'x'),
                                 "caf\xe9 \x01\x7f"};
    const char* const formats[] = {"%s", "%-5s|", "%-30s|", "%5s", "%.3s", "%-8.2s|", "%.0s"};
    for (const std::string& text : texts)
        for (const char* format : formats)
            EXPECT_EQ(Ours(format, text.c_str()), Library(format, text.c_str())) << format << text;
    // %c converts its int to unsigned char, so 0x41 + 256 prints as A and -23 as the byte 0xE9.
    for (int c : {int{'A'}, int{'z'}, int{' '}, int{'\t'}, 0xE9, 0x41 + 256, -23})
        for (const char* format : {"%c", "%3c", "%-3c|"})
            EXPECT_EQ(Ours(format, c), Library(format, c)) << format << c;
    // A null text: the C library's own words, with or without a field.
    const char* volatile none = nullptr;
    for (const char* format : {"%s", "%-8s|", "%8s", "%.3s"})
        EXPECT_EQ(Ours(format, none), Library(format, none)) << format;
    // A precision bounds the reading: the text need not end within the field.
    const char field[4] = {'A', 'B', 'C', 'D'};
    EXPECT_EQ(Ours("%.4s|", field), "ABCD|");
    EXPECT_EQ(Ours("100%% %s%%", "done"), "100% done%");
    // A star takes its width or precision from the arguments, before the value itself: 6 and 42
    // give 42 in six columns, 4 and 7 a left-aligned 7, and 2 cuts the last value to 3.14.
    EXPECT_EQ(Ours("%*d|%-*d|%.*f", 6, 42, 4, 7, 2, 3.14159), Library("%*d|%-*d|%.*f", 6, 42, 4, 7, 2, 3.14159));
}

TEST(TextFormat, OtherConversionsAreTheCLibrarysOwn) {
    EXPECT_EQ(Ours("%g %e %x %X %o %#x %5.1e", 0.5, 1234.5, 255u, 255u, 8u, 255u, -0.25),
              Library("%g %e %x %X %o %#x %5.1e", 0.5, 1234.5, 255u, 255u, 8u, 255u, -0.25));
    // The # flag keeps the decimal point even without decimals, giving "2.", and %Lf must take a
    // long double, which is passed differently from a double.
    EXPECT_EQ(Ours("%#.0f %Lf", 2.0, 1.5L), Library("%#.0f %Lf", 2.0, 1.5L));
}

TEST(TextFormat, BufferIsCutAsSnprintfCutsIt) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // The whole text "1234-abc" has 8 characters, and that is the result, although size 5 leaves
    // room for only four and the closing NUL. The byte after them must keep its '#'.
    EXPECT_EQ(FormatToBuffer(buffer, 5, "%d-%s", 1234, "abc"), 8u);
    EXPECT_STREQ(buffer, "1234");
    EXPECT_EQ(buffer[5], '#');
    EXPECT_EQ(FormatToBuffer(buffer, 0, "%0.2f", 1.0), 4u);
    EXPECT_EQ(buffer[0], '1');  // size 0: nothing written
    // Size 1 has room for the closing NUL alone, so the text is empty while the result is still 3.
    EXPECT_EQ(FormatToBuffer(buffer, 1, "xyz"), 3u);
    EXPECT_STREQ(buffer, "");
}

TEST(TextFormat, StreamGetsTheWholeTextOfAnyLength) {
    char* bytes = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&bytes, &size);
    ASSERT_NE(stream, nullptr);
    const std::string longText(10000, 'q');
    const size_t written = FormatToStream(stream, "a%sb%0.4f\n%s", longText.c_str(), -1.23456, "end");
    // Closing the stream makes bytes and size final, so it comes before they are read. The text is
    // 10013 characters long, and the returned count must agree with it.
    std::fclose(stream);
    const std::string expected = "a" + longText + "b-1.2346\nend";
    EXPECT_EQ(std::string(bytes, size), expected);
    EXPECT_EQ(written, expected.size());
    std::free(bytes);
}

}  // namespace
