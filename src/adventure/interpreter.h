// The interpreter of the adventure language: loads a script into a machine and runs it
// statement by statement, from its first line or from a called label, until it ends.
#pragma once

#include <string>

#include "adventure/machine.h"

// Parses the script and declares every DECLAREd variable with the value 0.
void LoadAdventure(const std::string& text, AdventureMachine* machine);

// Runs the label as a gosub until it returns (RunEnd::Returned) or the run ends.
RunEnd CallLabel(AdventureMachine* machine, const std::string& label);
// Runs the script from its first line until it ends.
RunEnd RunAdventure(AdventureMachine* machine);

// Runs one statement (or ends the run at its end or a bound): a driver that takes the
// world from outside runs the loop itself, refreshing the world before the statements
// that read it (world_reads.h) and after each WAIT, and sending on the radios set.
void StepAdventure(AdventureMachine* machine);
