// The statements that read the world, from their tokens and the built-ins' table.
#include "adventure/world_reads.h"

#include <cstring>

#include "adventure/builtins.h"

namespace {

bool LineReadsWorld(const AdventureLine& line) {
    for (const AdventureToken& t : line.tokens) {
        if (t.kind != TokenKind::Word) continue;
        const AdventureBuiltin* builtin = FindBuiltin(t.text);
        if (builtin && BuiltinReadsWorld(builtin->name)) return true;
    }
    return false;
}

}  // namespace

bool BuiltinReadsWorld(const char* upperName) {
    return std::strcmp(upperName, "RANDOM") != 0 && std::strcmp(upperName, "INRANGE") != 0 &&
           std::strcmp(upperName, "FTOM") != 0;
}

bool StatementReadsWorld(const AdventureProgram& program, size_t at) {
    // Bounded by the number of lines: the branch links only go forward.
    for (size_t steps = 0; at < program.lines.size() && steps <= program.lines.size(); ++steps) {
        if (LineReadsWorld(program.lines[at])) return true;
        auto next = program.blocks.nextBranch.find(at);
        if (next == program.blocks.nextBranch.end() || next->second <= at) return false;
        at = next->second;
    }
    return false;
}
