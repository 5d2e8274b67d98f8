// What the preview reports of the generated subroutines when the script calls them:
// the runways chosen, the centre hand-offs, the legs begun and the weather set.
#pragma once

#include <string>

#include "adventure/interpreter.h"

void ObserveCall(AdventureMachine* machine, const std::string& upperLabel);
void ObserveReturn(AdventureMachine* machine, const std::string& upperLabel);

// The designator of a runway number as the script keeps it: 270 -> "27", 271 -> "27L",
// 272 -> "27C", 273 -> "27R", 90 -> "09", 93 -> "09R".
std::string RunwayDesignator(double number);
