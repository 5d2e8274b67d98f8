// The names a script defines, collected once for the checker and the interpreter: its
// labels and the variables it declares.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "adventure/lines.h"

struct ScriptNames {
    std::map<std::string, size_t> labels;  // upper-case name -> line index; the first counts
    std::vector<std::string> declared;     // upper case, in the order of the DECLAREs
    struct Duplicate {
        size_t line, first;  // line indexes of a label defined again and of its first definition
    };
    std::vector<Duplicate> duplicateLabels;
};

ScriptNames CollectNames(const std::vector<AdventureLine>& lines);
