// The planning options that plan, generate, preview and fly share, read into the
// planning step's request (plan/plan_step.h).
#pragma once

#include <string>
#include <vector>

#include "cli/option_table.h"
#include "plan/plan_step.h"

// The planning options' rows, filling *request; each may be given once.
void AddPlanOptionRows(PlanRequest* request, std::vector<OptionRow>* rows);

// The first planning option given, as "--cruise", or "" when none is.
std::string FirstPlanOption(const PlanRequest& request);

// The planning options' lines of the commands' help.
extern const char kPlanOptionsHelp[];
