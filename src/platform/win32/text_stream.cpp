#include <cstdio>

#include "platform/platform.h"

// The C runtime's own text mode ("wt", "rt") does the CR LF translation.
FILE* PlatformOpenText(const char* path, const char* mode) { return std::fopen(path, mode); }
