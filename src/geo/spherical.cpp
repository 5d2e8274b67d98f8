// Placeholder: not written yet.
#include "geo/spherical.h"
double GreatCircleDistance(double, double, double, double) { return 0; }
void PointBetween(double lat1, double lon1, double, double, double, double& lat, double& lon) { lat = lat1; lon = lon1; }
void DestinationPoint(double lat1, double lon1, double, double, double& lat, double& lon) { lat = lat1; lon = lon1; }
void ToCartesian(double, double, double, double& x, double& y, double& z) { x = y = z = 0; }
void ToSpherical(double, double, double, double& a, double& b, double& r) { a = b = r = 0; }
double ReduceAngle(double a, double) { return a; }
