// The one option parser of the commands, read by their rows of options.
#include "cli/option_table.h"

#include "cli/argument_forms.h"
#include "cli/option_values.h"
#include "fgfs/props_client.h"
#include "fly/fgfs_start.h"
#include "text/decimal_number.h"

// Builds option rows and reads a command's words by them. Each row carries pointers to the
// caller's variables, and the parser stores values through those pointers as it goes, so the
// options before a fault have already taken effect when the parse ends. ParseCommandLine first has
// joined forms split into separate words, then finds each option's row with RowNamed and lets
// TakeValue check and store the word that follows.
OptionRow HelpRow() {
    OptionRow row;
    row.name = "--help";
    row.shortName = "-h";
    row.kind = OptionKind::Help;
    return row;
}

// The kind is not set, because OptionRow starts out as a Flag.
OptionRow FlagRow(const char* name, bool* flag) {
    OptionRow row;
    row.name = name;
    row.flag = flag;
    return row;
}

// The answer travels in low, which the parser casts back to int. Rows that share one integer
// override each other, so the last one on the command line wins.
OptionRow ChoiceRow(const char* name, int* integer, int answer) {
    OptionRow row;
    row.name = name;
    row.kind = OptionKind::Choice;
    row.integer = integer;
    row.low = static_cast<uint64_t>(answer);
    return row;
}

OptionRow TextRow(const char* name, const char* shortName, const char* needs, std::string* text, bool* given) {
    OptionRow row;
    row.name = name;
    row.shortName = shortName;
    row.kind = OptionKind::Text;
    row.needs = needs;
    row.text = text;
    row.flag = given;
    return row;
}

// Differs from a text row only in its kind, which makes TakeValue refuse an empty word.
OptionRow PathRow(const char* name, const char* shortName, const char* needs, std::string* text) {
    OptionRow row = TextRow(name, shortName, needs, text);
    row.kind = OptionKind::Path;
    return row;
}

OptionRow NumberRow(const char* name, const char* needs, uint64_t low, uint64_t high, uint64_t* number,
                    bool* given) {
    OptionRow row = ValueRow(OptionKind::Number, name, needs);
    row.number = number;
    row.flag = given;
    row.low = low;
    row.high = high;
    return row;
}

// The caller has to set the targets its kind writes to, such as pair for Wind, before parsing:
// TakeValue uses them without a null check.
OptionRow ValueRow(OptionKind kind, const char* name, const char* needs) {
    OptionRow row;
    row.name = name;
    row.kind = kind;
    row.needs = needs;
    return row;
}

namespace {

// Lists the kinds without a value, so a new kind counts as taking one until it is named here.
bool TakesValue(OptionKind kind) {
    return kind != OptionKind::Help && kind != OptionKind::Flag && kind != OptionKind::Choice;
}

// The result points into rows, which lets the parser work out the row's index. When two rows share
// a name, the first is found.
const OptionRow* RowNamed(const std::vector<OptionRow>& rows, const std::string& word) {
    for (const OptionRow& row : rows)
        if (word == row.name || (row.shortName && word == row.shortName)) return &row;
    return nullptr;
}

// Puts the value into the row's targets; false when it is not of the row's kind.
bool TakeValue(const OptionRow& row, const std::string& value) {
    uint32_t n = 0;
    switch (row.kind) {
        case OptionKind::Text: *row.text = value; return true;
        case OptionKind::Path:
            *row.text = value;
            // An empty path has already been stored by now; the false result is what makes the
            // parser refuse it.
            return !value.empty();
        case OptionKind::Number:
            // The value is read as 32 bits, so no row can accept more than 4294967295 whatever its
            // high says. Both limits are included: for 8000 to 96000, 7999 fails and 8000 passes.
            if (!ParseUnsigned32(value, &n) || n < row.low || n > row.high) return false;
            *row.number = n;
            return true;
        case OptionKind::Wind: return ParseWind(value, &row.pair[0], &row.pair[1]);
        case OptionKind::Address: return ParseFgfsAddress(value, row.text, row.integer);
        case OptionKind::Clock: return ParseClock(value, row.text);
        default: return false;
    }
}

// The flags' names, for telling one given a value from an unknown option.
std::vector<std::string> FlagNames(const std::vector<OptionRow>& rows) {
    std::vector<std::string> names;
    for (const OptionRow& row : rows)
        if (!TakesValue(row.kind)) names.push_back(row.name);
    return names;
}

// Short names are listed too, so that a value joined to one, as in -oOUT.adv, can be split off.
std::vector<std::string> ValueOptionNames(const std::vector<OptionRow>& rows) {
    std::vector<std::string> names;
    for (const OptionRow& row : rows) {
        if (!TakesValue(row.kind)) continue;
        names.push_back(row.name);
        if (row.shortName) names.push_back(row.shortName);
    }
    return names;
}

// A row with both names gives "-o (--output) is given twice", whichever of them was typed.
std::string GivenTwice(const OptionRow& row) {
    std::string name = row.shortName ? std::string(row.shortName) + " (" + row.name + ")" : row.name;
    return name + " is given twice";
}

}  // namespace

ParseEnd ParseCommandLine(int argc, char** argv, const std::vector<OptionRow>& rows, bool oneOperand,
                          ParsedLine* line) {
    ExpandedArguments expanded;
    // The splitting comes first, so the loop below can expect an option's value in the word after
    // it.
    ExpandArguments(argc, argv, ValueOptionNames(rows), &expanded);
    const std::vector<std::string>& words = expanded.words;
    // Runs parallel to rows, one entry for each, so both spellings of an option share a mark.
    std::vector<bool> seen(rows.size(), false);
    bool operandsOnly = false;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (operandsOnly || !IsOptionWord(word)) {
            // With one operand, an empty one counts as none given: the next takes its place.
            if (oneOperand && !line->operands.empty() && !line->operands[0].empty()) {
                line->word = word;
                return ParseEnd::ExtraOperand;
            }
            if (oneOperand) line->operands.clear();
            line->operands.push_back(word);
            continue;
        }
        // Only the first one is a separator. A later "--" meets operandsOnly above and is kept as
        // an operand.
        if (word == "--") {
            operandsOnly = true;
            continue;
        }
        const OptionRow* row = RowNamed(rows, word);
        if (!row) {
            line->error = UnknownOptionMessage(word, FlagNames(rows));
            return ParseEnd::Refused;
        }
        // Returns at once, so a fault further along the line goes unreported, while an earlier one
        // has already ended the parse.
        if (row->kind == OptionKind::Help) return ParseEnd::Help;
        // Built from the word as typed, so -o without a value says "-o needs a path".
        const std::string needs = word + " " + row->needs;
        // Guards the words[++i] below against reading past the end.
        if (TakesValue(row->kind) && i + 1 >= words.size()) {
            line->error = needs;
            return ParseEnd::Refused;
        }
        size_t index = static_cast<size_t>(row - rows.data());
        // Without once, a repeated option simply overwrites its target and the last value stands.
        if (row->once && seen[index]) {
            line->error = GivenTwice(*row);
            return ParseEnd::Refused;
        }
        seen[index] = true;
        if (row->kind == OptionKind::Choice) {
            *row->integer = static_cast<int>(row->low);
            continue;
        }
        // The increment uses up the value, so a value that begins with a dash is not read as an
        // option in the next round. Kinds without a value stop at the first test and leave i
        // alone.
        if (TakesValue(row->kind) && !TakeValue(*row, words[++i])) {
            line->error = needs;
            return ParseEnd::Refused;
        }
        // Reached only after a value was accepted, so a given flag never reports a refused one.
        // Plain flags come here directly.
        if (row->flag) *row->flag = true;
    }
    return ParseEnd::Go;
}
