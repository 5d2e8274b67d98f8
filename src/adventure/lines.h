// Splitting an adventure script into lines and tokens.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class TokenKind { Word, Number, String, Symbol };

struct AdventureToken {
    TokenKind kind;
    std::string text;  // a string's text without its quotes
    size_t column = 0;  // where the token starts in the line's text, from 0
};

struct AdventureLine {
    int number;           // from 1
    std::string text;     // without its line end
    bool startsAtColumn0;  // the first character is not a blank
    std::vector<AdventureToken> tokens;  // the comment (from ";") left out
    bool unclosedString;
};

// Whether t is the symbol token symbol ("(", ",", "=", "<=" ...).
bool IsSymbol(const AdventureToken& t, const char* symbol);

// Lines end at LF, CR LF or a lone CR.
std::vector<AdventureLine> SplitAdventure(const std::string& content);
// "Name:" alone at column 0 (a comment may follow): the label's name, else empty.
std::string LabelOf(const AdventureLine& line);
