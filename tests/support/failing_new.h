// The test executable replaces operator new and delete: they count the allocations and
// can be told to fail one of them, as an allocator running out of memory would.
#pragma once

// Starts counting from 0; the allocation that comes `countdown` allocations from now
// (1 = the next one) fails: the throwing forms throw std::bad_alloc, the nothrow forms
// return nullptr. 0 only counts.
void FailingNewArm(long countdown);
// Stops counting and failing.
void FailingNewDisarm();
// Allocations since FailingNewArm.
long FailingNewCalls();
