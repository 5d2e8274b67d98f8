// The runway-use rules of apt.dat (rows 1000 to 1110): the traffic flow the wind
// selects, and the runways of each flow for the aircraft's class.
#pragma once

#include <string>
#include <vector>

#include "plan/aircraft_profile.h"
#include "plan/nav_data.h"

// The runways the rules give an operation (departures or arrivals) of the aircraft's
// class: those of the flow the wind selects, and those of any flow. Both empty when
// the airport has no rules for it.
struct RunwayUse {
    std::string flow;                  // the selected flow's name; "" none selected
    std::vector<std::string> selected; // its runways, in the rows' order
    std::vector<std::string> anyFlow;  // the runways of all flows
};

// The flows in file order; the first whose wind rules (rows 1001: direction from-to,
// clockwise, and the highest speed in knots; any of them may pass, a flow without one
// always does) pass the wind is selected; calm (windKnots 0) passes any direction.
// Ceiling, visibility and time rules (1002 to 1004) are not weighed. Rows 1100 name a
// runway, its operations (arrivals, departures, all) and the classes (heavy, jets,
// turboprops, props, helos, all); the aircraft's class is heavy for a heavy aircraft,
// else jets, turboprops or props by its kind.
RunwayUse RunwayUseFor(const Airport& airport, const AircraftProfile& aircraft, bool departures, int windFrom,
                       int windKnots);
