/*
 * Copies the host's legs in their order into a new list held in the shared `legs`, leaving out
 * those that MakeCheckpointLeg rejects.
 */
#include "flightdata/collect_legs.h"

#include <cstring>

#include "flightdata/checkpoint_leg.h"
#include "flightdata/plan_leg.h"
#include "host/host_api.h"
#include "shell/adv_params.h"
#include "shell/run_state.h"

bool CollectLegs(const AdvParams* params) {
    int32_t count = HostLegCount();
    legs = CreateRecordArray(kLegRecords);
    if (!legs) return false;
    const bool dropClimbAndDescent = (params->flags & ADVF_USE_TOC_AND_BOD) != 0;
    for (int32_t i = 0; i < count; ++i) {
        PlanLeg leg;
        // Any field the host leaves unfilled then reads as zero, not as stray stack bytes.
        std::memset(&leg, 0, sizeof leg);
        HostGetLeg(&leg, i);
        if (!MakeCheckpointLeg(&leg, dropClimbAndDescent)) continue;
        if (!AppendRecord(legs, &leg)) return false;
    }
    return true;
}
