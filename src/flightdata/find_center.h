// Looking a centre up by name in the run's list of centres.
#pragma once

#include <cstdint>

#include "flightdata/record_array.h"

struct CenterEntry;

// Index of the first centre whose name equals key's byte for byte (case counts);
// -1 when none does, or the list is none or empty.
int32_t FindCenter(const RecordArray* centers, const CenterEntry* key);
