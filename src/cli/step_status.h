// The exit statuses of the shared steps the commands call: planning (plan/plan_step.h)
// and making the voices (voice/script_voices.h).
#pragma once

#include "plan/plan_step.h"
#include "voice/script_voices.h"

// 0 planned, 64 a choice that does not read, 1 refused, 66 no navigation data, 2 the
// files not written.
int PlanExitStatus(PlanEnd end);

// 0 done, 66 unreadable, 1 refused, 2 not written.
int VoicesExitStatus(VoicesEnd end);
