/*
 * Reads an adventure expression by recursive descent, one method for each level of precedence from
 * Or down to Primary. One Parser serves three uses: with a machine it computes values, with
 * declared names and a fault list it checks, and with a step list it writes postfix steps.
 * CompileExpression keeps those steps, and RunExpression later plays them on a stack of values
 * through RunStep. Both ways of running share the helpers Number, Num, Truth, Summed, Multiplied
 * and Compared, so a rule changed there changes for both. The rules for OR, AND, NOT and the signs
 * are written out twice, in Parser and in RunStep, and must be changed together.
 */
#include "adventure/expression.h"

#include <cmath>
#include <cstdlib>

#include "adventure/builtin_values.h"
#include "adventure/builtins.h"
#include "adventure/lines.h"
#include "text/ascii_case.h"

// The text repeats the number of kMaxExpressionDepth, so a new limit has to be written in both
// places.
const char kTooDeepMessage[] = "expression nested too deeply (more than 256 levels)";

namespace {

// A number with a point does not pass, so "1.5,3" is told as an unexpected comma and not as a
// decimal comma.
bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Digits, a comma and digits with no blank between them where one value is read: a
// number as a C runtime in a locale such as French prints it ("50,9998").
bool IsDecimalComma(const std::vector<AdventureToken>& t, size_t k, size_t from, size_t end) {
    // Both neighbours of the comma must lie inside the expression, which also keeps k - 1 and k +
    // 1 within the tokens.
    if (k <= from || k + 1 >= end) return false;
    const AdventureToken &before = t[k - 1], &comma = t[k], &after = t[k + 1];
    if (!IsSymbol(comma, ",")) return false;
    if (before.kind != TokenKind::Number || after.kind != TokenKind::Number) return false;
    if (!AllDigits(before.text) || !AllDigits(after.text)) return false;
    // Columns show whether blanks were typed: in "50,9998" starting at column 5, the comma must be
    // at 5 + 2 = 7 and the next digits at 8. "50, 9998" fails this test.
    return before.column + before.text.size() == comma.column && comma.column + 1 == after.column;
}

// Reads the tokens on both sides of k without a test, so IsDecimalComma must have accepted k
// first.
std::string DecimalCommaMessage(const std::vector<AdventureToken>& t, size_t k) {
    return "number " + t[k - 1].text + "," + t[k + 1].text +
           " is written with a decimal comma (the language reads only a point: " + t[k - 1].text + "." +
           t[k + 1].text + ")";
}

// What stands at k, after a whole expression, where the expression should have ended.
std::string TrailingFault(const std::vector<AdventureToken>& t, size_t k, size_t from, size_t end) {
    if (IsDecimalComma(t, k, from, end)) return DecimalCommaMessage(t, k);
    return "unexpected " + t[k].text + " after the expression";
}

// One level deeper for the scope of a nested parse: each parenthesis, argument list,
// unary - or + and NOT. The limit keeps a line of thousands of "(" from exhausting the
// stack; checking and running share the parser, so both give the same fault.
struct Nesting {
    // Points to the parser's one counter. The destructor takes the level back on each way out, an
    // early return on a fault included, which is why a copy, which would take it back twice, is
    // forbidden.
    int* depth;
    explicit Nesting(int* d) : depth(d) { ++*depth; }
    ~Nesting() { --*depth; }
    bool tooDeep() const { return *depth > kMaxExpressionDepth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

using Op = ExpressionStep::Op;

// Reads an expression and computes its value; without a machine it only checks it,
// noting each fault of a name or function and going on, or, given code, writes the
// steps that compute it (the values it passes round are then meaningless).
struct Parser {
    // Null when checking or compiling. Call and Variable ask for code first, then for the machine;
    // what remains is a check, which needs both declared and faults to be set.
    AdventureMachine* machine;
    const std::vector<AdventureToken>& t;
    // k is the next token to read and end the first one past the expression. A method that
    // succeeds leaves k just after what it read, and its caller goes on from there.
    size_t k, end;
    std::string error;
    const std::set<std::string>* declared = nullptr;  // when checking
    std::vector<std::string>* faults = nullptr;       // when checking
    std::vector<ExpressionStep>* code = nullptr;      // when compiling
    int depth = 0;

    // Does nothing unless compiling. An operator calls it after both operands were read, which
    // gives postfix order: 1 + 2 * 3 becomes 1, 2, 3, Multiply, Add.
    void Emit(Op op, size_t token = 0, std::string name = {}, double number = 0.0, size_t count = 0) {
        if (code) code->push_back({op, token, std::move(name), number, count});
    }

    // Works by the token's address, so it needs a reference to an element of t; a copy of the
    // token would give a meaningless index.
    size_t IndexOf(const AdventureToken& token) const { return static_cast<size_t>(&token - t.data()); }
    bool AtSymbol(const char* s) const {
        return k < end && IsSymbol(t[k], s);
    }
    bool AtWord(const char* upper) const {
        return k < end && t[k].kind == TokenKind::Word && UpperAsciiText(t[k].text) == upper;
    }
    // Keeps the first fault only. It returns false so that a caller can return its result
    // directly, and each method above then stops in turn.
    bool Fail(const std::string& message) {
        if (error.empty()) error = message;
        return false;
    }
    // A fault of a name ends a run but not a check, which goes on to find the others.
    bool NameFault(const std::string& message) {
        if (machine) return Fail(message);
        faults->push_back(message);
        return true;
    }
    // Only a run calls the function, with its fault going straight into error. A check compares
    // the count of arguments with the table; a compile tests neither name nor count, so those
    // faults appear when the step runs.
    bool Call(const AdventureToken& token, const std::string& name, const std::vector<double>& args,
              double* value) {
        if (code) {
            Emit(Op::Call, IndexOf(token), name, 0.0, args.size());
            return true;
        }
        if (machine) return BuiltinFunctionValue(machine, name, args, value, &error);
        const AdventureBuiltin* builtin = FindBuiltin(name);
        if (!builtin || builtin->kind != BuiltinKind::Function) return NameFault("unknown function " + token.text);
        if (args.size() != static_cast<size_t>(builtin->arguments))
            return NameFault(name + " takes " + std::to_string(builtin->arguments) + " arguments");
        return true;
    }
    // A built-in variable is looked for before a declared one, so it wins when both have the same
    // name. When checking or compiling, *out keeps the value it came with, since no result is
    // used.
    bool Variable(const AdventureToken& token, const std::string& name, AdventureValue* out) {
        if (code) {
            const AdventureBuiltin* builtin = FindBuiltin(name);
            bool isBuiltin = builtin && builtin->kind == BuiltinKind::Variable;
            Emit(isBuiltin ? Op::BuiltinVariable : Op::Variable, IndexOf(token), name);
            return true;
        }
        if (!machine) {
            const AdventureBuiltin* builtin = FindBuiltin(name);
            if ((builtin && builtin->kind == BuiltinKind::Variable) || declared->count(name)) return true;
            return NameFault("variable " + token.text + " is not declared");
        }
        double value = 0.0;
        if (BuiltinVariableValue(machine, name, &value)) {
            *out = Number(value);
            return true;
        }
        auto found = machine->variables.find(name);
        if (found == machine->variables.end()) return Fail("variable " + token.text + " is not declared");
        *out = found->second;
        return true;
    }

    static AdventureValue Number(double n) {
        AdventureValue v;
        v.number = n;
        return v;
    }
    // A text counts as 0 whatever it holds, so "5" + 1 gives 1 and not 6.
    static double Num(const AdventureValue& v) { return v.isText ? 0.0 : v.number; }
    // Unlike in arithmetic, a text that is not empty is true here: "a" AND 1 gives 1, though "a" *
    // 1 gives 0.
    static bool Truth(const AdventureValue& v) { return v.isText ? !v.text.empty() : v.number != 0.0; }

    // The right side is read even when the left already decides the result, because reading is
    // also what moves k. So functions on the right are called and their faults told, in 1 OR F(2)
    // as well; RunStep keeps to this, as both operands are on its stack before the operator.
    bool Or(AdventureValue* out) {
        if (!And(out)) return false;
        while (AtWord("OR")) {
            ++k;
            AdventureValue right;
            if (!And(&right)) return false;
            Emit(Op::Or);
            *out = Number(Truth(*out) || Truth(right) ? 1.0 : 0.0);
        }
        return true;
    }
    bool And(AdventureValue* out) {
        if (!Not(out)) return false;
        while (AtWord("AND")) {
            ++k;
            AdventureValue right;
            if (!Not(&right)) return false;
            Emit(Op::And);
            *out = Number(Truth(*out) && Truth(right) ? 1.0 : 0.0);
        }
        return true;
    }
    // Takes a whole comparison as its operand, so NOT 1 = 2 is NOT (1 = 2) and gives 1. It calls
    // itself for NOT NOT, and each NOT holds one level until its operand is read.
    bool Not(AdventureValue* out) {
        if (!AtWord("NOT")) return Compare(out);
        ++k;
        Nesting level(&depth);
        if (level.tooDeep()) return Fail(kTooDeepMessage);
        if (!Not(out)) return false;
        Emit(Op::Not);
        *out = Number(Truth(*out) ? 0.0 : 1.0);
        return true;
    }
    // Reads one comparison at most. In 1 < 2 < 3 the second < is left unread, and the caller
    // reports it as unexpected.
    bool Compare(AdventureValue* out) {
        if (!Sum(out)) return false;
        static const struct {
            const char* symbol;
            Op op;
        } kOps[] = {{"=", Op::Equal},  {"==", Op::Equal},    {"!=", Op::NotEqual}, {"<>", Op::NotEqual},
                    {"<", Op::Less},   {"<=", Op::LessOrEqual}, {">", Op::Greater}, {">=", Op::GreaterOrEqual}};
        for (const auto& op : kOps) {
            if (!AtSymbol(op.symbol)) continue;
            ++k;
            AdventureValue right;
            if (!Sum(&right)) return false;
            Emit(op.op);
            *out = Compared(op.op, *out, right);
            return true;
        }
        return true;
    }
    // Two texts compare by their characters, with case counting; a mixed pair compares as numbers,
    // so "abc" = 0 gives 1.
    static AdventureValue Compared(Op op, const AdventureValue& left, const AdventureValue& right) {
        int order = 0;
        if (left.isText && right.isText)
            order = left.text < right.text ? -1 : (left.text > right.text ? 1 : 0);
        else
            order = Num(left) < Num(right) ? -1 : (Num(left) > Num(right) ? 1 : 0);
        // The last branch stands for GreaterOrEqual but takes whatever is not named above it. A
        // new comparison needs its own branch here, as RunStep also sends its remaining operators
        // to this method.
        bool result = op == Op::Equal         ? order == 0
                      : op == Op::NotEqual    ? order != 0
                      : op == Op::Less        ? order < 0
                      : op == Op::LessOrEqual ? order <= 0
                      : op == Op::Greater     ? order > 0
                                              : order >= 0;
        return Number(result ? 1.0 : 0.0);
    }
    // The loop groups from the left: 10 - 3 - 2 is first 7 and then 5. Calling itself for the
    // right side would give 9.
    bool Sum(AdventureValue* out) {
        if (!Term(out)) return false;
        while (AtSymbol("+") || AtSymbol("-")) {
            bool plus = t[k].text == "+";
            ++k;
            AdventureValue right;
            if (!Term(&right)) return false;
            Emit(plus ? Op::Add : Op::Subtract);
            *out = Summed(plus, std::move(*out), right);
        }
        return true;
    }
    // Takes left by value so that a caller can move its text in and have it extended in place.
    // Only + on two texts joins; "a" - "b" and "a" + "1" with a number on one side go through Num.
    static AdventureValue Summed(bool plus, AdventureValue left, const AdventureValue& right) {
        if (plus && left.isText && right.isText) {
            left.text += right.text;
            return left;
        }
        return Number(plus ? Num(left) + Num(right) : Num(left) - Num(right));
    }
    // A divisor of 0 gives 0 instead of infinity, and a text as divisor does the same because Num
    // makes it 0.
    static AdventureValue Multiplied(bool times, const AdventureValue& left, const AdventureValue& right) {
        double r = Num(right);
        return Number(times ? Num(left) * r : (r == 0.0 ? 0.0 : Num(left) / r));
    }
    // Groups from the left as Sum does, so 12 / 3 * 2 is 4 * 2 = 8.
    bool Term(AdventureValue* out) {
        if (!Unary(out)) return false;
        while (AtSymbol("*") || AtSymbol("/")) {
            bool times = t[k].text == "*";
            ++k;
            AdventureValue right;
            if (!Unary(&right)) return false;
            Emit(times ? Op::Multiply : Op::Divide);
            *out = Multiplied(times, *out, right);
        }
        return true;
    }
    // A sign binds tighter than * and /, and - - 3 is read by calling itself, one level for each
    // sign. Even + has an effect: it turns a text into the number 0, which is why it has a step of
    // its own.
    bool Unary(AdventureValue* out) {
        if (AtSymbol("-") || AtSymbol("+")) {
            bool minus = t[k].text == "-";
            ++k;
            Nesting level(&depth);
            if (level.tooDeep()) return Fail(kTooDeepMessage);
            if (!Unary(out)) return false;
            Emit(minus ? Op::Negate : Op::Plus);
            *out = Number(minus ? -Num(*out) : Num(*out));
            return true;
        }
        return Primary(out);
    }
    // Starts with k on the "(" and ends just past the ")". A comma must be followed by an
    // expression, so F(1,) fails in Primary with "unexpected )". Commas between arguments are
    // taken here, so F(50,9998) has two arguments and no decimal comma.
    bool Arguments(std::vector<double>* args) {
        ++k;  // the "("
        Nesting level(&depth);
        if (level.tooDeep()) return Fail(kTooDeepMessage);
        if (AtSymbol(")")) {
            ++k;
            return true;
        }
        for (;;) {
            AdventureValue v;
            if (!Or(&v)) return false;
            args->push_back(Num(v));
            if (AtSymbol(")")) {
                ++k;
                return true;
            }
            if (!AtSymbol(",")) return Fail("expected , or ) in the arguments");
            ++k;
        }
    }
    // The bottom of the descent, where each value is read. It goes back up to Or for a parenthesis
    // or an argument, and these are the loops that Nesting has to bound.
    bool Primary(AdventureValue* out) {
        if (k >= end) return Fail("an expression is missing");
        const AdventureToken& token = t[k];
        if (token.kind == TokenKind::Number) {
            ++k;
            *out = Number(std::strtod(token.text.c_str(), nullptr));
            Emit(Op::Number, IndexOf(token), {}, out->number);
            return true;
        }
        if (token.kind == TokenKind::String) {
            ++k;
            out->isText = true;
            out->text = token.text;
            out->number = 0.0;
            Emit(Op::Text, IndexOf(token), token.text);
            return true;
        }
        if (AtSymbol("(")) {
            ++k;
            Nesting level(&depth);
            if (level.tooDeep()) return Fail(kTooDeepMessage);
            if (!Or(out)) return false;
            // The "(" stands before what was read, so the token before k is inside it.
            if (IsDecimalComma(t, k, 0, end)) return Fail(DecimalCommaMessage(t, k));
            if (!AtSymbol(")")) return Fail("a ( is not closed");
            ++k;
            return true;
        }
        if (token.kind != TokenKind::Word) return Fail("unexpected " + token.text);
        // Names are looked up in upper case, while the messages quote the token as the script
        // spells it.
        std::string name = UpperAsciiText(token.text);
        ++k;
        // A word before "(" is taken as a function even if a variable has that name.
        if (AtSymbol("(")) {
            std::vector<double> args;
            if (!Arguments(&args)) return false;
            double value = 0.0;
            if (!Call(token, name, args, &value)) return false;
            *out = Number(value);
            return true;
        }
        return Variable(token, name, out);
    }
};

// One step of compiled code on the stack of values, as the parser computes it when
// running; false with *error set on a fault.
bool RunStep(AdventureMachine* machine, const std::vector<AdventureToken>& tokens, const ExpressionStep& step,
             std::vector<AdventureValue>* stack, std::string* error) {
    std::vector<AdventureValue>& s = *stack;
    switch (step.op) {
        case Op::Number: {
            s.push_back(Parser::Number(step.number));
            return true;
        }
        case Op::Text: {
            AdventureValue v;
            v.isText = true;
            v.text = step.name;
            s.push_back(std::move(v));
            return true;
        }
        case Op::BuiltinVariable:
        case Op::Variable: {
            // BuiltinVariableValue answers only names of the built-in table.
            double value = 0.0;
            // If the built-in gives no value, the name is looked up among the declared variables,
            // as in Parser::Variable.
            if (step.op == Op::BuiltinVariable && BuiltinVariableValue(machine, step.name, &value)) {
                s.push_back(Parser::Number(value));
                return true;
            }
            auto found = machine->variables.find(step.name);
            if (found == machine->variables.end()) {
                *error = "variable " + tokens[step.token].text + " is not declared";
                return false;
            }
            s.push_back(found->second);
            return true;
        }
        case Op::Call: {
            std::vector<double> args;
            args.reserve(step.count);
            // Arguments were pushed from left to right, so they are read upwards from the lowest.
            // With 5 values on the stack and count 2, these are the ones at 3 and 4, and 3 values
            // remain below.
            for (size_t i = s.size() - step.count; i < s.size(); ++i) args.push_back(Parser::Num(s[i]));
            s.resize(s.size() - step.count);
            double value = 0.0;
            if (!BuiltinFunctionValue(machine, step.name, args, &value, error)) return false;
            s.push_back(Parser::Number(value));
            return true;
        }
        case Op::Not: s.back() = Parser::Number(Parser::Truth(s.back()) ? 0.0 : 1.0); return true;
        case Op::Negate: s.back() = Parser::Number(-Parser::Num(s.back())); return true;
        case Op::Plus: s.back() = Parser::Number(Parser::Num(s.back())); return true;
        // What is left are the operators on two values, which share the code below. A new operator
        // on one value must return above, or it would lose the value under its own.
        default: break;
    }
    // The right operand was pushed last and so comes off first: 10 - 3 arrives as 10, 3, Subtract.
    // The result then replaces the left one in place.
    AdventureValue right = std::move(s.back());
    s.pop_back();
    AdventureValue& left = s.back();
    switch (step.op) {
        case Op::Or: left = Parser::Number(Parser::Truth(left) || Parser::Truth(right) ? 1.0 : 0.0); break;
        case Op::And: left = Parser::Number(Parser::Truth(left) && Parser::Truth(right) ? 1.0 : 0.0); break;
        case Op::Add: left = Parser::Summed(true, std::move(left), right); break;
        case Op::Subtract: left = Parser::Summed(false, std::move(left), right); break;
        case Op::Multiply: left = Parser::Multiplied(true, left, right); break;
        case Op::Divide: left = Parser::Multiplied(false, left, right); break;
        default: left = Parser::Compared(step.op, left, right); break;
    }
    return true;
}

}  // namespace

// Looks up no name, so it can succeed on an expression with undeclared variables. The steps hold
// indexes into these tokens, and RunExpression must be given the same line again.
CompiledExpression CompileExpression(const std::vector<AdventureToken>& tokens, size_t from, size_t to) {
    CompiledExpression compiled;
    Parser p{nullptr, tokens, from, to, {}, nullptr, nullptr, &compiled.steps};
    AdventureValue value;
    // Tokens left over after a whole expression, as in 2 3, also count as a fault of syntax.
    compiled.ok = p.Or(&value) && p.k >= to;
    // Drops the steps written before the fault, so no part of an expression can be run as if it
    // were whole.
    if (!compiled.ok) compiled.steps.clear();
    return compiled;
}

bool RunExpression(AdventureMachine* machine, const CompiledExpression& compiled,
                   const std::vector<AdventureToken>& tokens, size_t from, size_t to, AdventureValue* out,
                   std::string* error) {
    // A fault of syntax is told where the reading meets it, after the faults of the
    // names before it: the parser that runs as it reads says which comes first.
    if (!compiled.ok) return EvaluateExpression(machine, tokens, from, to, out, error);
    // Each step leaves its result on top, and one value remains at the end: 2 + 3 * 4 pushes 2, 3,
    // 4, then Multiply leaves 2, 12 and Add leaves 14.
    std::vector<AdventureValue> stack;
    stack.reserve(8);
    for (const ExpressionStep& step : compiled.steps)
        if (!RunStep(machine, tokens, step, &stack, error)) return false;
    *out = std::move(stack.back());
    return true;
}

// On a fault *out is not changed, but functions called before the fault was met have already run.
bool EvaluateExpression(AdventureMachine* machine, const std::vector<AdventureToken>& tokens,
                        size_t from, size_t to, AdventureValue* out, std::string* error) {
    Parser p{machine, tokens, from, to, {}};
    AdventureValue value;
    bool ok = p.Or(&value);
    // Comes after the whole expression was computed, so an undeclared name in it is told before a
    // stray token behind it.
    if (ok && p.k < to) ok = p.Fail(TrailingFault(tokens, p.k, from, to));
    if (!ok) {
        *error = p.error;
        return false;
    }
    *out = value;
    return true;
}

// Faults of names are added while reading and a fault of syntax last: with X and Y undeclared, X +
// Y ) adds three faults, in that order.
void CheckExpression(const std::vector<AdventureToken>& tokens, size_t from, size_t to,
                     const std::set<std::string>& declared, std::vector<std::string>* faults) {
    Parser p{nullptr, tokens, from, to, {}, &declared, faults};
    AdventureValue value;
    bool ok = p.Or(&value);
    if (ok && p.k < to) ok = p.Fail(TrailingFault(tokens, p.k, from, to));
    if (!ok) faults->push_back(p.error);
}
