// The options dialog without a window: the answers given on the command line, or asked
// on a terminal, fed through the dialog's logic as clicks on the boxes and OK.
#pragma once

#include <cstdio>

#include "platform/posix/posix_config.h"

// Asks question on out ("<question>? [y/N] ") and reads one line from in: 1 for "y" or
// "yes" in any letter case (blanks around ignored), 0 for anything else or end of input.
int PosixAskYesNo(const char* question, FILE* in, FILE* out);

// Runs the dialog with config's answers, asking the unanswered questions through in and
// out when config is interactive. Returns 0 when the dialog ended with OK, -1 when it
// counts as not shown (not interactive and no answer given), leaving the switches alone.
long PosixRunOptionsDialog(const PosixPlatformConfig& config, FILE* in, FILE* out);
