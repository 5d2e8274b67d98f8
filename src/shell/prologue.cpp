/*
 * Writes the opening comment lines of the script: an optional dump of the parameters, then one
 * line for each leg. Everything goes through ScriptPrint, which drops the text while script is
 * null, so the run must open the script and collect the legs first. Texts from the host pass
 * through COMMENT_TEXT, which turns line ends into blanks and so keeps each one inside its
 * comment.
 */
#include "shell/prologue.h"

#include <string>

#include "flightdata/plan_leg.h"
#include "shell/adv_params.h"
#include "shell/run_state.h"
#include "shell/script_text.h"
#include "shell/script_writer.h"

static const char* OnOff(const AdvParams* params, uint32_t bit) {
    return (params->flags & bit) ? "On" : "Off";
}

// The option bits' labels are filled with dots to this width, the colons in one column.
static constexpr size_t kFlagLabelWidth = 21;

// Host texts in a comment line must not end it.
#define COMMENT_TEXT(field) CommentText(HOST_TEXT(field)).c_str()

void WriteParameterDump(const AdvParams* p) {
    ScriptPrint("; parameters\n");
    // The cast suits "%d", so a value with bit 31 set prints as negative: 0x80000001 gives
    // -2147483647.
    ScriptPrint("; Flags................: %d\n", static_cast<int32_t>(p->flags));
    // One line for each option bit, its label as the flag table gives it.
    for (const AdvFlagInfo& flag : kAdvFlags) {
        std::string label = flag.dumpLabel;
        // A label of 5 characters gets 16 dots. One of 21 or more is left whole; without the test
        // the unsigned subtraction would wrap and ask for an enormous run of dots.
        if (label.size() < kFlagLabelWidth) label.append(kFlagLabelWidth - label.size(), '.');
        ScriptPrint("; %s: %s\n", label.c_str(), OnOff(p, flag.bit));
    }
    if (p->flags & ADVF_USE_STARTUP_FLIGHT)
        ScriptPrint("; Startup flight name..: %s\n", COMMENT_TEXT(p->startupFlightName));
    // Stored in hundredths: 150 prints as 1.500.
    ScriptPrint("; ATC Rate............: %0.3lf\n", p->atcRate * 0.01);
    ScriptPrint("; ATC Chatter rate....: %d\n", p->atcChatterRate);
    ScriptPrint("; Max. Hdg. Deviation.: %d\n", p->maxHdgDeviation);
    ScriptPrint("; Max. Spd. Deviation.: %d\n", p->maxSpdDeviation);
    ScriptPrint("; Max. Alt. Deviation.: %d\n", p->maxAltDeviation);
    ScriptPrint("; Max. Approach. Speed.: %d\n", p->maxApproachSpeed);
    ScriptPrint("; Min. Approach. Speed.: %d\n", p->minApproachSpeed);
    ScriptPrint("; Weather Change Rate..: %s\n", WeatherChangeRateText(p->weatherChangeRate));
    // COMMENT_TEXT takes the sizeof its argument, so the field must be a char array; a pointer
    // would be read only to the pointer's own size. The string it builds lives until the end of
    // the statement, long enough for ScriptPrint but not for a saved pointer.
    ScriptPrint("; AirCraft Id..........: %s\n", COMMENT_TEXT(p->aircraftId));
    ScriptPrint("; AirCraft CallSign....: %s\n", COMMENT_TEXT(p->aircraftCallSign));
    ScriptPrint("; Adventure format.....: %s\n", AdventureFormatText(p->adventureFormat));
    ScriptPrint("; OutFile buffer size..: %d\n", p->outFileBufferSize);
    ScriptPrint("; ATIS departure.......: %s\n", COMMENT_TEXT(p->atisDepartureFreq));
    ScriptPrint("; ATIS arrival.........: %s\n", COMMENT_TEXT(p->atisArrivalFreq));
    ScriptPrint("; Clearance............: %s\n", COMMENT_TEXT(p->clearanceFreq));
    ScriptPrint("; Ground Departure.....: %s\n", COMMENT_TEXT(p->groundDepartureFreq));
    ScriptPrint("; Tower Departure......: %s\n", COMMENT_TEXT(p->towerDepartureFreq));
    ScriptPrint("; Departure............: %s\n", COMMENT_TEXT(p->departureFreq));
    ScriptPrint("; ARTCC................: %s\n", COMMENT_TEXT(p->artccFreq));
    ScriptPrint("; Flight Service.......: %s\n", COMMENT_TEXT(p->flightServiceFreq));
    ScriptPrint("; Ground Arrival.......: %s\n", COMMENT_TEXT(p->groundArrivalFreq));
    ScriptPrint("; Approach Arrival.....: %s\n", COMMENT_TEXT(p->approachArrivalFreq));
    ScriptPrint("; Tower Arrival........: %s\n", COMMENT_TEXT(p->towerArrivalFreq));
    ScriptPrint("; Ini FileName.........: %s\n", COMMENT_TEXT(p->iniFileName));
    ScriptPrint("; Departure Min Alt....: %d\n", p->departureMinAlt);
    ScriptPrint("; Departure Max Alt....: %d\n", p->departureMaxAlt);
    ScriptPrint("; Arrival Min Alt......: %d\n", p->arrivalMinAlt);
    ScriptPrint("; Arrival Max Alt......: %d\n", p->arrivalMaxAlt);
    ScriptPrint("; Missed approach alt..: %d\n", p->missedApproachAlt);
    ScriptPrint("; Min Approach speed...: %d\n", p->minApproachSpeed);
    ScriptPrint("; Max Approach speed...: %d\n", p->maxApproachSpeed);
    ScriptPrint("; Craft reliability....: %u%%\n", static_cast<unsigned>(p->craftReliability));
}

void WriteLegsComment() {
    ScriptPrint("; flight plan legs\n");
    for (int32_t i = 0; i < LegCount(); ++i) {
        const PlanLeg* leg = LegAt(i);
        // A tab inside either text becomes a blank, so the one in the format is the only tab on
        // the line and still divides ident from name.
        ScriptPrint("; %s\t%s\n", COMMENT_TEXT(leg->ident), COMMENT_TEXT(leg->name));
    }
}

void WritePrologue(const AdvParams* params) {
    WriteSeparator();
    // Without the flag, the separators before and after this block stand on consecutive lines.
    if (params->flags & ADVF_DEBUG_STRINGS) {
        WriteParameterDump(params);
        WriteSeparator();
        WriteBlankLine();
    }
    WriteSeparator();
    WriteLegsComment();
    WriteSeparator();
    WriteBlankLine();
}
