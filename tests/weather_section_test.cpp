/*
 * Checks the script text written for the departure, route and arrival weather of a flight plan,
 * and the arithmetic behind it. The small rules (random draws, area size, bound and remainder) are
 * tested alone first, then whole sections are compared with text worked out by hand. A section
 * test sets up its surroundings through scope objects for the seed, the plan legs and the host,
 * fills a parameter record and captures what WriteWeatherSection emits. Those scopes have to be
 * alive while the capture runs, because the section takes its seed and legs from them and not from
 * its arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/posix/posix_config.h"
#include "tests/support/posix_scopes.h"
#include "shell/run_state.h"
#include "tests/support/test_support.h"
#include "weather/weather_area_rules.h"
#include "weather/weather_random.h"
#include "weather/weather_section.h"

namespace {

// Fixes the tick count the sections seed from, for the scope.
struct SeedScope {
    // The member run is constructed before this body executes, so its config can already be
    // written here. Both fields are set together: haveSeed marks the seed as given, which matters
    // for a seed of 0.
    explicit SeedScope(uint32_t seed) {
        run.config.haveSeed = true;
        run.config.seed = seed;
    }
    PosixContextScope run;
};

// Builds a leg in which nothing but the position varies, so a difference in the expected text can
// come only from the coordinates or the choice of legs.
PlanLeg At(double latitude, double longitude) {
    return MakeLeg(0, latitude, longitude, 0, "WPT", "WAYPOINT");
}

// What a section with weather ends with, before RETURN, when the pressure is left at zero and no
// winds are set. A test that sets a pressure has to spell out its own lines.
const char kBaroLines[] = "\tvBaro = 0.00\n\tBARO_PRESSURE vBaro, 0\n";
// The area is written relative to the plane, so this line is the same for each kind, size and
// course.
const char kAreaLine[] =
    "\tWEATHER \"rvpweather\", PLANE_LAT - 10, PLANE_LON, PLANE_LAT + 10, PLANE_LON\n";

// The label has to bring its own newline. An empty label leaves the separator directly followed by
// whatever the section writes next.
std::string Head(const char* label) {
    return std::string("\n;===================================================================================\n") +
           label;
}

// Seed 1, worked by hand (s = s * 214013 + 2531011 mod 2^32, draw = (s >> 16) & 32767):
//   s1 = 214013 + 2531011 = 2745024;                    2745024 >> 16 = 41          -> r1 = 41
//   s2 = 2745024 * 214013 + 2531011 = 587473352323
//      = 136 * 2^32 + 3357800067;                       3357800067 >> 16 = 51235,
//                                                       51235 & 32767 = 18467       -> r2 = 18467
//   s3 = 3357800067 * 214013 + 2531011 = 718612868269882 = 167315 * 2^32 + 415139642
//                                                       415139642 >> 16 = 6334      -> r3 = 6334
// So r3 mod 56 = 6334 - 113 * 56 = 6, r1 mod 100 = 41.
const uint32_t kSeed = 1;

}  // namespace

// The second draw is the one that proves the 15-bit mask: the shifted state is 51235, above 32767,
// while the other states checked here stay below it and would pass unmasked.
TEST(WeatherRandom, DrawsOfHandWorkedSeeds) {
    SeedWeatherRandom(1);
    EXPECT_EQ(NextWeatherRandom(), 41);
    EXPECT_EQ(NextWeatherRandom(), 18467);
    EXPECT_EQ(NextWeatherRandom(), 6334);
    // 0: s1 = 2531011, 2531011 >> 16 = 38.
    SeedWeatherRandom(0);
    EXPECT_EQ(NextWeatherRandom(), 38);
    // 2^32 - 1: s1 = -214013 + 2531011 = 2316998 (mod 2^32), 2316998 >> 16 = 35.
    SeedWeatherRandom(0xFFFFFFFFu);
    EXPECT_EQ(NextWeatherRandom(), 35);
    // Seeding again restarts the sequence.
    SeedWeatherRandom(1);
    EXPECT_EQ(NextWeatherRandom(), 41);
}

// The size is the length divided by 500, cut toward zero and capped at 2000: 999999 / 500 =
// 1999.998 gives 1999. Kinds 1 and 2 turn a length that is not above zero into 2000, whereas kind
// 0 keeps the plain result, so -1000 gives -2. The test is on the length and not on the size: 499
// still gives 0 for kind 1. NaN counts as not above zero.
TEST(WeatherAreaRules, SizeFromTheSegmentLength) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int32_t kind;
        double length;
        int32_t size;
    } cases[] = {
        {0, 0.0, 0},          {1, 0.0, 2000},       {2, 0.0, 2000},
        {0, 500000.0, 1000},  {1, 500000.0, 1000},  {2, 999999.0, 1999},
        {0, 1500000.0, 2000}, {1, 1500000.0, 2000}, {2, 1000000.0, 2000},
        {0, 499.0, 0},        {1, 499.0, 0},        {1, -5.0, 2000},
        {0, nan, 0},          {1, nan, 2000},       {0, inf, 2000},
        {2, 1e300, 2000},     {0, -1000.0, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.length));
        EXPECT_EQ(WeatherAreaSize(c.kind, c.length), c.size);
    }
}

// The bound is cut toward zero, so -0.999 gives 0 where rounding down would give -1. NaN becomes 0
// and values outside the 32-bit range stop at its ends, since a plain cast of either would be
// undefined in C++.
TEST(WeatherAreaRules, BoundAndRemainder) {
    EXPECT_EQ(WeatherAreaBound(44.9956), 44);
    EXPECT_EQ(WeatherAreaBound(0.999), 0);
    EXPECT_EQ(WeatherAreaBound(-0.999), 0);
    EXPECT_EQ(WeatherAreaBound(-3.7), -3);
    EXPECT_EQ(WeatherAreaBound(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(WeatherAreaBound(1e20), INT32_MAX);
    EXPECT_EQ(WeatherAreaBound(-1e20), INT32_MIN);

    struct Case {
        int32_t draw, bound, value;
    } cases[] = {
        {18467, 44, 31}, {18467, -44, 31}, {18467, 0, 0},   {0, 0, 0},
        {0, 7, 0},       {100, 1, 0},      {100, -1, 0},    {32767, INT32_MIN, 32767},
        {32767, INT32_MAX, 32767},         {32767, 32768, 32767},
    };
    // The remainder keeps the sign of the draw, so a bound of -44 gives 31 just as 44 does: 18467
    // - 419 * 44 = 31. A bound of 0 has to yield 0 instead of dividing, because a course of 0
    // leads to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.draw) + " % " + std::to_string(c.bound));
        EXPECT_EQ(DrawModulo(c.draw, c.bound), c.value);
    }
}

TEST(WeatherSection, AbsentWeatherWritesLabelAndReturnOnly) {
    ParamsRecord params;
    LegsScope scope({At(0, 0), At(1, 1), At(2, 2)});
    StandinScope host(nullptr);
    const char* labels[] = {"SetDepWeather:\n", "SetRouteWeather:\n", "SetArrWeather:\n"};
    for (int32_t kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        std::string text = CaptureScript([&] { WriteWeatherSection(kind, params.get()); });
        EXPECT_EQ(text, Head(labels[kind]) + "RETURN\n");
    }
    // With no weather present the section ends before it asks for a segment, even though the plan
    // has enough legs.
    EXPECT_EQ(StandinCalls().segmentInfo, 0);
}

// All three weathers are present and the plan is long enough, so the kind alone can be the reason
// for the empty section. The negative kinds also guard against using the kind as an index
// unchecked.
TEST(WeatherSection, OtherKindsWriteOnlyTheReturn) {
    ParamsRecord params;
    params->departureWeather.present = 1;
    params->routeWeather.present = 1;
    params->arrivalWeather.present = 1;
    LegsScope scope({At(0, 0), At(1, 1), At(2, 2)});
    StandinScope host(nullptr);
    for (int32_t kind : {-1, 3, INT32_MIN}) {
        SCOPED_TRACE(kind);
        std::string text = CaptureScript([&] { WriteWeatherSection(kind, params.get()); });
        EXPECT_EQ(text, Head("") + "RETURN\n");
    }
    EXPECT_EQ(StandinCalls().segmentInfo, 0);
}

// Legs 1 and n - 2 coincide in a three-leg plan: length 0 gives size 2000, written
// as 2000 * 0.6214654 = 1242.93 -> "1243"; the course of a point to itself is 0, so
// the bound is 0 and the third value 0.
TEST(WeatherSection, RouteOfCoincidentLegsGetsTheLargestArea) {
    SeedScope seed(kSeed);
    ParamsRecord params;
    params->routeWeather.present = 1;
    params->adventureFormat = 2;
    // The outer legs lie far from the middle one, so picking either of them would give a nonzero
    // length and course.
    LegsScope scope({At(10, 10), At(50, 8), At(-5, 3)});
    StandinScope host(nullptr);
    std::string text = CaptureScript([&] { WriteWeatherSection(1, params.get()); });
    // The draws appear in reverse order: the third modulo 56 gives 6, the second is reduced by the
    // course bound, and the first modulo 100 gives 41 at the end.
    EXPECT_EQ(text, Head("SetRouteWeather:\n") + kAreaLine + "\tWEATHER_CHAR 1243, 6, 0, 41\n" +
                        kBaroLines + "RETURN\n");
    EXPECT_EQ(StandinCalls().segmentInfo, 1);
}

// The same zero length that gives a route the largest area leaves a departure at size 0. The draws
// are unaffected, so 6 and 41 still appear.
TEST(WeatherSection, DepartureOfCoincidentLegsGetsSizeZero) {
    SeedScope seed(kSeed);
    ParamsRecord params;
    params->departureWeather.present = 1;
    LegsScope scope({At(48, 11), At(48, 11), At(50, 8)});
    StandinScope host(nullptr);
    std::string text = CaptureScript([&] { WriteWeatherSection(0, params.get()); });
    EXPECT_EQ(text, Head("SetDepWeather:\n") + kAreaLine + "\tWEATHER_CHAR 0, 6, 0, 41\n" +
                        kBaroLines + "RETURN\n");
}

// 20 degrees of the equator are 40 007 km / 18 = 2222 km: size 4445, capped to 2000.
TEST(WeatherSection, LongSegmentIsCapped) {
    SeedScope seed(kSeed);
    ParamsRecord params;
    params->departureWeather.present = 1;
    LegsScope scope({At(0, 0), At(0, 20)});
    StandinScope host(nullptr);
    std::string text = CaptureScript([&] { WriteWeatherSection(0, params.get()); });
    // The match stops before the third value, which depends on the course, so the test pins the
    // cap alone.
    EXPECT_NE(text.find("\tWEATHER_CHAR 1243, 6, "), std::string::npos) << text;
}

// Each kind takes its pair of legs, first to second. From (0, 0) to (1, 1) the segment
// is 1.41417 degrees of arc (cos c = cos 1 * cos 1), 157.16 km of a 40 007 km circle:
// size 314, written as 314 * 0.6214654 = 195.1 -> "195". The course is
// atan(cos 1) = 44.9956 degrees, bound 44: 18467 mod 44 = 31. The reverse segment
// heads 180 + atan(1 / cos 1) = 225.0044 degrees, bound 225: 18467 mod 225 = 17, so
// the order of the pair shows too.
TEST(WeatherSection, LegsChosenByKind) {
    // The pairs are legs 0 to 1 for departure, 1 to n - 2 for the route, and the last to the one
    // before it for arrival. The remaining legs are far away, so a wrong pick changes the size.
    // With two legs, n - 2 is 0 and the route runs backwards.
    struct Case {
        int32_t kind;
        std::vector<PlanLeg> legs;
    } cases[] = {
        {0, {At(0, 0), At(1, 1), At(30, 30), At(-30, 60), At(40, -70)}},
        {1, {At(30, 30), At(0, 0), At(-30, 60), At(1, 1), At(40, -70)}},
        {2, {At(30, 30), At(-30, 60), At(40, -70), At(1, 1), At(0, 0)}},
        {1, {At(0, 0), At(1, 1)}},  // two legs: leg 1 to leg 0
    };
    const char* labels[] = {"SetDepWeather:\n", "SetRouteWeather:\n", "SetArrWeather:\n"};
    SeedScope seed(kSeed);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " of " + std::to_string(c.legs.size()));
        ParamsRecord params;
        params->departureWeather.present = 1;
        params->routeWeather.present = 1;
        params->arrivalWeather.present = 1;
        LegsScope scope(c.legs);
        StandinScope host(nullptr);
        std::string text = CaptureScript([&] { WriteWeatherSection(c.kind, params.get()); });
        // The two-leg row is the only one whose pair runs from (1, 1) to (0, 0), so the leg count
        // is enough to tell which bound applies.
        const bool reversed = c.legs.size() == 2;
        EXPECT_EQ(text, Head(labels[c.kind]) + kAreaLine +
                            (reversed ? "\tWEATHER_CHAR 195, 6, 17, 41\n"
                                      : "\tWEATHER_CHAR 195, 6, 31, 41\n") +
                            kBaroLines + "RETURN\n");
    }
}

// Both sections are written in one capture. If the second went on with the sequence instead of
// seeding again, it would use the fourth to sixth draws and its 6 and 41 would not be expected.
TEST(WeatherSection, EverySectionSeedsAgain) {
    SeedScope seed(kSeed);
    ParamsRecord params;
    params->departureWeather.present = 1;
    params->arrivalWeather.present = 1;
    LegsScope scope({At(0, 0), At(1, 1), At(1, 0), At(0, 1)});
    StandinScope host(nullptr);
    std::string text = CaptureScript([&] {
        WriteWeatherSection(0, params.get());
        WriteWeatherSection(2, params.get());
    });
    // Both sections draw 41, 18467, 6334. Departure (0, 0) to (1, 1): bound 44,
    // 18467 mod 44 = 31. Arrival (0, 1) to (1, 0), 157 km as well, heading
    // 360 - atan(cos 1) = 315.0044: bound 315, 18467 mod 315 = 197.
    EXPECT_NE(text.find("\tWEATHER_CHAR 195, 6, 31, 41\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tWEATHER_CHAR 195, 6, 197, 41\n"), std::string::npos) << text;
}

// A segment needs two legs. With fewer, the section reads as if its weather were absent although
// present is set, and no segment is asked for, which keeps indices such as 1 or n - 2 from
// reaching outside the plan.
TEST(WeatherSection, TooFewLegsGiveNoWeather) {
    SeedScope seed(kSeed);
    ParamsRecord params;
    params->departureWeather.present = 1;
    params->routeWeather.present = 1;
    params->arrivalWeather.present = 1;
    const char* labels[] = {"SetDepWeather:\n", "SetRouteWeather:\n", "SetArrWeather:\n"};
    for (size_t count : {0u, 1u}) {
        std::vector<PlanLeg> list(count, At(1, 1));
        LegsScope scope(list);
        StandinScope host(nullptr);
        for (int32_t kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(std::to_string(count) + " legs, kind " + std::to_string(kind));
            std::string text = CaptureScript([&] { WriteWeatherSection(kind, params.get()); });
            EXPECT_EQ(text, Head(labels[kind]) + "RETURN\n");
        }
        EXPECT_EQ(StandinCalls().segmentInfo, 0);
    }
}

TEST(WeatherSection, StatementsFollowTheAreaWithTheSectionsFormat) {
    SeedScope seed(kSeed);
    ParamsRecord params;
    params->arrivalWeather.present = 1;
    // The pressure is held in hundredths: 2992 is written as 29.92.
    params->arrivalWeather.pressure = 2992;
    params->arrivalWeather.wind4.top = 30000;
    params->arrivalWeather.wind1.top = 1000;
    LegsScope scope({At(5, 5), At(5, 5)});
    StandinScope host(nullptr);
    const std::string wind1 = "\tWINDS 1, FTOM(0), FTOM(1000), steady, 0, 0, 0\n";
    const std::string wind4 = "\tWINDS 4, FTOM(0), FTOM(30000), steady, 0, 0, 0\n";
    // The same record is written twice with just the format changed. WINDS 1 appears in both runs,
    // but WINDS 4 only for a format below 2.
    for (int32_t format : {1, 2}) {
        SCOPED_TRACE(format);
        params->adventureFormat = format;
        std::string text = CaptureScript([&] { WriteWeatherSection(2, params.get()); });
        EXPECT_EQ(text, Head("SetArrWeather:\n") + kAreaLine + "\tWEATHER_CHAR 1243, 6, 0, 41\n" +
                            "\tvBaro = 29.92\n\tBARO_PRESSURE vBaro, 0\n" + wind1 +
                            (format < 2 ? wind4 : "") + "RETURN\n");
    }
}

// The size is multiplied by 0.6214654 and rounded to the nearest whole number, negative sizes
// included. The other three values go out unchanged; reducing them is left to the caller. No seed
// or legs are set up, as the line depends on the arguments alone.
TEST(WeatherSection, AreaLines) {
    struct Case {
        int32_t size, a, b, c;
        const char* line;
    } cases[] = {
        {2000, 6, 0, 41, "\tWEATHER_CHAR 1243, 6, 0, 41\n"},
        {0, 55, 359, 99, "\tWEATHER_CHAR 0, 55, 359, 99\n"},
        {1, 0, 0, 0, "\tWEATHER_CHAR 1, 0, 0, 0\n"},      // 0.62 -> 1
        {100, 1, 2, 3, "\tWEATHER_CHAR 62, 1, 2, 3\n"},   // 62.15 -> 62
        {-2, 0, 0, 0, "\tWEATHER_CHAR -1, 0, 0, 0\n"},    // -1.24 -> -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = CaptureScript([&] { WriteWeatherArea(c.size, c.a, c.b, c.c); });
        EXPECT_EQ(text, std::string(kAreaLine) + c.line);
    }
}
