// Planning a route line or a plan file into a flight file and its runway INI file: the
// step of plan, and of generate, preview and fly when they are given a route.
#pragma once

#include <string>
#include <vector>

#include "platform/posix/temp_folder.h"

struct PlannedFlightFiles;

// The planning choices given on the command line, as written.
struct PlanRequest {
    std::string navdata;
    std::string cruise, aircraft, aircraftFile, callsign, registration, flightNumber, flags;
    std::string depRunways, arrRunways, metarDep, metarArr, centersFile, date;
    bool summary = false;     // end with the summary on standard error
    std::string helpCommand;  // "plan": a usage problem names its --help, on its one line
};

// How a planning step ended; each has had its line on standard error but Planned.
enum class PlanEnd {
    Planned,
    BadRequest,  // a choice that does not read (--cruise FL999, --aircraft and --aircraft-file)
    Refused,     // an unreadable plan, aircraft or centres file, an unknown name, a route that cannot be flown
    NoNavData,   // no navigation data found
    NotWritten,  // the files (or their temporary folder) cannot be written
};

// True when the argument is a route line or a plan file rather than a flight file or a
// script: a file named .fms, .pln or .xml or whose content is a plan's, or text that
// names no file and holds a blank.
bool IsPlanInput(const std::string& argument);

// Plans input (a route line or a plan file) and writes flightPath and iniPath, both or
// neither. With pending, the earlier files stay aside in it until the caller keeps or
// undoes them (plan/plan_output.h). The plan's warnings go to standard error, and with
// request.summary its summary.
PlanEnd PlanToFiles(const PlanRequest& request, const std::string& input, const std::string& flightPath,
                    const std::string& iniPath, PlannedFlightFiles* pending = nullptr);

// Plans input into flight.json and flight.ini of a new temporary folder (removed with
// *folder); *flightPath names the flight file when Planned.
PlanEnd PlanIntoTempFolder(const PlanRequest& request, const std::string& input, TempFolder* folder,
                           std::string* flightPath);
