#include "sim/observations.h"

#include <cmath>
#include <cstdio>

#include "adventure/statements.h"

std::string RunwayDesignator(double number);

namespace {

std::string Var(const AdventureMachine& m, const char* name) {
    auto found = m.variables.find(name);
    if (found == m.variables.end()) return "?";
    return ValueText(found->second);
}

std::string TensOfFeet(const AdventureMachine& m, const char* name) {
    if (!HasVariable(m, name)) return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ft", GetVariable(m, name) * 10.0);
    return text;
}

// A frequency as radios show it: at least two decimals (131.10, 132.375).
std::string Frequency(const AdventureMachine& m, const char* name) {
    if (!HasVariable(m, name)) return "?";
    double f = GetVariable(m, name);
    char text[48];
    double hundredths = f * 100.0;
    bool twoDecimals = std::fabs(hundredths - std::round(hundredths)) < 1e-6;
    std::snprintf(text, sizeof text, twoDecimals ? "%.2f" : "%.3f", f);
    return text;
}

std::string Degrees(const AdventureMachine& m, const char* name) {
    if (!HasVariable(m, name)) return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%03.0f", GetVariable(m, name));
    return text;
}

void Report(AdventureMachine* m, std::string* last, const char* kind, const std::string& text) {
    if (*last == text) return;
    *last = text;
    AddTranscriptLine(&m->transcript, m->time, kind, text);
}

std::string CheckpointName(const AdventureMachine& m, double number) {
    std::string text = "checkpoint " + ValueText(AdventureValue{number, "", false});
    if (number >= 0 && number < static_cast<double>(m.checkpointIdents.size())) {
        const std::string& ident = m.checkpointIdents[static_cast<size_t>(number)];
        if (!ident.empty()) text += " " + ident;
    }
    return text;
}

// The simulated aircraft flies the approach of the runway the script chose.
void ReplanTheApproach(AdventureMachine* m) {
    if (!m->flight) return;
    SimApproach a;
    a.fixLat = GetVariable(*m, "faLat");
    a.fixLon = GetVariable(*m, "faLon");
    a.fixAltFeet = GetVariable(*m, "faAltitude") * 10.0;
    a.runwayLat = GetVariable(*m, "arrRwyLat");
    a.runwayLon = GetVariable(*m, "arrRwyLon");
    if (a.runwayLat == 0.0 && a.runwayLon == 0.0) {
        a.runwayLat = a.fixLat;
        a.runwayLon = a.fixLon;
    }
    if (a.fixLat == 0.0 && a.fixLon == 0.0) return;  // nothing chosen
    a.elevationFeet = m->flight->arrivalElevationFeet;
    a.runway = RunwayDesignator(GetVariable(*m, "arrRunway"));
    a.airport = m->flight->arrival;
    ReplanApproach(m->flight, m->time, a);
}

}  // namespace

std::string RunwayDesignator(double number) {
    if (!std::isfinite(number) || std::fabs(number) > 1e6) return "?";
    long n = static_cast<long>(std::trunc(number));
    static const char* const kSides[] = {"", "L", "C", "R"};
    long side = n % 10;
    std::string text = std::to_string(n / 10);
    if (n >= 0 && text.size() < 2) text = "0" + text;  // runways are named by two digits
    if (side >= 0 && side <= 3) return text + kSides[side];
    return std::to_string(n);
}

void ObserveCall(AdventureMachine* m, const std::string& label) {
    const char* which = label == "SETDEPWEATHER"     ? "departure"
                        : label == "SETROUTEWEATHER" ? "route"
                        : label == "SETARRWEATHER"   ? "arrival"
                                                     : nullptr;
    if (which) AddTranscriptLine(&m->transcript, m->time, "WEATHER", std::string("the ") + which + " weather is set");
}

void ObserveReturn(AdventureMachine* m, const std::string& label) {
    const AdventureMachine& c = *m;
    if (label == "CHOOSEDEPRUNWAY" && HasVariable(c, "depRunway")) {
        Report(m, &m->lastDepRunway, "RUNWAY",
               "departure runway " + RunwayDesignator(GetVariable(c, "depRunway")) + ", initial heading " +
                   Var(c, "INITIALHDG"));
    } else if (label == "CHOOSEARRRUNWAY" && HasVariable(c, "arrRunway")) {
        Report(m, &m->lastArrRunway, "RUNWAY",
               "arrival runway " + RunwayDesignator(GetVariable(c, "arrRunway")) + ", approach heading " +
                   Var(c, "APPROACHHDG") + ", ILS " + Frequency(c, "ArrivalIls") + ", final approach fix " +
                   Var(c, "FADIST") + " nm out at " + TensOfFeet(c, "faAltitude"));
        ReplanTheApproach(m);
    } else if (label == "CHOOSECENTER" && HasVariable(c, "centerNum")) {
        double n = GetVariable(c, "centerNum");
        std::string who = n == 0.0 ? "general en-route control" : "centre " + Var(c, "CENTERNUM");
        Report(m, &m->lastCentre, "CENTRE", who + " on " + Frequency(c, "center_freq"));
    } else if (label == "CHANGECHECKPOINT" && HasVariable(c, "Leg")) {
        double leg = GetVariable(c, "Leg");
        std::string text = "leg " + Var(c, "LEG") + " begins: to " + CheckpointName(c, leg + 1) + " at " +
                           TensOfFeet(c, "NextAltitude") + ", " + Var(c, "NEXTSPEED") +
                           " kt; the aircraft is on its " + Degrees(c, "AirwayHdg") + " radial";
        AddTranscriptLine(&m->transcript, m->time, "LEG", text);
    }
}
