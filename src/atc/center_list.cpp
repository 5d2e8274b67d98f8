#include "atc/center_list.h"

#include <cstring>

#include "flightdata/center_entry.h"
#include "flightdata/find_center.h"
#include "flightdata/plan_leg.h"
#include "flightdata/record_array.h"
#include "geo/spherical.h"
#include "host/host_api.h"
#include "shell/run_state.h"
#include "shell/script_writer.h"

static constexpr double kSampledLegMetres = 30000.0;
// The double nearest 1/30000, and a product with it, not a division by 30000: the two
// round differently for about a third of leg lengths (d * k != d / 30000), which would
// move the sampled points and with them the centres listed. Keep it a product.
static constexpr double kStepsPerMetre = 3.3333333333333335e-05;
static constexpr double kRangeMarginMiles = 5.0;
static constexpr double kMetresPerNauticalMile = 1852.0;
static constexpr double kLegEnd = 1.0;
// Half the circumference of the distance sphere (20 003 500 m) and a metre for
// rounding: no great-circle distance is longer. Beyond it the step would shrink
// without bound (to nothing for an infinite length) and the sampling never end.
static constexpr double kLongestLegMetres = 20003501.0;

void CreateCenterList() { centers = CreateRecordArray(kCenterRecords); }

std::vector<double> LegTestFractions(double distance) {
    std::vector<double> fractions;
    if (!(distance >= 0.0 && distance <= kLongestLegMetres)) return fractions;  // NaN too
    if (distance <= kSampledLegMetres) {
        fractions.push_back(0.0);
        return fractions;
    }
    const double step = 1.0 / (distance * kStepsPerMetre);
    for (double t = step; t < kLegEnd; t = t + step) fractions.push_back(t);
    return fractions;
}

struct TestPoint {
    double latitude;
    double longitude;
};

// Asks the host for centre k afresh and takes it when the point lies more than the
// margin inside its range, it is of type 1 and no centre of its name is listed yet.
// False when a taken centre could not be appended.
static bool TestCenter(int32_t k, const TestPoint& point) {
    unsigned char buffer[kCenterBufferSize] = {};
    HostGetCenter(buffer, k);
    CenterEntry candidate;
    std::memcpy(&candidate, buffer, sizeof candidate);

    const double distance = GreatCircleDistance(point.latitude, point.longitude, candidate.latitude,
                                                candidate.longitude);
    if (!(distance < (candidate.range - kRangeMarginMiles) * kMetresPerNauticalMile)) return true;
    if (candidate.centerType != 1) return true;
    if (FindCenter(centers, &candidate) != -1) return true;
    if (AppendRecord(centers, &candidate)) return true;
    NoteRecordLost();
    return false;
}

static bool TestAllCenters(int32_t centerCount, const TestPoint& point) {
    for (int32_t k = 0; k < centerCount; ++k)
        if (!TestCenter(k, point)) return false;
    return true;
}

static bool TestLeg(int32_t centerCount, const PlanLeg& start, const PlanLeg& end) {
    const double distance =
        GreatCircleDistance(start.latitude, start.longitude, end.latitude, end.longitude);
    for (double t : LegTestFractions(distance)) {
        TestPoint point{start.latitude, start.longitude};
        // Fraction 0 only comes from a short leg, which is tested at its very start.
        if (t != 0.0)
            PointBetween(start.latitude, start.longitude, end.latitude, end.longitude, t,
                         point.latitude, point.longitude);
        if (!TestAllCenters(centerCount, point)) return false;
    }
    return true;
}

void BuildCenterList() {
    if (!centers) return;  // no list could be created: the route has no centres
    const int32_t centerCount = HostCenterCount();
    const int32_t legCount = LegCount();
    for (int32_t i = 1; i < legCount; ++i)
        if (!TestLeg(centerCount, *LegAt(i - 1), *LegAt(i))) return;  // the run fails
    if (RecordCount(centers) > 0) WriteCenterVars();
}

void WriteCenterVars() {
    const int32_t count = RecordCount(centers);
    for (int32_t n = 1; n <= count; ++n) {
        const auto* entry = static_cast<const CenterEntry*>(RecordAt(centers, n - 1));
        const long number = static_cast<long>(n);
        ScriptPrint(
            "\tDECLARE Center%ldLat, Center%ldLon, Center%ldRange, Center%ldMinAlt, "
            "Center%ldMaxAlt\n",
            number, number, number, number, number);
        ScriptPrint(
            "\tCenter%ldLat = %0.4f\n\tCenter%ldLon = %0.4f\n\tCenter%ldRange = %0.4f\n"
            "\tCenter%ldMinAlt = %0.0f\n\tCenter%ldMaxAlt = %0.0f\n",
            number, entry->latitude, number, entry->longitude, number, entry->range, number,
            entry->minAltitude, number, entry->maxAltitude);
    }
}
