// Records the host's support libraries fill for the plug-in.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// Byte packing puts v1 at offset 134, directly after the one-byte craftType at 133; the reserved
// arrays keep the named fields at their places, so resize none of them alone.
struct AircraftRecord {
    uint8_t reserved0;
    uint8_t flags;  // bit 0 heavy, bit 1 uses copilot
    uint8_t reserved2[51];
    char name[80];  // NUL-terminated aircraft name
    uint8_t craftType;
    int32_t v1;
    int32_t v2;
    int32_t vr;
    uint8_t reserved146[6];
};

// Packing leaves the doubles unaligned, latitude at offset 2, which is why FetchNavaid copies the
// host's bytes into a record.
struct NavaidRecord {
    uint8_t reserved0[2];
    double latitude;
    double longitude;
    uint8_t reserved18[4];
    double frequency;
    uint8_t reserved30[74];
};
#pragma pack(pop)

constexpr uint8_t kAircraftHeavy = 0x01;
constexpr uint8_t kAircraftUsesCopilot = 0x02;

// Kinds of radio aid asked of HostNavaidCount / HostGetNavaid.
constexpr int32_t kNavaidKindNdb = 1;
constexpr int32_t kNavaidKindVor = 3;

// WriteAircraftGroup hands the host a 152-byte buffer; a field that changes width stops the build
// here instead of shifting later values.
static_assert(sizeof(AircraftRecord) == 152, "AircraftRecord fits in 152 bytes");
static_assert(offsetof(AircraftRecord, flags) == 1, "AircraftRecord.flags");
static_assert(offsetof(AircraftRecord, name) == 53, "AircraftRecord.name");
static_assert(offsetof(AircraftRecord, craftType) == 133, "AircraftRecord.craftType");
static_assert(offsetof(AircraftRecord, v1) == 134, "AircraftRecord.v1");
static_assert(offsetof(AircraftRecord, v2) == 138, "AircraftRecord.v2");
static_assert(offsetof(AircraftRecord, vr) == 142, "AircraftRecord.vr");

// 2 + 8 + 8 + 4 + 8 + 74 = 104, the buffer size in FetchNavaid.
static_assert(sizeof(NavaidRecord) == 104, "NavaidRecord fits in 104 bytes");
static_assert(offsetof(NavaidRecord, latitude) == 2, "NavaidRecord.latitude");
static_assert(offsetof(NavaidRecord, longitude) == 10, "NavaidRecord.longitude");
static_assert(offsetof(NavaidRecord, frequency) == 22, "NavaidRecord.frequency");
