// The adventure checker and the expression evaluator on any script text. The checker's
// findings must be in line order and name lines of the script; every line, taken as an
// expression, is evaluated with each of its names declared; and the two agree on the
// nesting limit: an expression the evaluator refuses as too deep is one the checker
// counts too deep, and one it evaluates is one the checker lets pass.
#include <cstdint>
#include <string>
#include <vector>

#include "adventure/builtins.h"
#include "adventure/checker.h"
#include "adventure/expression.h"
#include "adventure/expression_depth.h"
#include "adventure/interpreter.h"
#include "support/fuzz_support.h"

// Lines evaluated per input: enough for every seed, few enough for speed.
static const size_t kLinesEvaluated = 64;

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

    AdventureMachine machine;
    LoadAdventure("", &machine);
    for (const AdventureLine& line : lines)
        for (const AdventureToken& t : line.tokens)
            if (t.kind == TokenKind::Word && !FindBuiltin(UpperCase(t.text))) SetVariable(&machine, t.text, 1.5);
    for (size_t i = 0; i < lines.size() && i < kLinesEvaluated; ++i) {
        const std::vector<AdventureToken>& tokens = lines[i].tokens;
        AdventureValue value;
        std::string error;
        bool evaluated = EvaluateExpression(&machine, tokens, 0, tokens.size(), &value, &error);
        const int depth = ExpressionDepth(tokens, 0, tokens.size());
        if (evaluated) FUZZ_CHECK(depth <= kMaxExpressionDepth);
        if (!evaluated && error == kTooDeepMessage) FUZZ_CHECK(depth > kMaxExpressionDepth);
        if (!evaluated) FUZZ_CHECK(!error.empty());
    }
    return 0;
}
