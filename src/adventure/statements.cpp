#include "adventure/statements.h"

#include <cmath>
#include <cstdio>

#include "adventure/builtin_values.h"
#include "adventure/builtins.h"
#include "adventure/expression.h"
#include "sim/observations.h"

namespace {

using Tokens = std::vector<AdventureToken>;

bool IsWordToken(const AdventureToken& t, const char* upper) {
    return t.kind == TokenKind::Word && UpperCase(t.text) == upper;
}
bool IsSymbolToken(const AdventureToken& t, const char* s) {
    return t.kind == TokenKind::Symbol && t.text == s;
}

const Tokens& LineTokens(const AdventureMachine* m) { return m->program.lines[m->pc].tokens; }

bool Evaluate(AdventureMachine* m, size_t from, size_t to, AdventureValue* out) {
    std::string error;
    if (EvaluateExpression(m, LineTokens(m), from, to, out, &error)) return true;
    RuntimeFault(m, error);
    return false;
}

bool Truth(const AdventureValue& v) { return v.isText ? !v.text.empty() : v.number != 0.0; }

size_t ThenAt(const Tokens& t) {
    for (size_t k = 1; k < t.size(); ++k)
        if (IsWordToken(t[k], "THEN")) return k;
    return t.size();
}

// Evaluates the condition of the IF or ELSEIF at line i.
bool Condition(AdventureMachine* m, size_t i, bool* holds) {
    size_t saved = m->pc;
    m->pc = i;
    const Tokens& t = LineTokens(m);
    size_t then = ThenAt(t);
    AdventureValue v;
    bool ok = then < t.size() || (RuntimeFault(m, "IF without THEN"), false);
    ok = ok && Evaluate(m, 1, then, &v);
    if (ok) m->pc = saved;
    *holds = ok && Truth(v);
    return ok;
}

// From a condition that failed at line i: on to the first branch that holds.
void SkipToBranch(AdventureMachine* m, size_t i) {
    const AdventureProgram& p = m->program;
    for (;;) {
        auto next = p.nextBranch.find(i);
        if (next == p.nextBranch.end()) {
            RuntimeFault(m, "IF without ENDIF");
            return;
        }
        i = next->second;
        const Tokens& t = p.lines[i].tokens;
        if (IsWordToken(t[0], "ELSEIF")) {
            bool holds = false;
            if (!Condition(m, i, &holds)) return;
            if (holds) {
                m->pc = i + 1;
                return;
            }
            continue;
        }
        m->pc = i + 1;  // ELSE or ENDIF
        return;
    }
}

// Comma-separated arguments [from, end): names at the given positions stand as words.
bool Arguments(AdventureMachine* m, size_t from, std::vector<AdventureValue>* out,
               const std::vector<int>& namePositions = {}) {
    const Tokens& t = LineTokens(m);
    int position = 0, depth = 0;
    size_t start = from;
    for (size_t k = from; k <= t.size(); ++k) {
        bool end = k == t.size();
        if (!end && IsSymbolToken(t[k], "(")) ++depth;
        if (!end && IsSymbolToken(t[k], ")")) --depth;
        if (!end && !(depth == 0 && IsSymbolToken(t[k], ","))) continue;
        AdventureValue v;
        bool isName = false;
        for (int p : namePositions) isName = isName || p == position;
        if (isName && k == start + 1 && t[start].kind == TokenKind::Word) {
            v.isText = true;
            v.text = t[start].text;
        } else if (k > start && !Evaluate(m, start, k, &v)) {
            return false;
        }
        if (k > start) out->push_back(v);
        ++position;
        start = k + 1;
    }
    return true;
}

std::string JoinedValues(const std::vector<AdventureValue>& values, const char* separator) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) text += (i ? separator : "") + ValueText(values[i]);
    return text;
}

void Assign(AdventureMachine* m) {
    const Tokens& t = LineTokens(m);
    std::string name = UpperCase(t[0].text);
    AdventureValue v;  // an assignment without a value gives 0
    if (t.size() > 2 && !Evaluate(m, 2, t.size(), &v)) return;
    std::string error;
    if (SetBuiltinVariable(m, name, v.number, &error)) {
        if (!error.empty()) RuntimeFault(m, error);
        ++m->pc;
        return;
    }
    auto found = m->variables.find(name);
    if (found == m->variables.end()) {
        RuntimeFault(m, "assignment to " + t[0].text + ", which is not declared");
        return;
    }
    found->second = v;
    ++m->pc;
}

void Jump(AdventureMachine* m, const AdventureToken& target, bool call) {
    auto found = m->program.labels.find(UpperCase(target.text));
    if (target.kind != TokenKind::Word || found == m->program.labels.end()) {
        RuntimeFault(m, "jump target " + target.text + " is no label");
        return;
    }
    if (call && m->calls.size() >= kMaxCallDepth)
        return RuntimeFault(m, "gosub nested more than " + std::to_string(kMaxCallDepth) + " deep");
    if (call) {
        m->calls.push_back({m->pc + 1, UpperCase(target.text)});
        ObserveCall(m, UpperCase(target.text));
    }
    m->pc = found->second;
}

void OnGoto(AdventureMachine* m) {
    const Tokens& t = LineTokens(m);
    size_t go = 1;
    while (go < t.size() && !IsWordToken(t[go], "GOTO")) ++go;
    if (go == t.size()) return RuntimeFault(m, "ON without GOTO");
    AdventureValue v;
    if (!Evaluate(m, 1, go, &v)) return;
    std::vector<const AdventureToken*> targets;
    for (size_t k = go + 1; k < t.size(); ++k)
        if (!IsSymbolToken(t[k], ",")) targets.push_back(&t[k]);
    double index = std::trunc(v.isText ? 0.0 : v.number);
    if (index >= 0.0 && index < static_cast<double>(targets.size()))
        Jump(m, *targets[static_cast<size_t>(index)], false);
    else
        ++m->pc;
}

void Return(AdventureMachine* m) {
    if (m->calls.empty()) {
        // The language has no END: a RETURN of the main flow ends the adventure.
        m->end = RunEnd::EndOfScript;
        m->endLine = m->program.lines[m->pc].number;
        m->endMessage = "the adventure ended (RETURN of the main flow)";
        return;
    }
    CallFrame frame = m->calls.back();
    m->calls.pop_back();
    m->pc = frame.returnTo;
    ObserveReturn(m, frame.label);
}

void Play(AdventureMachine* m) {
    std::vector<AdventureValue> args;
    if (!Arguments(m, 1, &args)) return;
    ++m->pc;
    // Inside a spoken-character subroutine the sound is the character's word.
    for (auto frame = m->calls.rbegin(); frame != m->calls.rend(); ++frame) {
        if (frame->label.size() < 4 || frame->label.compare(0, 3, "SAY") != 0) continue;
        std::string word = SpokenWord(frame->label.substr(3));
        if (word.empty()) continue;
        if (!frame->spoken) AddSpokenWord(&m->transcript, m->time, word);
        frame->spoken = true;
        return;
    }
    AddTranscriptLine(&m->transcript, m->time, "PLAY", JoinedValues(args, " "));
}

void WeatherStatement(AdventureMachine* m, const std::string& word) {
    std::vector<int> names;
    if (word == "CLOUDS") names = {3, 4};
    if (word == "WINDS") names = {3};
    std::vector<AdventureValue> args;
    if (!Arguments(m, 1, &args, names)) return;
    ++m->pc;
    AddTranscriptLine(&m->transcript, m->time, "WEATHER", word + " " + JoinedValues(args, ", "));
}

}  // namespace

std::string ValueText(const AdventureValue& value) {
    if (value.isText) return value.text;
    double n = value.number;
    char text[64];
    if (std::isfinite(n) && std::fabs(n) < 1e15 && n == std::trunc(n))
        std::snprintf(text, sizeof text, "%.0f", n);
    else
        std::snprintf(text, sizeof text, "%.4f", n);
    std::string s = text;
    if (s.find('.') != std::string::npos && s.find_first_of("en") == std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

void ExecuteStatement(AdventureMachine* m) {
    const AdventureLine& line = m->program.lines[m->pc];
    const Tokens& t = line.tokens;
    if (line.unclosedString) return RuntimeFault(m, "string literal not closed");
    if (t.empty() || !LabelOf(line).empty()) {
        ++m->pc;
        return;
    }
    if (t[0].kind != TokenKind::Word) return RuntimeFault(m, "unknown statement");
    std::string word = UpperCase(t[0].text);
    if (word == "TITLE" || word == "DESCRIPTION" || word == "DECLARE" || word == "NORTH_LATITUDE" ||
        word == "EAST_LONGITUDE" || word == "ENDIF") {
        ++m->pc;
    } else if (word == "IF") {
        bool holds = false;
        if (!Condition(m, m->pc, &holds)) return;
        if (holds) ++m->pc;
        else SkipToBranch(m, m->pc);
    } else if (word == "ELSEIF" || word == "ELSE") {
        // Reached from the end of a branch that ran: the block is done.
        auto end = m->program.endOf.find(m->pc);
        if (end == m->program.endOf.end()) return RuntimeFault(m, word + " without IF");
        m->pc = end->second + 1;
    } else if (word == "GOTO" || word == "GOSUB") {
        if (t.size() < 2) return RuntimeFault(m, word + " without a label");
        Jump(m, t[1], word == "GOSUB");
    } else if (word == "ON") {
        OnGoto(m);
    } else if (word == "RETURN") {
        Return(m);
    } else if (word == "PRINT") {
        std::vector<AdventureValue> args;
        if (!Arguments(m, 1, &args)) return;
        ++m->pc;
        AddTranscriptLine(&m->transcript, m->time, "PRINT", JoinedValues(args, ""));
    } else if (word == "PLAY") {
        Play(m);
    } else if (word == "WAIT") {
        AdventureValue v;
        if (t.size() > 1 && !Evaluate(m, 1, t.size(), &v)) return;
        ++m->pc;
        AdvanceTime(m, v.isText ? 0.0 : v.number);
    } else if (word == "LOAD_SITUATION") {
        std::vector<AdventureValue> args;
        if (!Arguments(m, 1, &args)) return;
        ++m->pc;
        AddTranscriptLine(&m->transcript, m->time, "FLIGHT", "loads the saved flight " + JoinedValues(args, " "));
    } else if (word == "WEATHER" || word == "WEATHER_CHAR" || word == "CLOUDS" || word == "BARO_PRESSURE" ||
               word == "VISIBILITY" || word == "TEMPERATURE" || word == "WINDS") {
        WeatherStatement(m, word);
    } else if (t.size() >= 2 && IsSymbolToken(t[1], "=")) {
        Assign(m);
    } else {
        RuntimeFault(m, "unknown statement " + t[0].text);
    }
}
