// NAV1 and the ADF tuned to the VOR and the NDB nearest the departure airport.
#include "initvars/radio_tuning.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "flightdata/plan_leg.h"
#include "host/host_api.h"
#include "host/host_records.h"
#include "shell/numbers.h"
#include "shell/run_state.h"
#include "shell/script_writer.h"

namespace {

// A quarter of the earth's circumference: nothing at or beyond it is chosen.
constexpr double kFarthestDistance = 10001750.0;
constexpr double kWindowDegrees = 0.5;

NavaidRecord FetchNavaid(int32_t kind, int32_t index) {
    unsigned char buffer[104] = {};
    static_assert(sizeof buffer >= sizeof(NavaidRecord), "the radio aid record fits");
    HostGetNavaid(kind, index, buffer);
    NavaidRecord aid;
    std::memcpy(&aid, buffer, sizeof aid);
    return aid;
}

// Index of the nearest aid of kind strictly inside the window around the point; -1 if
// none. The window is tested first, so the distance is asked only for aids inside it;
// the first of equally near aids wins.
int32_t NearestNavaid(int32_t kind, double latitude, double longitude) {
    double best = kFarthestDistance;
    int32_t chosen = -1;
    int32_t count = HostNavaidCount(kind);
    for (int32_t i = 0; i < count; ++i) {
        NavaidRecord aid = FetchNavaid(kind, i);
        if (!(std::fabs(aid.latitude - latitude) < kWindowDegrees)) continue;
        if (!(std::fabs(aid.longitude - longitude) < kWindowDegrees)) continue;
        double distance = HostDistance(latitude, longitude, aid.latitude, aid.longitude);
        if (distance < best) {
            best = distance;
            chosen = i;
        }
    }
    return chosen;
}

}  // namespace

// Writes through the script writer; stream is the script it writes to.
void WriteRadioTuning(FILE* stream) {
    (void)stream;
    if (LegCount() < 1) return;  // no departure point: nothing to tune to
    const PlanLeg* departure = LegAt(0);
    double latitude = departure->latitude;
    double longitude = departure->longitude;

    int32_t vor = NearestNavaid(kNavaidKindVor, latitude, longitude);
    if (vor >= 0) ScriptPrint("\tNAV1_FREQ = %0.2f\n", FiniteOrZero(FetchNavaid(kNavaidKindVor, vor).frequency));
    int32_t ndb = NearestNavaid(kNavaidKindNdb, latitude, longitude);
    if (ndb >= 0) ScriptPrint("\tADF_FREQ = %0.1f\n", FiniteOrZero(FetchNavaid(kNavaidKindNdb, ndb).frequency));
}
