/*
 * Finds the table row for a line's first word and cuts the line's tokens into the parts that row
 * calls for. The lookup goes through an index by keyword length and returns pointers into the
 * static table, which stay good for the whole program. The cutting functions hand back token
 * indexes or pointers instead of copies, so their results hold only while the caller's token
 * vector is unchanged.
 */
#include "adventure/statement_table.h"

#include <cstring>
#include <vector>

#include "adventure/builtins.h"
#include "text/ascii_case.h"

using Shape = ArgumentShape;
using Block = BlockRole;
using Act = StatementAction;

// The third column is namePositions, counted from 0: CLOUDS sets bits 3 and 4, so its type and
// coverage may be bare names, and WINDS sets bit 3 for its type. A keyword added here must not be
// longer than kLongestKeyword, or building the index in FindStatement would write past its last
// slot.
const AdventureStatement kAdventureStatements[] = {
    {"TITLE", Shape::Ignored, 0, Block::None, Act::Nothing, "the adventure's title"},
    {"DESCRIPTION", Shape::Ignored, 0, Block::None, Act::Nothing, "a line of the adventure's description"},
    {"DECLARE", Shape::Names, 0, Block::None, Act::Nothing, "declares variables"},
    {"IF", Shape::Condition, 0, Block::Opens, Act::If, "IF condition THEN opens a conditional block"},
    {"ELSEIF", Shape::Condition, 0, Block::Branch, Act::EndOfBranch, "ELSEIF condition THEN: a further branch"},
    {"ELSE", Shape::Ignored, 0, Block::LastBranch, Act::EndOfBranch, "the branch taken when no condition held"},
    {"ENDIF", Shape::Ignored, 0, Block::Closes, Act::Nothing, "closes a conditional block"},
    {"ON", Shape::LabelChoice, 0, Block::None, Act::OnGoto,
     "ON value GOTO L0, L1, ...: jumps to the label at position value, from 0"},
    {"GOTO", Shape::Label, 0, Block::None, Act::Goto, "jumps to a label"},
    {"GOSUB", Shape::Label, 0, Block::None, Act::Gosub, "calls the subroutine at a label"},
    {"RETURN", Shape::Ignored, 0, Block::None, Act::Return, "returns from a subroutine"},
    {"PRINT", Shape::Values, 0, Block::None, Act::Print, "shows a text"},
    {"PLAY", Shape::Values, 0, Block::None, Act::Play, "plays a sound file"},
    {"WAIT", Shape::OptionalValue, 0, Block::None, Act::Wait, "waits a number of seconds"},
    {"NORTH_LATITUDE", Shape::Ignored, 0, Block::None, Act::Nothing, "latitudes are given north-positive"},
    {"EAST_LONGITUDE", Shape::Ignored, 0, Block::None, Act::Nothing, "longitudes are given east-positive"},
    {"LOAD_SITUATION", Shape::Values, 0, Block::None, Act::LoadSituation, "loads a saved flight"},
    {"WEATHER", Shape::Values, 0, Block::None, Act::Weather, "WEATHER name, lat1, lon1, lat2, lon2: the weather area"},
    {"WEATHER_CHAR", Shape::Values, 0, Block::None, Act::Weather,
     "WEATHER_CHAR size, a, b, c: the weather area's character"},
    {"CLOUDS", Shape::Values, (1u << 3) | (1u << 4), Block::None, Act::Weather,
     "CLOUDS layer, base, top, type, coverage, a, b, c: a cloud layer"},
    {"BARO_PRESSURE", Shape::Values, 0, Block::None, Act::Weather,
     "BARO_PRESSURE value, drift: the barometric pressure"},
    {"VISIBILITY", Shape::Values, 0, Block::None, Act::Weather, "VISIBILITY miles"},
    {"TEMPERATURE", Shape::Values, 0, Block::None, Act::Weather, "TEMPERATURE layer, level, temperature, value"},
    {"WINDS", Shape::Values, 1u << 3, Block::None, Act::Weather,
     "WINDS layer, base, top, type, speed, direction, turbulence"},
};
const int kAdventureStatementCount = sizeof kAdventureStatements / sizeof kAdventureStatements[0];

namespace {

// The table by the length of its keywords: every line of a script looks its keyword up,
// and the few keywords of one length are compared without a copy of the word.
constexpr size_t kLongestKeyword = 16;
using StatementIndex = std::vector<const AdventureStatement*>[kLongestKeyword + 1];

// Both words must have the same length, since only word's length bounds the loop; FindStatement
// sees to that by comparing within one length.
bool SameWord(const std::string& word, const char* upper) {
    for (size_t i = 0; i < word.size(); ++i)
        if (UpperAscii(word[i]) != upper[i]) return false;
    return true;
}

}  // namespace

const AdventureStatement* FindStatement(const std::string& word) {
    // Built at the first call and then kept. The array inside the lambda is static too, so the
    // pointer outlives the lambda.
    static const StatementIndex* const index = [] {
        static StatementIndex byLength;
        for (int i = 0; i < kAdventureStatementCount; ++i)
            byLength[std::strlen(kAdventureStatements[i].word)].push_back(&kAdventureStatements[i]);
        return &byLength;
    }();
    // Keeps the index below within the array. An empty word passes, finds slot 0 empty and gives
    // nullptr.
    if (word.size() > kLongestKeyword) return nullptr;
    for (const AdventureStatement* statement : (*index)[word.size()])
        if (SameWord(word, statement->word)) return statement;
    return nullptr;
}

bool IsStatementWord(const std::string& word) { return FindStatement(word) != nullptr; }

std::string StatementWordOf(const AdventureLine& line) {
    if (line.tokens.empty() || line.tokens[0].kind != TokenKind::Word || !LabelOf(line).empty()) return "";
    return UpperAsciiText(line.tokens[0].text);
}

const AdventureStatement* StatementOf(const AdventureLine& line) {
    // The label test comes before the lookup, so "Wait:" alone at column 0 is a label and not a
    // WAIT statement.
    if (line.tokens.empty() || line.tokens[0].kind != TokenKind::Word || !LabelOf(line).empty()) return nullptr;
    return FindStatement(line.tokens[0].text);
}

size_t FindWordToken(const std::vector<AdventureToken>& tokens, size_t from, const char* upperWord) {
    for (size_t k = from; k < tokens.size(); ++k)
        if (tokens[k].kind == TokenKind::Word && UpperAsciiText(tokens[k].text) == upperWord) return k;
    return tokens.size();
}

std::vector<ArgumentRange> SplitArguments(const std::vector<AdventureToken>& tokens, size_t from) {
    std::vector<ArgumentRange> arguments;
    int position = 0, depth = 0;
    size_t start = from;
    // Runs one step past the last token, so that the end of the line closes the last argument just
    // as a comma does.
    for (size_t k = from; k <= tokens.size(); ++k) {
        bool end = k == tokens.size();
        if (!end && IsSymbol(tokens[k], "(")) ++depth;
        if (!end && IsSymbol(tokens[k], ")")) --depth;
        // Only a comma outside parentheses, or the end, gets past this line.
        if (!end && !(depth == 0 && IsSymbol(tokens[k], ","))) continue;
        // For WINDS 1, MAX(2, 3), , 5 with from = 1 this keeps tokens [1, 2) at position 0, [3, 9)
        // at position 1 and [11, 12) at position 3; position 2 is empty and left out, but still
        // counted.
        if (k > start) arguments.push_back({{start, k}, position});
        ++position;
        start = k + 1;
    }
    return arguments;
}

bool IsBareName(const AdventureStatement& statement, const std::vector<AdventureToken>& tokens,
                const ArgumentRange& argument) {
    // The bound comes first because shifting a 32-bit value by 32 or more is undefined.
    bool namePosition = argument.position < 32 && (statement.namePositions >> argument.position) & 1u;
    // Only a single word counts: a quoted string or a longer expression in a name position is
    // evaluated like other arguments.
    return namePosition && argument.tokens.to == argument.tokens.from + 1 &&
           tokens[argument.tokens.from].kind == TokenKind::Word;
}

std::vector<const AdventureToken*> ChoiceTargets(const std::vector<AdventureToken>& tokens, size_t go) {
    std::vector<const AdventureToken*> targets;
    // Tokens that are not words stay in the list, so the targets after them keep their positions;
    // whether one is a label is settled at the jump.
    for (size_t k = go + 1; k < tokens.size(); ++k)
        if (!IsSymbol(tokens[k], ",")) targets.push_back(&tokens[k]);
    return targets;
}
