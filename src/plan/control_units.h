// The control units a pilot is handed to along a route, as centres for the plug-in.
#pragma once

#include <string>
#include <vector>

#include "plan/nav_data.h"
#include "plan/planned_center.h"
#include "plan/route.h"

// The units in the order flown: the departure's own departure (else approach) unit,
// the en-route units (frequency rows of airports within 40 nm of the route whose names
// hold CENTER, CENTRE, CONTROL, RADAR, ACC or CTR; where a region, the first letter of
// the airports' identifiers, has none, one general entry for it), the arrival's
// approach (else departure) unit. Each gets a stretch of the route and a circle round
// it; the plug-in numbers the centres in the order the route first enters their
// circles and takes, at each point, the highest-numbered circle that covers it, so the
// unit of each stretch is the one chosen there. *out is in the host's order: last
// stretch first (between centres entered at one test point the plug-in numbers the
// earlier in the host's order lower, and the later stretch must lose there).
void PlanControlUnits(const NavData& data, const Route& route, std::vector<PlannedCenter>* out);

// Whether two unit names are one unit's: equal once blanks and punctuation are taken
// out, or, from six letters on, one letter apart ("MC GUIRE", "MC QUIRE").
bool SameUnitName(const std::string& a, const std::string& b);

// The region of an airport identifier: its first letter (ICAO's regions), "?" for none.
std::string RegionOf(const std::string& ident);
