// Destination and intermediate points on the planner's sphere.
#include "geo/course_steps.h"

#include <cmath>

#include "geo/degrees.h"
#include "geo/spherical.h"

namespace {
// Matches half of kDistanceDiameter in spherical.cpp to well under a millimetre, so dividing a
// GreatCircleDistance by it gives the angle at the earth's centre. Change the two together.
constexpr double kRadius = 6367311.80825677;  // 40 007 000 / (2 pi) metres

// Both 180 and -180 are left as they are; 190 becomes -170.
double NormaliseLongitude(double lon) {
    while (lon > 180.0) lon -= 360.0;
    while (lon < -180.0) lon += 360.0;
    return lon;
}
}  // namespace

void MoveAlongTrueCourse(double lat, double lon, double trueCourse, double metres, double* latOut, double* lonOut) {
    double delta = metres / kRadius;
    double phi1 = lat * kRadiansPerDegree, lambda1 = lon * kRadiansPerDegree;
    double theta = trueCourse * kRadiansPerDegree;
    double sinPhi2 = std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(theta);
    // Rounding near a pole can push the sine just past 1, where asin would return NaN.
    double phi2 = std::asin(std::fmax(-1.0, std::fmin(1.0, sinPhi2)));
    // The difference is added, so course 90 from the equator increases the longitude;
    // DestinationPoint subtracts it.
    double lambda2 = lambda1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                                          std::cos(delta) - std::sin(phi1) * sinPhi2);
    *latOut = phi2 * kDegreesPerRadian;
    *lonOut = NormaliseLongitude(lambda2 * kDegreesPerRadian);
}

void PointAlongGreatCircle(double lat1, double lon1, double lat2, double lon2, double f, double* latOut, double* lonOut) {
    double delta = GreatCircleDistance(lat1, lon1, lat2, lon2) / kRadius;
    // Coincident points would make both weights below divide by zero.
    if (delta == 0.0) {
        *latOut = lat1;
        *lonOut = lon1;
        return;
    }
    double phi1 = lat1 * kRadiansPerDegree, lambda1 = lon1 * kRadiansPerDegree;
    double phi2 = lat2 * kRadiansPerDegree, lambda2 = lon2 * kRadiansPerDegree;
    // The weights divide the arc, not the chord, evenly: f = 0 gives 1 and 0, f = 1 gives 0 and 1.
    double a = std::sin((1 - f) * delta) / std::sin(delta);
    double b = std::sin(f * delta) / std::sin(delta);
    double x = a * std::cos(phi1) * std::cos(lambda1) + b * std::cos(phi2) * std::cos(lambda2);
    double y = a * std::cos(phi1) * std::sin(lambda1) + b * std::cos(phi2) * std::sin(lambda2);
    double z = a * std::sin(phi1) + b * std::sin(phi2);
    *latOut = std::atan2(z, std::sqrt(x * x + y * y)) * kDegreesPerRadian;
    *lonOut = std::atan2(y, x) * kDegreesPerRadian;
}

int WholeDegrees(double degrees) {
    // The double fmod brings negative angles into range before rounding: -90 gives 270. 359.6
    // rounds to 360, while 0.4 rounds to 0 and becomes 360 below.
    long h = std::lround(std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0));
    if (h <= 0) h += 360;
    if (h > 360) h -= 360;
    return static_cast<int>(h);
}
