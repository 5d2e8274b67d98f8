// Where each member of the flight file goes in the host's records.
#pragma once

#include <cstddef>

#include "standin/field_reader.h"

extern const FieldSpec kParamsFields[];
extern const size_t kParamsFieldCount;
extern const FieldSpec kAircraftFields[];
extern const size_t kAircraftFieldCount;
extern const FieldSpec kLegFields[];
extern const size_t kLegFieldCount;
extern const FieldSpec kCenterFields[];
extern const size_t kCenterFieldCount;
extern const FieldSpec kNavaidFields[];
extern const size_t kNavaidFieldCount;
