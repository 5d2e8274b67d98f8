/*
 * Cuts a script into numbered lines and each line into tokens, in one pass from left to right.
 * Nothing is rejected here: an unclosed string only sets a flag, and a character of no other kind
 * becomes a symbol for later stages to judge. LabelOf works on the finished line, using its tokens
 * and its column 0 flag.
 */
#include "adventure/lines.h"

static bool IsWordStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
static bool IsWordChar(char c) { return IsWordStart(c) || (c >= '0' && c <= '9'); }
// No sign is included, so "-5" becomes a symbol and a number.
static bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

static void Tokenize(AdventureLine* line) {
    const std::string& s = line->text;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == ';') {
            return;  // the rest is a comment
        } else if (c == '"') {
            // There is no escape for a quote, and a string cannot go on into the next line.
            size_t close = s.find('"', i + 1);
            if (close == std::string::npos) {
                // The tokens before the quote are kept; the rest of the line is dropped.
                line->unclosedString = true;
                return;
            }
            // The column is that of the opening quote. With quotes at 4 and 7 the text is the 7 -
            // 4 - 1 = 2 characters from 5.
            line->tokens.push_back({TokenKind::String, s.substr(i + 1, close - i - 1), i});
            i = close + 1;
        } else if (IsWordStart(c)) {
            size_t start = i;
            while (i < s.size() && IsWordChar(s[i])) ++i;
            line->tokens.push_back({TokenKind::Word, s.substr(start, i - start), start});
        } else if (IsDigitOrPoint(c)) {
            size_t start = i;
            while (i < s.size() && IsDigitOrPoint(s[i])) ++i;
            line->tokens.push_back({TokenKind::Number, s.substr(start, i - start), start});
        } else {
            // Pairs are tried first so that "<=" is not split into "<" and "=". At the last
            // character substr returns just one, which matches no pair.
            std::string two = s.substr(i, 2);
            bool pair = two == "<=" || two == ">=" || two == "!=" || two == "<>" || two == "==";
            line->tokens.push_back({TokenKind::Symbol, pair ? two : std::string(1, c), i});
            i += pair ? 2 : 1;
        }
    }
}

std::vector<AdventureLine> SplitAdventure(const std::string& content) {
    std::vector<AdventureLine> lines;
    size_t start = 0;
    int number = 1;
    while (start < content.size()) {
        size_t end = content.find_first_of("\r\n", start);
        // A last line without a line end still counts; a line end at the very end adds no empty
        // line.
        if (end == std::string::npos) end = content.size();
        AdventureLine line{number++, content.substr(start, end - start), false, {}, false};
        line.startsAtColumn0 = !line.text.empty() && line.text[0] != ' ' && line.text[0] != '\t';
        Tokenize(&line);
        lines.push_back(line);
        // Steps over the LF of a CR LF. Otherwise each such line end would add an empty line and
        // shift the line numbers.
        if (end < content.size() && content[end] == '\r' && end + 1 < content.size() &&
            content[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

bool IsSymbol(const AdventureToken& t, const char* symbol) {
    return t.kind == TokenKind::Symbol && t.text == symbol;
}

std::string LabelOf(const AdventureLine& line) {
    const auto& t = line.tokens;
    // Comments leave no tokens, so exactly two tokens means that nothing but a comment follows the
    // colon.
    if (!line.startsAtColumn0 || t.size() != 2) return "";
    if (t[0].kind != TokenKind::Word || !IsSymbol(t[1], ":")) return "";
    return t[0].text;
}
