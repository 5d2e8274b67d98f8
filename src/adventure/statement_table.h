// The statements of the adventure language, one table: each keyword with the shape of
// what follows it, its part in IF blocks, what the interpreter does with it and its
// meaning. The checker verifies a statement by its shape and the interpreter runs it
// by its action, so the two judge every line alike.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "adventure/lines.h"

// What follows the keyword, and so what the checker verifies of it.
enum class ArgumentShape {
    Ignored,     // free text or nothing, never read (TITLE, RETURN, ENDIF, ...)
    Names,       // the names it declares (DECLARE)
    Condition,   // an expression up to THEN; THEN must be there
    Label,       // a label, which must be defined
    LabelChoice, // an expression, GOTO, then labels, each of which must be defined
    Values,      // comma-separated expressions, save the bare names of namePositions
    OptionalValue,  // nothing, or one expression
};

// The statement's part in an IF block: what the block linking reads.
enum class BlockRole { None, Opens, Branch, LastBranch, Closes };

// What the interpreter does.
enum class StatementAction {
    Nothing, If, EndOfBranch, Goto, Gosub, OnGoto, Return, Print, Play, Wait, LoadSituation, Weather,
};

struct AdventureStatement {
    const char* word;  // upper case
    ArgumentShape shape;
    unsigned namePositions;  // Values: bit n set, argument n is a bare name (a cloud type)
    BlockRole block;
    StatementAction action;
    const char* meaning;
};

extern const AdventureStatement kAdventureStatements[];
extern const int kAdventureStatementCount;

// The statement a keyword opens, without letter case; nullptr for none.
const AdventureStatement* FindStatement(const std::string& word);
bool IsStatementWord(const std::string& word);

// The keyword of a line in upper case: empty for a label, an empty line or a line that
// opens with no word.
std::string StatementWordOf(const AdventureLine& line);
// The statement of a line; nullptr when it opens with no keyword (an assignment, or
// something unknown).
const AdventureStatement* StatementOf(const AdventureLine& line);

// Where the parts of a statement stand among the line's tokens.
struct TokenRange {
    size_t from, to;  // [from, to)
};

// The index of the first token from `from` on that is the word (upper case); the
// number of tokens when there is none.
size_t FindWordToken(const std::vector<AdventureToken>& tokens, size_t from, const char* upperWord);
// Comma-separated arguments from `from` to the end: commas inside parentheses do not
// separate. Empty arguments are left out of the list but keep their position.
struct ArgumentRange {
    TokenRange tokens;
    int position;
};
std::vector<ArgumentRange> SplitArguments(const std::vector<AdventureToken>& tokens, size_t from);
// True when the argument is a bare name the statement takes as a word, not an expression.
bool IsBareName(const AdventureStatement& statement, const std::vector<AdventureToken>& tokens,
                const ArgumentRange& argument);
// The label tokens of ON ... GOTO after the GOTO at index `go`.
std::vector<const AdventureToken*> ChoiceTargets(const std::vector<AdventureToken>& tokens, size_t go);
