#include "cli/check_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "adventure/builtins.h"
#include "adventure/checker.h"
#include "cli/exit_status.h"
#include "standin/bounded_read.h"

static const char kCheckUsage[] =
    "usage: advtwk2 check SCRIPT.adv\n"
    "\n"
    "Reads a whole adventure script (template text and generated half) and reports\n"
    "each fault as FILE:LINE: MESSAGE: a GOTO, gosub or ON ... GOTO target that is no\n"
    "label; a label defined twice; IF/ELSEIF/ELSE/ENDIF out of balance; a string\n"
    "literal not closed; a variable that is neither declared nor a simulator built-in;\n"
    "an unknown statement or function; a called label from which the flow can run\n"
    "into the end of the file without RETURN; an expression nested more than 256\n"
    "levels deep. An assignment with no value is reported as a warning. Keywords,\n"
    "labels and variable names compare without letter case.\n"
    "\n"
    "exit status: 0 no faults; 1 faults found; 66 the script cannot be read or is\n"
    "larger than 64 MB; 64 a usage error.\n";

int RunCheckCommand(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kCheckUsage, stdout);
        return kExitSuccess;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "advtwk2 check: expected one script\nTry 'advtwk2 check --help'.\n");
        return kExitUsage;
    }
    const std::string path = argv[1];
    std::string content;
    int error = 0;
    BoundedReadResult read = ReadBoundedFile(path, kInputLimitBytes, &content, &error);
    if (read != BoundedReadResult::Read) {
        std::string reason = read == BoundedReadResult::TooLarge ? TooLargeText(kInputLimitBytes)
                                                                 : std::strerror(error);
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
