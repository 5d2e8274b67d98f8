// The simulator's built-in functions and variables, one table: name, arguments, whether
// a script may set it, meaning. The checker, the interpreter and `preview --help` read it.
#pragma once

#include <string>

enum class BuiltinKind { Function, Variable };

struct AdventureBuiltin {
    const char* name;
    BuiltinKind kind;
    int arguments;  // a function's; 0 for a variable
    bool settable;  // a variable the script may assign
    const char* meaning;
};

// The simulator's functions and variables, one list, each with its meaning.
extern const AdventureBuiltin kAdventureBuiltins[];
extern const int kAdventureBuiltinCount;

// Names compare without letter case.
const AdventureBuiltin* FindBuiltin(const std::string& name);
