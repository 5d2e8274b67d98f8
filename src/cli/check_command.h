// advtwk2 check: reports the faults of an adventure script.
#pragma once

int RunCheckCommand(int argc, char** argv);  // argv[0] is "check"
