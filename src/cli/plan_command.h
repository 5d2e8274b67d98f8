// advtwk2 plan: builds a flight file and its runway INI file from a route line or a
// planner's file; and the planning step that generate and preview take in front of a
// route.
#pragma once

#include <string>
#include <vector>

struct PlannedFlightFiles;

// The planning choices given on the command line, as written.
struct PlanRequest {
    std::string navdata;
    std::string cruise, aircraft, aircraftFile, callsign, registration, flightNumber, flags;
    std::string depRunways, arrRunways, metarDep, metarArr, centersFile, date;
    std::vector<std::string> given;  // the options taken so far: each may be given once
    bool summary = false;            // plan: end with the summary on standard error
    std::string helpCommand;         // "plan": a usage error names its --help, on its one line
};

enum class PlanOptionResult { NotPlanOption, Taken, Invalid };

// Takes argv[*index] when it is one of the planning options, moving *index past its
// value; on Invalid, *error says what is wrong (an option given twice is).
PlanOptionResult TakePlanOption(int argc, char** argv, int* index, PlanRequest* request, std::string* error);

// The planning options, all of which take a value (for the "--name=value" form).
extern const std::vector<std::string> kPlanValueOptions;

// The first planning option given, as "--cruise", or "" when none is.
std::string FirstPlanOption(const PlanRequest& request);

// True when the argument is a route line or a plan file rather than a flight file or a
// script: a file named .fms, .pln or .xml or whose content is a plan's, or text that
// names no file and holds a blank.
bool IsPlanInput(const std::string& argument);

// Plans input (a route line or a plan file) and writes flightPath and iniPath, both or
// neither. With pending, the earlier files stay aside in it until the caller keeps or
// undoes them (plan/plan_output.h). Returns 0, or the exit status after one line on
// standard error (2 when the files cannot be written). The plan's warnings go to
// standard error, and with request.summary its summary.
int PlanToFiles(const PlanRequest& request, const std::string& input, const std::string& flightPath,
                const std::string& iniPath, PlannedFlightFiles* pending = nullptr);

int RunPlanCommand(int argc, char** argv);  // argv[0] is "plan"
extern const char kPlanOptionsHelp[];
