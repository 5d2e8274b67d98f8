// CenterEntry: one en-route control centre, exactly as the host fills it.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct CenterEntry {
    uint8_t reserved0[2];
    double latitude;   // degrees, north positive
    double longitude;  // degrees, east positive
    uint8_t reserved18[4];
    double frequency;  // MHz
    char name[37];     // identifier: the key that tells centres apart
    double maxAltitude;
    double minAltitude;
    double range;  // nautical miles
    uint8_t reserved91[4];
    int32_t centerType;  // only type 1 is taken
    uint8_t reserved99[4];
};
#pragma pack(pop)

// The host is given a buffer one byte larger than the record.
constexpr size_t kCenterBufferSize = 104;

static_assert(sizeof(CenterEntry) == 103, "CenterEntry is 103 bytes");
static_assert(offsetof(CenterEntry, latitude) == 2, "CenterEntry.latitude");
static_assert(offsetof(CenterEntry, longitude) == 10, "CenterEntry.longitude");
static_assert(offsetof(CenterEntry, frequency) == 22, "CenterEntry.frequency");
static_assert(offsetof(CenterEntry, name) == 30, "CenterEntry.name");
static_assert(offsetof(CenterEntry, maxAltitude) == 67, "CenterEntry.maxAltitude");
static_assert(offsetof(CenterEntry, minAltitude) == 75, "CenterEntry.minAltitude");
static_assert(offsetof(CenterEntry, range) == 83, "CenterEntry.range");
static_assert(offsetof(CenterEntry, centerType) == 95, "CenterEntry.centerType");
static_assert(offsetof(CenterEntry, reserved99) == 99, "CenterEntry.reserved99");
