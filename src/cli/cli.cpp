/*
 * Picks the command named by the first argument and hands it the remaining words, with no state
 * kept between calls. Help and version are answered here, before the commands are tried, and only
 * when they stand first; later options belong to the command. Each command's own exit status is
 * returned unchanged. A first word that matches nothing ends as a usage error on the standard
 * error stream.
 */
#include "cli/cli.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "advtwk2_version.h"
#include "cli/argument_forms.h"
#include "cli/exit_status.h"
#include "cli/check_command.h"
#include "cli/fly_command.h"
#include "cli/generate_command.h"
#include "cli/plan_command.h"
#include "cli/preview_command.h"
#include "cli/voices_command.h"

static const char kUsage[] =
    "usage: advtwk2 COMMAND [arguments]\n"
    "\n"
    "Generates air traffic control adventures for a planned flight.\n"
    "\n"
    "commands:\n"
    "  generate FLIGHT.json -o OUT.adv [options]\n"
    "        write the adventure script and its briefing for a flight file\n"
    "  check SCRIPT.adv\n"
    "        report the faults of an adventure script\n"
    "  preview FLIGHT.json [options] | preview SCRIPT.adv --flight FLIGHT.json\n"
    "        run the adventure with a simulated flight and print its transcript\n"
    "  plan ROUTE|PLANFILE -o FLIGHT.json [options]\n"
    "        build a flight file and its runway INI file from a route line or a\n"
    "        planner's file and open navigation data\n"
    "  voices SCRIPT.adv -o DIR [options]\n"
    "        write the sound files the script plays and lacks\n"
    "  fly SCRIPT.adv --flight FLIGHT.json [--sounds DIR] [--fgfs HOST:PORT]\n"
    "        run the adventure live in FlightGear, its sounds through the speakers\n"
    "\n"
    "generate and preview also take a route line or a plan file in place of the flight\n"
    "file (with the options of plan).\n"
    "\n"
    "Run 'advtwk2 COMMAND --help' for a command's options; 'advtwk2 --version' (-V)\n"
    "prints the version.\n";

int RunCli(int argc, char** argv) {
    if (argc < 2) {
        // Usage goes to the error stream here, while --help below prints it to standard output,
        // where it can be piped.
        std::fputs("advtwk2: no command given\n", stderr);
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    const char* command = argv[1];
    if (std::strcmp(command, "-h") == 0 || std::strcmp(command, "--help") == 0) {
        std::fputs(kUsage, stdout);
        return kExitSuccess;
    }
    if (std::strcmp(command, "-V") == 0 || std::strcmp(command, "--version") == 0) {
        // The two literals are joined at compile time, so ADVTWK2_VERSION_TEXT has to be a string
        // literal.
        std::puts("advtwk2 " ADVTWK2_VERSION_TEXT);
        return kExitSuccess;
    }
    // Dropping the program name makes the command's own name its argv[0]: "advtwk2 check a.adv"
    // arrives as argc 2, "check" and "a.adv".
    if (std::strcmp(command, "generate") == 0) return RunGenerateCommand(argc - 1, argv + 1);
    if (std::strcmp(command, "check") == 0) return RunCheckCommand(argc - 1, argv + 1);
    if (std::strcmp(command, "preview") == 0) return RunPreviewCommand(argc - 1, argv + 1);
    if (std::strcmp(command, "plan") == 0) return RunPlanCommand(argc - 1, argv + 1);
    if (std::strcmp(command, "voices") == 0) return RunVoicesCommand(argc - 1, argv + 1);
    if (std::strcmp(command, "fly") == 0) return RunFlyCommand(argc - 1, argv + 1);
    // A word such as "--help=1" fails the exact comparisons above and would otherwise be called an
    // unknown command.
    std::string flag = FlagGivenAValue(command, {"--help", "--version"});
    if (!flag.empty()) {
        std::fprintf(stderr, "advtwk2: option %s takes no value (try 'advtwk2 --help')\n", flag.c_str());
        return kExitUsage;
    }
    std::fprintf(stderr, "advtwk2: unknown command '%s' (try 'advtwk2 --help')\n", command);
    return kExitUsage;
}
