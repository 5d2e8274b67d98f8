/*
 * Checks a script without running it and returns its findings in line order. Labels and
 * declarations are collected first, because each statement is then checked against them and may
 * refer to a label further down. Checking the statements also gathers the GOSUB targets, and the
 * last step follows the flow from those through the linked IF blocks to see whether it can miss a
 * RETURN. The steps share one Checker, which works with line indexes and turns them into the
 * script's line numbers only when a finding is recorded.
 */
#include "adventure/checker.h"

#include <algorithm>
#include <map>
#include <set>

#include "adventure/blocks.h"
#include "adventure/builtins.h"
#include "adventure/expression.h"
#include "adventure/names.h"
#include "adventure/statement_table.h"
#include "text/ascii_case.h"

namespace {

using Tokens = std::vector<AdventureToken>;

// Holds the lines by reference, so they must outlive the checker.
struct Checker {
    const std::vector<AdventureLine>& lines;
    std::map<std::string, size_t> labels;  // upper-case name -> line index
    std::set<std::string> declared;        // upper-case names
    std::set<std::string> calledLabels;    // gosub targets, upper case
    std::vector<CheckFinding> findings;

    void Fault(size_t index, const std::string& message) {
        findings.push_back({lines[index].number, false, message});
    }
};

void CollectLabelsAndDeclarations(Checker* c) {
    ScriptNames names = CollectNames(c->lines);
    c->labels = names.labels;
    c->declared.insert(names.declared.begin(), names.declared.end());
    for (const ScriptNames::Duplicate& d : names.duplicateLabels)
        c->Fault(d.line, "label " + LabelOf(c->lines[d.line]) + " is defined twice (first on line " +
                             std::to_string(c->lines[d.first].number) + ")");
}

// Checks tokens [from, to) as the interpreter would evaluate them.
void CheckValue(Checker* c, size_t index, size_t from, size_t to) {
    std::vector<std::string> faults;
    CheckExpression(c->lines[index].tokens, from, to, c->declared, &faults);
    for (const std::string& fault : faults) c->Fault(index, fault);
}

// Needs the label map filled. A target that is not a word, such as a number, is refused before any
// lookup.
void CheckTarget(Checker* c, size_t index, const AdventureToken& target) {
    if (target.kind != TokenKind::Word || !c->labels.count(UpperAsciiText(target.text)))
        c->Fault(index, "jump target " + target.text + " is no label");
}

// What the statement's shape asks of the words after its keyword.
void CheckShape(Checker* c, size_t index, const AdventureStatement& statement) {
    const Tokens& t = c->lines[index].tokens;
    switch (statement.shape) {
        case ArgumentShape::Ignored:
        case ArgumentShape::Names: return;
        case ArgumentShape::Condition: {
            // The search starts at 1 to pass over the keyword, and a result equal to t.size()
            // means the word is absent. For the tokens IF, x, >, 1, THEN it gives 4, so tokens 1
            // to 3 are checked as the condition.
            size_t then = FindWordToken(t, 1, "THEN");
            if (then == t.size()) return c->Fault(index, std::string(statement.word) + " without THEN");
            return CheckValue(c, index, 1, then);
        }
        case ArgumentShape::Label:
            if (t.size() < 2) return c->Fault(index, t[0].text + " without a label");
            CheckTarget(c, index, t[1]);
            // The target is noted even when no such label exists; CheckCalledFlows passes over
            // those, as CheckTarget has already reported them.
            if (statement.action == StatementAction::Gosub) c->calledLabels.insert(UpperAsciiText(t[1].text));
            return;
        case ArgumentShape::LabelChoice: {
            size_t go = FindWordToken(t, 1, "GOTO");
            if (go == t.size()) return c->Fault(index, std::string(statement.word) + " without GOTO");
            CheckValue(c, index, 1, go);
            for (const AdventureToken* target : ChoiceTargets(t, go)) CheckTarget(c, index, *target);
            return;
        }
        case ArgumentShape::Values:
            // An argument that is a bare name is not evaluated, so it must not be reported as an
            // undeclared variable.
            for (const ArgumentRange& argument : SplitArguments(t, 1))
                if (!IsBareName(statement, t, argument)) CheckValue(c, index, argument.tokens.from, argument.tokens.to);
            return;
        case ArgumentShape::OptionalValue:
            if (t.size() > 1) CheckValue(c, index, 1, t.size());
            return;
    }
}

// Relies on CheckStatements having seen a word followed by "=", so t has at least two tokens and
// the value starts at token 2.
void CheckAssignment(Checker* c, size_t index) {
    const AdventureLine& line = c->lines[index];
    const Tokens& t = line.tokens;
    std::string name = UpperAsciiText(t[0].text);
    const AdventureBuiltin* builtin = FindBuiltin(name);
    if (builtin && builtin->kind == BuiltinKind::Variable) {
        if (!builtin->settable) c->Fault(index, "the built-in " + name + " cannot be set");
    } else if (!c->declared.count(name)) {
        c->Fault(index, "variable " + t[0].text + " is not declared");
    }
    // This is the one finding recorded with true in its second field. Returning here keeps the
    // empty range from token 2 on away from the expression check.
    if (t.size() == 2) {
        c->findings.push_back({line.number, true, "assignment to " + t[0].text + " has no value"});
        return;
    }
    CheckValue(c, index, 2, t.size());
}

void CheckStatements(Checker* c) {
    for (size_t i = 0; i < c->lines.size(); ++i) {
        const AdventureLine& line = c->lines[i];
        if (line.unclosedString) c->Fault(i, "string literal not closed");
        const Tokens& t = line.tokens;
        // Label lines are skipped only after the test for an unclosed string, which applies to
        // them too.
        if (t.empty() || !LabelOf(line).empty()) continue;
        if (t[0].kind != TokenKind::Word) {
            c->Fault(i, "unknown statement");
            continue;
        }
        // Keywords are tried first, so a line that starts with one is checked by that statement's
        // shape even when "=" follows.
        if (const AdventureStatement* statement = FindStatement(t[0].text))
            CheckShape(c, i, *statement);
        else if (t.size() >= 2 && IsSymbol(t[1], "="))
            CheckAssignment(c, i);
        else
            c->Fault(i, "unknown statement " + t[0].text);
    }
}

bool OpensBranch(const AdventureLine& line) {
    const AdventureStatement* statement = StatementOf(line);
    return statement && (statement->block == BlockRole::Branch || statement->block == BlockRole::LastBranch);
}

// Lists the line indexes where control can go after line i; lines.size() stands for the end of the
// file. A GOSUB counts as going on at the next line, as if the called part had returned. A GOTO to
// an unknown label leads nowhere, so it adds no second fault.
std::vector<size_t> Successors(const Checker& c, const BlockLinks& links, size_t i) {
    const AdventureLine& line = c.lines[i];
    const AdventureStatement* statement = StatementOf(line);
    StatementAction action = statement ? statement->action : StatementAction::Nothing;
    auto fallTo = [&](size_t next) {
        // Running off the end of a branch skips the block's later branches.
        if (next < c.lines.size() && OpensBranch(c.lines[next]) && links.endOf.count(next))
            return links.endOf.at(next);
        return next;
    };
    if (action == StatementAction::Return) return {};
    if (action == StatementAction::Goto && line.tokens.size() >= 2) {
        auto label = c.labels.find(UpperAsciiText(line.tokens[1].text));
        if (label == c.labels.end()) return {};
        return {label->second};
    }
    std::vector<size_t> next{fallTo(i + 1)};
    BlockRole role = statement ? statement->block : BlockRole::None;
    // The second way out is the one taken when the condition fails. A following ELSEIF is entered
    // at its own line, since its condition is still to be tested, but an ELSE at its body: with IF
    // at 0 and ELSE at 2, the successors are 1 and 3.
    if (role == BlockRole::Opens || role == BlockRole::Branch) {
        auto branch = links.nextBranch.find(i);
        if (branch != links.nextBranch.end()) {
            const AdventureStatement* to = StatementOf(c.lines[branch->second]);
            bool isElse = to && to->block == BlockRole::LastBranch;
            next.push_back(isElse ? branch->second + 1 : branch->second);
        }
    }
    if (role == BlockRole::LastBranch) next = {i + 1};
    // The next line remains a successor beside the labels, so the flow past the choice is followed
    // as well.
    if (action == StatementAction::OnGoto) {
        for (const AdventureToken& t : line.tokens) {
            auto label = c.labels.find(UpperAsciiText(t.text));
            if (t.kind == TokenKind::Word && label != c.labels.end()) next.push_back(label->second);
        }
    }
    return next;
}

// For every line: whether the flow from it can run into the end of the file without
// a RETURN. One pass backwards over the flow from the end, whatever the number of
// called labels: each line and each of its successors is looked at once.
std::vector<bool> LinesThatReachTheEnd(const Checker& c, const BlockLinks& links) {
    // The end of the file gets an index of its own, one past the last line, so that the backward
    // walk has a place to start.
    const size_t end = c.lines.size();
    std::vector<std::vector<size_t>> comesFrom(end + 1);
    for (size_t i = 0; i < end; ++i)
        for (size_t next : Successors(c, links, i))
            if (next <= end) comesFrom[next].push_back(i);
    std::vector<bool> reaches(end + 1, false);
    std::vector<size_t> work{end};
    reaches[end] = true;
    while (!work.empty()) {
        size_t i = work.back();
        work.pop_back();
        for (size_t before : comesFrom[i]) {
            // Lines are marked before they are queued, so each is queued at most once and a loop
            // of GOTOs cannot keep the walk going.
            if (reaches[before]) continue;
            reaches[before] = true;
            work.push_back(before);
        }
    }
    return reaches;
}

void CheckCalledFlows(Checker* c, const BlockLinks& links) {
    if (!links.faults.empty()) return;  // the branches cannot be followed
    const std::vector<bool> reaches = LinesThatReachTheEnd(*c, links);
    for (const std::string& called : c->calledLabels) {
        auto label = c->labels.find(called);
        if (label == c->labels.end()) continue;
        if (reaches[label->second])
            c->Fault(label->second, "flow from the called label " + LabelOf(c->lines[label->second]) +
                                        " can run into the end of the file without RETURN");
    }
}

}  // namespace

std::vector<CheckFinding> CheckAdventure(const std::vector<AdventureLine>& lines) {
    Checker checker{lines, {}, {}, {}, {}};
    CollectLabelsAndDeclarations(&checker);
    CheckStatements(&checker);
    BlockLinks links = LinkBlocks(lines);
    for (const BlockFault& fault : links.faults) checker.Fault(fault.line, fault.message);
    CheckCalledFlows(&checker, links);
    // Findings arrive step by step, not by line. The stable sort keeps those of one line in the
    // order in which they were found.
    std::stable_sort(checker.findings.begin(), checker.findings.end(),
                     [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
    return checker.findings;
}
