// Splitting a path into drive, folder, name and extension. Both "\" and "/" separate
// path elements and a leading "X:" is a drive, on every platform.
#pragma once

#include <string>

struct PathParts {
    std::string drive;      // "D:" or empty
    std::string folder;     // up to and including the last separator
    std::string name;       // last element without its extension
    std::string extension;  // from the last dot of the last element, or empty
};

PathParts SplitPath(const std::string& path);
