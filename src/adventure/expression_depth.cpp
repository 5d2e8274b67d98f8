#include "adventure/expression_depth.h"

#include "adventure/builtins.h"

const char kTooDeepMessage[] = "expression nested too deeply (more than 256 levels)";

namespace {

bool IsSymbolText(const AdventureToken& t, const char* s) {
    return t.kind == TokenKind::Symbol && t.text == s;
}

// One parenthesis or argument list: the unary operators and NOTs still pending in it.
struct Level {
    int unary = 0;  // ends with the operand it applies to
    int nots = 0;   // ends at AND, OR, "," or ")": NOT takes a whole comparison
};

}  // namespace

int ExpressionDepth(const std::vector<AdventureToken>& tokens, size_t from, size_t to) {
    std::vector<Level> levels(1);
    int depth = 0;
    int deepest = 0;
    bool expectOperand = true;
    auto open = [&] {
        levels.emplace_back();
        if (++depth > deepest) deepest = depth;
        expectOperand = true;
    };
    auto operandDone = [&] {
        depth -= levels.back().unary;
        levels.back().unary = 0;
        expectOperand = false;
    };
    auto endNots = [&] {
        depth -= levels.back().nots;
        levels.back().nots = 0;
    };
    for (size_t k = from; k < to; ++k) {
        const AdventureToken& t = tokens[k];
        if (IsSymbolText(t, ")")) {
            if (levels.size() > 1) {
                depth -= levels.back().unary + levels.back().nots + 1;
                levels.pop_back();
            }
            operandDone();
            continue;
        }
        if (IsSymbolText(t, ",")) {
            endNots();
            expectOperand = true;
            continue;
        }
        if (t.kind == TokenKind::Word && (UpperCase(t.text) == "AND" || UpperCase(t.text) == "OR")) {
            endNots();
            expectOperand = true;
            continue;
        }
        if (!expectOperand) {
            // A binary operator; an operand right after an operand is another fault.
            if (t.kind == TokenKind::Symbol) expectOperand = true;
            continue;
        }
        if (IsSymbolText(t, "(")) {
            open();
        } else if (IsSymbolText(t, "-") || IsSymbolText(t, "+")) {
            ++levels.back().unary;
            if (++depth > deepest) deepest = depth;
        } else if (t.kind == TokenKind::Word && UpperCase(t.text) == "NOT") {
            ++levels.back().nots;
            if (++depth > deepest) deepest = depth;
        } else if (t.kind == TokenKind::Word && k + 1 < to && IsSymbolText(tokens[k + 1], "(")) {
            ++k;  // a function call: its argument list is one level
            open();
        } else {
            operandDone();
        }
    }
    return deepest;
}
