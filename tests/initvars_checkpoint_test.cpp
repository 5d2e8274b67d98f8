/*
 * Captures the checkpoint assignments that WriteCheckpointVars emits for a leg list and an arrival
 * minimum altitude. Every leg but the last can become a numbered chkN group, while the last one
 * supplies only the arrival position. Along the way the legs' altitudes and speeds are converted,
 * and after a bottom of descent the minimum altitude comes into play. ProcedureKind, tested on its
 * own at the end, maps a leg type to the kinds seen in the Sid lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "initvars/checkpoint_vars.h"
#include "tests/support/test_support.h"

namespace {

// MakeLeg takes no speed, so it is set afterwards.
PlanLeg Leg(int32_t type, double latitude, double longitude, double feet, double knots) {
    PlanLeg leg = MakeLeg(type, latitude, longitude, feet, "WPT", "Waypoint");
    leg.speed = knots;
    return leg;
}

// Without a second argument the minimum is 0, which raises none of the altitudes in the tests that
// leave it out.
std::string CheckpointText(const std::vector<PlanLeg>& list, int32_t arrivalMinAlt = 0) {
    LegsScope route(list);
    ParamsRecord params;
    params->arrivalMinAlt = arrivalMinAlt;
    return CaptureScript([&] { WriteCheckpointVars(params.get()); });
}

// An empty plan still writes its newline. A single leg counts as the arrival, so it gets no chk0
// lines. With two legs, the 350 feet of the first are written in tens as 35, and the altitude of
// the last is not written at all.
TEST(InitVarsCheckpoints, SmallPlans) {
    EXPECT_EQ(CheckpointText({}), "\n");
    EXPECT_EQ(CheckpointText({Leg(0, 48.12346, -2.5, 100.0, 0.0)}),
              "\n\tchkArrLat = 48.1235\n\tchkArrLon = -2.5000\n");
    EXPECT_EQ(CheckpointText({Leg(0, 48.0, 2.0, 350.0, 0.0), Leg(12, 49.0, 3.0, 400.0, 0.0)}),
              "\n"
              "\tchk0Lat = 48.0000\n\tchk0Lon = 2.0000\n\tchk0Alt = 35\n\tchk0Sid = 0\n\tchk0Speed = 0\n"
              "\tchkArrLat = 49.0000\n\tchkArrLon = 3.0000\n");
}

// DECLARE lines start at chk2 and stop before the last leg, so five legs declare chk2 and chk3.
// Speeds are rounded to the nearest whole number: 210.4 gives 210, 249.5 gives 250 and 250.6 gives
// 251. Types 16 and 21 give Sid 1 and 2.
TEST(InitVarsCheckpoints, FiveLegs) {
    EXPECT_EQ(CheckpointText({Leg(0, 48.0, 2.0, 300.0, 0.0), Leg(16, 48.2, 2.2, 4000.0, 210.4),
                              Leg(3, 48.5, 2.5, 1234.9, 249.5), Leg(21, 48.8, 2.8, 6000.0, 250.6),
                              Leg(0, 49.0, 3.0, 500.0, 0.0)}),
              "\n"
              "\tDECLARE chk2Lat, chk2Lon, chk2Alt, chk2Speed, chk2Sid\n"
              "\tDECLARE chk3Lat, chk3Lon, chk3Alt, chk3Speed, chk3Sid\n"
              "\tchk0Lat = 48.0000\n\tchk0Lon = 2.0000\n\tchk0Alt = 30\n\tchk0Sid = 0\n\tchk0Speed = 0\n"
              "\tchk1Lat = 48.2000\n\tchk1Lon = 2.2000\n\tchk1Alt = 400\n\tchk1Sid = 1\n\tchk1Speed = 210\n"
              "\tchk2Lat = 48.5000\n\tchk2Lon = 2.5000\n\tchk2Alt = 123\n\tchk2Sid = 0\n\tchk2Speed = 250\n"
              "\tchk3Lat = 48.8000\n\tchk3Lon = 2.8000\n\tchk3Alt = 600\n\tchk3Sid = 2\n\tchk3Speed = 251\n"
              "\tchkArrLat = 49.0000\n\tchkArrLon = 3.0000\n");
}

// The floor is 3000 feet and type 12 marks the bottom of descent. Leg 1 comes before it and keeps
// its 1000 feet. After it, legs 3 and 6 are lifted from 2000 to 3000 and written as 300, while leg
// 5 at 3500 is left as it is. Leg 4 loses its value lines but is still declared, and the later
// legs keep their own index, so chk5 follows chk3.
TEST(InitVarsCheckpoints, BottomOfDescentHoldsTheArrivalMinimum) {
    std::string text = CheckpointText({Leg(0, 48.0, 2.0, 300.0, 0.0),    // 0
                                       Leg(4, 48.1, 2.1, 1000.0, 200.0),  // 1: before any BOD
                                       Leg(12, 48.2, 2.2, 8000.0, 280.0), // 2: BOD
                                       Leg(0, 48.3, 2.3, 2000.0, 240.0),  // 3: raised
                                       Leg(4, 48.4, 2.4, 1500.0, 220.0),  // 4: skipped
                                       Leg(20, 48.5, 2.5, 3500.0, 210.0), // 5: above the floor
                                       Leg(12, 48.6, 2.6, 2000.0, 200.0), // 6: raised, B known
                                       Leg(0, 49.0, 3.0, 100.0, 0.0)},
                                      3000);
    EXPECT_EQ(text,
              "\n"
              "\tDECLARE chk2Lat, chk2Lon, chk2Alt, chk2Speed, chk2Sid\n"
              "\tDECLARE chk3Lat, chk3Lon, chk3Alt, chk3Speed, chk3Sid\n"
              "\tDECLARE chk4Lat, chk4Lon, chk4Alt, chk4Speed, chk4Sid\n"
              "\tDECLARE chk5Lat, chk5Lon, chk5Alt, chk5Speed, chk5Sid\n"
              "\tDECLARE chk6Lat, chk6Lon, chk6Alt, chk6Speed, chk6Sid\n"
              "\tchk0Lat = 48.0000\n\tchk0Lon = 2.0000\n\tchk0Alt = 30\n\tchk0Sid = 0\n\tchk0Speed = 0\n"
              "\tchk1Lat = 48.1000\n\tchk1Lon = 2.1000\n\tchk1Alt = 100\n\tchk1Sid = 0\n\tchk1Speed = 200\n"
              "\tchk2Lat = 48.2000\n\tchk2Lon = 2.2000\n\tchk2Alt = 800\n\tchk2Sid = 0\n\tchk2Speed = 280\n"
              "\tchk3Lat = 48.3000\n\tchk3Lon = 2.3000\n\tchk3Alt = 300\n\tchk3Sid = 0\n\tchk3Speed = 240\n"
              "\tchk5Lat = 48.5000\n\tchk5Lon = 2.5000\n\tchk5Alt = 350\n\tchk5Sid = 2\n\tchk5Speed = 210\n"
              "\tchk6Lat = 48.6000\n\tchk6Lon = 2.6000\n\tchk6Alt = 300\n\tchk6Sid = 0\n\tchk6Speed = 200\n"
              "\tchkArrLat = 49.0000\n\tchkArrLon = 3.0000\n");
}

// The floor applies from the leg after the first bottom of descent. That leg itself stays at 2000
// feet, written as 200, although the minimum is 3000.
TEST(InitVarsCheckpoints, FirstBottomOfDescentKeepsItsOwnAltitude) {
    std::string text = CheckpointText(
        {Leg(0, 48.0, 2.0, 0.0, 0.0), Leg(12, 48.5, 2.5, 2000.0, 250.0), Leg(0, 49.0, 3.0, 0.0, 0.0)}, 3000);
    EXPECT_NE(text.find("\tchk1Alt = 200\n\tchk1Sid = 0\n"), std::string::npos);
    // The arrival position is never raised or skipped, whatever the leg.
    EXPECT_NE(text.find("\tchkArrLat = 49.0000\n\tchkArrLon = 3.0000\n"), std::string::npos);
}

// The last leg has index 2 here, so the text "chk2" may not occur even in a DECLARE line. The
// types include 4, which the test above sees skipped, and 12, the bottom of descent itself.
TEST(InitVarsCheckpoints, LastLegNeverGetsCheckpointLines) {
    const int32_t types[] = {0, 4, 12, 16, 21};
    for (int32_t type : types) {
        std::string text = CheckpointText(
            {Leg(0, 48.0, 2.0, 0.0, 0.0), Leg(12, 48.5, 2.5, 9000.0, 0.0), Leg(type, 49.0, 3.0, 0.0, 0.0)}, 3000);
        EXPECT_EQ(text.find("chk2"), std::string::npos) << type;
        EXPECT_NE(text.find("\tchkArrLat = 49.0000\n"), std::string::npos) << type;
    }
}

// Converting an out-of-range double to an integer is undefined in C++, so the value has to be
// limited first. 1e300 becomes 2147483647, and dividing by ten with the fraction dropped gives
// 214748364. The negative side mirrors this, and a NaN counts as 0.
TEST(InitVarsCheckpoints, AltitudesFromOutsideDoNotOverflow) {
    std::string text = CheckpointText({Leg(0, 48.0, 2.0, 1e300, 0.0), Leg(0, 48.0, 2.0, std::nan(""), 0.0),
                                       Leg(0, 48.0, 2.0, -1e300, 0.0), Leg(0, 49.0, 3.0, 0.0, 0.0)});
    EXPECT_NE(text.find("\tchk0Alt = 214748364\n"), std::string::npos);
    EXPECT_NE(text.find("\tchk1Alt = 0\n"), std::string::npos);
    EXPECT_NE(text.find("\tchk2Alt = -214748364\n"), std::string::npos);
}

// Types 15 to 17 give 1, types 20 to 22 give 2, and the others tried give 0. The values 14, 18, 19
// and 23 pin the edges of both ranges, and -15 shows that the sign matters.
TEST(InitVarsCheckpoints, ProcedureKinds) {
    const struct {
        int32_t type, kind;
    } cases[] = {{14, 0}, {15, 1}, {16, 1}, {17, 1}, {18, 0}, {19, 0}, {20, 2},
                 {21, 2}, {22, 2}, {23, 0}, {3, 0},  {12, 0}, {0, 0},  {-15, 0}};
    for (const auto& c : cases) EXPECT_EQ(ProcedureKind(c.type), c.kind) << c.type;
}

}  // namespace
