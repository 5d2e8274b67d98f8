// The plug-in's own allocations go through here, so that tests can make one fail.
#pragma once

#include <cstddef>

void* PlugAlloc(size_t size);
void* PlugRealloc(void* block, size_t size);
void PlugFree(void* block);

// Test control: the call to PlugAlloc/PlugRealloc that comes `countdown` calls from now
// (1 = the next one) fails; 0 turns failure off. PlugAllocCalls counts every call.
void PlugAllocFailAfter(long countdown);
long PlugAllocCalls();
