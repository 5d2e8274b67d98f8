// System services the test host answers in the plug-in's place, so that a run under
// Wine can be compared with the native program's: the tick count (--seed), the local
// time (--epoch), the locale's country code (--country-code), the options dialog's two
// boxes (--takeoff-announce, --landing-announce), failing new files (--fail-create-new)
// and failing allocations (--fail-alloc).
// Each is bound into the plug-in's own imports only; the plug-in file is unchanged.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

struct PinnedServices {
    bool pinTick = false;
    uint32_t tick = 0;
    bool pinTime = false;
    int64_t epochSeconds = 0;  // shown as UTC, as the native program shows SOURCE_DATE_EPOCH
    bool pinCountry = false;
    long countryCode = 0;
    bool pinBoxes = false;  // the dialog is answered without a window
    bool takeoffBox = false;
    bool landingBox = false;
    // A Win32 error code that every CreateFileA call of the plug-in making a new file
    // (CREATE_NEW, as for a temporary file) fails with; 0 none.
    unsigned long failCreateNew = 0;
};

// Binds the pinned services into the plug-in's imports; on failure *error names the
// import that is missing.
bool PinServices(HMODULE plugin, const PinnedServices& services, std::string* error);

// Allocation failure in the plug-in: from the plug-in's countdown-th call of malloc,
// calloc or realloc after arming (1 = the next one) that call fails; with persistent
// every later one fails as well. 0 only counts. Binds the plug-in's three imports on
// the first call.
bool ArmPluginAllocationFailure(HMODULE plugin, long countdown, bool persistent, std::string* error);
void DisarmPluginAllocationFailure();
// The plug-in's allocation calls since arming, and how many of them failed.
long PluginAllocationCalls();
long PluginAllocationFailures();
