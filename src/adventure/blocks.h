// The IF blocks of a script, linked once for the checker and the interpreter: where
// each branch goes on when its condition fails, where each block ends, and the
// keywords out of balance.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "adventure/lines.h"

struct BlockFault {
    size_t line;  // index into the lines
    std::string message;
};

struct BlockLinks {
    std::map<size_t, size_t> nextBranch;  // IF/ELSEIF/ELSE line -> next branch or ENDIF
    std::map<size_t, size_t> endOf;       // ELSEIF/ELSE line -> its block's ENDIF
    std::vector<BlockFault> faults;       // in line order of the keyword at fault
};

BlockLinks LinkBlocks(const std::vector<AdventureLine>& lines);

// The fault of the block keyword at the line; nullptr when it is in balance.
const BlockFault* BlockFaultAt(const BlockLinks& links, size_t line);
