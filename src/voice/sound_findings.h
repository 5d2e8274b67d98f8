// The sound files a script plays that a sound folder lacks, as check's findings.
#pragma once

#include <string>
#include <vector>

#include "adventure/checker.h"

// One finding per distinct PLAY path of the script (at its first PLAY) that has no
// usable file under folder, names compared ignoring letter case, or that could leave
// the folder (absolute, drive letter, '..').
std::vector<CheckFinding> SoundFindings(const std::string& script, const std::string& folder);
