// What the adventure checker knows of the simulator's adventure language.
#pragma once

#include <string>

enum class BuiltinKind { Function, Variable };

struct AdventureBuiltin {
    const char* name;
    BuiltinKind kind;
    const char* meaning;
};

// The simulator's functions and variables, one list, each with its meaning.
extern const AdventureBuiltin kAdventureBuiltins[];
extern const int kAdventureBuiltinCount;

// The statements, by their first word.
struct AdventureStatement {
    const char* word;
    const char* meaning;
};
extern const AdventureStatement kAdventureStatements[];
extern const int kAdventureStatementCount;

// Names compare without letter case.
const AdventureBuiltin* FindBuiltin(const std::string& name);
bool IsStatementWord(const std::string& word);
std::string UpperCase(std::string text);
