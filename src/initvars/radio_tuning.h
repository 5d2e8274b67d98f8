// NAV1 and ADF tuned to the aids nearest the departure.
// Run state (shell/run_state.h): reads legs (the first); writes script, through
// ScriptPrint, whatever stream is passed.
#pragma once

#include <cstdio>

void WriteRadioTuning(FILE* stream);
