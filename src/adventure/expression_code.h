// An expression of the adventure language read once, as steps that compute it: what a
// line of a loaded program keeps so that each run of it need not read it again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// An expression read once and kept as steps on a stack of values (postfix order, the
// order in which the reading computes it), for a line that runs many times. The names
// are looked up and the functions called when it runs, so its faults and its draws of
// RANDOM come as from EvaluateExpression, in the same order.
struct ExpressionStep {
    enum class Op {
        Number, Text, Call,            // push a value; Call takes `count` arguments
        Variable, BuiltinVariable,     // push a variable: a declared one, or a built-in's
        Not, Negate, Plus,             // on the top value
        Or, And, Add, Subtract, Multiply, Divide,  // on the two top values
        Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual,
    };
    Op op;
    size_t token;      // the index of a name's token in the line, for its fault
    std::string name;  // a name in upper case, or a text
    double number;
    size_t count;
};
struct CompiledExpression {
    bool ok = false;  // false: a fault of syntax, which RunExpression leaves to the parser
    std::vector<ExpressionStep> steps;
};

