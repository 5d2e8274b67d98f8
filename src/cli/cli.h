// The command-line program advtwk2.
#pragma once

// Runs the program; returns its exit status.
int RunCli(int argc, char** argv);
