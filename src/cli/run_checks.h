// Checks the program makes around a generation, where the plug-in itself passes a
// fault over without a word: a host folder that is not there, an input it will not
// find, an output that would overwrite the flight file.
#pragma once

#include <string>

struct AdvParams;

// The host folder exists and holds a system/ folder; else false with the problem.
bool HostFolderUsable(const std::string& hostDir, std::string* problem);

// One warning line on standard error for the flight's runway INI file and for each
// template file that cannot be read: the run goes on without them.
void WarnAboutMissingInputs(const AdvParams* params, const std::string& hostDir);

// True when writing path would overwrite the file at flightPath.
bool SameFileAs(const std::string& path, const std::string& flightPath);

// The briefing's path for a script path: its extension replaced by ".brf".
std::string BriefingPathFor(const std::string& scriptPath);
