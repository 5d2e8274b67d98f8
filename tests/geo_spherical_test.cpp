#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cmath>
#include <limits>

#include "geo/spherical.h"
#include "standin/standin_host.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwoPi = 6.283185307179586;
// Circumference of the distance sphere, metres.
constexpr double kCircumference = 40007000.0;
// Metres of arc for one nautical mile: one arc-minute of the distance sphere.
constexpr double kMetresPerMile = 0.0002908882086657216 * 6367311.808277457;

// Angle difference folded into [0, 180].
double AngleGap(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

TEST(GeoDistance, IdenticalPositionsAreExactlyZero) {
    EXPECT_EQ(GreatCircleDistance(48.7212, 2.3561, 48.7212, 2.3561), 0.0);
    EXPECT_EQ(GreatCircleDistance(-90, 0, -90, 0), 0.0);
}

TEST(GeoDistance, LastBitApartIsSmallAndPositive) {
    double lat = 48.7212;
    double d = GreatCircleDistance(lat, 2.3561, std::nextafter(lat, 90.0), 2.3561);
    EXPECT_GT(d, 0.0);
    EXPECT_LT(d, 1e-6);
}

TEST(GeoDistance, AntipodesAreHalfTheCircumference) {
    // 12734623.616554914 * pi/2 = 20003500 m.
    EXPECT_NEAR(GreatCircleDistance(0, 0, 0, 180), 20003500.0, 1e-6);
    EXPECT_NEAR(GreatCircleDistance(90, 0, -90, 0), 20003500.0, 1e-6);
    // Off the axes the haversine loses precision next to the antipode, never turns NaN.
    const double pairs[][4] = {{45, 0, -45, 180}, {30, 10, -30, -170}, {-60.5, -20, 60.5, 160}};
    for (const auto& p : pairs) {
        double d = GreatCircleDistance(p[0], p[1], p[2], p[3]);
        EXPECT_NEAR(d, 20003500.0, 1.0) << p[0] << "," << p[1];
    }
}

TEST(GeoDistance, OneDegreeOfLatitude) {
    double expected = kCircumference / 360;  // 111130.555...
    EXPECT_NEAR(GreatCircleDistance(10, 5, 11, 5), expected, 1e-6);
    EXPECT_NEAR(GreatCircleDistance(-0.5, -70, 0.5, -70), expected, 1e-6);
    EXPECT_EQ(std::floor(GreatCircleDistance(0, 0, 1, 0) * 100), 11113055.0);
}

TEST(GeoDistance, CrossingTheAntimeridianTakesTheShortWay) {
    double twoDegrees = 2 * kCircumference / 360;
    EXPECT_NEAR(GreatCircleDistance(0, 179, 0, -179), twoDegrees, 1e-6);
    EXPECT_NEAR(GreatCircleDistance(0, -179, 0, 179), twoDegrees, 1e-6);
    EXPECT_NEAR(GreatCircleDistance(20, 179, 20, -179), GreatCircleDistance(20, -1, 20, 1), 1e-6);
}

TEST(GeoDistance, NaNGivesNaN) {
    EXPECT_TRUE(std::isnan(GreatCircleDistance(kNaN, 0, 0, 0)));
    EXPECT_TRUE(std::isnan(GreatCircleDistance(0, 0, 0, kNaN)));
}

// The haversine written out in one expression, as the distance is defined: a first
// position prepared once must give the same bits for every second position.
TEST(GeoDistance, PreparedOriginGivesTheHaversineBitForBit) {
    auto haversine = [](double lat1, double lon1, double lat2, double lon2) {
        const double k = 0.017453292519943295;
        double a = std::sin((lat2 * k - lat1 * k) / 2);
        double b = std::sin((lon2 - lon1) * k / 2);
        double h = a * a + std::cos(lat1 * k) * std::cos(lat2 * k) * (b * b);
        return 12734623.616554914 * std::asin(std::min(1.0, std::sqrt(h)));
    };
    uint32_t state = 2026;
    auto next = [&state](double low, double high) {
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * (state / 4294967296.0);
    };
    for (int i = 0; i < 2000; ++i) {
        const double lat1 = next(-90, 90), lon1 = next(-180, 180);
        const DistanceOrigin origin = MakeDistanceOrigin(lat1, lon1);
        for (int j = 0; j < 20; ++j) {
            // Near points as well as far ones: the centres around a test point.
            const double spread = j % 2 ? 180 : 2;
            const double lat2 = next(lat1 - spread, lat1 + spread), lon2 = next(lon1 - spread, lon1 + spread);
            const double expected = haversine(lat1, lon1, lat2, lon2);
            ASSERT_EQ(GreatCircleDistanceFrom(origin, lat2, lon2), expected) << lat1 << " " << lon1;
            ASSERT_EQ(GreatCircleDistance(lat1, lon1, lat2, lon2), expected);
        }
        EXPECT_EQ(GreatCircleDistanceFrom(origin, lat1, lon1), 0.0);
    }
}

TEST(GeoPointBetween, EndsAndMidpoint) {
    struct Case {
        double lat1, lon1, lat2, lon2;
    } cases[] = {{0, 0, 0, 90}, {48.7212, 2.3561, 40.6413, -73.7781}, {-33.9, 151.2, 35.5, 139.8}};
    for (const Case& c : cases) {
        double lat, lon;
        PointBetween(c.lat1, c.lon1, c.lat2, c.lon2, 0.0, lat, lon);
        EXPECT_NEAR(lat, c.lat1, 1e-9);
        EXPECT_NEAR(lon, c.lon1, 1e-9);
        PointBetween(c.lat1, c.lon1, c.lat2, c.lon2, 1.0, lat, lon);
        EXPECT_NEAR(lat, c.lat2, 1e-9);
        EXPECT_NEAR(lon, c.lon2, 1e-9);
    }
    double lat, lon;
    PointBetween(0, 0, 0, 90, 0.5, lat, lon);
    EXPECT_NEAR(lat, 0.0, 1e-12);
    EXPECT_NEAR(lon, 45.0, 1e-12);
}

TEST(GeoPointBetween, ChordStepsCrowdTowardTheEnds) {
    // The chord point at f = 0.25 lies closer to the start than a quarter of the arc.
    double lat, lon;
    PointBetween(0, 0, 0, 90, 0.25, lat, lon);
    EXPECT_NEAR(lat, 0.0, 1e-12);
    EXPECT_NEAR(lon, std::atan(1.0 / 3.0) * 180 / M_PI, 1e-9);  // tan(lon) = 0.25 / 0.75
}

TEST(GeoSpherical, ZeroVectorHasLatitudeAndLongitudeZero) {
    double lat = 1, lon = 1, radius = 1;
    ToSpherical(0, 0, 0, lat, lon, radius);
    EXPECT_EQ(lat, 0.0);
    EXPECT_EQ(lon, 0.0);
    EXPECT_EQ(radius, 0.0);
}

TEST(GeoSpherical, RoundTripAndAxes) {
    double x, y, z;
    ToCartesian(0, 0, 2, x, y, z);
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_NEAR(y, 0, 1e-15);
    EXPECT_NEAR(z, 2, 1e-15);
    ToCartesian(0, 90, 2, x, y, z);
    EXPECT_NEAR(x, 2, 1e-15);
    ToCartesian(90, 0, 2, x, y, z);
    EXPECT_NEAR(y, 2, 1e-15);
    double lat, lon, r;
    ToCartesian(-37.5, 123.25, 6367311.80825677, x, y, z);
    ToSpherical(x, y, z, lat, lon, r);
    EXPECT_NEAR(lat, -37.5, 1e-9);
    EXPECT_NEAR(lon, 123.25, 1e-9);
    EXPECT_NEAR(r, 6367311.80825677, 1e-6);
}

TEST(GeoPointBetween, AntipodesHalfwayStayFinite) {
    const double pairs[][4] = {{0, 0, 0, 180}, {90, 0, -90, 0}, {0, 90, 0, -90}};
    for (const auto& p : pairs) {
        double lat, lon;
        PointBetween(p[0], p[1], p[2], p[3], 0.5, lat, lon);
        EXPECT_TRUE(std::isfinite(lat)) << p[0] << "," << p[1];
        EXPECT_TRUE(std::isfinite(lon)) << p[0] << "," << p[1];
        EXPECT_LE(std::fabs(lat), 90.0);
    }
}

TEST(GeoDestination, DistanceZeroReturnsTheStart) {
    const double starts[][3] = {{0, 0, 90}, {48.7212, 2.3561, 268}, {-33.9, 151.2, -45}};
    for (const auto& s : starts) {
        double lat, lon;
        DestinationPoint(s[0], s[1], s[2], 0, lat, lon);
        EXPECT_NEAR(lat, s[0], 1e-9);
        EXPECT_NEAR(lon, s[1], 1e-9);
    }
}

TEST(GeoDestination, SixtyMilesAlongTheEquator) {
    // Sixty nautical miles are one degree of arc; the bearing turns counter-clockwise.
    struct Case {
        double bearing, distance, lon;
    } cases[] = {{90, 60, -1}, {-90, -60, -1}, {-90, 60, 1}, {90, -60, 1}};
    for (const Case& c : cases) {
        double lat, lon;
        DestinationPoint(0, 0, c.bearing, c.distance, lat, lon);
        EXPECT_NEAR(lat, 0.0, 1e-9) << c.bearing << " " << c.distance;
        EXPECT_NEAR(lon, c.lon, 1e-9) << c.bearing << " " << c.distance;
    }
}

TEST(GeoDestination, WestOfTheAntimeridianIsNotWrapped) {
    double lat, lon;
    DestinationPoint(10, -179.5, 90, 60, lat, lon);
    EXPECT_NEAR(lat, 9.998, 0.0005);
    EXPECT_NEAR(lon, -180.515, 0.0005);
    EXPECT_LT(lon, -180.0);
    EXPECT_NEAR(GreatCircleDistance(10, -179.5, lat, lon), 60 * kMetresPerMile, 1e-6);
}

TEST(GeoDestination, ResultLiesTheRequestedArcAway) {
    struct Case {
        double lat, lon, bearing, distance;
    } cases[] = {
        {0, 0, 90, 60},          {10, -179.5, 90, 60},     {48.7212, 2.3561, -268, -10},
        {-33.9, 151.2, 30, 500}, {65, -20, -135.5, 2500},  {-80, 170, 200, -1234},
        {0.5, 179.9, -90, 45},   {89, 0, 0, 30},           {35, -100, -359, 3000},
    };
    for (const Case& c : cases) {
        double lat, lon;
        DestinationPoint(c.lat, c.lon, c.bearing, c.distance, lat, lon);
        EXPECT_NEAR(GreatCircleDistance(c.lat, c.lon, lat, lon),
                    std::fabs(c.distance) * kMetresPerMile, 1e-6)
            << c.lat << "," << c.lon << " " << c.bearing << " " << c.distance;
        EXPECT_GE(lon, -360.0);
        EXPECT_LE(lon, 180.0);
    }
}

TEST(GeoDestination, NegatedBearingAndDistanceGoOutOnTheReciprocal) {
    // Bearing -h, distance -d: d miles on the clockwise true bearing h + 180.
    struct Case {
        double lat, lon;
        int heading;
        double distance;
    } cases[] = {{48.7212, 2.3561, 268, 10}, {40.6413, -73.7781, 44, 12}, {-33.9, 151.2, 160, 8},
                 {1.5, 103.9, 2, 15},        {64.1, -21.9, 90, 10}};
    for (const Case& c : cases) {
        double lat, lon;
        DestinationPoint(c.lat, c.lon, -c.heading, -c.distance, lat, lon);
        double course = InitialTrueCourse(c.lat, c.lon, lat, lon);
        EXPECT_LT(AngleGap(course, c.heading + 180.0), 1e-6) << c.heading;
        EXPECT_NEAR(GreatCircleDistance(c.lat, c.lon, lat, lon), c.distance * kMetresPerMile, 1e-6);
    }
}

TEST(GeoInitialTrueCourse, CoursesFromTheGeometry) {
    // Expectations from spherical trigonometry: tan C = sin dLon cos lat2 /
    // (cos lat1 sin lat2 - sin lat1 cos lat2 cos dLon), clockwise from north.
    struct Case {
        const char* what;
        double lat1, lon1, lat2, lon2;
        double course;
        double tolerance;
    } cases[] = {
        {"coinciding points", 47.25, 8.5, 47.25, 8.5, 0.0, 0.0},
        {"coinciding points at a pole", 90.0, 0.0, 90.0, 0.0, 0.0, 0.0},
        {"due north", 0.0, 0.0, 10.0, 0.0, 0.0, 0.0},
        {"due east", 0.0, 0.0, 0.0, 10.0, 90.0, 1e-12},
        {"due south", 0.0, 0.0, -10.0, 0.0, 180.0, 1e-12},
        {"due west", 0.0, 0.0, 0.0, -10.0, 270.0, 1e-12},
        {"north along a meridian at mid-latitude", 45.0, 10.0, 60.0, 10.0, 0.0, 1e-12},
        {"south along a meridian at mid-latitude", 45.0, 10.0, 30.0, 10.0, 180.0, 1e-12},
        // On the equator, east the short way across the antimeridian.
        {"east across the antimeridian", 0.0, 179.0, 0.0, -179.0, 90.0, 1e-12},
        {"west across the antimeridian", 0.0, -179.0, 0.0, 179.0, 270.0, 1e-12},
        // Along a parallel the great circle leaves poleward of east:
        // tan C = cot(dLon / 2) / sin lat, here sqrt 2.
        {"a quarter of the 45th parallel", 45.0, 0.0, 45.0, 90.0, 54.735610317245346, 1e-12},
        // From the equator tan C = sin dLon cot lat2: 1e-10 * cot 10 degrees west of north.
        {"a hair west of north", 0.0, 0.0, 10.0, -1e-10, 360.0 - 5.67128181961771e-10, 1e-13},
        // 5.7e-15 degrees west of north: doubles near 360 lie 5.7e-14 apart, so the one
        // nearest 360 - 5.7e-15 is 360 itself, which the course reports as 0 to stay in
        // [0, 360).
        {"a course that rounds to 360", 0.0, 0.0, 10.0, -1e-15, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        double course = InitialTrueCourse(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(course, c.course, c.tolerance) << c.what;
        EXPECT_GE(course, 0.0) << c.what;
        EXPECT_LT(course, 360.0) << c.what;
    }
}

TEST(GeoDestination, NaNStartGivesNaN) {
    double lat, lon;
    DestinationPoint(kNaN, 0, 90, 10, lat, lon);
    EXPECT_TRUE(std::isnan(lat));
    DestinationPoint(0, kNaN, 90, 10, lat, lon);
    EXPECT_TRUE(std::isnan(lon));
}

TEST(GeoReduceAngle, ValuesWithinTheModulusAreUnchanged) {
    const double values[] = {0.0, 1.0, -3.0, kTwoPi, -kTwoPi, 6.2831853071795, -0.0};
    for (double a : values) EXPECT_EQ(ReduceAngle(a, kTwoPi), a) << a;
}

TEST(GeoReduceAngle, AboveTheModulusSubtractsIt) {
    // The values a destination point passes lie up to about three half-turns above.
    EXPECT_EQ(ReduceAngle(7.0, kTwoPi), 7.0 - kTwoPi);
    EXPECT_EQ(ReduceAngle(9.42, kTwoPi), 9.42 - kTwoPi);
    EXPECT_EQ(ReduceAngle(13.0, kTwoPi), (13.0 - kTwoPi) - kTwoPi);
    EXPECT_EQ(ReduceAngle(350.0, 100.0), 50.0);
    EXPECT_EQ(ReduceAngle(300.0, 100.0), 100.0);  // |100| is not above 100: the loop stops
}

TEST(GeoReduceAngle, BelowMinusTheModulusComesUp) {
    EXPECT_EQ(ReduceAngle(-7.0, kTwoPi), -7.0 + kTwoPi);
    EXPECT_EQ(ReduceAngle(-350.0, 100.0), -50.0);
    double r = ReduceAngle(-20.0, kTwoPi);
    EXPECT_NEAR(r, -20.0 + 3 * kTwoPi, 1e-12);
}

TEST(GeoReduceAngle, HugeValuesEndInRange) {
    const double values[] = {1e300, -1e300, DBL_MAX, -DBL_MAX, 1e18, -1e18};
    for (double a : values) {
        double r = ReduceAngle(a, kTwoPi);
        EXPECT_LE(std::fabs(r), kTwoPi) << a;
    }
    EXPECT_NEAR(ReduceAngle(1000 * 360.0 + 12.5, 360.0), 12.5, 1e-9);
    EXPECT_NEAR(ReduceAngle(-(1000 * 360.0 + 12.5), 360.0), -12.5, 1e-9);
}

TEST(GeoReduceAngle, NonFiniteComesBackUnchanged) {
    EXPECT_TRUE(std::isnan(ReduceAngle(kNaN, kTwoPi)));
    EXPECT_EQ(ReduceAngle(kInf, kTwoPi), kInf);
    EXPECT_EQ(ReduceAngle(-kInf, kTwoPi), -kInf);
    // A modulus that could never bring the value into range ends at once too.
    EXPECT_EQ(ReduceAngle(5.0, 0.0), 5.0);
    EXPECT_EQ(ReduceAngle(-5.0, -1.0), -5.0);
    EXPECT_EQ(ReduceAngle(5.0, kNaN), 5.0);
}

}  // namespace
