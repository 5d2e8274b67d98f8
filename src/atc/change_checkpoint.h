// ChangeCheckpoint and one Chk subroutine per leg.
// Run state (shell/run_state.h): reads legs; writes script.
#pragma once

void WriteChangeCheckpoint();
