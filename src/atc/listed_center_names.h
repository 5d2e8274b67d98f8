// The names the run's centre list already holds, kept beside the list so that telling
// whether a centre is listed takes one look-up instead of a walk through the list.
// Run state: none of its own; the centre list is handed in (the run's centers).
#pragma once

#include <cstdint>
#include <vector>

#include "flightdata/record_array.h"

// An open-addressing table of indices into the centre list, keyed by the name field
// (up to its NUL or its 37 bytes, byte for byte, as FindCenter compares them).
struct ListedCenterNames {
    std::vector<int32_t> slots;  // -1 empty; a power of two in size, at most half full
    int32_t used = 0;
};

// Whether a record of centers has this name field (37 bytes, NUL-terminated or full).
bool IsCenterNameListed(const ListedCenterNames& names, const RecordArray* centers,
                        const char* name);
// Notes the name of centers' record at index, which the caller has just appended.
void NoteCenterNameListed(ListedCenterNames* names, const RecordArray* centers, int32_t index);
