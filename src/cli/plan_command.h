// advtwk2 plan: builds a flight file and its runway INI file from a route line or a
// planner's file.
#pragma once

int RunPlanCommand(int argc, char** argv);  // argv[0] is "plan"
