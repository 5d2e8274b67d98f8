#include "atc/center_list.h"

#include <cstddef>
#include <cstring>

#include "atc/listed_center_names.h"
#include "flightdata/center_entry.h"
#include "flightdata/plan_leg.h"
#include "flightdata/record_array.h"
#include "geo/spherical.h"
#include "geo/units.h"
#include "host/host_api.h"
#include "shell/numbers.h"
#include "shell/run_state.h"
#include "shell/script_writer.h"

static constexpr double kSampledLegMetres = 30000.0;
// The double nearest 1/30000, and a product with it, not a division by 30000: the two
// round differently for about a third of leg lengths (d * k != d / 30000), which would
// move the sampled points and with them the centres listed. Keep it a product.
static constexpr double kStepsPerMetre = 3.3333333333333335e-05;
static constexpr double kRangeMarginMiles = 5.0;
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

// A test point's centres are fetched from the host in blocks, in index order, and
// each block is measured once it is in: the host's calls stay apart from the arithmetic.
static constexpr int32_t kFetchBlock = 32;

struct FetchedCenters {
    unsigned char records[kFetchBlock][kCenterBufferSize];
};

struct CenterSearch {
    int32_t centerCount;
    ListedCenterNames listed;  // the names centers holds
};

template <typename T>
static T FieldAt(const unsigned char* record, size_t offset) {
    T value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

// Appends the record unless a centre of its name is listed already. False when it
// could not be appended.
static bool TakeCenter(CenterSearch* search, const unsigned char* record) {
    const char* name = reinterpret_cast<const char*>(record + offsetof(CenterEntry, name));
    if (IsCenterNameListed(search->listed, centers, name)) return true;
    if (!AppendRecord(centers, record)) {
        NoteRecordLost();
        return false;
    }
    NoteCenterNameListed(&search->listed, centers, RecordCount(centers) - 1);
    return true;
}

// Takes each centre of the block when the point lies more than the margin inside its
// range and it is of type 1. False when a taken centre could not be appended.
static bool MeasureBlock(CenterSearch* search, const DistanceOrigin& point,
                         const FetchedCenters& block, int32_t count) {
    for (int32_t j = 0; j < count; ++j) {
        const unsigned char* record = block.records[j];
        const double distance =
            GreatCircleDistanceFrom(point, FieldAt<double>(record, offsetof(CenterEntry, latitude)),
                                    FieldAt<double>(record, offsetof(CenterEntry, longitude)));
        const double range = FieldAt<double>(record, offsetof(CenterEntry, range));
        if (!(distance < (range - kRangeMarginMiles) * kMetresPerNauticalMile)) continue;
        if (FieldAt<int32_t>(record, offsetof(CenterEntry, centerType)) != 1) continue;
        if (!TakeCenter(search, record)) return false;
    }
    return true;
}

// Asks the host for every centre afresh, in index order, and tests it against the point.
static bool TestAllCenters(CenterSearch* search, double latitude, double longitude) {
    const DistanceOrigin point = MakeDistanceOrigin(latitude, longitude);
    FetchedCenters block;
    for (int32_t first = 0; first < search->centerCount; first += kFetchBlock) {
        const int32_t left = search->centerCount - first;
        const int32_t count = left < kFetchBlock ? left : kFetchBlock;
        for (int32_t j = 0; j < count; ++j) {
            std::memset(block.records[j], 0, kCenterBufferSize);
            HostGetCenter(block.records[j], first + j);
        }
        if (!MeasureBlock(search, point, block, count)) return false;
    }
    return true;
}

static bool TestLeg(CenterSearch* search, const PlanLeg& start, const PlanLeg& end) {
    const double distance =
        GreatCircleDistance(start.latitude, start.longitude, end.latitude, end.longitude);
    for (double t : LegTestFractions(distance)) {
        double latitude = start.latitude, longitude = start.longitude;
        // Fraction 0 only comes from a short leg, which is tested at its very start.
        if (t != 0.0)
            PointBetween(start.latitude, start.longitude, end.latitude, end.longitude, t,
                         latitude, longitude);
        if (!TestAllCenters(search, latitude, longitude)) return false;
    }
    return true;
}

void BuildCenterList() {
    if (!centers) return;  // no list could be created: the route has no centres
    CenterSearch search{HostCenterCount(), {}};
    if (search.centerCount <= 0) return;  // nothing to ask for at any point
    const int32_t legCount = LegCount();
    for (int32_t i = 1; i < legCount; ++i)
        if (!TestLeg(&search, *LegAt(i - 1), *LegAt(i))) return;  // the run fails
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
            number, FiniteOrZero(entry->latitude), number, FiniteOrZero(entry->longitude), number,
            FiniteOrZero(entry->range), number, FiniteOrZero(entry->minAltitude), number,
            FiniteOrZero(entry->maxAltitude));
    }
}
