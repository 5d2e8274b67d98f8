// Placeholder: not written yet.
#include "initvars/profile_vars.h"
void WriteProfileVars(const AdvParams*) {}
int32_t RoundUpToHundred(int32_t value) { return value; }
