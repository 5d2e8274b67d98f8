// Evaluates the expressions of the adventure language.
//
//   or    := and { OR and }
//   and   := not { AND not }
//   not   := NOT not | cmp
//   cmp   := sum [ (= == != <> < <= > >=) sum ]      "=" compares inside an expression
//   sum   := term { (+ -) term }
//   term  := unary { (* /) unary }
//   unary := - unary | + unary | primary
//   primary := number | "text" | name | name ( args ) | ( or )
//
// Truth is a number other than 0; comparisons and AND/OR/NOT give 1 or 0. A division by
// 0 gives 0. Texts compare with texts; + joins two texts; elsewhere a text counts as 0.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "adventure/expression_code.h"
#include "adventure/machine.h"

// The deepest an expression may nest: each parenthesis, argument list, unary - or +
// and NOT is one level. Deeper is a fault, kTooDeepMessage, in checking and running.
constexpr int kMaxExpressionDepth = 256;
extern const char kTooDeepMessage[];

// Evaluates tokens [from, to) of a line; on a fault returns false with *error set.
bool EvaluateExpression(AdventureMachine* machine, const std::vector<AdventureToken>& tokens,
                        size_t from, size_t to, AdventureValue* out, std::string* error);

// Reads tokens [from, to) of a line once (expression_code.h).
CompiledExpression CompileExpression(const std::vector<AdventureToken>& tokens, size_t from, size_t to);
// Computes a compiled expression of tokens [from, to) as EvaluateExpression would.
bool RunExpression(AdventureMachine* machine, const CompiledExpression& compiled,
                   const std::vector<AdventureToken>& tokens, size_t from, size_t to, AdventureValue* out,
                   std::string* error);

// Checks tokens [from, to) of a line as the interpreter would read them, without running
// them: the syntax, each name (declared or a built-in variable) and each function (a
// built-in, with its number of arguments). Every fault found is added to *faults; a
// fault of syntax ends the check of the expression.
void CheckExpression(const std::vector<AdventureToken>& tokens, size_t from, size_t to,
                     const std::set<std::string>& declared, std::vector<std::string>* faults);
