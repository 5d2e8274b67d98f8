/*
 * Turns a flight, a route or a ready script into a printed transcript of a simulated flight, and
 * on request into a sound track. The arguments are read first, into one options record and the
 * process-wide platform settings. A route or plan file is then planned into a temporary flight
 * file, the flight is loaded, and its checkpoints are taken before generation can change the
 * settings record. The script is generated or read, and the interpreter runs it against the
 * simulated aircraft. The audio comes last, because it is made from the sounds in the finished
 * transcript.
 */
#include "cli/preview_command.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "adventure/builtins.h"
#include "cli/argument_forms.h"
#include "cli/exit_status.h"
#include "cli/heard_lines.h"
#include "cli/host_options.h"
#include "cli/option_values.h"
#include "cli/piped_input.h"
#include "cli/plan_command.h"
#include "cli/voices_command.h"
#include "cli/run_checks.h"
#include "cli/temp_folder.h"
#include "flightdata/plan_leg.h"
#include "flightdata/text_utils.h"
#include "platform/platform.h"
#include "platform/posix/interrupt_cleanup.h"
#include "platform/posix/posix_config.h"
#include "platform/posix/replace_file.h"
#include "shell/adv_params.h"
#include "shell/write_adv.h"
#include "standin/flight_file.h"
#include "standin/whole_file.h"
#include "text/quoted_input.h"
#include "voice/flight_audio.h"
#include "voice/phrase_table.h"
#include "voice/wave_file.h"

// The text of --help; kStepsMark stands for the default of --max-steps.
static const char kStepsMark[] = "KDEFAULTSTEPS";
// Must contain kStepsMark: the --help branch looks it up and replaces the first one found, and a
// text without it would make std::string::replace throw.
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

// What the command line chose, apart from the host options, which go straight into PosixConfig().
struct PreviewOptions {
    // After parsing, flightPath equals input when the operand was itself a flight, and
    // RunPreviewCommand reads that equality as the order to generate the script.
    std::string input, flightPath;
    PlanRequest plan;
    // A separate flag, since 0 is a seed that may be asked for and cannot also mean "none".
    bool haveRandomSeed = false;
    uint64_t randomSeed = 0;
    double windDirection = 0.0, windKnots = 0.0;
    // Needed because 0/0 is a valid --wind (calm for the whole flight), while no --wind lets the
    // script's weather set it.
    bool windGiven = false;
    uint64_t maxSteps = kDefaultStepsWithoutWait;
    std::string audioPath, phrases;
    bool phrasesGiven = false;  // --phrases, else the host folder's table if there is one
    int sampleRate = kDefaultWaveRate;
};

// Hands back the status, so that a caller can report and leave in one return statement.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "advtwk2: %s (try 'advtwk2 preview --help')\n", message.c_str());
    return kExitUsage;
}

// Accepts the text only if all of it is one finite number; on failure *out keeps its old value.
bool ParseNumber(const std::string& text, double* out) {
    // Without this test an empty text would pass as 0, because strtod stops at once on the
    // terminator that the check below looks for.
    if (text.empty()) return false;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // A rest after the number refuses "10kt"; the finite test refuses "inf", "nan" and overflow
    // such as "1e999".
    if (*end != '\0' || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

// Splits at the first slash: "250/10" gives 250 degrees and 10 knots. "250/10/5" fails, since
// "10/5" is not one number, and "/10" fails on its empty direction.
bool ParseWind(const std::string& text, double* direction, double* knots) {
    size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    // *direction may already be written when the speed fails, so the outputs count only after a
    // true result.
    if (!ParseNumber(text.substr(0, slash), direction) || !ParseNumber(text.substr(slash + 1), knots))
        return false;
    // Both ends of each range are allowed, so north may be written as 0 or as 360.
    return *direction >= 0.0 && *direction <= 360.0 && *knots >= 0.0 && *knots <= 200.0;
}

// Ignores ASCII case, so "FLIGHT.JSON" counts as a flight file too.
bool EndsWith(const std::string& text, const char* tail) {
    size_t n = std::strlen(tail);
    // Keeps the unsigned subtraction below from wrapping round on a text shorter than the tail,
    // which would make substr throw.
    if (text.size() < n) return false;
    return SameTextIgnoringAsciiCase(text.substr(text.size() - n), tail);
}

// Returns -1 to go on, else the exit status.
int ParsePreviewArguments(int argc, char** argv, PreviewOptions* options) {
    // A reference to the shared settings: what the host options set here is what RunPreviewCommand
    // and the generation see later.
    PosixPlatformConfig& config = PosixConfig();
    config.hostDir.clear();
    ExpandedArguments expanded;
    // The names whose value may follow "=". The loop below compares whole words and takes the
    // value from the next one, so an option with a value must be listed here for its
    // "--name=value" form to work.
    std::vector<std::string> valueOptions = {"--flight", "--wind",    "--random-seed", "--max-steps",
                                             "--audio",  "--phrases", "--rate"};
    valueOptions.insert(valueOptions.end(), kHostValueOptions.begin(), kHostValueOptions.end());
    valueOptions.insert(valueOptions.end(), kPlanValueOptions.begin(), kPlanValueOptions.end());
    ExpandArguments(argc, argv, valueOptions, &expanded);
    // From here argv points into expanded, which therefore has to live until the loop is done.
    argc = expanded.argc();
    argv = expanded.argv.data();
    // Set by "--", after which each word is taken as an operand, even one that begins with a dash.
    bool operandsOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string text;
        // Takes the next word as the value and moves i on, so that the loop does not read it again
        // as an argument. False when the option is the last word.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        // Operands are settled before the option tests; a second one is an error, since the
        // script's flight comes through --flight.
        if (operandsOnly || !IsOptionWord(arg)) {
            if (!options->input.empty()) return UsageError("unexpected argument " + arg);
            options->input = arg;
            continue;
        }
        if (arg == "--") {
            operandsOnly = true;
            continue;
        }
        std::string problem;
        // Gets &i because an option may use up the word after it. The shared host and planning
        // options are tried before the command's own, and the unknown-option message is reached
        // when none of them takes the word.
        HostOptionResult host = TakeHostOption(argc, argv, &i, &config, &problem);
        if (host == HostOptionResult::Invalid) return UsageError(problem);
        if (host == HostOptionResult::Taken) continue;
        // Only collects the planning choices; whether they fit the input can be told after the
        // loop, once the flight's path is known.
        PlanOptionResult planned = TakePlanOption(argc, argv, &i, &options->plan, &problem);
        if (planned == PlanOptionResult::Invalid) return UsageError(problem);
        if (planned == PlanOptionResult::Taken) continue;
        // Ends the parse on the spot with status 0, so later arguments are not checked, while a
        // fault in an earlier one has already been reported.
        if (arg == "-h" || arg == "--help") {
            std::string usage = kPreviewUsage;
            // The sizeof counts the terminating zero, hence the - 1: the mark is 13 letters in an
            // array of 14.
            usage.replace(usage.find(kStepsMark), sizeof kStepsMark - 1, std::to_string(kDefaultStepsWithoutWait));
            std::fputs(usage.c_str(), stdout);
            return kExitSuccess;
        } else if (arg == "--flight") {
            if (!value(&options->flightPath)) return UsageError("--flight needs a flight file");
        } else if (arg == "--wind") {
            if (!value(&text) || !ParseWind(text, &options->windDirection, &options->windKnots))
                return UsageError("--wind needs DIR/KT: a direction 0 to 360 and a speed 0 to 200");
            // Set after ParseWind has succeeded, so the flag stands for a pair of numbers within
            // range.
            options->windGiven = true;
        } else if (arg == "--audio") {
            // An empty name is refused because an empty audioPath means that no track is wanted.
            if (!value(&options->audioPath) || options->audioPath.empty())
                return UsageError("--audio needs a file");
        } else if (arg == "--phrases") {
            if (!value(&options->phrases)) return UsageError("--phrases needs a file");
            // Makes the table required: RunPreviewCommand then stops on one it cannot load,
            // instead of going on without HEARD lines.
            options->phrasesGiven = true;
        } else if (arg == "--rate") {
            if (!value(&text) || !ParseSampleRate(text, &options->sampleRate))
                return UsageError("--rate needs a number from 8000 to 96000");
        } else if (arg == "--random-seed" || arg == "--max-steps") {
            uint32_t n = 0;
            // The tests run left to right, so n is looked at after it has been read. Zero is a
            // valid seed but not a valid step limit.
            if (!value(&text) || !ParseUnsigned32(text, &n) || (arg == "--max-steps" && n == 0))
                return UsageError(arg + " needs a number from " + (arg == "--max-steps" ? "1" : "0") +
                                  " to 4294967295");
            if (arg == "--max-steps") {
                options->maxSteps = n;
            } else {
                options->randomSeed = n;
                options->haveRandomSeed = true;
            }
        } else {
            std::vector<std::string> flags = kHostFlagOptions;
            flags.push_back("--help");
            return UsageError(UnknownOptionMessage(arg, flags));
        }
    }
    if (options->input.empty()) return UsageError("no flight file or script given");
    // "-" is a flight file on standard input.
    bool isFlight = options->input == "-" || EndsWith(options->input, ".json") || IsPlanInput(options->input);
    // A flight operand already names the flight, so a second one from --flight would leave two to
    // choose from.
    if (isFlight && !options->flightPath.empty())
        return UsageError("--flight goes with a script, not with a flight file");
    if (!isFlight && options->flightPath.empty())
        return UsageError("a script needs its flight: --flight FLIGHT.json");
    // Gives both forms of the command one place for the flight and marks this one as a flight to
    // generate from.
    if (isFlight) options->flightPath = options->input;
    // Has to follow the assignment above, as it tests flightPath for both forms: "SCRIPT.adv
    // --flight ROUTE --cruise FL310" passes, "FLIGHT.json --cruise FL310" is refused.
    std::string planOption = FirstPlanOption(options->plan);
    if (!planOption.empty() && !IsPlanInput(options->flightPath))
        return UsageError(planOption + " goes with a route or a plan file, not with a flight file");
    // A script runs without the host's templates: only a flight needs the host folder.
    std::string problem;
    // The result is kept, not acted on at once, because the default phrase table below also
    // depends on a settled folder.
    bool settled = SettleHostDir(&config, &problem);
    if (isFlight && !settled) return UsageError(problem);
    // Just a candidate path; RunPreviewCommand looks whether the file is there.
    if (options->phrases.empty() && settled) options->phrases = config.hostDir + "/voices.txt";
    // Reached by a script run whose host folder could not be settled, so problem still holds the
    // reason for the message.
    if (!options->audioPath.empty() && options->phrases.empty())
        return UsageError("--audio needs a phrase table: " + problem + " or --phrases FILE");
    return -1;
}

// Generates the script of the flight; returns the run's result (1 success).
int32_t GenerateInto(FlightFile* flight, TempFolder* folder, std::string* scriptText) {
    // Both names are handed over so that the script and the briefing are removed with the folder.
    if (!MakeTempFolder("advtwk2-preview", {"preview.adv", "preview.brf"}, folder)) return 2;
    std::string scriptPath = folder->path + "/preview.adv";
    // WriteAdv works on the flight set here. It is unset again before the result is looked at, so
    // no pointer to the caller's flight stays behind when generation fails.
    StandinSetFlight(&flight->flight);
    int32_t result = WriteAdv(scriptPath.c_str(), reinterpret_cast<AdvParams*>(flight->params.data()));
    StandinSetFlight(nullptr);
    // Any result but 1 goes up unchanged and becomes the command's exit status.
    if (result != 1) return result;
    std::string reason;
    if (!ReadWholeFile(scriptPath, scriptText, &reason)) {
        std::fprintf(stderr, "advtwk2: the generated script cannot be read: %s\n", reason.c_str());
        return 2;
    }
    return 1;
}

// The --audio track of the transcript's sounds; the exit status.
int WriteFlightAudio(const PreviewOptions& options, const PhraseTable& table, const AdventureTranscript& transcript) {
    // Asked before any rendering, so a missing speech library ends the command without the work of
    // a track.
    if (!SpeechReady(options.sampleRate, "advtwk2: " + options.audioPath)) return 2;
    SpeechEngine engine;
    std::vector<TimedSound> sounds;
    // Keeps the transcript's order, which is the order of the sounds in the track.
    for (const PlayedSound& s : transcript.sounds) sounds.push_back({s.time, s.path});
    std::vector<float> track;
    std::vector<std::string> unsaid;
    std::string error;
    // Two kinds of trouble: a false return ends the export with error, while sounds without a
    // phrase are gathered in unsaid and merely reported.
    if (!RenderFlightAudio(engine, table, sounds, options.sampleRate, &track, &unsaid, &error)) {
        std::fprintf(stderr, "advtwk2: %s: %s\n", options.audioPath.c_str(), error.c_str());
        return 2;
    }
    for (const std::string& path : unsaid)
        std::fprintf(stderr, "advtwk2: %s: no phrase in the phrase table, left out of %s\n", QuotedInput(path).c_str(),
                     options.audioPath.c_str());
    std::string wave;
    // The whole file is built in memory first, so a failure up to this point leaves an existing
    // file at audioPath untouched.
    if (!EncodeWave(track, options.sampleRate, &wave, &error)) {
        std::fprintf(stderr, "advtwk2: %s: %s\n", options.audioPath.c_str(), error.c_str());
        return 2;
    }
    if (!PosixWriteFileReplacing(options.audioPath, wave, &error)) {
        std::fprintf(stderr, "advtwk2: %s: cannot write: %s\n", options.audioPath.c_str(), error.c_str());
        return 2;
    }
    return kExitSuccess;
}

// The word that opens the transcript's last line; a script that ended and a flight that ended both
// read END, and the message beside it tells them apart.
std::string EndText(RunEnd end) {
    switch (end) {
        case RunEnd::EndOfScript: return "END";
        case RunEnd::FlightOver: return "END";
        case RunEnd::StepLimit: return "STOPPED";
        case RunEnd::Fault: return "FAULT";
        default: return "END";
    }
}

}  // namespace

// Copies the flight's legs into checkpoints of their own, so the simulated plan does not change if
// generation later alters the flight's records.
std::vector<SimCheckpoint> PreviewCheckpoints(const StandinFlight& flight, const AdvParams* params) {
    std::vector<SimCheckpoint> plan;
    // With this flag set in the settings, the climb and descent legs are asked to be left out of
    // the checkpoints.
    bool dropClimbAndDescent = (params->flags & ADVF_USE_TOC_AND_BOD) != 0;
    for (const PlanLeg& host : StandinCheckpointLegs(flight, dropClimbAndDescent)) {
        const PlanLeg* leg = &host;
        SimCheckpoint c;
        // One byte longer than the field and zeroed, because an ident that fills its field has no
        // terminator of its own.
        char ident[sizeof leg->ident + 1] = {};
        std::memcpy(ident, leg->ident, sizeof leg->ident);
        // Takes the text up to the first zero byte; the loops below then trim blanks at both ends,
        // so " FRA " becomes "FRA". An ident of blanks ends up empty, and the empty() tests stop
        // the loops there.
        c.ident = ident;
        while (!c.ident.empty() && c.ident.back() == ' ') c.ident.pop_back();
        while (!c.ident.empty() && c.ident.front() == ' ') c.ident.erase(0, 1);
        c.latitude = leg->latitude;
        c.longitude = leg->longitude;
        c.altitudeFeet = leg->altitude;
        c.speedKnots = leg->speed;
        plan.push_back(c);
    }
    return plan;
}

// Fills the caller's *flight and *machine, which stay readable after the return. The machine keeps
// a pointer to the flight, so the flight must live as long as the machine is used.
RunEnd RunPreview(const std::string& scriptText, const std::vector<SimCheckpoint>& plan,
                  const PreviewSettings& settings, SimFlight* flight, AdventureMachine* machine) {
    *flight = BuildSimFlight(plan);
    // Comes before the settings below, so that loading the script cannot overwrite them.
    LoadAdventure(scriptText, machine);
    machine->flight = flight;
    machine->world.windDirection = settings.windDirection;
    machine->world.windKnots = settings.windKnots;
    // With --wind both sources are shut off and the wind stays fixed. Without it the run starts at
    // 0/0, calm, until the script's weather supplies a wind.
    machine->world.windFromDepartureWeather = !settings.windGiven;
    machine->world.windFromArrivalWeather = !settings.windGiven;
    machine->stepsWithoutTimeLimit = settings.stepsWithoutWait;
    // Cleared first so that a machine used before does not keep the idents of its last plan.
    machine->observed.checkpointIdents.clear();
    for (const SimCheckpoint& c : plan) machine->observed.checkpointIdents.push_back(c.ident);
    SeedRandom(machine, settings.randomSeed);
    // Kept in a local variable because machine->end is changed while the rest of the flight
    // passes.
    RunEnd end = RunAdventure(machine);
    // The adventure is over, the flight is not: the aircraft goes on to the gate.
    if (end == RunEnd::EndOfScript && machine->time < flight->endTime) {
        // Records when the script itself ended, with its own message; a second END line follows
        // below once the aircraft is parked.
        AddTranscriptLine(&machine->transcript, machine->time, "END", machine->endMessage);
        // Counts as running while the remaining time passes and then gets its true end back. If
        // the script ends at 3000 s and the flight at 3600 s, 600 s are still flown.
        machine->end = RunEnd::Running;
        AdvanceTime(machine, flight->endTime - machine->time);
        machine->end = end;
        // Replaces the script's message, which is already in the transcript, for the closing line.
        machine->endMessage = "the aircraft is parked at the gate";
    }
    std::string message = machine->endMessage;
    if (end == RunEnd::Fault) message = "runtime fault at line " + std::to_string(machine->endLine) + ": " + message;
    // Written after the remaining flight, so its time is that of the parked aircraft, not of the
    // script's end.
    AddTranscriptLine(&machine->transcript, machine->time, EndText(end), message);
    // Done last, when the transcript holds all its lines; a null table means no HEARD lines.
    if (settings.phrases) AddHeardLines(*settings.phrases, &machine->transcript);
    return end;
}

// Each step returns its own exit status on failure, and the temporary folders are removed by their
// destructors on whichever return is taken.
int RunPreviewCommand(int argc, char** argv) {
    PreviewOptions options;
    int status = ParsePreviewArguments(argc, argv, &options);
    // Status 0 ends here as well: it means that the help was printed.
    if (status >= 0) return status;
    PosixConfig().interactive = false;
    PosixPlatformConfig& config = PosixConfig();
    std::string problem;
    // Asked only when a script has to be generated, and before a temporary folder is made or a
    // route planned.
    if (options.input == options.flightPath && !HostFolderUsable(config.hostDir, &problem)) {
        std::fprintf(stderr, "advtwk2: %s\n", problem.c_str());
        return kExitUnreadable;
    }

    // Declared outside the block that fills it: inside, the folder would be deleted before
    // LoadFlightInput reads the planned flight from it.
    TempFolder planFolder;
    // Must be settled before flightPath is turned to the planned file below; afterwards the two
    // paths differ and a route would be taken for a script.
    bool generateFromFlight = options.input == options.flightPath;
    if (IsPlanInput(options.flightPath)) {
        if (!MakeTempFolder("advtwk2-plan", {"flight.json", "flight.ini"}, &planFolder)) return 2;
        int planned = PlanToFiles(options.plan, options.flightPath, planFolder.path + "/flight.json",
                                  planFolder.path + "/flight.ini");
        if (planned != kExitSuccess) return planned;
        // From here a planned route is loaded in the same way as a flight file the user gave.
        options.flightPath = planFolder.path + "/flight.json";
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
        // Runs before the generation, while params still holds the settings as loaded.
        WarnAboutMissingInputs(params, config.hostDir);
        int32_t result = GenerateInto(&flight, &folder, &scriptText);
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
    // --audio needs the table even without --phrases, since its voices come from it.
    bool phrasesNeeded = options.phrasesGiven || !options.audioPath.empty();
    // A default table that does not exist is passed over in silence; a required one is loaded
    // regardless, so that its absence is reported.
    if (!options.phrases.empty() && (phrasesNeeded || access(options.phrases.c_str(), F_OK) == 0)) {
        int loaded = LoadPhraseTable(options.phrases, &phrases);
        // LoadPhraseTable gives a negative number on success, else the exit status to leave with.
        if (loaded >= 0 && phrasesNeeded) return loaded;
        if (loaded >= 0)
            std::fprintf(stderr, "advtwk2: %s: the transcript has no HEARD lines\n", options.phrases.c_str());
        havePhrases = loaded < 0;
    }

    PreviewSettings settings;
    // First --random-seed, then --seed, then the clock. The flags decide, not the values, so a
    // seed of 0 is honoured.
    settings.randomSeed = options.haveRandomSeed ? options.randomSeed
                          : config.haveSeed      ? config.seed
                                                 : PlatformTickCount();
    settings.windDirection = options.windDirection;
    settings.windKnots = options.windKnots;
    settings.windGiven = options.windGiven;
    settings.stepsWithoutWait = options.maxSteps;
    settings.phrases = havePhrases ? &phrases : nullptr;
    // Declared before the machine, which points to it, and so destroyed after it.
    SimFlight sim;
    AdventureMachine machine;
    // The returned end is not used: a fault or the step limit is told in the transcript, and the
    // exit status stays 0.
    RunPreview(scriptText, plan, settings, &sim, &machine);
    // Printed before the audio is tried, so the transcript is there even when the track fails.
    std::fputs(TranscriptText(machine.transcript).c_str(), stdout);
    // The table is loaded by now: parsing demands a path for it with --audio, and a failed load
    // has already returned.
    if (!options.audioPath.empty()) return WriteFlightAudio(options, phrases, machine.transcript);
    return kExitSuccess;
}
