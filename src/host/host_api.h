// The operations of the host's two support libraries (QXDLGS.DLL, QXSUPP.dll).
// On Windows they are imported by ordinal and called through platform/win32/host_calls.cpp,
// which works whichever calling convention the host libraries use; elsewhere the
// stand-in host answers them.
#pragma once

#include <cstdint>

extern "C" {
// QXDLGS.DLL
void HostAircraftBegin(void);                        // ordinal 1
void HostAircraftEnd(void);                          // ordinal 2
int32_t HostAircraftRelease(uint32_t fetchResult);   // ordinal 3
uint32_t HostAircraftFetch(void* buffer);            // ordinal 5
int32_t HostAircraftAvailable(void);                 // ordinal 8
int32_t HostCenterCount(void);                       // ordinal 18
int32_t HostGetCenter(void* buffer, int32_t index);  // ordinal 19
// QXSUPP.dll
int32_t HostGetNavaid(int32_t kind, int32_t index, void* buffer);  // ordinal 9
int32_t HostNavaidCount(int32_t kind);                             // ordinal 11
int32_t HostGetLeg(void* buffer, int32_t index);                   // ordinal 26
int32_t HostLegCount(void);                                        // ordinal 34
double HostDistance(double lat1, double lon1, double lat2, double lon2);  // 45
double HostHeadingCorrection(double lat, double lon);                    // 46
void HostSegmentInfo(double lat1, double lon1, double lat2, double lon2, double* out1,
                     double* out2);  // ordinal 48
int32_t HostStarEnabled(void);       // ordinal 52
}
