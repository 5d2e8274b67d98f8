// Finds the faults of an adventure script: undefined or duplicate labels, unbalanced
// IF blocks, unclosed strings, undeclared variables, and called labels from which the
// flow can run into the end of the file without a RETURN.
#pragma once

#include <string>
#include <vector>

#include "adventure/lines.h"

struct CheckFinding {
    int line;
    bool warning;  // an assignment with no value; not a fault
    std::string message;
};

std::vector<CheckFinding> CheckAdventure(const std::vector<AdventureLine>& lines);
