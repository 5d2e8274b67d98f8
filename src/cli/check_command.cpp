// advtwk2 check: the options read, the script checked (adventure/checker.h) and its
// sounds looked for (voice/sound_findings.h), the findings printed.
#include "cli/check_command.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "adventure/checker.h"
#include "adventure/statement_table.h"
#include "cli/exit_status.h"
#include "cli/option_table.h"
#include "files/whole_file.h"
#include "voice/sound_findings.h"

static const char kCheckUsage[] =
    "usage: advtwk2 check SCRIPT.adv [--sounds DIR]\n"
    "\n"
    "Reads a whole adventure script (template text and generated half) and reports\n"
    "each fault as FILE:LINE: MESSAGE: a GOTO, gosub or ON ... GOTO target that is no\n"
    "label; a label defined twice; IF/ELSEIF/ELSE/ENDIF out of balance; a string\n"
    "literal not closed; a variable that is neither declared nor a simulator built-in;\n"
    "an unknown statement or function; a built-in function given the wrong number of\n"
    "arguments; an assignment to a built-in that cannot be set; an expression that\n"
    "does not read or is nested more than 256 levels deep; a called label from which\n"
    "the flow can run into the end of the file without RETURN. Each statement is read\n"
    "as 'advtwk2 preview' runs it, so a script without faults runs without a runtime\n"
    "fault of these kinds. An assignment with no value is reported as a warning.\n"
    "Keywords, labels and variable names compare without letter case. SCRIPT.adv '-'\n"
    "reads the script from standard input (its findings then name \"standard input\").\n"
    "\n"
    "options:\n"
    "  --sounds DIR   also one fault per PLAY path (at its first PLAY) with no file\n"
    "                 under DIR, names compared ignoring letter case, and per PLAY path\n"
    "                 that could leave DIR (absolute, drive letter, '..')\n"
    "  -h, --help     show this text\n"
    "\n"
    "exit status: 0 no faults; 1 faults found; 66 the script cannot be read or is\n"
    "larger than 128 MB; 64 a usage error.\n";

static int CheckUsageError(const std::string& message) {
    std::fprintf(stderr, "advtwk2: %s (try 'advtwk2 check --help')\n", message.c_str());
    return kExitUsage;
}

// Help and usage errors return before the script is read; after that the exit status depends only
// on whether the script could be read and whether faults were found in it.
int RunCheckCommand(int argc, char** argv) {
    std::string sounds;
    std::vector<OptionRow> rows = {HelpRow(), PathRow("--sounds", nullptr, "needs a folder", &sounds)};
    ParsedLine line;
    ParseEnd end = ParseCommandLine(argc, argv, rows, false, &line);
    if (end == ParseEnd::Help) {
        std::fputs(kCheckUsage, stdout);
        // Printed from the statement table itself, so a statement added there shows in the help
        // without a change to kCheckUsage.
        std::fputs("\nThe statements, as check and preview read them:\n", stdout);
        for (int k = 0; k < kAdventureStatementCount; ++k)
            std::printf("  %-16s%s\n", kAdventureStatements[k].word, kAdventureStatements[k].meaning);
        return kExitSuccess;
    }
    // Help has returned above, so each end but Go is a refusal here and line.error tells why.
    if (end != ParseEnd::Go) return CheckUsageError(line.error);
    const std::vector<std::string>& scripts = line.operands;
    // An empty folder name counts as no --sounds, and the sound check is left out.
    const bool haveSounds = !sounds.empty();
    if (scripts.size() != 1) return CheckUsageError("check takes one script");
    const bool fromInput = scripts[0] == "-";
    // path is the name shown in messages; for '-' the bytes come from /dev/stdin, and a finding
    // reads "standard input:12: ...".
    const std::string path = fromInput ? "standard input" : scripts[0];
    std::string content, reason;
    if (!ReadWholeFile(fromInput ? "/dev/stdin" : path, &content, &reason)) {
        std::fprintf(stderr, "advtwk2: %s: cannot read: %s\n", path.c_str(), reason.c_str());
        return kExitUnreadable;
    }
    std::vector<CheckFinding> findings = CheckAdventure(SplitAdventure(content));
    if (haveSounds) {
        std::vector<CheckFinding> more = SoundFindings(content, sounds);
        findings.insert(findings.end(), more.begin(), more.end());
        // Both lists are merged by line. Stable sorting keeps the script's own findings ahead of
        // the sound findings on the same line: faults at 3 and 9 with a missing sound at 3 print
        // as script 3, sound 3, script 9.
        std::stable_sort(findings.begin(), findings.end(),
                         [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
    }
    // Warnings are printed but not counted, so a script with nothing but warnings exits with 0.
    int faults = 0;
    for (const CheckFinding& f : findings) {
        std::printf("%s:%d: %s%s\n", path.c_str(), f.line, f.warning ? "warning: " : "", f.message.c_str());
        if (!f.warning) ++faults;
    }
    // The count itself is not returned: a process exit status keeps 8 bits on POSIX systems, and
    // 256 faults would read as 0, no faults.
    return faults ? kExitRefusedFlight : kExitSuccess;
}
