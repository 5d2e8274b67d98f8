// Great-circle steps the planner needs beyond the plug-in's own geometry (geo/spherical.h,
// whose distance in metres and initial true course in degrees it uses as they are):
// moving from a point along a true course, and the point a fraction of the way along a
// leg. Same sphere as GreatCircleDistance.
#pragma once

#include "geo/degrees.h"

// The point metres away from (lat, lon) on the initial true course.
void MoveAlong(double lat, double lon, double trueCourse, double metres, double* latOut, double* lonOut);

// The point at fraction f (0 to 1) of the great circle from the first point to the
// second.
void PointAlong(double lat1, double lon1, double lat2, double lon2, double f, double* latOut, double* lonOut);

// A heading in whole degrees, 1 to 360 (north is 360), as runway tables and courses
// give it.
int WholeDegrees(double degrees);
