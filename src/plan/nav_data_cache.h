// The navigation data through its index in the cache folder: read from the index when
// it was built from the same files, else loaded from the files and the index (re)built.
#pragma once

#include <string>

#include "plan/nav_data.h"

// ${XDG_CACHE_HOME:-$HOME/.cache}/advtwk2, or "" when neither variable is set.
std::string NavIndexFolder();

// The index's path in folder for these files (one index per set of data files).
std::string NavIndexPath(const std::string& folder, const NavDataFiles& files);

// Loads the data into *data (which must be empty). With the index of folder in place and
// built from these files (same paths, sizes and modification times), the index alone is
// read; otherwise the files are loaded and the index written (through a temporary, then
// renamed into place). *note is then one line to tell the user: that the index was built
// (and why, when one was there), or, when it could not be written, why, and that the data
// were read without it; empty when the index was read. An empty folder means no index.
// False with *error as LoadNavData gives it.
bool OpenNavData(const NavDataFiles& files, const std::string& folder, NavData* data, std::string* note,
                 std::string* error);
