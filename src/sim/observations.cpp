/*
 * Turns what the script does into transcript lines and steers the simulated flight to match. The
 * interpreter passes a label's call to ObserveCall, a cue to ObserveCue and a return to
 * ObserveReturn, which gets only the variables that NamesReadOnReturn lists for that label. Runway
 * and centre reports go through Report, which uses the texts kept in ObservationState to drop
 * repeats. The choice of an arrival runway also replaces the rest of the flight with that runway's
 * approach.
 */
#include "sim/observations.h"

#include <cmath>
#include <cstdio>

namespace {

using Vars = ObservedVariables;

bool HasVariable(const Vars& vars, const char* upperName) { return vars.count(upperName) != 0; }

// A missing variable reads as 0, the same as one that holds 0 or a text; callers that must tell
// them apart ask HasVariable first.
double GetVariable(const Vars& vars, const char* upperName) {
    auto found = vars.find(upperName);
    return found == vars.end() ? 0.0 : found->second.number;
}

std::string Var(const Vars& vars, const char* upperName) {
    auto found = vars.find(upperName);
    if (found == vars.end()) return "?";
    return found->second.text;
}

// The script keeps these altitudes in tens of feet, so 300 is shown as "3000 ft".
std::string TensOfFeet(const Vars& m, const char* name) {
    if (!HasVariable(m, name)) return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ft", GetVariable(m, name) * 10.0);
    return text;
}

// A frequency as radios show it: at least two decimals (131.10, 132.375).
std::string Frequency(const Vars& m, const char* name) {
    if (!HasVariable(m, name)) return "?";
    double f = GetVariable(m, name);
    char text[48];
    double hundredths = f * 100.0;
    // The product may miss a whole number by a rounding error, hence the tolerance. 131.1 gives
    // about 13110, so two decimals do; 132.375 gives 13237.5 and needs the third.
    bool twoDecimals = std::fabs(hundredths - std::round(hundredths)) < 1e-6;
    std::snprintf(text, sizeof text, twoDecimals ? "%.2f" : "%.3f", f);
    return text;
}

// Unlike RunwayHeading, this rounds a fraction and checks no range: 7.4 becomes "007".
std::string Degrees(const Vars& m, const char* name) {
    if (!HasVariable(m, name)) return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%03.0f", GetVariable(m, name));
    return text;
}

// The arrival runway's aid as the script holds it: IlsFlags is the aid type's code
// (130 and 131 a localiser alone, 192 and above a localiser with a glide slope, -1
// none), ArrivalIls its frequency (0 none).
std::string ApproachAid(const Vars& m) {
    double code = HasVariable(m, "ILSFLAGS") ? GetVariable(m, "ILSFLAGS") : -1;
    bool tuned = HasVariable(m, "ARRIVALILS") && GetVariable(m, "ARRIVALILS") > 0;
    if (!tuned) return "no ILS or localiser";
    if (code == 130 || code == 131) return "localiser " + Frequency(m, "ARRIVALILS");
    if (code >= 192) return "ILS " + Frequency(m, "ARRIVALILS");
    // Reached with a frequency but a missing type code (-1) or one outside the known groups, so
    // the frequency is still reported without naming the kind of aid.
    return "aid " + Frequency(m, "ARRIVALILS");
}

// A runway heading as pilots read it, in three digits ("013"); a value with a fraction
// or outside 0 to 360 is shown as the script holds it.
std::string RunwayHeading(const Vars& m, const char* name) {
    if (!HasVariable(m, name)) return "?";
    double heading = GetVariable(m, name);
    // A value that is not a number also ends here, since it never equals its own truncation. What
    // passes has at most three digits, so it fits the buffer below.
    if (heading != std::trunc(heading) || !(heading >= 0.0 && heading <= 360.0)) return Var(m, name);
    char text[16];
    std::snprintf(text, sizeof text, "%03.0f", heading);
    return text;
}

// The whole text is compared, so a change in any part of it, such as the aid's frequency alone,
// writes the full line again.
void Report(const ObservationTarget& to, std::string* last, const char* kind, const std::string& text) {
    if (*last == text) return;
    *last = text;
    AddTranscriptLine(to.transcript, to.time, kind, text);
}

std::string CheckpointName(const ObservationState& state, const ObservedValue& number) {
    std::string text = "checkpoint " + number.text;
    double n = number.number;
    // The range is tested before the cast, because the number comes from the script and may be
    // negative, too large or not a number; the text then stays "checkpoint" and the number,
    // without an ident.
    if (n >= 0 && n < static_cast<double>(state.checkpointIdents.size())) {
        const std::string& ident = state.checkpointIdents[static_cast<size_t>(n)];
        if (!ident.empty()) text += " " + ident;
    }
    return text;
}

// The simulated aircraft flies the approach of the runway the script chose.
void ReplanTheApproach(const ObservationTarget& to, const Vars& v) {
    if (!to.flight) return;
    SimApproach a;
    a.fixLat = GetVariable(v, "FALAT");
    a.fixLon = GetVariable(v, "FALON");
    // Tens of feet again. With 0, ReplanApproach takes 3180 ft above the arrival elevation instead
    // (10 nm at 318 ft per nm).
    a.fixAltFeet = GetVariable(v, "FAALTITUDE") * 10.0;
    a.runwayLat = GetVariable(v, "ARRRWYLAT");
    a.runwayLon = GetVariable(v, "ARRRWYLON");
    // A position of 0, 0 counts as not given, as missing names read as 0. The fix then stands in
    // for the runway, and the aircraft lands there after a final stretch of no length.
    if (a.runwayLat == 0.0 && a.runwayLon == 0.0) {
        a.runwayLat = a.fixLat;
        a.runwayLon = a.fixLon;
    }
    if (a.fixLat == 0.0 && a.fixLon == 0.0) return;  // nothing chosen
    a.elevationFeet = to.flight->arrivalElevationFeet;
    // At 0, EstablishedOnFinal measures the distance between the fix and the runway itself.
    a.fixDistanceNm = GetVariable(v, "FADIST");
    a.runway = RunwayDesignator(GetVariable(v, "ARRRUNWAY"));
    a.airport = to.flight->arrival;
    ReplanApproach(to.flight, to.time, a);
}

}  // namespace

std::string RunwayDesignator(double number) {
    // This must come before the cast: converting a value that is not finite or does not fit a long
    // is undefined.
    if (!std::isfinite(number) || std::fabs(number) > 1e6) return "?";
    long n = static_cast<long>(std::trunc(number));
    static const char* const kSides[] = {"", "L", "C", "R"};
    // The last digit is the side and the rest the runway: 42 splits into 4 and 2, which gives
    // "04C".
    long side = n % 10;
    std::string text = std::to_string(n / 10);
    if (n >= 0 && text.size() < 2) text = "0" + text;  // runways are named by two digits
    if (side >= 0 && side <= 3) return text + kSides[side];
    // A last digit of 4 to 9 names no side, so the number is shown whole: 275 stays "275".
    return std::to_string(n);
}

void ObserveCall(const ObservationTarget& to, const std::string& label) {
    if (label == "TRANSMISSIONBEGIN") return BeginTransmission(to.transcript);
    if (label == "TRANSMISSIONEND") return EndTransmission(to.transcript, to.time);
    const char* which = label == "SETDEPWEATHER"     ? "departure"
                        : label == "SETROUTEWEATHER" ? "route"
                        : label == "SETARRWEATHER"   ? "arrival"
                                                     : nullptr;
    if (which) AddTranscriptLine(to.transcript, to.time, "WEATHER", std::string("the ") + which + " weather is set");
}

void ObserveCue(const ObservationTarget& to, const std::string& label) {
    if (!to.flight) return;
    // A repeated cue changes nothing, as each hold is released only once.
    if (label == "CLEAREDFORTAKEOFF") ReleaseTakeOffHold(to.flight, to.time);
    if (label == "CLEAREDTODESCEND") ReleaseDescentHold(to.flight, to.time);
}

// Each list holds every name ObserveReturn reads for the label; a name left out would
// read as missing ("?").
const std::vector<std::string>& NamesReadOnReturn(const std::string& label) {
    // The lists are static because the caller receives a reference, which must outlive the call.
    static const std::vector<std::string> kDepartureRunway{"DEPRUNWAY", "INITIALHDG"};
    static const std::vector<std::string> kArrivalRunway{"ARRRUNWAY",  "APPROACHHDG", "ARRIVALILS", "ILSFLAGS",
                                                         "FADIST",     "FAALTITUDE",  "FALAT",
                                                         "FALON",      "ARRRWYLAT",   "ARRRWYLON"};
    static const std::vector<std::string> kCenter{"CENTERNUM", "CENTER_FREQ"};
    static const std::vector<std::string> kCheckpoint{"LEG", "NEXTALTITUDE", "NEXTSPEED", "AIRWAYHDG"};
    static const std::vector<std::string> kNone;
    if (label == "CHOOSEDEPRUNWAY") return kDepartureRunway;
    if (label == "CHOOSEARRRUNWAY") return kArrivalRunway;
    if (label == "CHOOSECENTER") return kCenter;
    if (label == "CHANGECHECKPOINT") return kCheckpoint;
    return kNone;
}

// Without the label's main variable nothing is reported; other missing ones show as "?" in the
// line, or as 0 where GetVariable reads them.
void ObserveReturn(const ObservationTarget& to, const std::string& label, const Vars& c) {
    ObservationState* state = to.state;
    if (label == "CHOOSEDEPRUNWAY" && HasVariable(c, "DEPRUNWAY")) {
        Report(to, &state->lastDepRunway, "RUNWAY",
               "departure runway " + RunwayDesignator(GetVariable(c, "DEPRUNWAY")) + ", initial heading " +
                   RunwayHeading(c, "INITIALHDG"));
    } else if (label == "CHOOSEARRRUNWAY" && HasVariable(c, "ARRRUNWAY")) {
        Report(to, &state->lastArrRunway, "RUNWAY",
               "arrival runway " + RunwayDesignator(GetVariable(c, "ARRRUNWAY")) + ", approach heading " +
                   RunwayHeading(c, "APPROACHHDG") + ", " + ApproachAid(c) + ", final approach fix " +
                   Var(c, "FADIST") + " nm out at " + TensOfFeet(c, "FAALTITUDE"));
        // Outside Report's comparison: the approach is planned anew from the current position on
        // each such return, even when the line is unchanged.
        ReplanTheApproach(to, c);
    } else if (label == "CHOOSECENTER" && HasVariable(c, "CENTERNUM")) {
        double n = GetVariable(c, "CENTERNUM");
        std::string who = n == 0.0 ? "general en-route control" : "centre " + Var(c, "CENTERNUM");
        Report(to, &state->lastCenter, "CENTRE", who + " on " + Frequency(c, "CENTER_FREQ"));
    } else if (label == "CHANGECHECKPOINT" && HasVariable(c, "LEG")) {
        // Leg n ends at checkpoint n + 1, so leg 2 is reported as going to checkpoint 3.
        double next = GetVariable(c, "LEG") + 1;
        std::string text = "leg " + Var(c, "LEG") + " begins: to " +
                           CheckpointName(*state, ObservedValue{next, NumberText(next)}) + " at " +
                           TensOfFeet(c, "NEXTALTITUDE") + ", " + Var(c, "NEXTSPEED") +
                           " kt; the aircraft is on its " + Degrees(c, "AIRWAYHDG") + " radial";
        // Written directly, not through Report, so a leg begun again gets its line again.
        AddTranscriptLine(to.transcript, to.time, "LEG", text);
    }
}
