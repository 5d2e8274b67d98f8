// Reading a whole input file for a command.
#pragma once

#include <string>

// The whole file as bytes; false with *error (the system's reason) when it cannot be
// read, a folder included.
bool ReadWholeFile(const std::string& path, std::string* content, std::string* error);
