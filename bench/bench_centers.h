// Host data shared by the benchmarks: the same pseudo-random centres on every run.
#pragma once

#include <cstdint>
#include <vector>

#include "flightdata/center_entry.h"

// A small linear congruential generator.
struct BenchRandom {
    uint32_t state;
    double Next() {  // in [0, 1)
        state = state * 1664525u + 1013904223u;
        return state / 4294967296.0;
    }
};

// Centres over the tropics with ranges of 50 to 300 nm, a tenth not of type 1.
std::vector<CenterEntry> BenchCenters(int count);
// Centres that each cover the whole earth (a range of 20 000 nm), all of type 1 and
// named apart: every one is taken at the first test point and met again at every other.
std::vector<CenterEntry> BenchCoveringCenters(int count);
