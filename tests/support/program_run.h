// Runs the built advtwk2 program as a user would, from a shell, and collects its exit
// status and both output streams.
#pragma once

#include <string>

struct ProgramResult {
    int status;  // the exit status; -1 when the program did not exit by itself
    std::string out, err;
};

// The text in single quotes for the shell, so that any byte stays itself.
std::string ShellQuote(const std::string& text);

struct ProgramRun {
    std::string env;                  // VAR=value ... set for the program alone
    std::string input = "/dev/null";  // standard input (a path, relative to the folder)
    // Standard output and error go to stdout.txt and stderr.txt in the folder, or, for
    // tests that prove no file is touched there, to a folder of their own.
    bool outputsInFolder = true;
};

// Runs advtwk2 with args (shell text: quote arguments with ShellQuote) in folder, under
// bash so that an argument may be a process substitution.
ProgramResult RunAdvtwk2(const std::string& folder, const std::string& args, const ProgramRun& run = {});
