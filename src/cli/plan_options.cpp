// The planning options that plan, generate, preview and fly share: their rows, their
// help.
#include "cli/plan_options.h"

// The extern declaration in plan_options.h gives this const array external linkage; defined
// without it, the text would be private to this file and the other commands could not link to it.
const char kPlanOptionsHelp[] =
    "  --navdata DIR               navigation data: a FlightGear data root or a folder\n"
    "                              holding apt.dat, nav.dat, fix.dat, awy.dat (plain or\n"
    "                              .gz); default: $FG_ROOT, /usr/share/games/flightgear,\n"
    "                              then the cache that scripts/navdata.sh fills\n"
    "  --cruise FL310|31000        cruise altitude (default: the highest level of the\n"
    "                              direction that the route's length and the aircraft allow)\n"
    "  --aircraft TYPE             a preset: A320 (default), B738, B744, B77W, CRJ9, AT72, C172\n"
    "  --aircraft-file FILE        your own aircraft (JSON; see docs/plan.md)\n"
    "  --callsign NAME             the spoken airline or radio name (Lufthansa)\n"
    "  --registration REG          the identification spelt after it (DAIPX), or\n"
    "  --flight-number N           the flight number (1028)\n"
    "  --flags LIST|N              option bits as in the flight file: a number or names\n"
    "                              separated by commas (ADVF_DEBUG_STRINGS,ADVF_FLY_SID)\n"
    "  --dep-runway R[,R...]       only these departure runways (25C,25L)\n"
    "  --arr-runway R[,R...]       only these arrival runways\n"
    "  --metar-dep TEXT            departure weather from a METAR\n"
    "  --metar-arr TEXT            arrival weather from a METAR\n"
    "  --centres FILE              your own control centres (CSV: name, latitude,\n"
    "                              longitude, range, frequency, lower, upper altitude)\n"
    "                              instead of those derived from the airports' units\n"
    "  --date YYYY-MM-DD           the date of the magnetic variation (default:\n"
    "                              SOURCE_DATE_EPOCH when set, else today)\n";

namespace {

// Each planning option and the field of the request it fills: one list for taking
// them, for naming the first one given and for their "--name=value" form.
struct PlanField {
    const char* name;
    // A pointer to a member, not to one object, so the same table serves whichever request is
    // passed in. It limits the table to std::string fields.
    std::string PlanRequest::*field;
};
// The order matters to FirstPlanOption: with --date and --cruise both given, it reports --cruise,
// which stands earlier here.
const PlanField kPlanFields[] = {
    {"--navdata", &PlanRequest::navdata},       {"--cruise", &PlanRequest::cruise},
    {"--aircraft", &PlanRequest::aircraft},     {"--aircraft-file", &PlanRequest::aircraftFile},
    {"--callsign", &PlanRequest::callsign},     {"--registration", &PlanRequest::registration},
    {"--flight-number", &PlanRequest::flightNumber}, {"--flags", &PlanRequest::flags},
    {"--dep-runway", &PlanRequest::depRunways}, {"--arr-runway", &PlanRequest::arrRunways},
    {"--metar-dep", &PlanRequest::metarDep},    {"--metar-arr", &PlanRequest::metarArr},
    {"--centres", &PlanRequest::centersFile},   {"--date", &PlanRequest::date}};

}  // namespace

// The rows hold pointers into *request, so the request must stay alive and in place as long as the
// rows are used.
void AddPlanOptionRows(PlanRequest* request, std::vector<OptionRow>* rows) {
    for (const PlanField& o : kPlanFields) {
        OptionRow row = TextRow(o.name, nullptr, "needs a value", &(request->*o.field));
        // Set on the row after TextRow has made it; this is what carries the rule that each option
        // may be given once.
        row.once = true;
        rows->push_back(row);
    }
}

// Judges by the stored text: an option whose value was the empty string counts as not given. The
// order is the table's, not the command line's.
std::string FirstPlanOption(const PlanRequest& r) {
    for (const PlanField& o : kPlanFields)
        if (!(r.*o.field).empty()) return o.name;
    // No planning field is filled, which preview takes as leave to accept a finished flight file.
    return "";
}
