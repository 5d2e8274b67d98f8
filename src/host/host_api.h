// The operations of the host's two support libraries (QXDLGS.DLL, QXSUPP.dll).
// On Windows they are imported by ordinal; elsewhere the stand-in host answers them.
#pragma once

#include <cstdint>

// The calling convention of the host operations. The Windows build sets it from the
// configure option ADVTWK2_HOST_CALL: __cdecl by default, __stdcall on request; it must
// match the host libraries. Empty (the compiler's default) everywhere else.
#ifndef ADV_HOSTCALL
#define ADV_HOSTCALL
#endif

extern "C" {
// QXDLGS.DLL
void ADV_HOSTCALL HostAircraftBegin(void);                        // ordinal 1
void ADV_HOSTCALL HostAircraftEnd(void);                          // ordinal 2
int32_t ADV_HOSTCALL HostAircraftRelease(uint32_t fetchResult);   // ordinal 3
uint32_t ADV_HOSTCALL HostAircraftFetch(void* buffer);            // ordinal 5
int32_t ADV_HOSTCALL HostAircraftAvailable(void);                 // ordinal 8
int32_t ADV_HOSTCALL HostCenterCount(void);                       // ordinal 18
int32_t ADV_HOSTCALL HostGetCenter(void* buffer, int32_t index);  // ordinal 19
// QXSUPP.dll
int32_t ADV_HOSTCALL HostGetNavaid(int32_t kind, int32_t index, void* buffer);  // ordinal 9
int32_t ADV_HOSTCALL HostNavaidCount(int32_t kind);                             // ordinal 11
int32_t ADV_HOSTCALL HostGetLeg(void* buffer, int32_t index);                   // ordinal 26
int32_t ADV_HOSTCALL HostLegCount(void);                                        // ordinal 34
double ADV_HOSTCALL HostDistance(double lat1, double lon1, double lat2, double lon2);  // 45
double ADV_HOSTCALL HostHeadingCorrection(double lat, double lon);                    // 46
void ADV_HOSTCALL HostSegmentInfo(double lat1, double lon1, double lat2, double lon2,
                                  double* out1, double* out2);  // ordinal 48
int32_t ADV_HOSTCALL HostStarEnabled(void);                     // ordinal 52
}
