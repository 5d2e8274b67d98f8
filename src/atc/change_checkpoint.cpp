#include "atc/change_checkpoint.h"

#include <string>
#include <vector>

#include "atc/banded_dispatch.h"
#include "flightdata/plan_leg.h"
#include "shell/numbers.h"
#include "shell/run_state.h"
#include "shell/script_writer.h"

// The last leg ends at the arrival: its next position is the arrival's, and its radio
// aid is never tuned here.
static void WriteArrivalLegBlock(int32_t k) {
    ScriptPrint(
        "\tAirwayHdg = RADIAL( chkArrLat, chkArrLon )\n\tLastPosLat = chk%dLat\n"
        "\tLastPosLon = chk%dLon\n\tNextPosLat = chkArrLat\n\tNextPosLon = chkArrLon\n"
        "\tNextSidStar = 0\n\tNextAltitude = 0\n\tNextSpeed = chk%dSpeed\n",
        k, k, k);
}

// Tunes the receiver that suits the checkpoint ahead when it is a radio aid.
static void WriteRadioLines(const PlanLeg& ahead) {
    if (ahead.type == LEG_NDB)
        ScriptPrint("\tADF1FREQ = %0.2f\n", FiniteOrZero(ahead.frequency));
    else if (ahead.type == LEG_VOR)
        ScriptPrint("\tNAV1FREQ = %0.2f\n\tVOR1OBS = %0.0f\n", FiniteOrZero(ahead.frequency),
                    FiniteOrZero(ahead.course));
}

static void WriteEnRouteLegBlock(int32_t k) {
    WriteRadioLines(*LegAt(k + 1));
    const int32_t next = k + 1;
    ScriptPrint(
        "\tAirwayHdg = RADIAL( chk%dLat, chk%dLon )\n\tLastPosLat = chk%dLat\n"
        "\tLastPosLon = chk%dLon\n\tNextPosLat = chk%dLat\n\tNextPosLon = chk%dLon\n"
        "\tNextSidStar = chk%dSid\n\tNextAltitude = chk%dAlt\n\tNextSpeed = chk%dSpeed\n",
        next, next, k, k, next, next, next, next, k);
}

void WriteChangeCheckpoint() {
    const int32_t legCount = LegCount();
    const int32_t blockCount = legCount > 1 ? legCount - 1 : 0;

    OpenSection("ChangeCheckpoint");
    ScriptPrint("\tLeg = Leg + 1\n");
    std::vector<std::string> labels;
    for (int32_t k = 0; k < blockCount; ++k) labels.push_back("Chk" + std::to_string(k));
    // Without legs the label count is -1: the first head stands alone, naming no label.
    if (legCount == 0) ScriptPrint("\tIF Leg<%d THEN\n\t\tON Leg GOTO ", -1);
    WriteBandedDispatch("Leg", labels, "\n\tENDIF\n");
    WriteReturn(script);

    for (int32_t k = 0; k < blockCount; ++k) {
        OpenSection("Chk" + std::to_string(k));
        if (k == blockCount - 1)
            WriteArrivalLegBlock(k);
        else
            WriteEnRouteLegBlock(k);
        WriteReturn(script);
    }
}
