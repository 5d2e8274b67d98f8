// The error box: "Error: " and the text, one line on standard error.
#include <cstdio>

#include "platform/platform.h"

void PlatformErrorBox(const char* text) { std::fprintf(stderr, "Error: %s\n", text ? text : ""); }
