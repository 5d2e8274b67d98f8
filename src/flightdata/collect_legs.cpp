/*
 * Copies the host's flight plan, leg by leg, into the run's legs list. Each leg is fetched into a
 * zeroed local, gets a trimmed identifier, is dropped or renamed if it is a climb or descent
 * point, and is then appended by value. After false the list may be missing or hold only the legs
 * before the failure.
 */
#include "flightdata/collect_legs.h"

#include <cstring>
#include <string>

#include "flightdata/plan_leg.h"
#include "flightdata/text_utils.h"
#include "host/host_api.h"
#include "shell/adv_params.h"
#include "shell/run_state.h"
#include "shell/script_text.h"

static std::string TrimmedRight(std::string text) {
    while (!text.empty() && IsBlankByte(text.back())) text.pop_back();
    return text;
}

// Texts are read within their fields: the host may fill one to its end without a NUL.
static void NormaliseIdent(PlanLeg* leg) {
    std::string ident = TrimmedRight(HOST_TEXT(leg->ident));
    // At most five characters of the name are taken, which leaves a NUL in the six-byte ident.
    if (ident.empty()) ident = TrimmedRight(HOST_TEXT(leg->name).substr(0, 5));
    std::memset(leg->ident, 0, sizeof leg->ident);
    std::memcpy(leg->ident, ident.data(), ident.size());
}

bool CollectLegs(const AdvParams* params) {
    int32_t count = HostLegCount();
    legs = CreateRecordArray(kLegRecords);
    if (!legs) return false;
    const bool dropClimbAndDescent = (params->flags & ADVF_USE_TOC_AND_BOD) != 0;
    for (int32_t i = 0; i < count; ++i) {
        PlanLeg leg;
        std::memset(&leg, 0, sizeof leg);
        HostGetLeg(&leg, i);
        NormaliseIdent(&leg);
        bool climbOrDescent = leg.type == LEG_TOP_OF_CLIMB || leg.type == LEG_BOTTOM_OF_DESCENT;
        if (dropClimbAndDescent && climbOrDescent) continue;
        if (!dropClimbAndDescent && leg.type == LEG_TOP_OF_CLIMB) std::strcpy(leg.ident, "TOC");
        if (!dropClimbAndDescent && leg.type == LEG_BOTTOM_OF_DESCENT) std::strcpy(leg.ident, "BOD");
        if (!AppendRecord(legs, &leg)) return false;
    }
    return true;
}
