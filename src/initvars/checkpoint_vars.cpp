// Placeholder: not written yet.
#include "initvars/checkpoint_vars.h"
void WriteCheckpointVars(const AdvParams*) {}
int32_t ProcedureKind(int32_t) { return 0; }
