// The planner's great-circle steps, against points worked out by hand on the sphere of
// 40 007 000 m circumference (one degree of arc: 40 007 000 / 360 m).
#include <gtest/gtest.h>

#include <cmath>

#include "geo/course_steps.h"
#include "geo/spherical.h"

namespace {

constexpr double kMetresPerDegreeOfArc = 40007000.0 / 360.0;

// Longitude difference folded into [0, 180], so that 180 and -180 are the same.
double LongitudeGap(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

TEST(GeoCourseSteps, MovingAlongATrueCourseEndsWhereTheArcSays) {
    struct Case {
        double lat, lon, course, degrees;  // degrees of arc travelled
        double lat2, lon2;
    } cases[] = {
        {0, 0, 90, 1, 0, 1},          // east along the equator
        {0, 0, 0, 1, 1, 0},           // north along a meridian
        {0, 0, 180, 10, -10, 0},      // south
        {0, 0, 270, 30, 0, -30},      // west: courses turn clockwise, unlike DestinationPoint
        {0, 179.5, 90, 1, 0, -179.5}, // over the date line, the longitude folded back
        {89.5, 0, 0, 1, 89.5, 180},   // over the pole onto the far meridian
        {45, 10, 123, 0, 45, 10},     // no distance: the start itself
    };
    for (const Case& c : cases) {
        double lat = 0, lon = 0;
        MoveAlongTrueCourse(c.lat, c.lon, c.course, c.degrees * kMetresPerDegreeOfArc, &lat, &lon);
        EXPECT_NEAR(lat, c.lat2, 1e-9) << c.lat << "," << c.lon << " course " << c.course;
        EXPECT_NEAR(LongitudeGap(lon, c.lon2), 0.0, 1e-9) << c.lat << "," << c.lon << " course " << c.course;
        EXPECT_GE(lon, -180.0);
        EXPECT_LE(lon, 180.0);
    }
}

TEST(GeoCourseSteps, PointAlongAGreatCircleIsAtItsFraction) {
    struct Case {
        double lat1, lon1, lat2, lon2, f;
        double lat, lon;
    } cases[] = {
        {0, 0, 0, 90, 0.5, 0, 45},
        {0, 0, 0, 90, 0.0, 0, 0},
        {0, 0, 0, 90, 1.0, 0, 90},
        {0, 0, 90, 0, 0.5, 45, 0},
        {0, 0, 0, 60, 0.25, 0, 15},
        {10, 170, 10, 170, 0.5, 10, 170},  // one point: the start, with no division by zero
        {0, 170, 0, -170, 0.5, 0, 180},    // across the date line
    };
    for (const Case& c : cases) {
        double lat = -1, lon = -1;
        PointAlongGreatCircle(c.lat1, c.lon1, c.lat2, c.lon2, c.f, &lat, &lon);
        EXPECT_NEAR(lat, c.lat, 1e-9) << "f " << c.f << " of " << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2;
        EXPECT_NEAR(LongitudeGap(lon, c.lon), 0.0, 1e-9) << "f " << c.f << " to " << c.lat2 << "," << c.lon2;
    }
}

// A quarter of the way along a leg is a quarter of its length from the start, measured
// by the plug-in's own distance.
TEST(GeoCourseSteps, PointAlongAGreatCircleSplitsTheDistance) {
    double lat = 0, lon = 0;
    PointAlongGreatCircle(48.7, 2.4, 50.0, 8.6, 0.25, &lat, &lon);
    double whole = GreatCircleDistance(48.7, 2.4, 50.0, 8.6);
    EXPECT_NEAR(GreatCircleDistance(48.7, 2.4, lat, lon), whole / 4, 1e-3);
    EXPECT_NEAR(GreatCircleDistance(lat, lon, 50.0, 8.6), whole * 3 / 4, 1e-3);
}

TEST(GeoCourseSteps, WholeDegreesRunFromOneTo360) {
    struct Case {
        double degrees;
        int whole;
    } cases[] = {{0, 360}, {360, 360}, {0.4, 360}, {359.6, 360}, {0.5, 1}, {-90, 270},
                 {-0.4, 360}, {720.2, 360}, {45.49, 45}, {-359.4, 1}, {1080 + 179.5, 180}};
    for (const Case& c : cases) EXPECT_EQ(WholeDegrees(c.degrees), c.whole) << c.degrees;
}

}  // namespace
