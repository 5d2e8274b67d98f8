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

// The whole file as bytes; false with *error (the system's reason) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* content, std::string* error);
