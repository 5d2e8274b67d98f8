// A user's own list of control centres: CSV lines "name, latitude, longitude, range,
// frequency, lower altitude, upper altitude"; "#" starts a comment line, and a first
// line whose first field is "name" is a heading.
#pragma once

#include <string>
#include <vector>

#include "plan/flight_plan.h"

bool ReadCentersFile(const std::string& path, std::vector<PlannedCenter>* centers, std::string* error);
