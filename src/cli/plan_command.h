// advtwk2 plan: builds a flight file and its runway INI file from a route line or a
// planner's file; and the planning step that generate and preview take in front of a
// route.
#pragma once

#include <string>
#include <vector>

#include "cli/option_table.h"

struct PlannedFlightFiles;

// The planning choices given on the command line, as written.
struct PlanRequest {
    std::string navdata;
    std::string cruise, aircraft, aircraftFile, callsign, registration, flightNumber, flags;
    std::string depRunways, arrRunways, metarDep, metarArr, centresFile, date;
    bool summary = false;            // plan: end with the summary on standard error
    std::string helpCommand;         // "plan": a usage error names its --help, on its one line
};

// The planning options' rows, filling *request; each may be given once.
void AddPlanOptionRows(PlanRequest* request, std::vector<OptionRow>* rows);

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
