// Reads a whole file into memory, as the command-line program and the flight file
// reader need it: bytes unchanged, a folder refused, any kind of file (a pipe too) up to
// a limit, so that a device that never ends (/dev/zero) cannot grow it without bound.
#pragma once

#include <cstddef>
#include <string>

#include "files/size_bounds.h"

// Appends the file's bytes to *text; false with the system's reason ("No such file or
// directory", "Is a directory", ...) when it cannot be read, or "larger than 128 MB"
// when it holds more than kWholeFileLimitBytes (*text is then left as it was).
bool ReadWholeFile(const std::string& path, std::string* text, std::string* reason);
