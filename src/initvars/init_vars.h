// The InitVars subroutine.
#pragma once

struct AdvParams;

void WriteInitVars(int takeoffAnnounce, int landingAnnounce, const AdvParams* params);
