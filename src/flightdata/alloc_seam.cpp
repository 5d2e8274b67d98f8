/*
 * Passes allocations on to the C heap, counting the requests and failing one when told to.
 */
#include "flightdata/alloc_seam.h"

#include <cstdlib>

static long failCountdown = 0;
static long callCount = 0;

// True when this call is the one the test asked to fail.
static bool ShouldFail() {
    ++callCount;
    if (failCountdown <= 0) return false;
    // From 3, two calls pass, the third reaches 0 and fails, and later ones pass again.
    return --failCountdown == 0;
}

void* PlugAlloc(size_t size) {
    if (ShouldFail()) return nullptr;
    // malloc(0) may return null, which callers would take for a failure.
    return std::malloc(size == 0 ? 1 : size);
}

void* PlugRealloc(void* block, size_t size) {
    if (ShouldFail()) return nullptr;
    return std::realloc(block, size == 0 ? 1 : size);
}

void PlugFree(void* block) { std::free(block); }

void PlugAllocFailAfter(long countdown) { failCountdown = countdown; }

long PlugAllocCalls() { return callCount; }
