// The planner's hand-written navigation data fixture (tests/plan/navdata).
#pragma once

#include <string>

#include "plan/nav_data.h"

std::string PlanFixtureDir();
// The fixture loaded; fails the calling test when it does not load.
const NavData& PlanFixture();
// Writes text gzip-compressed to path.
void WriteGzip(const std::string& path, const std::string& text);

// The test process keeps its caches (the navigation data index) in a temporary folder
// of its own: XDG_CACHE_HOME names it from the start, for the process and the programs
// it runs, and the folder goes at exit. The real navigation data are still looked up in
// the user's cache folder: LocateRealNavData looks where LocateNavData("") looks with
// the environment the tests were started with.
bool LocateRealNavData(NavDataFiles* files, std::string* dir);
// The fixture's folder with its index already built in this process's cache folder, so
// that a program run on it says nothing of building one.
std::string PlanFixtureDirIndexed();
// The temporary cache folder of this process.
std::string TestCacheHome();

// A program's standard error without the line a route command prints when it builds
// the navigation data index (each test process starts with an empty cache folder).
std::string WithoutIndexNote(const std::string& err);
