#include <cstdio>

#include "platform/platform.h"

void PlatformErrorBox(const char* text) { std::fprintf(stderr, "Error: %s\n", text); }
