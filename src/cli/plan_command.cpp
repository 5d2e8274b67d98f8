// advtwk2 plan: the options read, the planning step called, the files named.
#include "cli/plan_command.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/option_table.h"
#include "cli/plan_options.h"
#include "cli/run_checks.h"
#include "cli/step_status.h"
#include "plan/plan_output.h"
#include "plan/plan_step.h"

// Plans a flight from a route line or plan file and writes it with its runway INI file.
// RunPlanCommand parses the words into a PlanRequest, refuses a missing input or output and any
// output that would replace its own input, and leaves the work to PlanToFiles. The usage text is a
// printf format whose one %s takes the planning options' help.
static const char kPlanUsage[] =
    "usage: advtwk2 plan ROUTE|PLANFILE -o FLIGHT.json [options]\n"
    "\n"
    "Builds a flight file and its runway INI file (FLIGHT.ini beside it) from a route\n"
    "line such as \"EDDF SOBRA NTM DIK REM LFPG\" or a planner's file (FlightGear route\n"
    "XML, X-Plane .fms, simulator .PLN), looking airports, aids, fixes and airways up in\n"
    "open navigation data. A route line: blank-separated identifiers, first and last\n"
    "airports; FIX AIRWAY FIX follows the airway; DCT is allowed; 5000N00830E is a\n"
    "latitude/longitude point; a name shared by several aids is the one nearest the\n"
    "point before it. Nothing is written when the plan fails.\n"
    "\n"
    "options:\n"
    "  -o, --output FLIGHT.json    the flight file to write (required)\n"
    "%s"
    "  --quiet                     no summary of the plan on standard error\n"
    "  -h, --help                  show this text\n"
    "\n"
    "Get the data by installing flightgear-data-base, or with scripts/navdata.sh of the\n"
    "source tree. The first run on a set of data files builds an index of them in\n"
    "${XDG_CACHE_HOME:-~/.cache}/advtwk2 (and says so), which later runs read. Details:\n"
    "docs/plan.md.\n"
    "\n"
    "exit status: 0 success; 1 an unknown identifier, a route or plan that cannot be\n"
    "planned, an unreadable plan or data file; 2 the files cannot be written; 66 no\n"
    "navigation data found; 64 a usage error.\n";

static int PlanUsageError(const std::string& message) {
    std::fprintf(stderr, "advtwk2: %s (try 'advtwk2 plan --help')\n", message.c_str());
    return kExitUsage;
}

int RunPlanCommand(int argc, char** argv) {
    PlanRequest request;
    // Set before the parse, so the request already carries the command's name while the planning
    // options are read.
    request.helpCommand = "plan";
    std::string output;
    bool quiet = false;
    std::vector<OptionRow> rows = {HelpRow()};
    OptionRow outputRow = PathRow("--output", "-o", "needs a path", &output);
    // Makes a second -o a usage error instead of letting it replace the first. It has to be set
    // before push_back, which stores a copy of the row.
    outputRow.once = true;
    OptionRow quietRow = FlagRow("--quiet", &quiet);
    quietRow.once = true;
    rows.push_back(outputRow);
    rows.push_back(quietRow);
    AddPlanOptionRows(&request, &rows);
    ParsedLine line;
    // Help and both kinds of usage error leave from here, so the code below can rely on a fully
    // read line.
    switch (ParseCommandLine(argc, argv, rows, true, &line)) {
        case ParseEnd::Help: std::printf(kPlanUsage, kPlanOptionsHelp); return kExitSuccess;
        case ParseEnd::Refused: return PlanUsageError(line.error);
        case ParseEnd::ExtraOperand:
            return PlanUsageError("unexpected argument " + line.word + " (quote the route line as one argument)");
        case ParseEnd::Go: break;
    }
    // The option is the negative of the request's field, so it is turned round once the parse is
    // over.
    request.summary = !quiet;
    // A missing operand becomes an empty one, and the next check refuses both alike.
    std::string input = line.operands.empty() ? "" : line.operands[0];
    if (input.empty()) return PlanUsageError("no route or plan file given");
    if (output.empty()) return PlanUsageError("no output given (-o FLIGHT.json)");
    if (output == "-")
        return PlanUsageError("the flight file cannot go to standard output (-o -): it needs a file, "
                              "beside which the runway INI file is written");
    // Worked out ahead of planning, because the overwrite check has to cover both files.
    std::string iniPath = IniPathFor(output);
    // The plan file read and then replaced by its own flight would be lost.
    struct stat inputInfo;
    // A route line such as "EDDF SOBRA LFPG" normally names no existing file, so stat fails and
    // the comparison is skipped. For a plan file, either output being the same file is enough to
    // refuse.
    if (stat(input.c_str(), &inputInfo) == 0 && (SameFileAs(output, input) || SameFileAs(iniPath, input)))
        return PlanUsageError("the output " + output + " and " + iniPath + " would overwrite the plan file " + input);
    // No record for undoing is passed here: the flight is this command's final result, with no
    // later step that could call for the earlier files.
    PlanEnd planned = PlanToFiles(request, input, output, iniPath);
    // The two lines below are printed only for a finished plan; any other end becomes its own exit
    // status.
    if (planned != PlanEnd::Planned) return PlanExitStatus(planned);
    std::printf("advtwk2: wrote the flight file %s\n", output.c_str());
    std::printf("advtwk2: wrote the runway file %s\n", iniPath.c_str());
    return kExitSuccess;
}
