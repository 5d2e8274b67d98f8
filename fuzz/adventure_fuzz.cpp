// The adventure checker and the expression evaluator on any script text. The checker's
// findings must be in line order and name lines of the script. Every line, taken as an
// expression, is evaluated with each of its names declared and checked by the same
// parser: an expression the evaluator takes has no fault for the checker, and one it
// refuses as nested too deeply is one the checker refuses so too. The line compiled
// once and run gives what the evaluator gives: the same value or the same fault, from
// the same draws of RANDOM.
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "adventure/builtins.h"
#include "adventure/checker.h"
#include "adventure/expression.h"
#include "adventure/interpreter.h"
#include "support/fuzz_support.h"
#include "text/ascii_case.h"

// Lines evaluated per input: enough for every seed, few enough for speed.
static const size_t kLinesEvaluated = 64;

static bool Holds(const std::vector<std::string>& faults, const std::string& message) {
    for (const std::string& fault : faults)
        if (fault == message) return true;
    return false;
}

static bool SameValue(const AdventureValue& a, const AdventureValue& b) {
    if (a.isText != b.isText || a.text != b.text) return false;
    return a.number == b.number || (std::isnan(a.number) && std::isnan(b.number));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<AdventureLine> lines = SplitAdventure(text);

    const std::vector<CheckFinding> findings = CheckAdventure(lines);
    int previous = 0;
    for (const CheckFinding& f : findings) {
        FUZZ_CHECK(f.line >= previous);
        FUZZ_CHECK(f.line >= 1 && f.line <= static_cast<int>(lines.size()));
        FUZZ_CHECK(!f.message.empty());
        previous = f.line;
    }

    AdventureMachine machine, compiledMachine;
    std::set<std::string> declared;
    for (AdventureMachine* m : {&machine, &compiledMachine}) {
        LoadAdventure("", m);
        for (const AdventureLine& line : lines) {
            for (const AdventureToken& t : line.tokens) {
                if (t.kind != TokenKind::Word || FindBuiltin(UpperAsciiText(t.text))) continue;
                SetVariable(m, t.text, 1.5);
                declared.insert(UpperAsciiText(t.text));
            }
        }
        SeedRandom(m, size);
    }
    for (size_t i = 0; i < lines.size() && i < kLinesEvaluated; ++i) {
        const std::vector<AdventureToken>& tokens = lines[i].tokens;
        AdventureValue value;
        std::string error;
        bool evaluated = EvaluateExpression(&machine, tokens, 0, tokens.size(), &value, &error);
        AdventureValue compiledValue;
        std::string compiledError;
        CompiledExpression compiled = CompileExpression(tokens, 0, tokens.size());
        bool ran = RunExpression(&compiledMachine, compiled, tokens, 0, tokens.size(), &compiledValue, &compiledError);
        FUZZ_CHECK(ran == evaluated);
        FUZZ_CHECK(compiledError == error);
        if (ran) FUZZ_CHECK(SameValue(compiledValue, value));
        FUZZ_CHECK(NextRandom(&compiledMachine) == NextRandom(&machine));
        std::vector<std::string> faults;
        CheckExpression(tokens, 0, tokens.size(), declared, &faults);
        if (evaluated) FUZZ_CHECK(!Holds(faults, kTooDeepMessage));
        if (!evaluated) FUZZ_CHECK(!error.empty());
        if (!evaluated && error == kTooDeepMessage) FUZZ_CHECK(Holds(faults, kTooDeepMessage));
    }
    return 0;
}
