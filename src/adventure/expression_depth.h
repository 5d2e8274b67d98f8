// How deeply an expression nests, by the one rule the checker and the interpreter share:
// each open parenthesis or argument list, each pending unary - or +, and each pending
// NOT is one level. Deeper than kMaxExpressionDepth is a fault in both, so that a line
// of thousands of "(" cannot exhaust the evaluator's stack.
#pragma once

#include <cstddef>
#include <vector>

#include "adventure/lines.h"

constexpr int kMaxExpressionDepth = 256;
extern const char kTooDeepMessage[];

// The deepest level reached in tokens [from, to), counted as the evaluator recurses.
int ExpressionDepth(const std::vector<AdventureToken>& tokens, size_t from, size_t to);
