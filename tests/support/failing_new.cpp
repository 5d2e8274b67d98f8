/*
 * Replaces the global operator new and delete with versions over malloc and free that share three
 * counters. The throwing and nothrow forms both ask ShouldFail first, so while armed they count
 * together and one chosen allocation can fail.
 */
#include "tests/support/failing_new.h"

#include <cstdlib>
#include <new>

namespace {

bool armed = false;
long countdown = 0;
long calls = 0;

// True when this allocation is the one to fail.
bool ShouldFail() {
    if (!armed) return false;
    ++calls;
    // With countdown 3 the third call brings it to 0 and fails. Later calls find 0 and succeed, so
    // one arming fails at most one allocation; starting at 0 just counts.
    return countdown > 0 && --countdown == 0;
}

// malloc(0) may return null, which would look like a failure, so at least one byte is requested.
void* Allocate(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

void* AllocateOrThrow(std::size_t size) {
    if (ShouldFail()) throw std::bad_alloc();
    void* block = Allocate(size);
    if (!block) throw std::bad_alloc();
    return block;
}

void* AllocateOrNull(std::size_t size) noexcept { return ShouldFail() ? nullptr : Allocate(size); }

}  // namespace

void FailingNewArm(long k) {
    armed = true;
    countdown = k;
    calls = 0;
}

// The call count is kept, so it can still be read after disarming.
void FailingNewDisarm() {
    armed = false;
    countdown = 0;
}

long FailingNewCalls() { return calls; }

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
