// The one option parser of the commands: each command lists its options as rows of
// data (the option's names, the kind of value it takes, where the value goes) and the
// parser reads the words by them, in the GNU forms of cli/argument_forms.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class OptionKind {
    Help,     // -h, --help: the parse ends for the command to show its help
    Flag,     // no value: *flag becomes true
    Choice,   // no value: *integer becomes low (one of two answers to the same box)
    Text,     // the next word, whatever it is, empty too: into *text
    Path,     // the next word, not empty: into *text
    Number,   // the next word, decimal digits from low to high: into *number
    Wind,     // the next word, DIR/KT (0 to 360 degrees, 0 to 200 knots): into pair[0], pair[1]
    Address,  // the next word, HOST:PORT (fgfs/props_client.h): into *text and *integer
    Clock,    // the next word, HH:MM from 00:00 to 23:59: into *text
};

struct OptionRow {
    const char* name = "";             // "--output"
    const char* shortName = nullptr;   // "-o", or none
    OptionKind kind = OptionKind::Flag;
    const char* needs = "";            // the usage error after the name as typed: "needs a path"
    bool once = false;                 // given a second time: "NAME is given twice"
    std::string* text = nullptr;
    bool* flag = nullptr;              // Flag's target; for a value, set when it is taken
    int* integer = nullptr;
    uint64_t* number = nullptr;
    double* pair = nullptr;            // two doubles
    uint64_t low = 0, high = 0;
};

// The rows of the kinds in a readable form; given, when not null, becomes true when the
// option is taken.
OptionRow HelpRow();
OptionRow FlagRow(const char* name, bool* flag);
OptionRow ChoiceRow(const char* name, int* integer, int answer);
OptionRow TextRow(const char* name, const char* shortName, const char* needs, std::string* text,
                  bool* given = nullptr);
OptionRow PathRow(const char* name, const char* shortName, const char* needs, std::string* text);
OptionRow NumberRow(const char* name, const char* needs, uint64_t low, uint64_t high, uint64_t* number,
                    bool* given = nullptr);
// A row of another kind of value, its targets filled by the caller.
OptionRow ValueRow(OptionKind kind, const char* name, const char* needs);

enum class ParseEnd {
    Go,            // every word read: the operands are in line.operands
    Help,          // -h or --help came before any fault
    Refused,       // a usage error, in line.error (without the "advtwk2: " and the hint)
    ExtraOperand,  // a second operand where one is taken, in line.word
};

struct ParsedLine {
    std::vector<std::string> operands;
    std::string error;
    std::string word;
};

// Reads argv[1...] by the rows, in order, up to the first fault: an option no row names
// ("unknown option WORD", or "option --force takes no value" for a flag given a value),
// a value missing or not of its kind ("--seed needs a number from 0 to 4294967295",
// the name as typed), a once-only option given again. Everything after "--" is an
// operand. oneOperand: a second operand ends the parse (an empty first one counts as
// none and gives way to the next); else every operand is kept.
ParseEnd ParseCommandLine(int argc, char** argv, const std::vector<OptionRow>& rows, bool oneOperand,
                          ParsedLine* line);
