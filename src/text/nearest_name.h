// The "did you mean" hint of an unknown member or flag name: the nearest known name.
#pragma once

#include <string>
#include <vector>

// " (did you mean `NAME`?)" for the known name nearest to name, or "" when none is
// near enough: letter case aside, at most one edit per three letters (a swap of two
// neighbours counts as one), or the known name ending in name ("DEBUG_STRINGS" for
// "ADVF_DEBUG_STRINGS").
std::string DidYouMean(const std::string& name, const std::vector<std::string>& known);
