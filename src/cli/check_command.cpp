#include "cli/check_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "adventure/builtins.h"
#include "adventure/checker.h"
#include "cli/exit_status.h"

static const char kCheckUsage[] =
    "usage: advtwk2 check SCRIPT.adv\n"
    "\n"
    "Reads a whole adventure script (template text and generated half) and reports\n"
    "each fault as FILE:LINE: MESSAGE: a GOTO, gosub or ON ... GOTO target that is no\n"
    "label; a label defined twice; IF/ELSEIF/ELSE/ENDIF out of balance; a string\n"
    "literal not closed; a variable that is neither declared nor a simulator built-in;\n"
    "an unknown statement or function; a called label from which the flow can run\n"
    "into the end of the file without RETURN. An assignment with no value is reported\n"
    "as a warning. Keywords, labels and variable names compare without letter case.\n"
    "\n"
    "exit status: 0 no faults; 1 faults found; 66 the script cannot be read;\n"
    "64 a usage error.\n";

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
    // A folder opens as a stream on some systems but holds no script.
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "advtwk2: %s: cannot read: %s\n", path.c_str(), std::strerror(EISDIR));
        return kExitUnreadable;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    if (in) content << in.rdbuf();
    if (!in || in.bad()) {
        std::fprintf(stderr, "advtwk2: %s: cannot read: %s\n", path.c_str(), std::strerror(errno));
        return kExitUnreadable;
    }
    int faults = 0;
    for (const CheckFinding& f : CheckAdventure(SplitAdventure(content.str()))) {
        std::printf("%s:%d: %s%s\n", path.c_str(), f.line, f.warning ? "warning: " : "", f.message.c_str());
        if (!f.warning) ++faults;
    }
    return faults ? kExitRefusedFlight : kExitSuccess;
}
