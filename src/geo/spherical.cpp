#include "geo/spherical.h"

#include <cmath>

#include "geo/degrees.h"

// The constants are the double values of the expressions beside them.
static constexpr double kRadiansPerNauticalMile = 0.0002908882086657216;  // pi/10800
static constexpr double kDistanceDiameter = 12734623.616554914;     // 40 007 000/pi metres
static constexpr double kCartesianRadius = 6367311.80825677;        // cancels out of results
static constexpr double kHalfPi = 1.5707963267948966;
static constexpr double kPi = 3.141592653589793;
static constexpr double kTwoPi = 6.283185307179586;

// Rounding can push the argument of asin/acos just past +-1 for antipodal points.
// A NaN stays NaN (std::min/std::max would turn it into -1).
static double ClampUnit(double v) {
    if (v > 1.0) return 1.0;
    if (v < -1.0) return -1.0;
    return v;
}

DistanceOrigin MakeDistanceOrigin(double latitude, double longitude) {
    const double phi = latitude * kRadiansPerDegree;
    return DistanceOrigin{latitude, longitude, phi, std::cos(phi)};
}

double GreatCircleDistanceFrom(const DistanceOrigin& origin, double lat2, double lon2) {
    if (origin.latitude == lat2 && origin.longitude == lon2) return 0.0;
    double phi2 = lat2 * kRadiansPerDegree;
    double dLambda = (lon2 - origin.longitude) * kRadiansPerDegree;
    double dPhi = phi2 - origin.phi;
    double sinHalfDPhi = std::sin(dPhi / 2);
    double sinHalfDLambda = std::sin(dLambda / 2);
    double h = sinHalfDPhi * sinHalfDPhi +
               origin.cosPhi * std::cos(phi2) * (sinHalfDLambda * sinHalfDLambda);
    return kDistanceDiameter * std::asin(ClampUnit(std::sqrt(h)));
}

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2) {
    if (lat1 == lat2 && lon1 == lon2) return 0.0;
    return GreatCircleDistanceFrom(MakeDistanceOrigin(lat1, lon1), lat2, lon2);
}

void ToCartesian(double latitude, double longitude, double radius, double& x, double& y,
                 double& z) {
    double theta = (90 - latitude) * kRadiansPerDegree;  // colatitude
    double lambda = longitude * kRadiansPerDegree;
    x = radius * std::sin(theta) * std::sin(lambda);
    y = radius * std::cos(theta);
    z = radius * std::sin(theta) * std::cos(lambda);
}

// The zero vector (antipodal points halfway) has no direction: it is given latitude 0,
// longitude 0 and radius 0 rather than a division by zero.
void ToSpherical(double x, double y, double z, double& latitude, double& longitude,
                 double& radius) {
    radius = std::sqrt(x * x + y * y + z * z);
    if (radius == 0) {
        latitude = 0;
        longitude = 0;
        return;
    }
    longitude = std::atan2(x, z) * kDegreesPerRadian;
    latitude = 90 - std::acos(ClampUnit(y / radius)) * kDegreesPerRadian;
}

void PointBetween(double lat1, double lon1, double lat2, double lon2, double f, double& lat,
                  double& lon) {
    double x1, y1, z1, x2, y2, z2;
    ToCartesian(lat1, lon1, kCartesianRadius, x1, y1, z1);
    ToCartesian(lat2, lon2, kCartesianRadius, x2, y2, z2);
    double x = x1 + f * (x2 - x1);
    double y = y1 + f * (y2 - y1);
    double z = z1 + f * (z2 - z1);
    double radius;
    ToSpherical(x, y, z, lat, lon, radius);
}

void DestinationPoint(double lat1, double lon1, double bearing, double distance, double& lat,
                      double& lon) {
    double phi1 = lat1 * kRadiansPerDegree;
    double theta = bearing * kRadiansPerDegree;
    double delta = distance * kRadiansPerNauticalMile;
    double phi2 = kHalfPi - std::acos(ClampUnit(std::sin(phi1) * std::cos(delta) +
                                                std::cos(phi1) * std::sin(delta) * std::cos(theta)));
    lat = phi2 * kDegreesPerRadian;
    double dLambda = std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                                std::cos(delta) - std::sin(phi1) * std::sin(phi2));
    lon = (ReduceAngle(lon1 * kRadiansPerDegree - dLambda + kPi, kTwoPi) - kPi) * kDegreesPerRadian;
}

// Repeated subtraction for the values callers pass (a little above m at most), so
// their results keep every bit; a value below -m is brought up by repeated addition;
// a value many moduli away is first reduced with fmod so the loop stays short. A
// non-finite value, or a modulus that is not a positive number, is returned unchanged.
double ReduceAngle(double a, double m) {
    if (!std::isfinite(a) || !std::isfinite(m) || m <= 0) return a;
    if (std::fabs(a) > 64 * m) a = std::fmod(a, m);
    while (std::fabs(a) > m) a = a > 0 ? a - m : a + m;
    return a;
}

double InitialTrueCourse(double lat1, double lon1, double lat2, double lon2) {
    if (lat1 == lat2 && lon1 == lon2) return 0.0;
    double phi1 = lat1 * kRadiansPerDegree;
    double phi2 = lat2 * kRadiansPerDegree;
    double dLambda = (lon2 - lon1) * kRadiansPerDegree;
    double course = std::atan2(std::sin(dLambda) * std::cos(phi2),
                               std::cos(phi1) * std::sin(phi2) -
                                   std::sin(phi1) * std::cos(phi2) * std::cos(dLambda)) *
                    kDegreesPerRadian;
    if (course < 0) course += 360.0;
    if (course >= 360.0) course = 0.0;  // a sum that rounds to 360
    return course;
}
