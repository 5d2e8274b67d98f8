// Executes the statement at the machine's current line and moves on to the next one.
#pragma once

#include "adventure/interpreter.h"

void ExecuteStatement(AdventureMachine* machine);

// A value as the transcript shows it: whole numbers without decimals, others with up
// to four; texts as they stand.
std::string ValueText(const AdventureValue& value);
