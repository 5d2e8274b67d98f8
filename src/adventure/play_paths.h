// The sound paths of a script's PLAY statements.
#pragma once

#include <string>
#include <vector>

struct PlayPath {
    int line;  // from 1
    std::string path;
};

// Every PLAY with a quoted path, in file order (a PLAY of a variable names no file).
std::vector<PlayPath> CollectPlayPaths(const std::string& scriptText);
