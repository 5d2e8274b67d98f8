// Placeholder: not written yet.
#include "shell/header.h"
const char kProductVersionText[] = "2.X.X";
const char kLibraryVersionText[] = "2.0.0.6";
void WriteHeader(const char*) {}
void WriteWelcome() {}
