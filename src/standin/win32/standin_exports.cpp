// The exports of the stand-in QXDLGS.DLL and QXSUPP.dll: each operation loads the flight
// named by ADVTWK2_FLIGHT on first use, then answers as the stand-in host does. The
// module definition file binds these to the host libraries' ordinals.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/host_api.h"
#include "standin/flight_file.h"
#include "standin/standin_host.h"

// Without a readable flight the host is empty: no legs, no aircraft.
static void EnsureFlightLoaded() {
    static bool tried = false;
    static FlightFile flight;
    if (tried) return;
    tried = true;
    const char* path = std::getenv("ADVTWK2_FLIGHT");
    if (!path || !*path) {
        std::fprintf(stderr, "stand-in host: ADVTWK2_FLIGHT is not set\n");
        return;
    }
    std::string error;
    if (!LoadFlightFile(path, &flight, &error)) {
        std::fprintf(stderr, "stand-in host: %s\n", error.c_str());
        return;
    }
    StandinSetFlight(&flight.flight);
}

extern "C" {

void ADV_HOSTCALL StandinHostAircraftBegin(void) {
    EnsureFlightLoaded();
    HostAircraftBegin();
}
void ADV_HOSTCALL StandinHostAircraftEnd(void) {
    EnsureFlightLoaded();
    HostAircraftEnd();
}
int32_t ADV_HOSTCALL StandinHostAircraftRelease(uint32_t fetchResult) {
    EnsureFlightLoaded();
    return HostAircraftRelease(fetchResult);
}
uint32_t ADV_HOSTCALL StandinHostAircraftFetch(void* buffer) {
    EnsureFlightLoaded();
    return HostAircraftFetch(buffer);
}
int32_t ADV_HOSTCALL StandinHostAircraftAvailable(void) {
    EnsureFlightLoaded();
    return HostAircraftAvailable();
}
int32_t ADV_HOSTCALL StandinHostCenterCount(void) {
    EnsureFlightLoaded();
    return HostCenterCount();
}
int32_t ADV_HOSTCALL StandinHostGetCenter(void* buffer, int32_t index) {
    EnsureFlightLoaded();
    return HostGetCenter(buffer, index);
}
int32_t ADV_HOSTCALL StandinHostGetNavaid(int32_t kind, int32_t index, void* buffer) {
    EnsureFlightLoaded();
    return HostGetNavaid(kind, index, buffer);
}
int32_t ADV_HOSTCALL StandinHostNavaidCount(int32_t kind) {
    EnsureFlightLoaded();
    return HostNavaidCount(kind);
}
int32_t ADV_HOSTCALL StandinHostGetLeg(void* buffer, int32_t index) {
    EnsureFlightLoaded();
    return HostGetLeg(buffer, index);
}
int32_t ADV_HOSTCALL StandinHostLegCount(void) {
    EnsureFlightLoaded();
    return HostLegCount();
}
double ADV_HOSTCALL StandinHostDistance(double lat1, double lon1, double lat2, double lon2) {
    EnsureFlightLoaded();
    return HostDistance(lat1, lon1, lat2, lon2);
}
double ADV_HOSTCALL StandinHostHeadingCorrection(double lat, double lon) {
    EnsureFlightLoaded();
    return HostHeadingCorrection(lat, lon);
}
void ADV_HOSTCALL StandinHostSegmentInfo(double lat1, double lon1, double lat2, double lon2,
                                         double* out1, double* out2) {
    EnsureFlightLoaded();
    HostSegmentInfo(lat1, lon1, lat2, lon2, out1, out2);
}
int32_t ADV_HOSTCALL StandinHostStarEnabled(void) {
    EnsureFlightLoaded();
    return HostStarEnabled();
}

}  // extern "C"
