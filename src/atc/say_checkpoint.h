// SayNextCheckpoint and one subroutine per checkpoint.
// Run state (shell/run_state.h): reads legs; writes script.
#pragma once

void WriteSayNextCheckpoint();
