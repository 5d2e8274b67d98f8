/*
 * Executes the statement at pc. ReadLines prepares each line once, ExecuteStatement tells blank
 * lines, labels, keywords and assignments apart, and Run passes a keyword on to its action. The
 * actions move pc themselves, to the next line, a jump target or a return line, and evaluate their
 * arguments first, because a fault is recorded for the line pc stands on. GOSUB pushes a call
 * frame and RETURN pops it; in between, PLAY and WINDS search the frames to learn which subroutine
 * they run in.
 */
#include "adventure/statements.h"

#include <cmath>
#include <cstdio>

#include "adventure/builtin_values.h"
#include "adventure/builtins.h"
#include "adventure/expression.h"
#include "adventure/lines.h"
#include "adventure/statement_table.h"
#include "sim/observations.h"
#include "text/ascii_case.h"

namespace {

using Tokens = std::vector<AdventureToken>;

const Tokens& LineTokens(const AdventureMachine* m) { return m->program.lines[m->pc].tokens; }
// Needs an entry in code for each line, as ReadLines makes them, and a pc within the program.
LineCode& Code(AdventureMachine* m) { return m->program.code[m->pc]; }

// The expression of tokens [from, to) of the current line, read at its first run.
const CompiledExpression& CompiledAt(AdventureMachine* m, size_t from, size_t to) {
    // Keyed by token range because one line can hold several expressions, such as the arguments of
    // PRINT; a repeated run finds its range here and skips the compiling.
    std::vector<CompiledRange>& kept = Code(m).expressions;
    for (const CompiledRange& range : kept)
        if (range.from == from && range.to == to) return range.expression;
    // Adding an entry may move the others, so a reference returned earlier for this line is good
    // only until its next new expression.
    kept.push_back({from, to, CompileExpression(LineTokens(m), from, to)});
    return kept.back().expression;
}

// A false result means the run has already been ended with a fault, so callers return at once and
// leave pc alone.
bool Evaluate(AdventureMachine* m, size_t from, size_t to, AdventureValue* out) {
    std::string error;
    if (RunExpression(m, CompiledAt(m, from, to), LineTokens(m), from, to, out, &error)) return true;
    RuntimeFault(m, error);
    return false;
}

// A text is true when it is not empty, so the text "0" is true while the number 0 is false.
bool Truth(const AdventureValue& v) { return v.isText ? !v.text.empty() : v.number != 0.0; }

// Evaluates the condition of the IF or ELSEIF at line i.
bool Condition(AdventureMachine* m, size_t i, bool* holds) {
    // LineTokens, Code and RuntimeFault all go by pc, so it has to stand on line i meanwhile;
    // otherwise an ELSEIF would be read, and its fault reported, at the IF's line. It is put back
    // only on success.
    size_t saved = m->pc;
    m->pc = i;
    const Tokens& t = LineTokens(m);
    // For IF A = 1 THEN the keyword is token 4, so the condition is tokens [1, 4). A missing THEN
    // gives the token count, which the next test catches.
    size_t then = Code(m).keyword;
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
        // Follows the links from branch to branch: with the IF at index 4, an ELSEIF at 7 and an
        // ELSE at 9, two failed conditions lead to 7, then 9, and pc becomes 10.
        auto next = p.blocks.nextBranch.find(i);
        if (next == p.blocks.nextBranch.end()) {
            RuntimeFault(m, "IF without ENDIF");
            return;
        }
        i = next->second;
        const AdventureStatement* branch = p.code[i].statement;
        // Only ELSEIF has the role Branch; ELSE and ENDIF have no condition and end the search.
        if (branch && branch->block == BlockRole::Branch) {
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

// The statement's comma-separated arguments after its keyword: its bare names stand as
// words.
bool Arguments(AdventureMachine* m, const AdventureStatement& statement, std::vector<AdventureValue>* out) {
    const Tokens& t = LineTokens(m);
    // ReadLines fills arguments only for statements of shape Values, so this must not be called
    // for others.
    for (const ArgumentRange& argument : *Code(m).arguments) {
        AdventureValue v;
        if (IsBareName(statement, t, argument)) {
            v.isText = true;
            v.text = t[argument.tokens.from].text;
        } else if (!Evaluate(m, argument.tokens.from, argument.tokens.to, &v)) {
            return false;
        }
        out->push_back(v);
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
    std::string name = UpperAsciiText(t[0].text);
    AdventureValue v;  // an assignment without a value gives 0
    // Tokens 0 and 1 are the name and the "=", so the value starts at token 2.
    if (t.size() > 2 && !Evaluate(m, 2, t.size(), &v)) return;
    std::string error;
    // Built-ins come first: a true result settles the assignment, with or without an error, and a
    // script variable of that name is not touched.
    if (SetBuiltinVariable(m, name, v.number, &error)) {
        if (!error.empty()) RuntimeFault(m, error);
        ++m->pc;
        return;
    }
    auto found = m->variables.find(name);
    // Assigning never creates a variable; it must be in the map already, where loading puts the
    // declared ones.
    if (found == m->variables.end()) {
        RuntimeFault(m, "assignment to " + t[0].text + ", which is not declared");
        return;
    }
    // The whole value is stored, so a variable can change from number to text and back.
    found->second = v;
    ++m->pc;
}

ObservationTarget Observation(AdventureMachine* m) {
    return {&m->transcript, m->time, m->flight, &m->observed};
}

constexpr size_t kNoLabel = static_cast<size_t>(-1);

// The line of the label a jump names; kNoLabel when it names none.
size_t LabelLine(const std::map<std::string, size_t>& labels, const AdventureToken& target, const std::string& upper) {
    auto found = labels.find(upper);
    // A number or quoted string is never a label, even when its text matches one.
    return target.kind != TokenKind::Word || found == labels.end() ? kNoLabel : found->second;
}

// Takes the upper-case name and the line ready-made: GOTO and GOSUB have them from ReadLines,
// while ON picks its target at run time and gets them through Jump.
void JumpTo(AdventureMachine* m, const AdventureToken& target, const std::string& upper, size_t line, bool call) {
    if (line == kNoLabel) {
        RuntimeFault(m, "jump target " + target.text + " is no label");
        return;
    }
    // Stops a subroutine that keeps calling itself before the call stack grows without end: 10000
    // frames may be open, and one more call is a fault.
    if (call && m->calls.size() >= kMaxCallDepth)
        return RuntimeFault(m, "gosub nested more than " + std::to_string(kMaxCallDepth) + " deep");
    if (call) {
        // The frame returns to the line after the GOSUB. It keeps the label because Return, Play
        // and TakeSurfaceWind recognise the subroutine by it.
        m->calls.push_back({m->pc + 1, upper});
        ObserveCall(Observation(m), upper);
    }
    m->pc = line;
}

void Jump(AdventureMachine* m, const AdventureToken& target, bool call) {
    std::string upper = UpperAsciiText(target.text);
    JumpTo(m, target, upper, LabelLine(m->program.labels, target, upper), call);
}

void OnGoto(AdventureMachine* m) {
    const Tokens& t = LineTokens(m);
    size_t go = Code(m).keyword;
    if (go == t.size()) return RuntimeFault(m, "ON without GOTO");
    AdventureValue v;
    if (!Evaluate(m, 1, go, &v)) return;
    std::vector<const AdventureToken*> targets = ChoiceTargets(t, go);
    // Truncation is toward zero: 1.9 picks target 1, and -0.5 becomes -0.0, which still picks
    // target 0. A text counts as 0.
    double index = std::trunc(v.isText ? 0.0 : v.number);
    // Compared as doubles before the cast, since casting a value out of range is undefined. An
    // index without a target, or NaN, goes on with the next line.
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
    // Copied, because pop_back destroys the frame and its label is still needed below.
    CallFrame frame = m->calls.back();
    m->calls.pop_back();
    m->pc = frame.returnTo;
    ObserveCue(Observation(m), frame.label);
    const std::vector<std::string>& names = NamesReadOnReturn(frame.label);
    // A label without names to read has no variables to report, so the return is finished here.
    if (names.empty()) return;
    ObservedVariables variables;
    for (const std::string& name : names) {
        // A variable the script does not have is left out of the report instead of appearing as 0;
        // a text is passed with the number 0 beside it.
        auto v = m->variables.find(name);
        if (v != m->variables.end())
            variables[name] = {v->second.isText ? 0.0 : v->second.number, ValueText(v->second)};
    }
    ObserveReturn(Observation(m), frame.label, variables);
}

void Play(AdventureMachine* m, const AdventureStatement& statement) {
    std::vector<AdventureValue> args;
    if (!Arguments(m, statement, &args)) return;
    ++m->pc;
    // Each PLAY is kept in sounds, also one that adds no line of its own to the transcript below.
    m->transcript.sounds.push_back({m->time, JoinedValues(args, " ")});
    // Inside a spoken-character subroutine the sound is the character's word.
    for (auto frame = m->calls.rbegin(); frame != m->calls.rend(); ++frame) {
        // Labels are in upper case here, and SAY needs at least one more character: SAYALPHA looks
        // up ALPHA, while SAY alone is passed over.
        if (frame->label.size() < 4 || frame->label.compare(0, 3, "SAY") != 0) continue;
        std::string word = SpokenWord(frame->label.substr(3));
        // When SpokenWord has no word for the label, the search goes on with the caller's frame.
        if (word.empty()) continue;
        // The first PLAY of a call adds the word; further ones in the same call return below
        // without adding a word or a PLAY line.
        if (!frame->spoken) AddSpokenWord(&m->transcript, m->time, word);
        frame->spoken = true;
        return;
    }
    AddTranscriptLine(&m->transcript, m->time, "PLAY", JoinedValues(args, " "));
}

// WINDS layer, base, top, type, speed, direction, turbulence: the first layer the
// departure weather sets is the wind at the departure airport's surface, and the first
// ground layer (layer 1) of each run of the arrival weather is the surface wind from
// then on, unless the preview was given one. The order of speed and direction is the
// one the preview reads throughout.
void TakeSurfaceWind(AdventureMachine* m, const std::vector<AdventureValue>& args) {
    // Speed and direction must both be there as numbers, otherwise the wind stays as it is.
    if (args.size() < 6 || args[4].isText || args[5].isText) return;
    CallFrame* weather = nullptr;  // the innermost weather subroutine running
    for (auto frame = m->calls.rbegin(); frame != m->calls.rend() && !weather; ++frame)
        if (frame->label == "SETDEPWEATHER" || frame->label == "SETARRWEATHER") weather = &*frame;
    if (!weather) return;
    if (weather->label == "SETDEPWEATHER") {
        if (!m->world.windFromDepartureWeather) return;
        // Cleared for the whole run, so later WINDS of the departure weather leave the surface
        // wind alone.
        m->world.windFromDepartureWeather = false;
    } else {
        bool groundLayer = !args[0].isText && args[0].number == 1.0;
        if (!m->world.windFromArrivalWeather || weather->windTaken || !groundLayer) return;
        // Kept in the call frame and not in the world: a new call of the arrival weather starts
        // with a fresh frame, so its ground layer sets the wind again.
        weather->windTaken = true;
    }
    // A negative or non-finite speed becomes 0, so a speed of -5 is calm.
    m->world.windKnots = std::isfinite(args[4].number) ? std::fmax(0.0, args[4].number) : 0.0;
    m->world.windDirection = std::isfinite(args[5].number) ? args[5].number : 0.0;
}

// PRINT, LOAD_SITUATION and the weather statements: their arguments, then the
// transcript's line.
void Show(AdventureMachine* m, const AdventureStatement& statement) {
    std::vector<AdventureValue> args;
    if (!Arguments(m, statement, &args)) return;
    // Moved only after the arguments are evaluated, so that a fault in one of them names this
    // line.
    ++m->pc;
    if (statement.action == StatementAction::Print)
        AddTranscriptLine(&m->transcript, m->time, "PRINT", JoinedValues(args, ""));
    else if (statement.action == StatementAction::LoadSituation)
        AddTranscriptLine(&m->transcript, m->time, "FLIGHT", "loads the saved flight " + JoinedValues(args, " "));
    else
        AddTranscriptLine(&m->transcript, m->time, "WEATHER",
                          std::string(statement.word) + " " + JoinedValues(args, ", "));
    // The weather statements share this function, but only WINDS also changes the world the
    // built-ins read.
    if (std::string(statement.word) == "WINDS") TakeSurfaceWind(m, args);
}

void Run(AdventureMachine* m, const AdventureStatement& statement) {
    const Tokens& t = LineTokens(m);
    // A keyword out of balance is a fault wherever the flow meets it, as the checker says.
    if (statement.block != BlockRole::None)
        if (const BlockFault* fault = BlockFaultAt(m->program.blocks, m->pc)) return RuntimeFault(m, fault->message);
    switch (statement.action) {
        case StatementAction::Nothing:
            ++m->pc;
            return;
        case StatementAction::If: {
            bool holds = false;
            // A false result is a fault, which must not be taken for a condition that does not
            // hold: the search for a branch would then go on after the run has ended.
            if (!Condition(m, m->pc, &holds)) return;
            if (holds) ++m->pc;
            else SkipToBranch(m, m->pc);
            return;
        }
        case StatementAction::EndOfBranch: {
            // Reached from the end of a branch that ran: the block is done.
            auto end = m->program.blocks.endOf.find(m->pc);
            if (end == m->program.blocks.endOf.end()) return RuntimeFault(m, std::string(statement.word) + " without IF");
            // Goes past the block's end without looking at the remaining branches, so at most one
            // branch runs and later ELSEIF conditions are not evaluated.
            m->pc = end->second + 1;
            return;
        }
        case StatementAction::Goto:
        case StatementAction::Gosub:
            // Has to come before the jump: ReadLines creates it only for lines of two or more
            // tokens, so it would be null here.
            if (t.size() < 2) return RuntimeFault(m, std::string(statement.word) + " without a label");
            return JumpTo(m, t[1], Code(m).jump->label, Code(m).jump->line, statement.action == StatementAction::Gosub);
        case StatementAction::OnGoto: return OnGoto(m);
        case StatementAction::Return: return Return(m);
        case StatementAction::Play: return Play(m, statement);
        case StatementAction::Wait: {
            AdventureValue v;
            // WAIT without a value leaves v at 0 and passes no time.
            if (t.size() > 1 && !Evaluate(m, 1, t.size(), &v)) return;
            // Done before time passes, so when AdvanceTime ends the run, pc already stands on the
            // next line.
            ++m->pc;
            return AdvanceTime(m, v.isText ? 0.0 : v.number);
        }
        case StatementAction::Print:
        case StatementAction::LoadSituation:
        case StatementAction::Weather: return Show(m, statement);
    }
}

}  // namespace

// The label map must be complete before this runs, since a GOTO may name a label further down; a
// name not found is kept as kNoLabel and becomes a fault only when the jump runs.
std::vector<LineCode> ReadLines(const std::vector<AdventureLine>& lines, const std::map<std::string, size_t>& labels) {
    std::vector<LineCode> code(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Tokens& t = lines[i].tokens;
        LineCode& c = code[i];
        c.statement = StatementOf(lines[i]);
        // Labels, assignments and unknown lines keep a null statement, which ExecuteStatement
        // relies on to tell them from keywords.
        if (!c.statement) continue;
        if (c.statement->shape == ArgumentShape::Values)
            c.arguments = std::make_unique<std::vector<ArgumentRange>>(SplitArguments(t, 1));
        if (c.statement->shape == ArgumentShape::Condition) c.keyword = FindWordToken(t, 1, "THEN");
        if (c.statement->shape == ArgumentShape::LabelChoice) c.keyword = FindWordToken(t, 1, "GOTO");
        if (c.statement->shape == ArgumentShape::Label && t.size() >= 2) {
            std::string label = UpperAsciiText(t[1].text);
            // Looked up before label is moved into the JumpCode below.
            size_t line = LabelLine(labels, t[1], label);
            c.jump = std::make_unique<JumpCode>(JumpCode{std::move(label), line});
        }
    }
    return code;
}

std::string ValueText(const AdventureValue& value) { return value.isText ? value.text : NumberText(value.number); }

void ExecuteStatement(AdventureMachine* m) {
    const AdventureLine& line = m->program.lines[m->pc];
    const Tokens& t = line.tokens;
    // Tested first, so a line with an open string is a fault whatever it starts with.
    if (line.unclosedString) return RuntimeFault(m, "string literal not closed");
    if (t.empty() || !LabelOf(line).empty()) {
        ++m->pc;
        return;
    }
    if (t[0].kind != TokenKind::Word) return RuntimeFault(m, "unknown statement");
    // Keywords go before assignments: PRINT = 5 runs as PRINT, so a variable named like a keyword
    // cannot be assigned.
    if (const AdventureStatement* statement = Code(m).statement) return Run(m, *statement);
    if (t.size() >= 2 && IsSymbol(t[1], "=")) return Assign(m);
    RuntimeFault(m, "unknown statement " + t[0].text);
}
