// The exports of the stand-in QXDLGS.DLL and QXSUPP.dll: each operation loads the flight
// named by ADVTWK2_FLIGHT on first use, then answers as the stand-in host does. The
// module definition file binds these to the host libraries' ordinals. The build makes
// each library twice, with STANDIN_CALL __cdecl and __stdcall, so that the plug-in is
// tested against either calling convention.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/host_api.h"
#include "standin/flight_file.h"
#include "standin/standin_host.h"

#ifndef STANDIN_CALL
#define STANDIN_CALL __cdecl
#endif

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

void STANDIN_CALL StandinHostAircraftBegin(void) {
    EnsureFlightLoaded();
    HostAircraftBegin();
}
void STANDIN_CALL StandinHostAircraftEnd(void) {
    EnsureFlightLoaded();
    HostAircraftEnd();
}
int32_t STANDIN_CALL StandinHostAircraftRelease(uint32_t fetchResult) {
    EnsureFlightLoaded();
    return HostAircraftRelease(fetchResult);
}
uint32_t STANDIN_CALL StandinHostAircraftFetch(void* buffer) {
    EnsureFlightLoaded();
    return HostAircraftFetch(buffer);
}
int32_t STANDIN_CALL StandinHostAircraftAvailable(void) {
    EnsureFlightLoaded();
    return HostAircraftAvailable();
}
int32_t STANDIN_CALL StandinHostCenterCount(void) {
    EnsureFlightLoaded();
    return HostCenterCount();
}
int32_t STANDIN_CALL StandinHostGetCenter(void* buffer, int32_t index) {
    EnsureFlightLoaded();
    return HostGetCenter(buffer, index);
}
int32_t STANDIN_CALL StandinHostGetNavaid(int32_t kind, int32_t index, void* buffer) {
    EnsureFlightLoaded();
    return HostGetNavaid(kind, index, buffer);
}
int32_t STANDIN_CALL StandinHostNavaidCount(int32_t kind) {
    EnsureFlightLoaded();
    return HostNavaidCount(kind);
}
int32_t STANDIN_CALL StandinHostGetLeg(void* buffer, int32_t index) {
    EnsureFlightLoaded();
    return HostGetLeg(buffer, index);
}
int32_t STANDIN_CALL StandinHostLegCount(void) {
    EnsureFlightLoaded();
    return HostLegCount();
}
double STANDIN_CALL StandinHostDistance(double lat1, double lon1, double lat2, double lon2) {
    EnsureFlightLoaded();
    return HostDistance(lat1, lon1, lat2, lon2);
}
double STANDIN_CALL StandinHostHeadingCorrection(double lat, double lon) {
    EnsureFlightLoaded();
    return HostHeadingCorrection(lat, lon);
}
void STANDIN_CALL StandinHostSegmentInfo(double lat1, double lon1, double lat2, double lon2,
                                         double* out1, double* out2) {
    EnsureFlightLoaded();
    HostSegmentInfo(lat1, lon1, lat2, lon2, out1, out2);
}
int32_t STANDIN_CALL StandinHostStarEnabled(void) {
    EnsureFlightLoaded();
    return HostStarEnabled();
}

}  // extern "C"
