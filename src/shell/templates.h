// Copies the four template files of the host installation into the script.
// Run state (shell/run_state.h): writes script, straight through the C library (nothing
// when there is none); reads nothing else.
#pragma once

void CopyTemplates();
