// advtwk2 generate: the options read, a route planned first (plan/plan_step.h), the
// plug-in called as a host calls it, what it wrote told, the voices made when asked.
#include "cli/generate_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/host_options.h"
#include "cli/option_table.h"
#include "cli/plan_options.h"
#include "cli/run_checks.h"
#include "cli/step_status.h"
#include "plan/piped_input.h"
#include "plan/plan_output.h"
#include "plan/plan_step.h"
#include "platform/posix/posix_config.h"
#include "shell/adv_params.h"
#include "standin/flight_file.h"
#include "standin/standin_host.h"
#include "standin/standin_run.h"
#include "voice/script_voices.h"

// Takes one generate command from its words to a written script. ParseGenerateArguments fills a
// GenerateOptions, and RunGenerateCommand carries it through the overwrite and host folder checks,
// the planning of a route, the loading of the flight, the plug-in call and, when asked, the
// voices. Planned files stay provisional until the plug-in's result is known; settlePlanned then
// keeps them or puts the earlier ones back. The usage text is a printf format with one %s for the
// planning options' help, so a literal percent sign in it has to be doubled.
static const char kGenerateUsageText[] =
    "usage: advtwk2 generate FLIGHT.json -o OUT.adv [options]\n"
    "       advtwk2 generate ROUTE|PLANFILE -o OUT.adv [options]\n"
    "\n"
    "Acts as the host planner: loads the flight file, lays out the settings record and\n"
    "calls the plug-in, which writes the adventure script OUT.adv and the briefing\n"
    "beside it (OUT.brf). An earlier script and briefing are replaced only when the\n"
    "run succeeds. FLIGHT.json '-' reads the flight file from standard input. Given a\n"
    "route line or a plan file instead of a flight file, it plans the flight first, as\n"
    "'advtwk2 plan' does, into OUT.json and OUT.ini beside the script, and generates\n"
    "from them.\n"
    "\n"
    "options (a value may also follow '=': --seed=1; -oOUT.adv; '--' ends the options):\n"
    "  -o, --output OUT.adv        the script to write (required; not '-': the briefing\n"
    "                              goes beside it)\n"
    "  --takeoff-announce          tick \"copilot will say V1, Vr, V2 during takeoff\"\n"
    "  --no-takeoff-announce       leave it unticked\n"
    "  --landing-announce          tick \"Stewardess will say after landing message\"\n"
    "  --no-landing-announce       leave it unticked\n"
    "                              A box without an answer is asked on the terminal when\n"
    "                              the program runs interactively, else left unticked.\n"
    "  --host-dir DIR              host installation holding system/twk2_0.txt ... twk2_3.txt\n"
    "                              (default: share/advtwk2 beside the program's bin/\n"
    "                              folder, else the build tree's sample-host)\n"
    "  --seed N                    tick count that seeds the weather draws (0 to 4294967295;\n"
    "                              default: the monotonic clock)\n"
    "  --country-code N            telephone country code of the locale (default: from\n"
    "                              LC_ALL, LC_CTYPE or LANG)\n"
    "  --voices DIR                then write the sound files the script plays and DIR\n"
    "                              lacks, as 'advtwk2 voices OUT.adv -o DIR' does\n"
    "  --phrases FILE              with --voices: the phrase table (default: voices.txt\n"
    "                              of the host installation)\n"
    "  --rate N                    with --voices: samples a second (default 22050)\n"
    "  -h, --help                  show this text\n"
    "\n"
    "planning options, with a route or a plan file (see 'advtwk2 plan --help'):\n"
    "%s"
    "\n"
    "The date in the script is the local time, or SOURCE_DATE_EPOCH when it is set.\n"
    "\n"
    "exit status: 0 success; 2 the script could not be created or written; 7 the leg\n"
    "list could not be created; 1 the flight file cannot be read or is refused, or the\n"
    "route cannot be planned; 64 a usage error (also an output that would overwrite the\n"
    "flight file); 66 the host folder does not exist or holds no system/ folder, or no\n"
    "navigation data found; 128 + the signal's number when interrupted (SIGINT,\n"
    "SIGTERM, SIGHUP). With --voices, once the script is written: the status of\n"
    "'advtwk2 voices' (1 a sound path with no phrase or refused, 2 a sound file could\n"
    "not be written or a voice library cannot be loaded, 66 the phrase table cannot be\n"
    "read).\n";

// What the parse hands to the run. flightPath begins as the operand, which may be a route line,
// and is changed to the planned JSON file once planning succeeds.
struct GenerateOptions {
    std::string flightPath;
    std::string outputPath;
    PlanRequest plan;
    // Set by the --voices row when its folder is taken. --phrases and --rate fill voicesRequest
    // without setting it, so alone they have no effect on the run.
    bool voices = false;
    VoicesRequest voicesRequest;
    PosixPlatformConfig platform;  // what the run is handed (standin/standin_run.h)
};

// Hands back the usage status, so that a caller can print and leave in one return statement.
static int UsageError(const std::string& message) {
    std::fprintf(stderr, "advtwk2: %s (try 'advtwk2 generate --help')\n", message.c_str());
    return kExitUsage;
}

// Parses the arguments into options and the platform settings; returns -1 to go on,
// else the exit status.
static int ParseGenerateArguments(int argc, char** argv, GenerateOptions* options) {
    PosixPlatformConfig& config = options->platform;
    // NumberRow stores through a uint64_t pointer, so the rate is parsed into this copy. It starts
    // at the request's own default, which is therefore written back unchanged when --rate is not
    // given.
    uint64_t rate = static_cast<uint64_t>(options->voicesRequest.sampleRate);
    // The rows hold pointers into *options and to rate, and the parser writes straight through
    // them; both have to outlive the parse.
    std::vector<OptionRow> rows = {
        HelpRow(),
        PathRow("--output", "-o", "needs a path", &options->outputPath),
        TextRow("--voices", nullptr, "needs a folder", &options->voicesRequest.folder, &options->voices),
        TextRow("--phrases", nullptr, "needs a file", &options->voicesRequest.phrases),
        NumberRow("--rate", "needs a number from 8000 to 96000", 8000, 96000, &rate),
    };
    ParsedLine line;
    ParseEnd end = ParseGeneratingCommand(argc, argv, rows, &options->plan, &config, &line);
    switch (end) {
        case ParseEnd::Help: std::printf(kGenerateUsageText, kPlanOptionsHelp); return kExitSuccess;
        case ParseEnd::Refused: return UsageError(line.error);
        case ParseEnd::ExtraOperand: return UsageError("unexpected argument " + line.word);
        case ParseEnd::Go: break;
    }
    options->voicesRequest.sampleRate = static_cast<int>(rate);
    // A missing operand and an empty one both leave flightPath empty, so the next check refuses
    // either.
    if (!line.operands.empty()) options->flightPath = line.operands[0];
    if (options->flightPath.empty()) return UsageError("no flight file given");
    if (options->outputPath.empty()) return UsageError("no output given (-o OUT.adv)");
    if (options->outputPath == "-")
        return UsageError("the script cannot go to standard output (-o -): it needs a file, "
                          "beside which the briefing is written");
    // Planning options mean nothing for a finished flight file, so they are refused by name
    // instead of being silently ignored.
    std::string planOption = FirstPlanOption(options->plan);
    if (!planOption.empty() && !IsPlanInput(options->flightPath))
        return UsageError(planOption + " goes with a route or a plan file, not with a flight file");
    std::string problem;
    // Has to come before the phrase table's default, which is built from hostDir: a host folder
    // /opt/host gives /opt/host/voices.txt.
    if (!SettleHostDir(&config, &problem)) return UsageError(problem);
    if (options->voicesRequest.phrases.empty())
        options->voicesRequest.phrases = config.hostDir + "/voices.txt";
    // The caller takes any value from 0 up as an exit status, help's success included, so going on
    // needs a negative one.
    return -1;
}

// WriteAdv's answer when it wrote no script (a refused plan among the reasons).
constexpr int32_t kWriteAdvNotWritten = 2;

// The legs of the flight the plug-in keeps: with ADVF_USE_TOC_AND_BOD set it drops the
// top-of-climb and bottom-of-descent points.
static size_t KeptLegCount(const FlightFile& flight) {
    // The settings record is kept as raw bytes in flight.params; the flag that decides whether the
    // two points are dropped is read from there.
    const AdvParams* params = reinterpret_cast<const AdvParams*>(flight.params.data());
    return StandinCheckpointLegs(flight.flight, (params->flags & ADVF_USE_TOC_AND_BOD) != 0).size();
}

// A briefing has three outcomes: placed, left out with a reason, or neither, when nothing is said
// of it. A missing briefing is only a warning and does not change the exit status.
static void ReportWritten(const std::string& outputPath, const PosixRunReport& report) {
    std::printf("advtwk2: wrote the adventure script %s\n", outputPath.c_str());
    const std::string& briefing = report.placedBriefingPath;
    if (!briefing.empty())
        std::printf("advtwk2: wrote the briefing %s\n", briefing.c_str());
    else if (report.briefingLeftOut)
        std::fprintf(stderr, "advtwk2: warning: no briefing written: %s\n", report.briefingLeftOut);
}

// The refusals that need no files written come first. Once PlanToFiles has succeeded, each way out
// has to pass settlePlanned first, or the planned files would be neither kept nor undone.
int RunGenerateCommand(int argc, char** argv) {
    GenerateOptions options;
    int status = ParseGenerateArguments(argc, argv, &options);
    if (status >= 0) return status;
    // Both ends of a dialog are needed, standard input and standard error. Standard output is not
    // looked at, so redirecting it does not stop the questions.
    options.platform.interactive = isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
    // The script or its briefing written over the flight file would lose the input.
    if (SameFileAs(options.outputPath, options.flightPath) ||
        SameFileAs(BriefingPathFor(options.outputPath), options.flightPath))
        return UsageError("the output " + options.outputPath + " would overwrite the flight file");
    std::string problem;
    // Checked ahead of planning, so that an unusable host folder ends the run before any planned
    // file is written.
    if (!HostFolderUsable(options.platform.hostDir, &problem)) {
        std::fprintf(stderr, "advtwk2: %s\n", problem.c_str());
        return kExitUnreadable;
    }

    // Filled by PlanToFiles and later given to UndoPlannedFlight or KeepPlannedFlight, so it has
    // to live as long as settlePlanned can be called.
    PlannedFlightFiles plannedFiles;
    bool planning = false;
    if (IsPlanInput(options.flightPath)) {
        // The planned flight stays beside the script, so that the script's INI file
        // name stays valid.
        std::string planned = PathWithExtension(options.outputPath, ".json");
        std::string plannedIni = PathWithExtension(options.outputPath, ".ini");
        // With -o trip.adv the planned files are trip.json and trip.ini. With -o trip.json the
        // planned name comes out the same as the script's, and the script would replace the flight
        // it was made from.
        if (planned == options.outputPath) return UsageError("the script must not be named .json when planning");
        if (SameFileAs(planned, options.flightPath) || SameFileAs(plannedIni, options.flightPath))
            return UsageError("the planned " + planned + " and " + plannedIni + " would overwrite the plan file");
        PlanEnd end = PlanToFiles(options.plan, options.flightPath, planned, plannedIni, &plannedFiles);
        // planning is still false here, so a failed plan leaves nothing for settlePlanned to do.
        if (end != PlanEnd::Planned) return PlanExitStatus(end);
        planning = true;
        // From here on the loading, the messages and the leg count all concern the planned file,
        // not the route line.
        options.flightPath = planned;
    }
    // The planned flight stays only with its script: a run that writes no script puts
    // the earlier OUT.json and OUT.ini back.
    auto settlePlanned = [&](bool scriptWritten) {
        // Without planning there is nothing to settle: the flight file is the user's own and is
        // neither undone nor reported as written.
        if (!planning) return;
        // Cleared before acting, so that a second call cannot undo or keep the same files again.
        planning = false;
        if (!scriptWritten) {
            UndoPlannedFlight(&plannedFiles);
            return;
        }
        KeepPlannedFlight(&plannedFiles);
        std::printf("advtwk2: wrote the flight file %s\n", options.flightPath.c_str());
    };

    FlightFile flight;
    std::string error;
    if (!LoadFlightInput(options.flightPath, &flight, &error)) {
        // An unreadable planned flight counts as a run without a script, so the earlier files come
        // back before the error is told.
        settlePlanned(false);
        std::fprintf(stderr, "advtwk2: %s\n", error.c_str());
        return kExitRefusedFlight;
    }
    // Points into flight's own bytes, so flight.params must not be resized while the run uses it.
    // KeptLegCount later reads the same record.
    AdvParams* params = reinterpret_cast<AdvParams*>(flight.params.data());
    WarnAboutMissingInputs(params, options.platform.hostDir);
    StandinRun run;
    // The run borrows the flight by address, so flight has to outlive it.
    run.flight = &flight.flight;
    run.platform.config = options.platform;
    int32_t result = StandinWriteAdv(&run, options.outputPath.c_str(), params);
    // Only a result of 1 means the script was written. Settling comes straight after the call,
    // ahead of the returns below.
    settlePlanned(result == 1);
    // Result 2 has several causes, so the legs are counted again to recognise this one. A flight
    // of three points, two of them top of climb and bottom of descent, keeps 1 leg when the flag
    // is set and is reported here.
    size_t kept = KeptLegCount(flight);
    if (result == kWriteAdvNotWritten && kept < 2) {
        // The plug-in's box does not know the file: say which flight it refused.
        std::fprintf(stderr, "advtwk2: %s: the flight plan has %zu leg%s; it needs at least two, "
                     "a departure and an arrival\n", FlightFileName(options.flightPath).c_str(), kept,
                     kept == 1 ? "" : "s");
    }
    // Other results pass on unchanged as the exit status, so the plug-in's numbers and the
    // statuses in the usage text have to agree.
    if (result != 1) return result;
    ReportWritten(options.outputPath, run.platform.report);
    // The voices are made from the finished script, so they come last. Their status becomes the
    // command's, and a failure here can follow a script that was written.
    if (options.voices) return VoicesExitStatus(MakeScriptVoices(options.outputPath, options.voicesRequest));
    return kExitSuccess;
}
