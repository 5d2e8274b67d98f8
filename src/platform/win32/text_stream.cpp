#include <cstdio>

#include "platform/platform.h"

// The C runtime's own text mode ("wt", "rt") does the CR LF translation.
FILE* PlatformOpenText(const char* path, const char* mode) { return std::fopen(path, mode); }

// The C runtime's own buffer cannot be written into: the formatter writes through fwrite.
char* PlatformTextRoom(FILE*, size_t, size_t*) { return nullptr; }

void PlatformTextWritten(FILE*, size_t) {}
