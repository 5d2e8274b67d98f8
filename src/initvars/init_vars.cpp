// Placeholder: not written yet.
#include "initvars/init_vars.h"
void WriteInitVars(int, int, const AdvParams*) {}
