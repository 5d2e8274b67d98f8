// Placeholder: not written yet.
#include "initvars/runway_vars.h"
void WriteRunwayVars() {}
void RunwayNumberText(char*) {}
