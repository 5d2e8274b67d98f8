// Placeholder: not written yet.
#include "atc/spelled_text.h"
void WriteSpelledText(char*) {}
