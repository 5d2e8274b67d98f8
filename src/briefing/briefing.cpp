// Placeholder: not written yet.
#include "briefing/briefing.h"
void WriteBriefing(const char*, const AdvParams*) {}
char* FormatDms(char* buffer, double, int) { buffer[0] = 0; return buffer; }
