/*
 * Pairs the block keywords of a script in one pass with a stack of open IFs, so a nested block
 * links only to its own branches. LinkBlocks goes on after a fault and collects them all for
 * BlockFaultAt to search. With IF at index 0, ELSE at 2 and ENDIF at 4, nextBranch maps 0 to 2 and
 * 2 to 4, and endOf maps 2 to 4.
 */
#include "adventure/blocks.h"

#include <algorithm>

#include "adventure/statement_table.h"

namespace {

struct OpenBlock {
    // Never empty: a block is pushed together with its IF line, so front() and back() need no
    // check.
    std::vector<size_t> branches;  // the IF line, then each ELSEIF and ELSE
    bool sawElse = false;
};

}  // namespace

BlockLinks LinkBlocks(const std::vector<AdventureLine>& lines) {
    BlockLinks links;
    std::vector<OpenBlock> open;
    for (size_t i = 0; i < lines.size(); ++i) {
        const AdventureStatement* statement = StatementOf(lines[i]);
        BlockRole role = statement ? statement->block : BlockRole::None;
        if (role == BlockRole::Opens) open.push_back({{i}, false});
        if (role == BlockRole::Branch || role == BlockRole::LastBranch) {
            // A branch after the ELSE is at fault but still ends the one before it, as
            // the interpreter has always read it.
            if (open.empty() || open.back().sawElse)
                links.faults.push_back({i, std::string(statement->word) + " without IF"});
            if (!open.empty()) {
                links.nextBranch[open.back().branches.back()] = i;
                open.back().branches.push_back(i);
                if (role == BlockRole::LastBranch) open.back().sawElse = true;
            }
        }
        if (role == BlockRole::Closes) {
            if (open.empty()) {
                links.faults.push_back({i, "ENDIF without IF"});
                continue;
            }
            const std::vector<size_t>& branches = open.back().branches;
            links.nextBranch[branches.back()] = i;
            // Starts at 1 because the IF line gets no endOf entry.
            for (size_t b = 1; b < branches.size(); ++b) links.endOf[branches[b]] = i;
            open.pop_back();
        }
    }
    for (const OpenBlock& block : open) links.faults.push_back({block.branches.front(), "IF without ENDIF"});
    // Unclosed IFs are added last although they may stand on early lines, so line order has to be
    // restored.
    std::stable_sort(links.faults.begin(), links.faults.end(),
                     [](const BlockFault& a, const BlockFault& b) { return a.line < b.line; });
    return links;
}

const BlockFault* BlockFaultAt(const BlockLinks& links, size_t line) {
    for (const BlockFault& fault : links.faults)
        if (fault.line == line) return &fault;
    return nullptr;
}
