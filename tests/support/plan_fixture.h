// The planner's hand-written navigation data fixture (tests/plan/navdata).
#pragma once

#include <string>

#include "plan/nav_data.h"

std::string PlanFixtureDir();
// The fixture loaded; fails the calling test when it does not load.
const NavData& PlanFixture();
// Writes text gzip-compressed to path.
void WriteGzip(const std::string& path, const std::string& text);
