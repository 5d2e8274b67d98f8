// The planner's great-circle steps beside the plug-in's own geometry (spherical.h, whose
// distance in metres it uses as it is): moving from a point along a true course, and the
// point a fraction of the way along a leg. Same sphere as GreatCircleDistance, but other
// formulas than DestinationPoint and PointBetween, which round differently: the plug-in's
// results depend on those, the planner's on these, and neither may stand in for the other.
#pragma once

#include "geo/degrees.h"

// The point metres away from (lat, lon) on the initial true course.
void MoveAlongTrueCourse(double lat, double lon, double trueCourse, double metres, double* latOut, double* lonOut);

// The point at fraction f (0 to 1) of the great circle from the first point to the
// second.
void PointAlongGreatCircle(double lat1, double lon1, double lat2, double lon2, double f, double* latOut, double* lonOut);

// A heading in whole degrees, 1 to 360 (north is 360), as runway tables and courses
// give it.
int WholeDegrees(double degrees);
