// The GNU forms of options, turned into the separate words the commands parse:
// "--name=value" becomes "--name" "value" and "-oFILE" becomes "-o" "FILE". Everything
// after "--" is left as it stands, "--" included, for the command to take as operands.
#pragma once

#include <string>
#include <vector>

struct ExpandedArguments {
    std::vector<std::string> words;
    std::vector<char*> argv;  // points into words, ends with a null pointer
    int argc() const { return static_cast<int>(words.size()); }
};

// valueOptions: the options of the command that take a value ("--output", "-o", ...).
// "--name=value" of any other option is left whole, so the command reports it unknown.
void ExpandArguments(int argc, char** argv, const std::vector<std::string>& valueOptions,
                     ExpandedArguments* out);

// The option among flagOptions (those without a value) that word gives a value to, as
// "--force" of "--force=1"; "" when word is no such option.
std::string FlagGivenAValue(const std::string& word, const std::vector<std::string>& flagOptions);

// What a command says of an option word it does not take: "option --force takes no
// value" for one of its flagOptions given a value, else "unknown option WORD".
std::string UnknownOptionMessage(const std::string& word, const std::vector<std::string>& flagOptions);

// True for an argument that names an option: it begins with "-" and is not "-" alone
// (the standard input).
bool IsOptionWord(const std::string& word);
