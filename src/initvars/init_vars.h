// The InitVars subroutine.
// Run state (shell/run_state.h), its parts' together: reads legs, departureRunways,
// arrivalRunways and filedAltitude (set by the header before); fills centers, which the
// run has created empty, setting runRecordLost when a centre cannot be kept; writes script.
#pragma once

struct AdvParams;

void WriteInitVars(int takeoffAnnounce, int landingAnnounce, const AdvParams* params);
