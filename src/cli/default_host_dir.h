// The host folder used when --host-dir is not given: found from where the program is,
// never from a path built into it, so that an installed or copied program finds its
// sample templates.
#pragma once

#include <string>
#include <vector>

// The folders searched, in order, for a program whose executable lies in programDir:
// the installation's share/advtwk2 beside bin/, then the build tree's copy of the
// sample host set.
std::vector<std::string> HostDirCandidates(const std::string& programDir);

// The first candidate that holds system/twk2_0.txt; empty when none does (*searched
// then lists what was looked at, for the message).
std::string FindDefaultHostDir(std::vector<std::string>* searched);

// The folder of the running program (/proc/self/exe); empty when it cannot be told.
std::string ProgramDir();
