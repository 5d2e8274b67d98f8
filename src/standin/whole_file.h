// Reads a whole file into memory, as the command-line program and the flight file
// reader need it: bytes unchanged, a folder refused.
#pragma once

#include <string>

// Appends the file's bytes to *text; false with the system's reason ("No such file or
// directory", "Is a directory", ...) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* text, std::string* reason);
