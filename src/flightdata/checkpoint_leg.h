// Which of the host's legs are the script's checkpoints, and the ident each goes by: the
// one rule that the plug-in's run and the stand-in host's reading of a flight share.
#pragma once

#include "flightdata/plan_leg.h"

// false when the leg is no checkpoint: the top of climb and the bottom of descent when
// dropClimbAndDescent. Otherwise true, with the leg's ident trimmed of trailing blanks
// (the name's first five characters, trimmed, when it has none) and the top of climb and
// bottom of descent named TOC and BOD. Texts are read within their fields: the host may
// fill one to its end without a NUL.
bool MakeCheckpointLeg(PlanLeg* leg, bool dropClimbAndDescent);
