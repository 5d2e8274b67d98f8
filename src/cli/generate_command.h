// advtwk2 generate: acts as the host for one flight file.
#pragma once

int RunGenerateCommand(int argc, char** argv);  // argv[0] is "generate"
