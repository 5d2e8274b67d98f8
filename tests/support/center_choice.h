// The plug-in's rule for centres, restated for the planner's tests: the centres are
// numbered in the order the route's test points (every 30 km of each leg) first come
// more than 5 nm inside their ranges, those of one test point in the host's order; at
// a position the highest-numbered centre whose range covers it is the one called.
#pragma once

#include <string>
#include <vector>

#include "plan/flight_plan.h"

// The host's indexes of the centres in the plug-in's numbering.
std::vector<size_t> PluginCenterNumbering(const PlannedFlight& flight);

// The names of the centres called along the legs (sampled every 2 nm), each run of
// one centre once; "-" where none covers.
std::vector<std::string> CentersCalledAlong(const PlannedFlight& flight);
