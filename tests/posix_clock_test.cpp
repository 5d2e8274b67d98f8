#include <time.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_config.h"
#include "platform/posix/source_date_epoch.h"
#include "tests/support/posix_scopes.h"

namespace {

std::string Shown(const PlatformDateTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// Seconds since 1970 of a date and time read as UTC.
int64_t AsUtcSeconds(const PlatformDateTime& t) {
    tm parts{};
    parts.tm_year = t.year - 1900;
    parts.tm_mon = t.month - 1;
    parts.tm_mday = t.day;
    parts.tm_hour = t.hour;
    parts.tm_min = t.minute;
    parts.tm_sec = t.second;
    return static_cast<int64_t>(timegm(&parts));
}

}  // namespace

TEST(PosixLocalTime, SourceDateEpochIsShownAsUtc) {
    // A zone far from UTC shows that the local zone plays no part.
    EnvScope zone("TZ", "JST-9");
    struct EpochCase {
        const char* value;
        const char* shown;
    };
    const EpochCase cases[] = {
        {"0", "1970-01-01 00:00:00"},
        {"1700000000", "2023-11-14 22:13:20"},
        {"951782400", "2000-02-29 00:00:00"},
        {"86399", "1970-01-01 23:59:59"},
        {"253402300799", "9999-12-31 23:59:59"},
    };
    for (const EpochCase& c : cases) {
        EnvScope epoch("SOURCE_DATE_EPOCH", c.value);
        PlatformDateTime now{};
        testing::internal::CaptureStderr();
        PlatformLocalTime(&now);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.value;
        EXPECT_EQ(Shown(now), c.shown) << c.value;
    }
}

TEST(PosixLocalTime, OnlyDecimalDigitsAreASourceDateEpoch) {
    const char* refused[] = {"",   "abc",  "12x", "-5",  "+5",   " 1", "1 ",
                             "1.5", "1e9", "0x10", "253402300800", "99999999999999999999999"};
    for (const char* text : refused) {
        int64_t seconds = -7;
        EXPECT_FALSE(PosixParseSourceDateEpoch(text, &seconds)) << '"' << text << '"';
        EXPECT_EQ(seconds, -7) << '"' << text << '"';
    }
    int64_t seconds = -1;
    EXPECT_TRUE(PosixParseSourceDateEpoch("0001700000000", &seconds));
    EXPECT_EQ(seconds, 1700000000);
}

// Without a usable SOURCE_DATE_EPOCH the clock is read in the local zone: the result,
// taken back by the zone's offset, lies between two readings of the system clock.
TEST(PosixLocalTime, LocalClockOtherwise) {
    EnvScope zone("TZ", "XYZ-5");  // five hours east of UTC, no summer time
    struct ClockCase {
        const char* epoch;  // nullptr: unset
        bool warned;
    };
    const ClockCase cases[] = {{nullptr, false}, {"", false}, {"yesterday", true}, {"-1", true}};
    for (const ClockCase& c : cases) {
        EnvScope epoch("SOURCE_DATE_EPOCH", c.epoch);
        PlatformDateTime now{};
        testing::internal::CaptureStderr();
        int64_t before = static_cast<int64_t>(time(nullptr));
        PlatformLocalTime(&now);
        int64_t after = static_cast<int64_t>(time(nullptr));
        std::string warning = testing::internal::GetCapturedStderr();
        int64_t shown = AsUtcSeconds(now) - 5 * 3600;
        const char* name = c.epoch ? c.epoch : "(unset)";
        EXPECT_GE(shown, before) << name << ": " << Shown(now);
        EXPECT_LE(shown, after) << name << ": " << Shown(now);
        if (c.warned) {
            EXPECT_NE(warning.find("SOURCE_DATE_EPOCH \"" + std::string(c.epoch) + "\""), std::string::npos)
                << warning;
            EXPECT_EQ(warning.back(), '\n');
        } else {
            EXPECT_EQ(warning, "") << name;
        }
    }
}

TEST(PosixTick, SeedReplacesTheClock) {
    PosixContextScope run;
    run.config.haveSeed = true;
    for (uint32_t seed : {0u, 1u, 123456789u, 4294967295u}) {
        run.config.seed = seed;
        EXPECT_EQ(PlatformTickCount(), seed);
    }
}

namespace {

uint32_t MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

}  // namespace

// Without a seed the tick is the monotonic clock in milliseconds: it lies between two
// readings of that clock (counted modulo 2^32, as the tick wraps).
TEST(PosixTick, MonotonicMillisecondsWithoutASeed) {
    PosixContextScope run;
    run.config.haveSeed = false;
    run.config.seed = 42;
    uint32_t before = MonotonicMilliseconds();
    uint32_t tick = PlatformTickCount();
    uint32_t after = MonotonicMilliseconds();
    EXPECT_LE(static_cast<uint32_t>(tick - before), static_cast<uint32_t>(after - before));
}
