// Placeholder: not written yet.
#include "cli/cli.h"
int RunCli(int, char**) { return 64; }
