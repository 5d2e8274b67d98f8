// Executes the statement at the machine's current line and moves on to the next one,
// by the action the statement table gives its keyword.
#pragma once

#include "adventure/machine.h"

void ExecuteStatement(AdventureMachine* machine);
// What each line keeps of its reading for ExecuteStatement, by line index.
std::vector<LineCode> ReadLines(const std::vector<AdventureLine>& lines, const std::map<std::string, size_t>& labels);

// A value as the transcript shows it: whole numbers without decimals, others with up
// to four; texts as they stand.
std::string ValueText(const AdventureValue& value);
