/*
 * Parses and computes in one recursive descent, without building a tree. Both entry functions set
 * up a Parser over a token range and start at Or, which works down through the tighter-binding
 * operators to Primary; each method leaves k just past what it read. A null machine turns the run
 * into a check: names are then only looked up, and their faults are collected while parsing goes
 * on. A fault of syntax or depth ends either mode, and tokens left over after a whole expression
 * are a fault too.
 */
#include "adventure/expression.h"

#include <cmath>
#include <cstdlib>

#include "adventure/builtin_values.h"
#include "adventure/builtins.h"
#include "adventure/lines.h"

// The number in the text is written by hand, so it has to change together with
// kMaxExpressionDepth.
const char kTooDeepMessage[] = "expression nested too deeply (more than 256 levels)";

namespace {

bool AllDigits(const std::string& text) {
    // The loop finds nothing to reject in an empty text, so without this line it would pass as
    // digits.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Digits, a comma and digits with no blank between them where one value is read: a
// number as a C runtime in a locale such as French prints it ("50,9998").
bool IsDecimalComma(const std::vector<AdventureToken>& t, size_t k, size_t from, size_t end) {
    // Both neighbours are read below, so both must lie inside the range; at k = 0 the index k - 1
    // would wrap around.
    if (k <= from || k + 1 >= end) return false;
    const AdventureToken &before = t[k - 1], &comma = t[k], &after = t[k + 1];
    if (!IsSymbol(comma, ",")) return false;
    if (before.kind != TokenKind::Number || after.kind != TokenKind::Number) return false;
    // A Number token may hold points, so in "1.5,2" the comma is not taken for a decimal one.
    if (!AllDigits(before.text) || !AllDigits(after.text)) return false;
    // The columns prove that nothing stands between the tokens. For "50,9998" at column 0 they
    // give 0 + 2 == 2 and 2 + 1 == 3; in "50, 9998" the second number starts at 4, so the comma is
    // an ordinary one.
    return before.column + before.text.size() == comma.column && comma.column + 1 == after.column;
}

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
    // Points at the parser's own counter, so that nested scopes add up; the destructor takes the
    // level back on every return path, failures included.
    int* depth;
    explicit Nesting(int* d) : depth(d) { ++*depth; }
    ~Nesting() { --*depth; }
    // The constructor has already counted this level, so the 256th still passes and the 257th
    // fails.
    bool tooDeep() const { return *depth > kMaxExpressionDepth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

// Reads an expression and computes its value; without a machine it only checks it,
// noting each fault of a name or function and going on.
struct Parser {
    AdventureMachine* machine;
    const std::vector<AdventureToken>& t;
    // k is the next token to read and end is one past the last. The vector may go on beyond end,
    // so lookahead tests k < end and not the size of t.
    size_t k, end;
    std::string error;
    const std::set<std::string>* declared = nullptr;  // when checking
    std::vector<std::string>* faults = nullptr;       // when checking
    int depth = 0;

    bool AtSymbol(const char* s) const {
        return k < end && IsSymbol(t[k], s);
    }
    bool AtWord(const char* upper) const {
        return k < end && t[k].kind == TokenKind::Word && UpperCase(t[k].text) == upper;
    }
    // Keeps the first message, which is nearest to the cause, and returns false so that a caller
    // can fail and report in one statement.
    bool Fail(const std::string& message) {
        if (error.empty()) error = message;
        return false;
    }
    // A fault of a name ends a run but not a check, which goes on to find the others.
    bool NameFault(const std::string& message) {
        // In a check the true lets the caller parse on as if the name had been found.
        if (machine) return Fail(message);
        faults->push_back(message);
        return true;
    }
    bool Call(const AdventureToken& token, const std::string& name, const std::vector<double>& args,
              double* value) {
        // In a run the name, the arguments and the error text go straight to the built-in; the
        // lookup and the argument count below belong to the check. There *value is left at the 0
        // the caller put in it.
        if (machine) return BuiltinFunctionValue(machine, name, args, value, &error);
        const AdventureBuiltin* builtin = FindBuiltin(name);
        if (!builtin || builtin->kind != BuiltinKind::Function) return NameFault("unknown function " + token.text);
        if (args.size() != static_cast<size_t>(builtin->arguments))
            return NameFault(name + " takes " + std::to_string(builtin->arguments) + " arguments");
        return true;
    }
    bool Variable(const AdventureToken& token, const std::string& name, AdventureValue* out) {
        // A check leaves *out at its default, the number 0. That cannot raise a false fault,
        // because no operator here fails on a value: even a zero divisor gives a result.
        if (!machine) {
            const AdventureBuiltin* builtin = FindBuiltin(name);
            if ((builtin && builtin->kind == BuiltinKind::Variable) || declared->count(name)) return true;
            return NameFault("variable " + token.text + " is not declared");
        }
        double value = 0.0;
        // Built-ins are asked first, so a script variable is read only when BuiltinVariableValue
        // returns false.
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
    static double Num(const AdventureValue& v) { return v.isText ? 0.0 : v.number; }
    // A text is true when it has at least one character, so "0" in quotes is true although the
    // number 0 is false.
    static bool Truth(const AdventureValue& v) { return v.isText ? !v.text.empty() : v.number != 0.0; }

    bool Or(AdventureValue* out) {
        if (!And(out)) return false;
        while (AtWord("OR")) {
            ++k;
            AdventureValue right;
            // The right side is read even when the left is already true, because k has to move
            // past its tokens. There is no short circuit: functions called on the right run in
            // either case. And does the same.
            if (!And(&right)) return false;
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
            *out = Number(Truth(*out) && Truth(right) ? 1.0 : 0.0);
        }
        return true;
    }
    bool Not(AdventureValue* out) {
        // NOT covers a whole comparison: in NOT 1 = 2 the comparison gives 0 first, and NOT makes
        // it 1.
        if (!AtWord("NOT")) return Compare(out);
        ++k;
        Nesting level(&depth);
        if (level.tooDeep()) return Fail(kTooDeepMessage);
        if (!Not(out)) return false;
        *out = Number(Truth(*out) ? 0.0 : 1.0);
        return true;
    }
    bool Compare(AdventureValue* out) {
        if (!Sum(out)) return false;
        static const char* const kOps[] = {"=", "==", "!=", "<>", "<", "<=", ">", ">="};
        // AtSymbol compares the whole token, so "<" does not match "<=" and the order of the list
        // does not matter. One comparison is read at most: in 1 < 2 < 3 the second "<" is left for
        // the caller, which reports it as unexpected.
        for (const char* op : kOps) {
            if (!AtSymbol(op)) continue;
            ++k;
            AdventureValue right;
            if (!Sum(&right)) return false;
            std::string o = op;
            int order = 0;
            // Two texts compare by character code, so letter case counts. If only one side is a
            // text it counts as 0, and "abc" = 0 is true.
            if (out->isText && right.isText)
                order = out->text < right.text ? -1 : (out->text > right.text ? 1 : 0);
            else
                order = Num(*out) < Num(right) ? -1 : (Num(*out) > Num(right) ? 1 : 0);
            bool result = (o == "=" || o == "==") ? order == 0
                          : (o == "!=" || o == "<>") ? order != 0
                          : o == "<"                 ? order < 0
                          : o == "<="                ? order <= 0
                          : o == ">"                 ? order > 0
                                                     : order >= 0;
            *out = Number(result ? 1.0 : 0.0);
            return true;
        }
        return true;
    }
    bool Sum(AdventureValue* out) {
        if (!Term(out)) return false;
        // Folding each term into *out as it is read makes the operators group from the left: 10 -
        // 4 - 3 is 6 - 3 = 3.
        while (AtSymbol("+") || AtSymbol("-")) {
            bool plus = t[k].text == "+";
            ++k;
            AdventureValue right;
            if (!Term(&right)) return false;
            // Joining needs texts on both sides. In "a" + "b" + 1 the first two join to "ab",
            // which then counts as 0, so the result is the number 1.
            if (plus && out->isText && right.isText) {
                out->text += right.text;
                continue;
            }
            *out = Number(plus ? Num(*out) + Num(right) : Num(*out) - Num(right));
        }
        return true;
    }
    bool Term(AdventureValue* out) {
        if (!Unary(out)) return false;
        while (AtSymbol("*") || AtSymbol("/")) {
            // Noted before k moves on, since t[k] is the operator only until then.
            bool times = t[k].text == "*";
            ++k;
            AdventureValue right;
            if (!Unary(&right)) return false;
            double r = Num(right);
            *out = Number(times ? Num(*out) * r : (r == 0.0 ? 0.0 : Num(*out) / r));
        }
        return true;
    }
    bool Unary(AdventureValue* out) {
        // A sign binds tighter than * and /, so -2 * 3 is (-2) * 3, and 2 * -3 works because Term
        // reads its right side here. A sign also turns a text into a number: +"abc" is 0.
        if (AtSymbol("-") || AtSymbol("+")) {
            bool minus = t[k].text == "-";
            ++k;
            Nesting level(&depth);
            if (level.tooDeep()) return Fail(kTooDeepMessage);
            if (!Unary(out)) return false;
            *out = Number(minus ? -Num(*out) : Num(*out));
            return true;
        }
        return Primary(out);
    }
    // Expects k at the "(" and on success leaves it just past the matching ")". The list is one
    // level however many arguments it has, since level lives until the return.
    bool Arguments(std::vector<double>* args) {
        ++k;  // the "("
        Nesting level(&depth);
        if (level.tooDeep()) return Fail(kTooDeepMessage);
        // Only a wholly empty list is taken here. After a comma another argument must follow, so
        // the ")" in f(1,) is reported by Primary as unexpected.
        if (AtSymbol(")")) {
            ++k;
            return true;
        }
        for (;;) {
            AdventureValue v;
            if (!Or(&v)) return false;
            // Functions take numbers only, so a text argument arrives as 0.
            args->push_back(Num(v));
            if (AtSymbol(")")) {
                ++k;
                return true;
            }
            if (!AtSymbol(",")) return Fail("expected , or ) in the arguments");
            ++k;
        }
    }
    bool Primary(AdventureValue* out) {
        // Reached when an operator or the line has no operand, as in "1 +".
        if (k >= end) return Fail("an expression is missing");
        const AdventureToken& token = t[k];
        if (token.kind == TokenKind::Number) {
            ++k;
            *out = Number(std::strtod(token.text.c_str(), nullptr));
            return true;
        }
        if (token.kind == TokenKind::String) {
            ++k;
            out->isText = true;
            out->text = token.text;
            out->number = 0.0;
            return true;
        }
        if (AtSymbol("(")) {
            ++k;
            Nesting level(&depth);
            if (level.tooDeep()) return Fail(kTooDeepMessage);
            // The result goes directly into *out, so a text in parentheses stays a text and can
            // still be joined or compared.
            if (!Or(out)) return false;
            // The "(" stands before what was read, so the token before k is inside it.
            if (IsDecimalComma(t, k, 0, end)) return Fail(DecimalCommaMessage(t, k));
            if (!AtSymbol(")")) return Fail("a ( is not closed");
            ++k;
            return true;
        }
        if (token.kind != TokenKind::Word) return Fail("unexpected " + token.text);
        // Lookups use the upper-case name, while messages show token.text as the script spells it.
        std::string name = UpperCase(token.text);
        ++k;
        // A name followed by "(" is a call even with a blank between them, because blanks leave no
        // token.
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

}  // namespace

bool EvaluateExpression(AdventureMachine* machine, const std::vector<AdventureToken>& tokens,
                        size_t from, size_t to, AdventureValue* out, std::string* error) {
    Parser p{machine, tokens, from, to, {}};
    AdventureValue value;
    bool ok = p.Or(&value);
    // Or stops at the first token it cannot use and still succeeds; without this test "1 2" would
    // quietly evaluate to 1.
    if (ok && p.k < to) ok = p.Fail(TrailingFault(tokens, p.k, from, to));
    if (!ok) {
        *error = p.error;
        return false;
    }
    *out = value;
    return true;
}

// Adds to *faults without clearing it, so one list can serve several expressions.
void CheckExpression(const std::vector<AdventureToken>& tokens, size_t from, size_t to,
                     const std::set<std::string>& declared, std::vector<std::string>* faults) {
    Parser p{nullptr, tokens, from, to, {}, &declared, faults};
    AdventureValue value;
    bool ok = p.Or(&value);
    if (ok && p.k < to) ok = p.Fail(TrailingFault(tokens, p.k, from, to));
    // Faults of names were added during the parse and did not clear ok, so this adds at most one
    // message, after them.
    if (!ok) faults->push_back(p.error);
}
