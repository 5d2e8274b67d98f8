/*
 * Answers the host operations from one StandinFlight held by pointer, and counts the calls.
 * StandinSetFlight chooses the flight; the extern "C" functions then read it, and with none set
 * they behave as an empty host. The flight, the counters and the injected faults are file-wide
 * state without locking, and each is set or reset apart from the others.
 */
#include "standin/standin_host.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "flightdata/checkpoint_leg.h"
#include "geo/spherical.h"
#include "host/host_api.h"

// Not owned: the flight must outlive its time here, and changes to it show in the next call.
static const StandinFlight* current = nullptr;
static StandinCallCounts calls{};
static StandinFaults faults{};

StandinFaults& StandinFaultsToInject() { return faults; }

void StandinSetFlight(const StandinFlight* flight) { current = flight; }
const StandinFlight* StandinCurrentFlight() { return current; }
StandinCallCounts& StandinCalls() { return calls; }
void StandinResetCalls() { calls = StandinCallCounts{}; }

// Null for an unknown kind or when no flight is set; callers treat both as an empty list.
static const std::vector<NavaidRecord>* NavaidsOfKind(int32_t kind) {
    if (!current) return nullptr;
    if (kind == kNavaidKindVor) return &current->vors;
    if (kind == kNavaidKindNdb) return &current->ndbs;
    return nullptr;
}

// Copies element index of list into buffer (size bytes); zeros when out of range.
template <typename Record>
static int32_t CopyElement(const std::vector<Record>& list, int32_t index, void* buffer) {
    // With three elements, indexes 0 to 2 copy and return 1, while 3 or -1 zero the buffer and
    // return 0. The buffer must hold a whole Record either way.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        std::memset(buffer, 0, sizeof(Record));
        return 0;
    }
    std::memcpy(buffer, &list[index], sizeof(Record));
    return 1;
}

std::vector<PlanLeg> StandinCheckpointLegs(const StandinFlight& flight, bool dropClimbAndDescent) {
    std::vector<PlanLeg> legs;
    // Taken by value, so what MakeCheckpointLeg writes through the pointer stays out of the
    // flight. Legs it turns down are left out, and the order is kept.
    for (PlanLeg leg : flight.legs)
        if (MakeCheckpointLeg(&leg, dropClimbAndDescent)) legs.push_back(leg);
    return legs;
}

extern "C" {

void HostAircraftBegin(void) { ++calls.aircraftBegin; }
void HostAircraftEnd(void) { ++calls.aircraftEnd; }

int32_t HostAircraftAvailable(void) {
    // Counted before the throw, so a faulted call still shows in the counts.
    ++calls.aircraftAvailable;
    if (faults.throwInAircraftAvailable) throw std::runtime_error("host aircraft fault");
    return current && current->hasAircraft ? 1 : 0;
}

// Returns 1 even without an aircraft, with a zeroed record; only HostAircraftAvailable tells the
// two apart.
uint32_t HostAircraftFetch(void* buffer) {
    ++calls.aircraftFetch;
    if (current && current->hasAircraft) std::memcpy(buffer, &current->aircraft, sizeof(AircraftRecord));
    else std::memset(buffer, 0, sizeof(AircraftRecord));
    return 1;
}

int32_t HostAircraftRelease(uint32_t) {
    ++calls.aircraftRelease;
    return 1;
}

int32_t HostCenterCount(void) {
    ++calls.centerCount;
    return current ? static_cast<int32_t>(current->centers.size()) : 0;
}

int32_t HostGetCenter(void* buffer, int32_t index) {
    ++calls.getCenter;
    // Const like the flight's own list, so the conditional below yields a reference and copies no
    // vector.
    static const std::vector<CenterEntry> none;
    return CopyElement(current ? current->centers : none, index, buffer);
}

int32_t HostNavaidCount(int32_t kind) {
    ++calls.navaidCount;
    const auto* list = NavaidsOfKind(kind);
    return list ? static_cast<int32_t>(list->size()) : 0;
}

int32_t HostGetNavaid(int32_t kind, int32_t index, void* buffer) {
    ++calls.getNavaid;
    static const std::vector<NavaidRecord> none;
    const auto* list = NavaidsOfKind(kind);
    return CopyElement(list ? *list : none, index, buffer);
}

int32_t HostLegCount(void) {
    ++calls.legCount;
    return current ? static_cast<int32_t>(current->legs.size()) : 0;
}

int32_t HostGetLeg(void* buffer, int32_t index) {
    ++calls.getLeg;
    if (faults.throwInGetLeg) throw std::runtime_error("host leg fault");
    static const std::vector<PlanLeg> none;
    return CopyElement(current ? current->legs : none, index, buffer);
}

double HostDistance(double lat1, double lon1, double lat2, double lon2) {
    ++calls.distance;
    return GreatCircleDistance(lat1, lon1, lat2, lon2);
}

// One value for the whole flight, whatever the position given.
double HostHeadingCorrection(double, double) {
    ++calls.headingCorrection;
    return current ? current->headingCorrection : 0.0;
}

void HostSegmentInfo(double lat1, double lon1, double lat2, double lon2, double* out1,
                     double* out2) {
    ++calls.segmentInfo;
    *out1 = GreatCircleDistance(lat1, lon1, lat2, lon2);
    *out2 = InitialTrueCourse(lat1, lon1, lat2, lon2);
}

int32_t HostStarEnabled(void) {
    ++calls.starEnabled;
    // Enabled when no flight is set, which matches the default in StandinFlight.
    return !current || current->starEnabled ? 1 : 0;
}

}  // extern "C"
