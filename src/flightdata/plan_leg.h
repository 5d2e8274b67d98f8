// PlanLeg: one waypoint of the flight plan, as the host lays it out.
#pragma once

#include <cstddef>
#include <cstdint>

// Waypoint kinds the plug-in tells apart; every other value is an ordinary waypoint.
enum PlanLegType : int32_t {
    LEG_NDB = 1,
    LEG_VOR = 3,
    LEG_HOST_KIND_4 = 4,
    LEG_TOP_OF_CLIMB = 11,
    LEG_BOTTOM_OF_DESCENT = 12,
};

#pragma pack(push, 1)
struct PlanLeg {
    int32_t type;
    double latitude;   // degrees, north positive
    double longitude;  // degrees, east positive
    double altitude;   // feet
    double frequency;
    char ident[6];
    char name[127];
    double course;  // VOR course selector when flying to this VOR
    double speed;   // knots
    uint8_t reserved185[12];
};
#pragma pack(pop)

static_assert(sizeof(PlanLeg) == 197, "PlanLeg is 197 bytes");
static_assert(offsetof(PlanLeg, type) == 0, "PlanLeg.type");
static_assert(offsetof(PlanLeg, latitude) == 4, "PlanLeg.latitude");
static_assert(offsetof(PlanLeg, longitude) == 12, "PlanLeg.longitude");
static_assert(offsetof(PlanLeg, altitude) == 20, "PlanLeg.altitude");
static_assert(offsetof(PlanLeg, frequency) == 28, "PlanLeg.frequency");
static_assert(offsetof(PlanLeg, ident) == 36, "PlanLeg.ident");
static_assert(offsetof(PlanLeg, name) == 42, "PlanLeg.name");
static_assert(offsetof(PlanLeg, course) == 169, "PlanLeg.course");
static_assert(offsetof(PlanLeg, speed) == 177, "PlanLeg.speed");
static_assert(offsetof(PlanLeg, reserved185) == 185, "PlanLeg.reserved185");
