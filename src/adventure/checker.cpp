#include "adventure/checker.h"

#include <algorithm>
#include <map>
#include <set>

#include "adventure/builtins.h"

namespace {

struct Checker {
    const std::vector<AdventureLine>& lines;
    std::map<std::string, size_t> labels;  // upper-case name -> line index
    std::set<std::string> declared;        // upper-case names
    std::set<std::string> calledLabels;    // gosub targets, upper case
    std::vector<CheckFinding> findings;
    bool blocksBalanced = true;

    void Fault(size_t index, const std::string& message) {
        findings.push_back({lines[index].number, false, message});
    }
};

bool IsWord(const AdventureToken& t, const char* upperWord) {
    return t.kind == TokenKind::Word && UpperCase(t.text) == upperWord;
}

bool IsSymbol(const AdventureToken& t, const char* symbol) {
    return t.kind == TokenKind::Symbol && t.text == symbol;
}

void CollectLabelsAndDeclarations(Checker* c) {
    for (size_t i = 0; i < c->lines.size(); ++i) {
        const AdventureLine& line = c->lines[i];
        std::string label = LabelOf(line);
        if (!label.empty()) {
            auto inserted = c->labels.emplace(UpperCase(label), i);
            if (!inserted.second)
                c->Fault(i, "label " + label + " is defined twice (first on line " +
                                std::to_string(c->lines[inserted.first->second].number) + ")");
            continue;
        }
        const auto& t = line.tokens;
        if (t.empty() || !IsWord(t[0], "DECLARE")) continue;
        for (size_t k = 1; k < t.size(); ++k)
            if (t[k].kind == TokenKind::Word) c->declared.insert(UpperCase(t[k].text));
    }
}

// Checks the words of tokens [from, to) as an expression.
void CheckExpression(Checker* c, size_t index, size_t from, size_t to) {
    const auto& t = c->lines[index].tokens;
    for (size_t k = from; k < to; ++k) {
        if (t[k].kind != TokenKind::Word) continue;
        std::string name = UpperCase(t[k].text);
        if (name == "AND" || name == "OR" || name == "NOT") continue;
        const AdventureBuiltin* builtin = FindBuiltin(name);
        bool call = k + 1 < to && IsSymbol(t[k + 1], "(");
        if (call) {
            if (!builtin || builtin->kind != BuiltinKind::Function)
                c->Fault(index, "unknown function " + t[k].text);
            continue;
        }
        if (builtin && builtin->kind == BuiltinKind::Variable) continue;
        if (!c->declared.count(name)) c->Fault(index, "variable " + t[k].text + " is not declared");
    }
}

void CheckTarget(Checker* c, size_t index, const AdventureToken& target) {
    if (target.kind != TokenKind::Word || !c->labels.count(UpperCase(target.text)))
        c->Fault(index, "jump target " + target.text + " is no label");
}

// Checks comma-separated arguments, where the arguments at the positions in names are
// bare names (a cloud or wind type, a coverage), not expressions.
void CheckArguments(Checker* c, size_t index, size_t from, const std::set<int>& names) {
    const auto& t = c->lines[index].tokens;
    int position = 0;
    size_t start = from;
    int depth = 0;
    for (size_t k = from; k <= t.size(); ++k) {
        bool end = k == t.size();
        if (!end && IsSymbol(t[k], "(")) ++depth;
        if (!end && IsSymbol(t[k], ")")) --depth;
        if (!end && !(depth == 0 && IsSymbol(t[k], ","))) continue;
        if (!names.count(position)) CheckExpression(c, index, start, k);
        ++position;
        start = k + 1;
    }
}

struct Block {
    size_t line;
    bool sawElse;
};

void CheckStatement(Checker* c, size_t index, std::vector<Block>* blocks) {
    const AdventureLine& line = c->lines[index];
    const auto& t = line.tokens;
    if (t[0].kind != TokenKind::Word) {
        c->Fault(index, "unknown statement");
        return;
    }
    std::string word = UpperCase(t[0].text);
    auto thenAt = [&]() -> size_t {
        for (size_t k = 1; k < t.size(); ++k)
            if (IsWord(t[k], "THEN")) return k;
        return t.size();
    };
    if (word == "TITLE" || word == "DESCRIPTION" || word == "DECLARE" || word == "RETURN" ||
        word == "NORTH_LATITUDE" || word == "EAST_LONGITUDE" || word == "PLAY" ||
        word == "LOAD_SITUATION") {
        return;
    } else if (word == "IF" || word == "ELSEIF") {
        size_t then = thenAt();
        if (then == t.size()) c->Fault(index, word + " without THEN");
        CheckExpression(c, index, 1, then);
        if (word == "IF") {
            blocks->push_back({index, false});
        } else if (blocks->empty() || blocks->back().sawElse) {
            c->Fault(index, "ELSEIF without IF");
            c->blocksBalanced = false;
        }
    } else if (word == "ELSE") {
        if (blocks->empty() || blocks->back().sawElse) {
            c->Fault(index, "ELSE without IF");
            c->blocksBalanced = false;
        } else {
            blocks->back().sawElse = true;
        }
    } else if (word == "ENDIF") {
        if (blocks->empty()) {
            c->Fault(index, "ENDIF without IF");
            c->blocksBalanced = false;
        } else {
            blocks->pop_back();
        }
    } else if (word == "ON") {
        size_t go = 1;
        while (go < t.size() && !IsWord(t[go], "GOTO")) ++go;
        if (go == t.size()) {
            c->Fault(index, "ON without GOTO");
            return;
        }
        CheckExpression(c, index, 1, go);
        for (size_t k = go + 1; k < t.size(); ++k)
            if (!IsSymbol(t[k], ",")) CheckTarget(c, index, t[k]);
    } else if (word == "GOTO" || word == "GOSUB") {
        if (t.size() < 2) {
            c->Fault(index, t[0].text + " without a label");
            return;
        }
        CheckTarget(c, index, t[1]);
        if (word == "GOSUB") c->calledLabels.insert(UpperCase(t[1].text));
    } else if (word == "PRINT" || word == "WAIT" || word == "WEATHER" || word == "WEATHER_CHAR" ||
               word == "BARO_PRESSURE" || word == "VISIBILITY" || word == "TEMPERATURE") {
        CheckArguments(c, index, 1, {});
    } else if (word == "CLOUDS") {
        CheckArguments(c, index, 1, {3, 4});
    } else if (word == "WINDS") {
        CheckArguments(c, index, 1, {3});
    } else if (t.size() >= 2 && IsSymbol(t[1], "=")) {
        CheckExpression(c, index, 0, 1);
        if (t.size() == 2)
            c->findings.push_back({line.number, true, "assignment to " + t[0].text + " has no value"});
        CheckExpression(c, index, 2, t.size());
    } else {
        c->Fault(index, "unknown statement " + t[0].text);
    }
}

void CheckStatements(Checker* c) {
    std::vector<Block> blocks;
    for (size_t i = 0; i < c->lines.size(); ++i) {
        const AdventureLine& line = c->lines[i];
        if (line.unclosedString) c->Fault(i, "string literal not closed");
        if (line.tokens.empty() || !LabelOf(line).empty()) continue;
        CheckStatement(c, i, &blocks);
    }
    for (const Block& open : blocks) c->Fault(open.line, "IF without ENDIF");
    if (!blocks.empty()) c->blocksBalanced = false;
}

std::string FirstWord(const AdventureLine& line) {
    if (line.tokens.empty() || line.tokens[0].kind != TokenKind::Word) return "";
    return UpperCase(line.tokens[0].text);
}

// For each IF, ELSEIF and ELSE line: the line of the next branch of its block (ELSEIF,
// ELSE or ENDIF); for each ELSEIF and ELSE: the block's ENDIF.
struct BlockLinks {
    std::map<size_t, size_t> nextBranch;
    std::map<size_t, size_t> endOf;
};

BlockLinks LinkBlocks(const std::vector<AdventureLine>& lines) {
    BlockLinks links;
    std::vector<std::vector<size_t>> open;  // branch lines of each open block
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string word = LabelOf(lines[i]).empty() ? FirstWord(lines[i]) : "";
        if (word == "IF") open.push_back({i});
        if ((word == "ELSEIF" || word == "ELSE") && !open.empty()) {
            links.nextBranch[open.back().back()] = i;
            open.back().push_back(i);
        }
        if (word == "ENDIF" && !open.empty()) {
            links.nextBranch[open.back().back()] = i;
            for (size_t branch : open.back())
                if (branch != open.back().front()) links.endOf[branch] = i;
            open.pop_back();
        }
    }
    return links;
}

std::vector<size_t> Successors(const Checker& c, const BlockLinks& links, size_t i) {
    const AdventureLine& line = c.lines[i];
    std::string word = LabelOf(line).empty() ? FirstWord(line) : "";
    auto fallTo = [&](size_t next) {
        // Running off the end of a branch skips the block's later branches.
        if (next < c.lines.size()) {
            std::string nextWord = LabelOf(c.lines[next]).empty() ? FirstWord(c.lines[next]) : "";
            if ((nextWord == "ELSEIF" || nextWord == "ELSE") && links.endOf.count(next))
                return links.endOf.at(next);
        }
        return next;
    };
    if (word == "RETURN") return {};
    if (word == "GOTO" && line.tokens.size() >= 2) {
        auto label = c.labels.find(UpperCase(line.tokens[1].text));
        if (label == c.labels.end()) return {};
        return {label->second};
    }
    std::vector<size_t> next{fallTo(i + 1)};
    if (word == "IF" || word == "ELSEIF") {
        auto branch = links.nextBranch.find(i);
        if (branch != links.nextBranch.end()) {
            bool isElse = FirstWord(c.lines[branch->second]) == "ELSE";
            next.push_back(isElse ? branch->second + 1 : branch->second);
        }
    }
    if (word == "ELSE") next = {i + 1};
    if (word == "ON") {
        for (const AdventureToken& t : line.tokens) {
            auto label = c.labels.find(UpperCase(t.text));
            if (t.kind == TokenKind::Word && label != c.labels.end()) next.push_back(label->second);
        }
    }
    return next;
}

void CheckCalledFlows(Checker* c) {
    if (!c->blocksBalanced) return;
    BlockLinks links = LinkBlocks(c->lines);
    for (const std::string& called : c->calledLabels) {
        auto label = c->labels.find(called);
        if (label == c->labels.end()) continue;
        std::vector<bool> seen(c->lines.size() + 1, false);
        std::vector<size_t> work{label->second};
        bool reachesEnd = false;
        while (!work.empty() && !reachesEnd) {
            size_t i = work.back();
            work.pop_back();
            if (i >= c->lines.size()) {
                reachesEnd = true;
                break;
            }
            if (seen[i]) continue;
            seen[i] = true;
            for (size_t next : Successors(*c, links, i)) work.push_back(next);
        }
        if (reachesEnd)
            c->Fault(label->second, "flow from the called label " + LabelOf(c->lines[label->second]) +
                                        " can run into the end of the file without RETURN");
    }
}

}  // namespace

std::vector<CheckFinding> CheckAdventure(const std::vector<AdventureLine>& lines) {
    Checker checker{lines, {}, {}, {}, {}};
    CollectLabelsAndDeclarations(&checker);
    CheckStatements(&checker);
    CheckCalledFlows(&checker);
    std::stable_sort(checker.findings.begin(), checker.findings.end(),
                     [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
    return checker.findings;
}
