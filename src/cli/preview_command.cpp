// advtwk2 preview: the options read, the flight planned or loaded, the script generated
// or read, the preview run (preview/preview_run.h), the transcript printed.
#include "cli/preview_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/host_options.h"
#include "cli/option_table.h"
#include "cli/plan_options.h"
#include "cli/run_checks.h"
#include "cli/step_status.h"
#include "files/whole_file.h"
#include "plan/piped_input.h"
#include "plan/plan_step.h"
#include "platform/platform.h"
#include "platform/posix/posix_config.h"
#include "platform/posix/temp_folder.h"
#include "preview/preview_audio.h"
#include "preview/preview_run.h"
#include "preview/preview_script.h"
#include "shell/adv_params.h"
#include "standin/flight_file.h"
#include "text/ascii_case.h"
#include "voice/phrase_table.h"
#include "voice/script_voices.h"
#include "voice/wave_file.h"

// The text of --help; kStepsMark stands for the default of --max-steps.
static const char kStepsMark[] = "KDEFAULTSTEPS";
static const char kPreviewUsage[] =
    "usage: advtwk2 preview FLIGHT.json|ROUTE|PLANFILE [options]\n"
    "       advtwk2 preview SCRIPT.adv --flight FLIGHT.json|ROUTE|PLANFILE [options]\n"
    "\n"
    "Runs the adventure of a flight in an interpreter of the adventure language, with a\n"
    "simulated aircraft that flies the plan: gate, taxi, take-off, each leg at its\n"
    "planned altitude and speed, descent, the approach of the runway the script\n"
    "chooses, landing, taxi to the gate. It waits at the holding point until the script\n"
    "returns from ClearedForTakeOff, and at its cruise level from the descent point on\n"
    "until the return from ClearedToDescend, 5 minutes at most each. Prints the\n"
    "transcript with the simulated time: texts shown (PRINT), sounds played (PLAY),\n"
    "spoken characters as words (SAY: the template's SayA ... Say9 subroutines heard as\n"
    "Alpha ... Niner), radios tuned, weather set, runways chosen, centre hand-offs, legs\n"
    "begun and what the aircraft does; and, with a phrase table, each transmission the\n"
    "script marks (gosub TransmissionBegin before its first sound, gosub\n"
    "TransmissionEnd after its last) as its speaker and the words heard (HEARD).\n"
    "FLIGHT.json '-' reads the flight file from standard input. An option's value may\n"
    "also follow '=' (--wind=250/10); '--' ends the options.\n"
    "With FLIGHT.json the script is generated first, as 'advtwk2 generate' would (into a\n"
    "temporary folder); with SCRIPT.adv that script is run against the flight file.\n"
    "A route line or a plan file is planned first, as 'advtwk2 plan' does (into the\n"
    "temporary folder), with the planning options of 'advtwk2 plan --help'.\n"
    "\n"
    "options:\n"
    "  --flight FLIGHT.json        the flight the aircraft flies (with SCRIPT.adv)\n"
    "  --wind DIR/KT               surface wind direction (degrees) and speed (knots);\n"
    "                              for the whole flight; default: the first WINDS layer\n"
    "                              of the script's departure weather (SetDepWeather),\n"
    "                              calm until it runs, then from the arrival weather\n"
    "                              (SetArrWeather) on its first layer-1 WINDS, if any\n"
    "  --random-seed N             seeds the script's RANDOM (default: the value of\n"
    "                              --seed, else the clock)\n"
    "  --audio FLIGHT.wav          also write the sounds the script plays, in order, as\n"
    "                              one WAVE file in the voices of 'advtwk2 voices', with\n"
    "                              short pauses in place of the waits; at most 1 GiB\n"
    "                              of track as it is held (268435456 samples: a WAVE\n"
    "                              file of 512 MiB, 3 h 22 min at 22050 a second),\n"
    "                              beyond which nothing is written (exit status 2)\n"
    "  --phrases FILE              the phrase table, for the HEARD lines and --audio\n"
    "                              (default: voices.txt of the host folder, when there)\n"
    "  --rate N                    with --audio: samples a second (default 22050)\n"
    "  --max-steps N               statements the script may run without a WAIT before\n"
    "                              the run is stopped as a loop (default KDEFAULTSTEPS)\n"
    "  --takeoff-announce, --no-takeoff-announce, --landing-announce,\n"
    "  --no-landing-announce, --host-dir DIR, --seed N, --country-code N\n"
    "                              as for 'advtwk2 generate' (no question is asked:\n"
    "                              an unanswered box is left unticked)\n"
    "  -h, --help                  show this text\n"
    "\n"
    "The simulator's built-ins, as the preview gives them:\n"
    "  GROUND_DISTANCE(lat, lon)   nautical miles over the ground from the aircraft\n"
    "  RADIAL(lat, lon)            the bearing from the position to the aircraft, degrees\n"
    "                              true, 0 up to 360 (the radial the aircraft is on)\n"
    "  FTOM(feet)                  metres (feet x 0.3048)\n"
    "  INRANGE(x, low, high)       1 when low <= x <= high (both bounds count), else 0\n"
    "  RANDOM                      a new number from 0 up to but not including 1 at each use\n"
    "  WIND_SURF_DIR, WIND_SURF_VEL  the surface wind: --wind, else the departure weather's\n"
    "                              first WINDS layer, then the arrival weather's first\n"
    "                              layer-1 WINDS (read as speed, then direction)\n"
    "  PLANE_LAT, PLANE_LON, PLANE_ALT (feet), PLANE_HEADING, AIRSPEED (knots), ON_GROUND\n"
    "  NAV1FREQ, VOR1OBS, ADF1FREQ the radios; the script may set them\n"
    "WAIT n lets n seconds of simulated time pass. The run ends when the main flow\n"
    "returns, five minutes after the aircraft parks at the arrival gate, at a runtime\n"
    "fault or at the step limit; each is told in the last line.\n"
    "\n"
    "exit status: 0 the preview ran (whatever the script did); 1 the flight file cannot\n"
    "be read or is refused; 2, 7 the generation's result; 66 the script cannot be read,\n"
    "or the host folder does not exist or holds no system/ folder; 64 a usage error;\n"
    "128 + the signal's number when interrupted (SIGINT, SIGTERM, SIGHUP). With\n"
    "--audio: 1 a faulty phrase table, 2 the audio could not be made or written (also\n"
    "when the speech or resampling library cannot be loaded), 66 the phrase table cannot\n"
    "be read (a sound without a phrase is reported and left out).\n";

namespace {

struct PreviewOptions {
    std::string input, flightPath;
    PlanRequest plan;
    bool haveRandomSeed = false;
    uint64_t randomSeed = 0;
    double wind[2] = {0.0, 0.0};  // direction, knots
    bool windGiven = false;
    uint64_t maxSteps = kDefaultStepsWithoutWait;
    std::string audioPath, phrases;
    bool phrasesGiven = false;  // --phrases, else the host folder's table if there is one
    int sampleRate = kDefaultWaveRate;
    PosixPlatformConfig platform;  // what the run is handed (standin/standin_run.h)
};

int UsageError(const std::string& message) {
    std::fprintf(stderr, "advtwk2: %s (try 'advtwk2 preview --help')\n", message.c_str());
    return kExitUsage;
}

bool EndsWith(const std::string& text, const char* tail) {
    size_t n = std::strlen(tail);
    if (text.size() < n) return false;
    return SameTextIgnoringAsciiCase(text.substr(text.size() - n), tail);
}

// Returns -1 to go on, else the exit status.
int ParsePreviewArguments(int argc, char** argv, PreviewOptions* options) {
    PosixPlatformConfig& config = options->platform;
    uint64_t rate = static_cast<uint64_t>(options->sampleRate);
    OptionRow wind = ValueRow(OptionKind::Wind, "--wind", "needs DIR/KT: a direction 0 to 360 and a speed 0 to 200");
    wind.pair = options->wind;
    wind.flag = &options->windGiven;
    std::vector<OptionRow> rows = {
        HelpRow(),
        TextRow("--flight", nullptr, "needs a flight file", &options->flightPath),
        wind,
        NumberRow("--random-seed", "needs a number from 0 to 4294967295", 0, UINT32_MAX, &options->randomSeed,
                  &options->haveRandomSeed),
        NumberRow("--max-steps", "needs a number from 1 to 4294967295", 1, UINT32_MAX, &options->maxSteps),
        PathRow("--audio", nullptr, "needs a file", &options->audioPath),
        TextRow("--phrases", nullptr, "needs a file", &options->phrases, &options->phrasesGiven),
        NumberRow("--rate", "needs a number from 8000 to 96000", 8000, 96000, &rate),
    };
    ParsedLine line;
    ParseEnd end = ParseGeneratingCommand(argc, argv, rows, &options->plan, &config, &line);
    if (end == ParseEnd::Help) {
        std::string usage = kPreviewUsage;
        usage.replace(usage.find(kStepsMark), sizeof kStepsMark - 1, std::to_string(kDefaultStepsWithoutWait));
        std::fputs(usage.c_str(), stdout);
        return kExitSuccess;
    }
    if (end == ParseEnd::Refused) return UsageError(line.error);
    if (end == ParseEnd::ExtraOperand) return UsageError("unexpected argument " + line.word);
    options->sampleRate = static_cast<int>(rate);
    if (!line.operands.empty()) options->input = line.operands[0];
    if (options->input.empty()) return UsageError("no flight file or script given");
    // "-" is a flight file on standard input.
    bool isFlight = options->input == "-" || EndsWith(options->input, ".json") || IsPlanInput(options->input);
    if (isFlight && !options->flightPath.empty())
        return UsageError("--flight goes with a script, not with a flight file");
    if (!isFlight && options->flightPath.empty())
        return UsageError("a script needs its flight: --flight FLIGHT.json");
    if (isFlight) options->flightPath = options->input;
    std::string planOption = FirstPlanOption(options->plan);
    if (!planOption.empty() && !IsPlanInput(options->flightPath))
        return UsageError(planOption + " goes with a route or a plan file, not with a flight file");
    // A script runs without the host's templates: only a flight needs the host folder.
    std::string problem;
    bool settled = SettleHostDir(&config, &problem);
    if (isFlight && !settled) return UsageError(problem);
    if (options->phrases.empty() && settled) options->phrases = config.hostDir + "/voices.txt";
    if (!options->audioPath.empty() && options->phrases.empty())
        return UsageError("--audio needs a phrase table: " + problem + " or --phrases FILE");
    return -1;
}

}  // namespace

int RunPreviewCommand(int argc, char** argv) {
    PreviewOptions options;
    int status = ParsePreviewArguments(argc, argv, &options);
    if (status >= 0) return status;
    options.platform.interactive = false;
    const PosixPlatformConfig& config = options.platform;
    std::string problem;
    if (options.input == options.flightPath && !HostFolderUsable(config.hostDir, &problem)) {
        std::fprintf(stderr, "advtwk2: %s\n", problem.c_str());
        return kExitUnreadable;
    }

    TempFolder planFolder;
    bool generateFromFlight = options.input == options.flightPath;
    if (IsPlanInput(options.flightPath)) {
        PlanEnd end = PlanIntoTempFolder(options.plan, options.flightPath, &planFolder, &options.flightPath);
        if (end != PlanEnd::Planned) return PlanExitStatus(end);
    }

    FlightFile flight;
    std::string error;
    if (!LoadFlightInput(options.flightPath, &flight, &error)) {
        std::fprintf(stderr, "advtwk2: %s\n", error.c_str());
        return kExitRefusedFlight;
    }
    // The plan is read before the run: the run may change the settings record.
    const AdvParams* params = reinterpret_cast<const AdvParams*>(flight.params.data());
    std::vector<SimCheckpoint> plan = PreviewCheckpoints(flight.flight, params);

    std::string scriptText;
    TempFolder folder;
    if (generateFromFlight) {
        WarnAboutMissingInputs(params, config.hostDir);
        int32_t result = GeneratePreviewScript(&flight, config, &folder, &scriptText);
        if (result != 1) return result;
    } else if (std::string reason; !ReadWholeFile(options.input, &scriptText, &reason)) {
        std::fprintf(stderr, "advtwk2: %s: cannot read: %s\n", options.input.c_str(), reason.c_str());
        return kExitUnreadable;
    }

    // The phrase table gives the HEARD lines, and the voices of --audio. One that was asked
    // for must be read; the host folder's is read when it is there, and if it is faulty
    // the preview goes on without HEARD lines.
    PhraseTable phrases;
    bool havePhrases = false;
    bool phrasesNeeded = options.phrasesGiven || !options.audioPath.empty();
    if (!options.phrases.empty() && (phrasesNeeded || access(options.phrases.c_str(), F_OK) == 0)) {
        VoicesEnd loaded = LoadPhraseTable(options.phrases, &phrases);
        if (loaded != VoicesEnd::Done && phrasesNeeded) return VoicesExitStatus(loaded);
        if (loaded != VoicesEnd::Done)
            std::fprintf(stderr, "advtwk2: %s: the transcript has no HEARD lines\n", options.phrases.c_str());
        havePhrases = loaded == VoicesEnd::Done;
    }

    PreviewSettings settings;
    settings.randomSeed = options.haveRandomSeed ? options.randomSeed
                          : config.haveSeed      ? config.seed
                                                 : PlatformTickCount();
    settings.windDirection = options.wind[0];
    settings.windKnots = options.wind[1];
    settings.windGiven = options.windGiven;
    settings.stepsWithoutWait = options.maxSteps;
    settings.phrases = havePhrases ? &phrases : nullptr;
    SimFlight sim;
    AdventureMachine machine;
    RunPreview(scriptText, plan, settings, &sim, &machine);
    std::fputs(TranscriptText(machine.transcript).c_str(), stdout);
    if (!options.audioPath.empty() && !WritePreviewAudio(options.audioPath, options.sampleRate, phrases, machine.transcript))
        return kExitNotWritten;
    return kExitSuccess;
}
