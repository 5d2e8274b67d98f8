#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "briefing/briefing.h"

namespace {

// Formats into the first 32 bytes of a larger buffer and checks nothing beyond them
// was touched.
std::string Dms(double angle, int kind) {
    char buffer[48];
    std::memset(buffer, 'X', sizeof buffer);
    char* result = FormatDms(buffer, angle, kind);
    EXPECT_EQ(result, buffer);
    for (size_t i = 32; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'X') << "byte " << i;
    EXPECT_NE(std::memchr(buffer, '\0', 32), nullptr);
    return buffer;
}

}  // namespace

TEST(BriefingDms, Examples) {
    struct Case {
        double angle;
        int kind;
        const char* text;
    } cases[] = {
        {50.0333, 1, "N50d01m59.88s"},
        {-33.5, 1, "S33d30m0.00s"},
        {8.5706, 2, "E008d34m14.16s"},
        {-0.25, 2, "W000d15m0.00s"},
        {0.0, 1, "N00d00m0.00s"},
        {0.0, 2, "E000d00m0.00s"},
        // Nothing is carried into the minutes: 0.999999 * 60 = 59.99994 minutes.
        {29.999999, 1, "N29d59m60.00s"},
        // Any kind but 1 is a longitude.
        {8.5706, 0, "E008d34m14.16s"},
        {-0.25, 7, "W000d15m0.00s"},
        {-180.0, 2, "W180d00m0.00s"},
        {90.0, 1, "N90d00m0.00s"},
        {-1.0 / 120, 1, "S00d00m30.00s"},  // half a minute
        // Latitudes beyond 99 degrees simply get more digits.
        {123.5, 1, "N123d30m0.00s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Dms(c.angle, c.kind), c.text);
    }
}

TEST(BriefingDms, NegativeZeroIsZero) {
    EXPECT_EQ(Dms(-0.0, 1), "N00d00m0.00s");
    EXPECT_EQ(Dms(-0.0, 2), "E000d00m0.00s");
}

TEST(BriefingDms, AnglesBeyondWholeDegreesOfInt32AreInvalid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double angle;
        int kind;
        const char* text;
    } cases[] = {
        {nan, 1, "invalid"},
        {-nan, 2, "invalid"},
        {inf, 1, "invalid"},
        {-inf, 2, "invalid"},
        {1e300, 1, "invalid"},
        {-1e300, 2, "invalid"},
        {2147483648.0, 1, "invalid"},
        {-2147483648.0, 2, "invalid"},
        // The largest whole-degree count that fits is still written out.
        {2147483647.5, 1, "N2147483647d30m0.00s"},
        {-2147483647.25, 2, "W2147483647d15m0.00s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle));
        EXPECT_EQ(Dms(c.angle, c.kind), c.text);
    }
}
