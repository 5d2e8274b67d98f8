// Planning a route line or a plan file into a flight file and its runway INI file, the
// step of plan, and of generate, preview and fly in front of a route: the planning
// choices checked, the navigation data found and opened, the route planned, the files
// written, the warnings and the summary told on standard error.
#include "plan/plan_step.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "flightdata/text_utils.h"
#include "plan/aircraft_profile.h"
#include "plan/centers_file.h"
#include "plan/flight_plan.h"
#include "plan/nav_data.h"
#include "plan/nav_data_cache.h"
#include "plan/option_text.h"
#include "plan/piped_input.h"
#include "plan/plan_files.h"
#include "plan/plan_output.h"
#include "plan/route.h"
#include "plan/wmm.h"
#include "shell/adv_params.h"
#include "text/ascii_case.h"
#include "text/nearest_name.h"
#include "text/decimal_number.h"
#include "text/quoted_input.h"

namespace {

// A name ending .fms, .pln or .xml, with no blank in it.
bool NamesAPlanFile(const std::string& input) {
    // A blank marks a route line, so "EDDF EDDM.fms" is not taken for a file name.
    if (input.find_first_of(" \t") != std::string::npos) return false;
    size_t dot = input.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string extension = input.substr(dot);
    // Lower case first, so "ROUTE.FMS" counts as well.
    for (char& c : extension) c = LowerAscii(c);
    return extension == ".fms" || extension == ".pln" || extension == ".xml";
}

}  // namespace

bool IsPlanInput(const std::string& argument) {
    // Piped input is judged by its content alone, since it has no file name to go by. Input that
    // could not be read counts as no plan here; PlanToFiles is where the reason is told.
    if (const PipedInput* piped = PipedInputOf(argument))
        return piped->ok && PlanFileKindOf(piped->text) != PlanFileKind::Unknown;
    struct stat info;
    if (stat(argument.c_str(), &info) == 0) {
        // A folder or a device is no plan, and returning here also avoids opening and reading it.
        if (!S_ISREG(info.st_mode)) return false;
        // With no dot find_last_of gives npos; min turns that into the argument's size, so substr
        // yields an empty extension instead of throwing.
        std::string extension = argument.substr(std::min(argument.size(), argument.find_last_of('.')));
        for (char& c : extension) c = LowerAscii(c);
        if (extension == ".fms" || extension == ".pln" || extension == ".xml") return true;
        // A file with another extension is judged by its first 65536 bytes, which keeps the test
        // cheap for a large file.
        std::ifstream in(argument, std::ios::binary);
        std::string head(65536, '\0');
        in.read(&head[0], static_cast<std::streamsize>(head.size()));
        // A shorter file fills only part of the buffer. Cutting it to the bytes read keeps the
        // trailing zero bytes out of the test.
        head.resize(static_cast<size_t>(in.gcount()));
        return PlanFileKindOf(head) != PlanFileKind::Unknown;
    }
    // A plan file's name that names no file is reported as such by the planner.
    return argument.find_first_of(" \t") != std::string::npos || NamesAPlanFile(argument);
}

namespace {

// Commas and spaces both separate, and empty items are dropped: "27l, 09r" gives 27L and 09R, with
// nothing between the comma and the space. The items come out in upper case.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::string current;
    // The added comma closes the last item, which would otherwise stay in current.
    for (char c : text + ",") {
        if (c == ',' || c == ' ') {
            if (!current.empty()) items.push_back(current);
            current.clear();
        } else {
            current += UpperAscii(c);
        }
    }
    return items;
}

// Reads a flight level or plain feet: "FL350" gives 350 * 100 = 35000, and "350" is refused
// because it means 350 ft, below the minimum of 1000. *feet is written only on success;
// TakePlanFileChoices relies on that to keep the earlier cruise when a plan's value does not fit.
bool ParseCruise(const std::string& text, int* feet) {
    std::string t = text;
    // More than two characters are needed, so a bare "FL" is not cut down to an empty number.
    bool level = t.size() > 2 && (t[0] == 'F' || t[0] == 'f') && (t[1] == 'L' || t[1] == 'l');
    if (level) t = t.substr(2);
    uint32_t n = 0;
    if (!ParseUnsigned32(t, &n)) return false;
    long value = level ? static_cast<long>(n) * 100 : static_cast<long>(n);
    // The limits apply to feet, after the conversion, so FL10 and FL600 are the lowest and highest
    // levels taken.
    if (value < 1000 || value > 60000) return false;
    *feet = static_cast<int>(value);
    return true;
}

bool ParseFlags(const std::string& text, uint32_t* flags, std::string* unknown) {
    uint32_t n = 0;
    // A number is tried first and taken whole, including bits that have no name in the table; only
    // text that is no number is read as names.
    if (ParseUnsigned32(text, &n)) {
        *flags = n;
        return true;
    }
    *flags = 0;
    // SplitList gives upper case, so the names are compared in that form. Several names are joined
    // by OR, and naming one twice changes nothing.
    for (const std::string& name : SplitList(text)) {
        bool found = false;
        for (const AdvFlagInfo& info : kAdvFlags)
            if (name == info.name) {
                *flags |= info.bit;
                found = true;
            }
        // The first unknown name ends the reading. It is handed back so that CheckRequest can
        // quote it and suggest a near one; the bits gathered so far are of no use then.
        if (!found) {
            *unknown = name;
            return false;
        }
    }
    return true;
}

// The days of month m (1 to 12) of year y in the Gregorian calendar.
int DaysInMonth(int y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Centuries are leap years only when divisible by 400: 2000 has 29 days in February, 1900 has
    // 28.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // m indexes the table directly, so it must be 1 to 12. PlanDate tests the month before it
    // calls this, and the order of its || chain matters for that reason.
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// The decimal year of --date, else of SOURCE_DATE_EPOCH, else of today (UTC).
bool PlanDate(const std::string& date, double* year) {
    if (!date.empty()) {
        int y = 0, m = 0, d = 0;
        char extra = 0;
        // Exactly three conversions must succeed. The final %c catches trailing text:
        // "2024-02-291" reads 29 as the day and then 1 as a fourth item, so it is refused. The
        // calendar check then refuses dates such as 2023-02-29.
        if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) != 3 || y < 1900 || y > 2200 || m < 1 ||
            m > 12 || d < 1 || d > DaysInMonth(y, m))
            return false;
        *year = DecimalYear(y, m, d);
        return true;
    }
    std::time_t now = std::time(nullptr);
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch && *epoch) {
        char* end = nullptr;
        long long seconds = std::strtoll(epoch, &end, 10);
        // A negative value, or one with text after the number, is passed over without a message,
        // and the present time stays.
        if (*end == '\0' && seconds >= 0) now = static_cast<std::time_t>(seconds);
    }
    // UTC rather than local time, so the machine's time zone does not change the date. tm_year
    // counts from 1900 and tm_mon from 0, hence the two additions below.
    std::tm utc{};
    gmtime_r(&now, &utc);
    *year = DecimalYear(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return true;
}

// The usage problems of the options, before any data is loaded; "" when none.
std::string CheckRequest(const PlanRequest& r, PlanOptions* options) {
    // The first problem found is returned and the rest go untested. An absent --cruise leaves the
    // default of PlanOptions in place.
    if (!r.cruise.empty() && !ParseCruise(r.cruise, &options->cruiseFeet))
        return "--cruise needs FL10 to FL600 or 1000 to 60000 (feet)";
    if (!r.aircraft.empty() && !r.aircraftFile.empty()) return "--aircraft and --aircraft-file exclude each other";
    // The A320 is the default. A preset named by --aircraft overwrites it on the next line, and
    // PlanToFiles loads --aircraft-file into the same profile later.
    FindAircraftPreset("A320", &options->aircraft);
    if (!r.aircraft.empty() && !FindAircraftPreset(r.aircraft, &options->aircraft)) {
        std::string list;
        for (const std::string& t : AircraftPresetTypes()) list += (list.empty() ? "" : ", ") + t;
        return "--aircraft: no preset " + QuotedInput(r.aircraft) + " (presets: " + list + ")";
    }
    // Both options fill the one field aircraftId, so only one of them can be given.
    if (!r.registration.empty() && !r.flightNumber.empty())
        return "--registration and --flight-number exclude each other";
    // Typed in the terminal's encoding; held as the host's single bytes, as data texts are.
    options->aircraftId = OptionText(!r.registration.empty() ? r.registration : r.flightNumber);
    // Measured after OptionText, so the limit counts the bytes as they are held and not as they
    // were typed.
    if (options->aircraftId.size() > 30) return "the registration or flight number is longer than 30 characters";
    options->callsign = OptionText(r.callsign);
    if (options->callsign.size() > 255) return "--callsign is longer than 255 characters";
    if (!r.flags.empty()) {
        std::string unknown;
        if (!ParseFlags(r.flags, &options->flags, &unknown)) {
            std::vector<std::string> names;
            for (const AdvFlagInfo& info : kAdvFlags) names.push_back(info.name);
            return "--flags needs a number or flag names as in the flight file (ADVF_DEBUG_STRINGS,...)" +
                   (unknown.empty() ? std::string() : ": " + QuotedInput(unknown) + " is none" + DidYouMean(unknown, names));
        }
        // Lets the planner tell an explicit --flags 0 from no --flags at all, as both can leave
        // the value at 0.
        options->flagsGiven = true;
    }
    options->departureRunways = SplitList(r.depRunways);
    options->arrivalRunways = SplitList(r.arrRunways);
    // Called for an empty date too, since the planner needs a decimal year; PlanDate then takes it
    // from the environment or the clock and does not fail.
    if (!PlanDate(r.date, &options->decimalYear)) return "--date needs a date as YYYY-MM-DD";
    options->metarDeparture = r.metarDep;
    options->metarArrival = r.metarArr;
    return "";
}

// From 18000 ft up the height is told as a flight level: 35000 / 100 gives FL350, while 4500 stays
// "4500 ft".
std::string Feet(double feet) {
    char text[32];
    if (feet >= 18000)
        std::snprintf(text, sizeof text, "FL%03ld", std::lround(feet / 100.0));
    else
        std::snprintf(text, sizeof text, "%ld ft", std::lround(feet));
    return text;
}

// A runway value starts with its designator, followed by a space and the other fields, so a value
// "27L 273 8000" contributes "27L". A value without a space is taken whole.
std::string Designators(const std::vector<std::string>& values) {
    std::string list;
    for (const std::string& v : values) list += (list.empty() ? "" : " ") + v.substr(0, v.find(' '));
    return list;
}

// What was planned, in a few lines: the route's length and levels, the runways kept,
// the variation and the control units with their full names.
void PrintSummary(const PlannedFlight& f) {
    // front and back need at least one leg, so this is for a flight that PlanFlight has filled.
    // The first and last legs are taken as the two airports.
    const std::string& dep = f.legs.front().ident;
    const std::string& arr = f.legs.back().ident;
    std::fprintf(stderr, "advtwk2: planned %s to %s: %.0f nm, cruise %s\n", dep.c_str(), arr.c_str(), f.totalNm,
                 Feet(f.cruiseFeet).c_str());
    // descentPointNm is measured from the departure, so it is taken from the total: 500 nm with
    // the point at 390 prints 110 nm before the arrival.
    std::fprintf(stderr, "advtwk2:   top of climb %.0f nm after %s, descent point %.0f nm before %s\n", f.topOfClimbNm,
                 dep.c_str(), f.totalNm - f.descentPointNm, arr.c_str());
    if (!f.droppedPoints.empty()) {
        std::string list;
        for (const std::string& p : f.droppedPoints) list += (list.empty() ? "" : ", ") + QuotedInput(p);
        std::fprintf(stderr, "advtwk2:   left out, less than 3 nm from an airport: %s\n", list.c_str());
    }
    std::fprintf(stderr, "advtwk2:   runways: %s %s (departure), %s %s (arrival)\n", dep.c_str(),
                 Designators(f.departureRunwayValues).c_str(), arr.c_str(), Designators(f.arrivalRunwayValues).c_str());
    if (!f.departureFlow.empty() || !f.arrivalFlow.empty())
        std::fprintf(stderr, "advtwk2:   runway-use flows: %s %s, %s %s\n", dep.c_str(),
                     f.departureFlow.empty() ? "none" : QuotedInput(f.departureFlow).c_str(), arr.c_str(),
                     f.arrivalFlow.empty() ? "none" : QuotedInput(f.arrivalFlow).c_str());
    // headingCorrection has the opposite sign to an easterly variation: -3.2 prints as 3.2 degrees
    // east. The sign is told by the word, hence fabs; zero reads as east.
    std::fprintf(stderr, "advtwk2:   magnetic variation at %s: %.1f degrees %s (%s)\n", arr.c_str(),
                 std::fabs(f.headingCorrection), f.headingCorrection <= 0 ? "east" : "west", f.variationSource.c_str());
    if (f.centers.empty()) {
        std::fprintf(stderr, "advtwk2:   control units: none (the plug-in's general en-route control)\n");
        return;
    }
    std::fprintf(stderr, "advtwk2:   control units, in the order flown:\n");
    // Runs from the last centre to the first. The test compares i before lowering it, so three
    // centres give 2, 1, 0 and the unsigned index does not wrap inside the loop.
    for (size_t i = f.centers.size(); i-- > 0;) {
        const PlannedCenter& c = f.centers[i];
        std::fprintf(stderr, "advtwk2:     %-5s %.2f %s\n", c.name.c_str(), c.frequency,
                     c.fullName.empty() ? "(from --centres)" : c.fullName.c_str());
    }
}

// The plan file's runways and cruise where the command line gives none; true when a
// runway of the plan file is taken. A cruise that does not fit is said and not taken.
bool TakePlanFileChoices(const PlanRequest& request, const std::string& input, const PlanFileChoices& choices,
                         PlanOptions* options, std::vector<std::string>* warnings) {
    // The command line wins over the plan file, for the cruise here and for each runway separately
    // below.
    if (request.cruise.empty() && !choices.cruiseText.empty()) {
        std::string text = choices.cruiseText;
        // "35000.000": a whole number of feet written with decimals.
        char* end = nullptr;
        double feet = std::strtod(text.c_str(), &end);
        // "35000.000" becomes "35000", which ParseCruise can read. Text such as "FL350" is no
        // number to strtod and goes on unchanged. The upper bound also keeps infinity and huge
        // values away from the cast to long.
        if (end != text.c_str() && *end == '\0' && feet == std::floor(feet) && feet >= 0 && feet < 1e6)
            text = std::to_string(static_cast<long>(feet));
        if (!ParseCruise(text, &options->cruiseFeet))
            warnings->push_back(input + ": the plan's cruise altitude " + QuotedInput(choices.cruiseText) +
                                " is not used: not FL10 to FL600 or 1000 to 60000 ft");
    }
    // Tells PlanToFiles whether planning again without the plan file's runways could help; the
    // cruise does not count.
    bool taken = false;
    if (request.depRunways.empty() && !choices.departureRunway.empty()) {
        options->departureRunways = {choices.departureRunway};
        taken = true;
    }
    if (request.arrRunways.empty() && !choices.arrivalRunway.empty()) {
        options->arrivalRunways = {choices.arrivalRunway};
        taken = true;
    }
    return taken;
}

// Hands end back, so a caller can print the message and leave in one return statement.
PlanEnd Fail(const std::string& message, PlanEnd end) {
    std::fprintf(stderr, "advtwk2: %s\n", message.c_str());
    return end;
}

}  // namespace

PlanEnd PlanToFiles(const PlanRequest& request, const std::string& input, const std::string& flightPath,
                const std::string& iniPath, PlannedFlightFiles* pending) {
    PlanOptions options;
    // The options are checked before any file is read, so a mistyped choice is told at once. The
    // plan file's own choices are added later, to options that already hold the command line's.
    std::string problem = CheckRequest(request, &options);
    if (!problem.empty())
        return Fail(problem + (request.helpCommand.empty() ? "" : " (try 'advtwk2 " + request.helpCommand + " --help')"),
                    PlanEnd::BadRequest);
    std::string error;
    if (!request.aircraftFile.empty()) {
        if (!LoadAircraftFile(request.aircraftFile, &options.aircraft, &error)) return Fail(error, PlanEnd::Refused);
        const AircraftProfile& a = options.aircraft;
        // A length of 0 means that runways are not filtered by length for that use, so the user is
        // told which of the two is affected.
        if (a.takeoffRunwayFeet == 0 || a.landingRunwayFeet == 0)
            std::fprintf(stderr, "advtwk2: warning: %s gives no %s: runways of any length are listed%s\n",
                         request.aircraftFile.c_str(),
                         a.takeoffRunwayFeet == 0 && a.landingRunwayFeet == 0 ? "takeoffRunwayFeet or landingRunwayFeet"
                         : a.takeoffRunwayFeet == 0                          ? "takeoffRunwayFeet"
                                                                             : "landingRunwayFeet",
                         a.takeoffRunwayFeet == 0 && a.landingRunwayFeet == 0 ? ""
                         : a.takeoffRunwayFeet == 0                          ? " for take-off"
                                                                             : " for landing");
    }
    if (!request.centersFile.empty()) {
        if (!ReadCentersFile(request.centersFile, &options.centers, &error)) return Fail(error, PlanEnd::Refused);
        // Set apart from the list itself, so that a centres file that yields no centres still
        // differs from no file given.
        options.centersGiven = true;
    }

    std::vector<RouteToken> tokens;
    PlanFileChoices choices;
    struct stat info;
    // The same order as in IsPlanInput: piped input, then an existing file, then a name that looks
    // like a plan file, and the rest is read as a route line.
    if (const PipedInput* piped = PipedInputOf(input)) {
        if (!piped->ok) return Fail(input + ": cannot be read: " + piped->reason, PlanEnd::Refused);
        if (!ReadPlanText(input, piped->text, &tokens, &error, &choices)) return Fail(error, PlanEnd::Refused);
    } else if (stat(input.c_str(), &info) == 0) {
        if (!ReadPlanFile(input, &tokens, &error, &choices)) return Fail(error, PlanEnd::Refused);
    } else if (NamesAPlanFile(input)) {
        // Without a blank it is no route line: a plan file that is not there.
        return Fail(input + ": cannot be read: " + std::strerror(errno), PlanEnd::Refused);
    } else {
        tokens = RouteLineTokens(input);
    }

    NavDataFiles files;
    std::string dir;
    // Without --navdata the search covers the usual places, so the two failures need different
    // advice: one names the folder given, the other mentions the option.
    if (!LocateNavData(request.navdata, &files, &dir)) {
        if (!request.navdata.empty())
            return Fail("no navigation data (apt.dat and nav.dat) in " + request.navdata +
                            "; install the package flightgear-data-base, or run scripts/navdata.sh of the source "
                            "tree to fetch it",
                        PlanEnd::NoNavData);
        return Fail("no navigation data found; install the package flightgear-data-base (its files in "
                    "/usr/share/games/flightgear are read), run scripts/navdata.sh of the source tree to fetch "
                    "it, or give --navdata DIR",
                    PlanEnd::NoNavData);
    }
    NavData data;
    std::string note;
    if (!OpenNavData(files, NavIndexFolder(), &data, &note, &error)) return Fail(error, PlanEnd::Refused);
    if (!note.empty()) std::fprintf(stderr, "advtwk2: %s\n", note.c_str());

    std::vector<std::string> planWarnings;
    // Must come before PlanFlight, which reads the cruise and runways from options. Its warnings
    // are held back and shown only once a flight has been planned.
    bool planRunways = TakePlanFileChoices(request, input, choices, &options, &planWarnings);
    Route route;
    if (!ResolveRoute(data, tokens, &route, &error)) return Fail(error, PlanEnd::Refused);
    PlannedFlight flight;
    if (!PlanFlight(data, route, options, &flight, &error)) {
        // The plan file's runways give way (the command line's never do): planned
        // again without them, and said why.
        if (!planRunways) return Fail(error, PlanEnd::Refused);
        std::string why = error;
        // The planner words a runway problem as one of the option. The user gave no such option
        // here, so its name is cut from the front; rfind with position 0 tests just the start of
        // the text.
        for (const char* option : {"--dep-runway: ", "--arr-runway: "})
            if (why.rfind(option, 0) == 0) why = why.substr(std::strlen(option));
        // Clears only what came from the plan file. With --dep-runway given and the arrival runway
        // from the plan, the departure choice stays for the second attempt.
        if (request.depRunways.empty()) options.departureRunways.clear();
        if (request.arrRunways.empty()) options.arrivalRunways.clear();
        if (!PlanFlight(data, route, options, &flight, &error)) return Fail(error, PlanEnd::Refused);
        planWarnings.push_back(input + ": the plan's runways are not used: " + why);
    }
    // Placed in front, so the warnings about the plan file's choices are read before those of the
    // planning itself.
    flight.warnings.insert(flight.warnings.begin(), planWarnings.begin(), planWarnings.end());
    for (const std::string& w : flight.warnings) std::fprintf(stderr, "advtwk2: warning: %s\n", w.c_str());
    // With pending the caller can still bring the earlier files back; without it the new pair is
    // final as soon as it is written.
    bool written = pending ? WritePlannedFlightPending(flight, flightPath, iniPath, pending, &error)
                           : WritePlannedFlight(flight, flightPath, iniPath, &error);
    if (!written) return Fail(error, PlanEnd::NotWritten);
    // The identification plays the call sign's recordings by its name, so an empty one
    // names none; the planner cannot know the name to speak.
    if (options.callsign.empty())
        std::fprintf(stderr, "advtwk2: warning: no --callsign: the flight has no call sign, so the identification "
                             "plays a recording with no name (twk\\id\\P\\.wav)\n");
    // Comes last, so a summary on the screen means that both files are in place.
    if (request.summary) PrintSummary(flight);
    return PlanEnd::Planned;
}

PlanEnd PlanIntoTempFolder(const PlanRequest& request, const std::string& input, TempFolder* folder,
                           std::string* flightPath) {
    std::string error;
    // The two names are those written below; keep them the same when either is renamed.
    if (!MakeTempFolder("advtwk2-plan", {"flight.json", "flight.ini"}, folder, &error))
        return Fail(error, PlanEnd::NotWritten);
    // No pending is passed: the folder is new, so there are no earlier files to bring back. Both
    // files share the folder, so the flight file names its INI file simply as flight.ini.
    PlanEnd end = PlanToFiles(request, input, folder->path + "/flight.json", folder->path + "/flight.ini");
    // Left untouched on failure, so the caller must look at the returned end before using the
    // path.
    if (end == PlanEnd::Planned) *flightPath = folder->path + "/flight.json";
    return end;
}
