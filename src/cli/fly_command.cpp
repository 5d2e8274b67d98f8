// advtwk2 fly: the options, the flight and the script read, the FlightGear command line
// printed (fly/fgfs_start.h), or the live flight flown (fly/live_flight.h) and its end
// told with the exit status.
#include "cli/fly_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/option_table.h"
#include "cli/plan_options.h"
#include "cli/step_status.h"
#include "fly/fgfs_start.h"
#include "fly/live_flight.h"
#include "plan/plan_step.h"
#include "platform/posix/temp_folder.h"
#include "preview/preview_run.h"
#include "shell/adv_params.h"
#include "standin/flight_file.h"
#include "files/whole_file.h"

// KDEFAULTSTEPS is a placeholder that ParseFlyArguments replaces before printing, so the text
// shows the limit compiled in.
static const char kFlyUsage[] =
    "usage: advtwk2 fly SCRIPT.adv --flight FLIGHT.json|ROUTE|PLANFILE [options]\n"
    "\n"
    "Runs the adventure live in FlightGear: the interpreter of 'advtwk2 preview', with the\n"
    "aircraft, the wind and the radios read from a running FlightGear through its telnet\n"
    "property server (start FlightGear with its telnet option on the port of --fgfs;\n"
    "--print-fgfs-command prints a command line for the flight). WAIT counts\n"
    "FlightGear's simulator time (it stands still while paused); the radios the script\n"
    "tunes are set in FlightGear; PRINT and heard transmissions appear on FlightGear's\n"
    "screen; the script's weather is set as a METAR with live weather fetching off; PLAY\n"
    "plays the sound files of --sounds one after another. The transcript is printed as\n"
    "it grows, as 'preview' prints it, with a one-line status on a terminal. A route\n"
    "line or a plan file is planned first, as 'advtwk2 plan' does, with its planning\n"
    "options.\n"
    "\n"
    "options:\n"
    "  --flight FLIGHT.json        the flight (its checkpoints and runway INI file)\n"
    "  --sounds DIR                play the script's sound files from DIR (a file that\n"
    "                              is missing is named once; no sound device: text only)\n"
    "  --fgfs HOST:PORT            FlightGear's property server (default 127.0.0.1:5401)\n"
    "  --random-seed N             seeds the script's RANDOM (default: the clock)\n"
    "  --max-steps N               statements without a WAIT before the run is stopped as\n"
    "                              a loop (default KDEFAULTSTEPS)\n"
    "  --print-fgfs-command        print the FlightGear command line for the flight and\n"
    "                              exit: the departure airport; the departure runway the\n"
    "                              script's wind rule picks for its departure weather\n"
    "                              (as the preview flies it), else the first of the\n"
    "                              flight INI file's departure table; the telnet port;\n"
    "                              the time of day (--time, else the time group of\n"
    "                              --metar-dep)\n"
    "  --time HH:MM                with --print-fgfs-command: the time of day, UTC\n"
    "  -h, --help                  show this text\n"
    "\n"
    "The built-ins read FlightGear's properties: PLANE_LAT, PLANE_LON /position/latitude-deg,\n"
    "longitude-deg; PLANE_ALT /position/altitude-ft; PLANE_HEADING /orientation/heading-deg;\n"
    "AIRSPEED /velocities/airspeed-kt; ON_GROUND /gear/gear[0]/wow; WIND_SURF_DIR,\n"
    "WIND_SURF_VEL /environment/metar/base-wind-dir-deg, base-wind-speed-kt; NAV1FREQ,\n"
    "VOR1OBS, ADF1FREQ /instrumentation/nav[0]/frequencies/selected-mhz, nav[0]/radials/\n"
    "selected-deg, adf[0]/frequencies/selected-khz (read and set). A property the aircraft\n"
    "lacks is named once and reads 0 (ON_GROUND 1).\n"
    "\n"
    "exit status: 0 the script ran to its end (whatever it did); 1 the flight file cannot\n"
    "be read or is refused; 64 a usage error; 66 the script cannot be read; 69 FlightGear\n"
    "is not listening, refuses, or the connection was lost; 75 FlightGear did not answer\n"
    "within 10 seconds; 130 interrupted (Ctrl-C; the radios are left as they are).\n";

namespace {

// ParseFlyArguments fills this and RunFlyCommand uses it up: plan feeds the planning step, live
// goes to FlyLive, time only to the printed command. flightPath starts as what --flight names and
// is replaced by the planned file's path when that is a route or a plan file.
struct FlyOptions {
    std::string script, flightPath, time;
    PlanRequest plan;
    bool printCommand = false;
    LiveFlightRequest live;
};

int UsageError(const std::string& message) {
    std::fprintf(stderr, "advtwk2: %s (try 'advtwk2 fly --help')\n", message.c_str());
    return kExitUsage;
}

// Returns -1 to go on, else the exit status.
int ParseFlyArguments(int argc, char** argv, FlyOptions* o) {
    // One option fills two fields, the host and the port. The pointers are set before the row is
    // copied into rows, for a later change to fgfs would not reach the copy.
    OptionRow fgfs = ValueRow(OptionKind::Address, "--fgfs", "needs HOST:PORT, a port from 1 to 65535");
    fgfs.text = &o->live.host;
    fgfs.integer = &o->live.port;
    OptionRow time = ValueRow(OptionKind::Clock, "--time", "needs HH:MM, 00:00 to 23:59");
    time.text = &o->time;
    std::vector<OptionRow> rows = {
        HelpRow(),
        PathRow("--flight", nullptr, "needs a flight file", &o->flightPath),
        PathRow("--sounds", nullptr, "needs a folder", &o->live.sounds),
        fgfs,
        time,
        FlagRow("--print-fgfs-command", &o->printCommand),
        NumberRow("--random-seed", "needs a number from 0 to 4294967295", 0, UINT32_MAX, &o->live.randomSeed,
                  &o->live.haveRandomSeed),
        NumberRow("--max-steps", "needs a number from 1 to 4294967295", 1, UINT32_MAX, &o->live.maxSteps),
    };
    // Planning options are taken even for a flight file here; whether they fit is judged after
    // parsing, once --flight is known whatever the order of the options.
    AddPlanOptionRows(&o->plan, &rows);
    ParsedLine line;
    ParseEnd end = ParseCommandLine(argc, argv, rows, true, &line);
    if (end == ParseEnd::Help) {
        std::string usage = kFlyUsage;
        // 13 is the length of KDEFAULTSTEPS. The word must stay in kFlyUsage: find would otherwise
        // return npos and replace would throw std::out_of_range.
        usage.replace(usage.find("KDEFAULTSTEPS"), 13, std::to_string(kDefaultStepsWithoutWait));
        std::fputs(usage.c_str(), stdout);
        return kExitSuccess;
    }
    if (end == ParseEnd::Refused) return UsageError(line.error);
    if (end == ParseEnd::ExtraOperand) return UsageError("unexpected argument " + line.word);
    if (!line.operands.empty()) o->script = line.operands[0];
    // The script may be missing only with --print-fgfs-command, which can do without its wind
    // rule.
    if (o->script.empty() && !o->printCommand) return UsageError("no script given");
    if (o->flightPath.empty()) return UsageError("the flight is needed: --flight FLIGHT.json");
    std::string planOption = FirstPlanOption(o->plan);
    // Planning runs only for a route or a plan file; a planning option beside a flight file is
    // refused by name instead of being passed over.
    if (!planOption.empty() && !IsPlanInput(o->flightPath))
        return UsageError(planOption + " goes with a route or a plan file, not with a flight file");
    if (!o->time.empty() && !o->printCommand) return UsageError("--time goes with --print-fgfs-command");
    // -1 lies outside the exit statuses, which leaves 0 free to mean that the help was printed and
    // the run is over.
    return -1;
}

}  // namespace

// The steps build on one another: plan if needed, load the flight, derive its checkpoints, read
// the script, then print the command line or fly. The first to fail decides the exit status, so a
// bad flight file gives 1 even when the script is unreadable too.
int RunFlyCommand(int argc, char** argv) {
    FlyOptions o;
    int status = ParseFlyArguments(argc, argv, &o);
    if (status >= 0) return status;
    // Declared outside the block below because the planned flight file lies in it and is read
    // after that block ends.
    TempFolder planFolder;
    if (IsPlanInput(o.flightPath)) {
        // o.flightPath goes in as the route or plan file and comes back as the planned flight
        // file, so the steps after this treat both cases alike.
        PlanEnd end = PlanIntoTempFolder(o.plan, o.flightPath, &planFolder, &o.flightPath);
        if (end != PlanEnd::Planned) return PlanExitStatus(end);
    }
    FlightFile flight;
    std::string error;
    if (!LoadFlightFile(o.flightPath, &flight, &error)) {
        std::fprintf(stderr, "advtwk2: %s\n", error.c_str());
        return kExitRefusedFlight;
    }
    // params views the bytes held by flight.params, without a copy: flight must stay alive, and
    // its params unresized, as long as params is used.
    const AdvParams* params = reinterpret_cast<const AdvParams*>(flight.params.data());
    std::vector<SimCheckpoint> plan = PreviewCheckpoints(flight.flight, params);
    // Checked for the printed command as well as for a live flight.
    if (plan.size() < 2) {
        std::fprintf(stderr, "advtwk2: %s: the flight has fewer than two checkpoints\n", o.flightPath.c_str());
        return kExitRefusedFlight;
    }
    std::string scriptText;
    // With --print-fgfs-command and no script, scriptText stays empty; a script that is given is
    // read in that mode too, since its wind rule can pick the runway.
    if (!o.script.empty()) {
        if (std::string reason; !ReadWholeFile(o.script, &scriptText, &reason)) {
            std::fprintf(stderr, "advtwk2: %s: cannot read: %s\n", o.script.c_str(), reason.c_str());
            return kExitUnreadable;
        }
    }
    if (o.printCommand) {
        std::puts(FgfsStartCommand(scriptText, plan, params, o.flightPath, o.live.port, o.time, o.plan.metarDep).c_str());
        return kExitSuccess;
    }
    int signalNumber = 0;
    // Interrupted alone leaves the switch; the other ends return their status from inside it.
    switch (FlyLive(o.live, scriptText, plan, &error, &signalNumber)) {
        case LiveEnd::Finished: return kExitSuccess;
        case LiveEnd::Unavailable: std::fprintf(stderr, "advtwk2: %s\n", error.c_str()); return kExitUnavailable;
        case LiveEnd::NoAnswer: std::fprintf(stderr, "advtwk2: %s\n", error.c_str()); return kExitTempFail;
        case LiveEnd::Interrupted: break;
    }
    std::fputs("advtwk2: interrupted; the radios are left as they are\n", stderr);
    // The shell's convention for a run ended by a signal: SIGINT is 2, so Ctrl-C gives 130.
    return 128 + signalNumber;
}
