// Runs the built advtwk2 program from a shell for the command-line tests.
#include "tests/support/program_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/test_support.h"

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens them: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

ProgramResult RunAdvtwk2(const std::string& folder, const std::string& args, const ProgramRun& run) {
    // One folder serves the runs that keep their output out of the tested folder; each run
    // overwrites the last one's files.
    static TempDir ownOutputs;
    const std::string outFolder = run.outputsInFolder ? folder : ownOutputs.path;
    const std::string out = outFolder + "/stdout.txt";
    const std::string err = outFolder + "/stderr.txt";
    // The arguments stay unquoted, so the shell splits them into words.
    const std::string command = "cd " + ShellQuote(folder) + " && " + run.env + " " +
                                ShellQuote(ADVTWK2_CLI_PATH) + " " + args + " >" + ShellQuote(out) +
                                " 2>" + ShellQuote(err) + " <" + ShellQuote(run.input);
    // The command is quoted again as a whole because system's shell parses it before bash does.
    const int raw = std::system(("bash -c " + ShellQuote(command)).c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(out), ReadFileBytes(err)};
}
