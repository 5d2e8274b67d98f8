// The values of the simulator's built-ins in the preview, with the meanings that
// builtins.cpp states.
#pragma once

#include <string>
#include <vector>

#include "adventure/machine.h"

// A built-in function's value; false with *error for an unknown function or wrong arguments.
bool BuiltinFunctionValue(AdventureMachine* machine, const std::string& upperName,
                          const std::vector<double>& args, double* out, std::string* error);
// A built-in variable's value; false when the name is no built-in variable.
bool BuiltinVariableValue(AdventureMachine* machine, const std::string& upperName, double* out);
// Sets a built-in variable. Returns false when the name is no built-in variable; sets
// *error when it is one the script cannot set.
bool SetBuiltinVariable(AdventureMachine* machine, const std::string& upperName, double value,
                        std::string* error);
