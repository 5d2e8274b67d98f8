// Great-circle geometry on a spherical earth. Pure functions: no state, no errors.
#pragma once

// Distance in metres between two positions in degrees (haversine).
double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2);
// A first position of GreatCircleDistance with its latitude terms worked out once, for
// measuring many second positions from it: GreatCircleDistanceFrom(DistanceOrigin(a, b),
// c, d) is GreatCircleDistance(a, b, c, d), bit for bit.
struct DistanceOrigin {
    double latitude, longitude;  // degrees
    double phi;                  // latitude in radians
    double cosPhi;
};
DistanceOrigin MakeDistanceOrigin(double latitude, double longitude);
double GreatCircleDistanceFrom(const DistanceOrigin& origin, double lat2, double lon2);
// The point at fraction f along the chord between two positions, back on the sphere.
void PointBetween(double lat1, double lon1, double lat2, double lon2, double f, double& lat,
                  double& lon);
// The point distance nautical miles from (lat1, lon1) on bearing degrees; the
// longitude difference is subtracted (bearings turn counter-clockwise for east-positive
// longitudes).
void DestinationPoint(double lat1, double lon1, double bearing, double distance, double& lat,
                      double& lon);
void ToCartesian(double latitude, double longitude, double radius, double& x, double& y,
                 double& z);
void ToSpherical(double x, double y, double z, double& latitude, double& longitude,
                 double& radius);
double ReduceAngle(double a, double m);
// The initial true course from the first point to the second, degrees in [0, 360);
// 0 when the points coincide.
double InitialTrueCourse(double lat1, double lon1, double lat2, double lon2);
