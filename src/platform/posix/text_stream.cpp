// Placeholder: not written yet (no CR LF translation).
#include "platform/platform.h"
FILE* PlatformOpenText(const char* path, const char* mode) { return std::fopen(path, mode[0] == 'w' ? "w" : "r"); }
