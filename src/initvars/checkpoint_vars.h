// The checkpoint variables of InitVars.
// Run state (shell/run_state.h): reads legs; writes script.
#pragma once

#include <cstdint>

struct AdvParams;

void WriteCheckpointVars(const AdvParams* params);
// 1 for departure-procedure legs (15-17), 2 for arrival-procedure legs (20-22), else 0.
int32_t ProcedureKind(int32_t type);
