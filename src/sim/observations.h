// What the preview reports of the generated subroutines when the script calls them:
// the runways chosen, the centre hand-offs, the legs begun and the weather set. The
// reports read the script's variables as the interpreter hands them over, so this
// layer knows nothing of the language itself.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sim/simulated_aircraft.h"
#include "sim/transcript.h"

// A script variable as the reports read it: its number (0 for a text) and its text as
// the transcript shows it.
struct ObservedValue {
    double number = 0.0;
    std::string text;
};
using ObservedVariables = std::map<std::string, ObservedValue>;  // by upper-case name

// What was last reported, so that only changes are written to the transcript.
struct ObservationState {
    std::string lastCenter, lastDepRunway, lastArrRunway;
    std::vector<std::string> checkpointIdents;  // by checkpoint number, for the transcript
};

// Where a report goes: the transcript at the simulated time, and the flight the
// aircraft flies (its approach follows the runway chosen); the flight may be none.
struct ObservationTarget {
    AdventureTranscript* transcript;
    double time;
    SimFlight* flight;
    ObservationState* state;
};

// A call of a label: the weather subroutines are told, and TransmissionBegin and
// TransmissionEnd mark a transmission in the transcript.
void ObserveCall(const ObservationTarget& target, const std::string& upperLabel);
// The return from a label that cues the simulated aircraft: ClearedForTakeOff lets it
// line up and roll, ClearedToDescend lets it leave its cruise level.
void ObserveCue(const ObservationTarget& target, const std::string& upperLabel);
// The upper-case names of the variables the report of a return from the label reads,
// empty for a return that is not reported: the interpreter hands over only these,
// whatever the number of variables the script declares.
const std::vector<std::string>& NamesReadOnReturn(const std::string& upperLabel);
void ObserveReturn(const ObservationTarget& target, const std::string& upperLabel,
                   const ObservedVariables& variables);

// The designator of a runway number as the script keeps it: 270 -> "27", 271 -> "27L",
// 272 -> "27C", 273 -> "27R", 90 -> "09", 93 -> "09R".
std::string RunwayDesignator(double number);
