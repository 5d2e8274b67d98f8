#include "cli/check_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "adventure/checker.h"
#include "adventure/statement_table.h"
#include "cli/exit_status.h"
#include "standin/whole_file.h"

static const char kCheckUsage[] =
    "usage: advtwk2 check SCRIPT.adv\n"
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
    "Keywords, labels and variable names compare without letter case.\n"
    "\n"
    "exit status: 0 no faults; 1 faults found; 66 the script cannot be read or is\n"
    "larger than 64 MB; 64 a usage error.\n";

int RunCheckCommand(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kCheckUsage, stdout);
        std::fputs("\nThe statements, as check and preview read them:\n", stdout);
        for (int i = 0; i < kAdventureStatementCount; ++i)
            std::printf("  %-16s%s\n", kAdventureStatements[i].word, kAdventureStatements[i].meaning);
        return kExitSuccess;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "advtwk2 check: expected one script\nTry 'advtwk2 check --help'.\n");
        return kExitUsage;
    }
    const std::string path = argv[1];
    std::string content, reason;
    if (!ReadWholeFile(path, &content, &reason)) {
        std::fprintf(stderr, "advtwk2: %s: cannot read: %s\n", path.c_str(), reason.c_str());
        return kExitUnreadable;
    }
    int faults = 0;
    for (const CheckFinding& f : CheckAdventure(SplitAdventure(content))) {
        std::printf("%s:%d: %s%s\n", path.c_str(), f.line, f.warning ? "warning: " : "", f.message.c_str());
        if (!f.warning) ++faults;
    }
    return faults ? kExitRefusedFlight : kExitSuccess;
}
