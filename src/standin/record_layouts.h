// Where each member of the flight file goes in the host's records.
#pragma once

#include <cstddef>

#include "standin/field_reader.h"

extern const FieldLayout kParamsFields[];
extern const size_t kParamsFieldCount;
extern const FieldLayout kAircraftFields[];
extern const size_t kAircraftFieldCount;
extern const FieldLayout kLegFields[];
extern const size_t kLegFieldCount;
extern const FieldLayout kCenterFields[];
extern const size_t kCenterFieldCount;
extern const FieldLayout kNavaidFields[];
extern const size_t kNavaidFieldCount;
