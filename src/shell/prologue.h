// The commented prologue of the script: the parameter dump and the list of legs.
// Run state (shell/run_state.h): reads legs; writes script.
#pragma once

struct AdvParams;

void WriteParameterDump(const AdvParams* params);
void WriteLegsComment();
// The separator, the dump when the settings ask for it, and the legs comment.
void WritePrologue(const AdvParams* params);
