/*
 * Checks the script text that WriteChangeCheckpoint produces from the legs of a plan, then runs
 * the generated subroutine in the interpreter. The text tests put a list of legs in place with a
 * LegsScope, capture the output, and compare either all of it or one label's body cut out by
 * BodyOf. The last test loads a whole flight, moves the aircraft before each expected step and
 * calls the subroutine, so its later expectations build on the variables and radio settings that
 * earlier calls left behind.
 */
#include "atc/change_checkpoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flightdata/plan_leg.h"
#include "tests/support/generated_script.h"
#include "tests/support/test_support.h"

namespace {

// It ends in a newline, so a label written straight after it is still found by BodyOf, which
// searches for a newline before the name.
const std::string kSection = "\n;" + std::string(83, '=') + "\n";

// A count of n gives n checkpoints but n - 1 script labels, because the last checkpoint is only a
// destination; 0 gives an empty list.
std::vector<PlanLeg> PlainLegs(int count) {
    std::vector<PlanLeg> list;
    for (int i = 0; i < count; ++i) list.push_back(MakeLeg(0, i, i, 0, "WPT", "Waypoint"));
    return list;
}

// WriteChangeCheckpoint takes no argument, so the legs must be in place before the capture starts
// and until it ends; the named scope covers both.
std::string ChangeCheckpointText(const std::vector<PlanLeg>& list) {
    LegsScope scope(list);
    return CaptureScript([] { WriteChangeCheckpoint(); });
}

// The text between "label:\n" and the RETURN that closes that subroutine.
std::string BodyOf(const std::string& text, const std::string& label) {
    // The newline in front and the colon behind keep the search away from the jump list and from
    // longer names: Chk1 matches neither "Chk1, " nor Chk10.
    size_t start = text.find("\n" + label + ":\n");
    // The marker can equal no real body, so a missing label shows up by name in the failed
    // comparison.
    if (start == std::string::npos) return "<no " + label + ">";
    // The 3 counts the newline before the label, the colon and the newline after it: Chk0 found at
    // p has its body at p + 7.
    start += label.size() + 3;
    size_t end = text.find("RETURN\n", start);
    return text.substr(start, end - start);
}

// The last block heads for chkArrLat and chkArrLon instead of a numbered checkpoint and sets
// NextSidStar and NextAltitude to 0. The speed still comes from checkpoint k, the one just
// reached.
std::string ArrivalBody(int k) {
    std::string n = std::to_string(k);
    return "\tAirwayHdg = RADIAL( chkArrLat, chkArrLon )\n\tLastPosLat = chk" + n +
           "Lat\n\tLastPosLon = chk" + n +
           "Lon\n\tNextPosLat = chkArrLat\n\tNextPosLon = chkArrLon\n\tNextSidStar = 0\n"
           "\tNextAltitude = 0\n\tNextSpeed = chk" +
           n + "Speed\n";
}

}  // namespace

// Leg is raised before the jump and the list counts from 0, so a Leg of -1 becomes 0 and reaches
// Chk0. With two legs the limit is 1, the number of labels.
TEST(ChangeCheckpoint, TwoLegsGiveOneLabelAndTheArrivalBlock) {
    std::string expected = kSection +
                           "ChangeCheckpoint:\n\tLeg = Leg + 1\n"
                           "\tIF Leg<1 THEN\n\t\tON Leg GOTO Chk0\n\tENDIF\n"
                           "RETURN\n" +
                           kSection + "Chk0:\n" + ArrivalBody(0) + "RETURN\n";
    EXPECT_EQ(ChangeCheckpointText(PlainLegs(2)), expected);
}

// A band holds up to ten labels. Eleven legs give ten labels and fill the first band; twelve give
// eleven, so a second band opens, where Leg 10 minus 10 is index 0 and selects Chk10.
TEST(ChangeCheckpoint, DispatchBandsFollowTheLegCount) {
    struct Case {
        int legs;
        const char* dispatch;
    } cases[] = {
        {11,
         "ChangeCheckpoint:\n\tLeg = Leg + 1\n\tIF Leg<10 THEN\n\t\tON Leg GOTO Chk0, Chk1, "
         "Chk2, Chk3, Chk4, Chk5, Chk6, Chk7, Chk8, Chk9\n\tENDIF\nRETURN\n"},
        {12,
         "ChangeCheckpoint:\n\tLeg = Leg + 1\n\tIF Leg<10 THEN\n\t\tON Leg GOTO Chk0, Chk1, "
         "Chk2, Chk3, Chk4, Chk5, Chk6, Chk7, Chk8, Chk9\n\tELSEIF Leg<11 THEN\n\t\tON "
         "Leg-10 GOTO Chk10\n\tENDIF\nRETURN\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legs);
        std::string text = ChangeCheckpointText(PlainLegs(c.legs));
        // Position 0 means that nothing may be written before the section line.
        EXPECT_EQ(text.find(kSection + c.dispatch), 0u) << text.substr(0, 300);
        // One block per leg, in order; only the last one is in the arrival form.
        size_t previous = 0;
        for (int k = 0; k < c.legs - 1; ++k) {
            std::string label = "\nChk" + std::to_string(k) + ":\n";
            size_t at = text.find(label);
            ASSERT_NE(at, std::string::npos) << label;
            EXPECT_GT(at, previous);
            previous = at;
            bool arrival = k == c.legs - 2;
            // Comparing two truth values tests both directions: with twelve legs Chk10 must have
            // the arrival form, and Chk0 to Chk9 must not.
            EXPECT_EQ(BodyOf(text, "Chk" + std::to_string(k)) == ArrivalBody(k), arrival) << k;
        }
        EXPECT_EQ(text.find("\nChk" + std::to_string(c.legs - 1) + ":\n"), std::string::npos);
    }
}

// Chk1 takes position, altitude and Sid from checkpoint 2 ahead, but the last position and the
// speed from checkpoint 1 behind.
TEST(ChangeCheckpoint, EnRouteBlockNamesTheCheckpointsAroundTheLeg) {
    std::string body = BodyOf(ChangeCheckpointText(PlainLegs(4)), "Chk1");
    EXPECT_EQ(body,
              "\tAirwayHdg = RADIAL( chk2Lat, chk2Lon )\n\tLastPosLat = chk1Lat\n"
              "\tLastPosLon = chk1Lon\n\tNextPosLat = chk2Lat\n\tNextPosLon = chk2Lon\n"
              "\tNextSidStar = chk2Sid\n\tNextAltitude = chk2Alt\n\tNextSpeed = chk1Speed\n");
}

// Three legs are needed so that Chk0 is an en-route block with leg 1 ahead. The frequency is
// written with two decimals and the course as a whole number, 87.6 becoming 88; the VOR adds the
// course line, the NDB does not.
TEST(ChangeCheckpoint, RadioLinesTuneTheAidAhead) {
    struct Case {
        int32_t type;
        const char* radio;
    } cases[] = {
        {LEG_NDB, "\tADF1FREQ = 113.90\n"},
        {LEG_VOR, "\tNAV1FREQ = 113.90\n\tVOR1OBS = 88\n"},
        {0, ""},
        {2, ""},
        {LEG_HOST_KIND_4, ""},
        {LEG_TOP_OF_CLIMB, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<PlanLeg> list = PlainLegs(3);
        list[1].type = c.type;
        list[1].frequency = 113.9;
        list[1].course = 87.6;
        std::string body = BodyOf(ChangeCheckpointText(list), "Chk0");
        EXPECT_EQ(body, std::string(c.radio) +
                            "\tAirwayHdg = RADIAL( chk1Lat, chk1Lon )\n\tLastPosLat = chk0Lat\n"
                            "\tLastPosLon = chk0Lon\n\tNextPosLat = chk1Lat\n"
                            "\tNextPosLon = chk1Lon\n\tNextSidStar = chk1Sid\n"
                            "\tNextAltitude = chk1Alt\n\tNextSpeed = chk0Speed\n");
    }
}

TEST(ChangeCheckpoint, ArrivalAidIsNeverTuned) {
    for (int32_t type : {LEG_NDB, LEG_VOR}) {
        SCOPED_TRACE(type);
        std::vector<PlanLeg> list = PlainLegs(3);
        list[2].type = type;
        list[2].frequency = 110.3;
        std::string text = ChangeCheckpointText(list);
        EXPECT_EQ(BodyOf(text, "Chk1"), ArrivalBody(1));
        // FREQ is part of both ADF1FREQ and NAV1FREQ, so one search rules out either radio line
        // anywhere in the text.
        EXPECT_EQ(text.find("FREQ"), std::string::npos);
    }
}

TEST(ChangeCheckpoint, PlansWithoutALegWriteNoBlock) {
    // One checkpoint: no label at all; none: the first head with -1 and no label.
    EXPECT_EQ(ChangeCheckpointText(PlainLegs(1)),
              kSection + "ChangeCheckpoint:\n\tLeg = Leg + 1\n\n\tENDIF\nRETURN\n");
    EXPECT_EQ(ChangeCheckpointText(PlainLegs(0)),
              kSection + "ChangeCheckpoint:\n\tLeg = Leg + 1\n\tIF Leg<-1 THEN\n\t\tON Leg GOTO "
                         "\n\tENDIF\nRETURN\n");
}

// ---- The generated subroutine run in the interpreter ----

TEST(AdventureBehaviour, ChangeCheckpointMovesOnAndTunesAhead) {
    // Checkpoint 2 is a VOR (113.9, course 87.6), checkpoint 3 an NDB (375).
    TestFlight f = MakeFlight({5, false, false, false, false});
    auto& legs = f.flight.legs;
    const double lats[] = {50.0, 50.2, 50.4, 50.6, 50.8};
    // The script holds altitudes in tenths of these values: 6000 here is expected below as a
    // NextAltitude of 600.
    const double alts[] = {300, 6000, 9000, 12000, 400};
    const double speeds[] = {0, 210, 230, 250, 140};
    const int32_t types[] = {0, 2, 3, 1, 0};
    for (int i = 0; i < 5; ++i) {
        legs[i].type = types[i];
        legs[i].latitude = lats[i];
        legs[i].longitude = 8.0;
        legs[i].altitude = alts[i];
        legs[i].speed = speeds[i];
    }
    legs[2].frequency = 113.9;
    legs[2].course = 87.6;
    legs[3].frequency = 375;
    // The flight has to be complete at this point, since run is built from it.
    Loaded run(&f);
    // The subroutine adds 1 before it jumps, so -1 makes the first call land on Chk0.
    SetVariable(&run.m, "Leg", -1);
    struct Expected {
        double leg, lastLat, nextLat, nextAlt, nextSpeed;
        // A radio keeps its setting until another block tunes it, which is why 113.9 and 88 stay
        // in the rows after the VOR.
        double nav1, obs, adf;
    } expected[] = {
        {0, 50.0, 50.2, 600, 0, 0, 0, 0},
        {1, 50.2, 50.4, 900, 210, 113.9, 88, 0},
        {2, 50.4, 50.6, 1200, 230, 113.9, 88, 375},
        {3, 50.6, 50.8, 0, 250, 113.9, 88, 375},  // towards the arrival: altitude 0
    };
    for (const Expected& e : expected) {
        // The aircraft stands 0.1 degree west of the checkpoint ahead.
        run.m.world.planeLat = e.nextLat;
        run.m.world.planeLon = 7.9;
        run.Call("ChangeCheckpoint");
        EXPECT_EQ(run.Get("Leg"), e.leg);
        EXPECT_DOUBLE_EQ(run.Get("LastPosLat"), e.lastLat) << e.leg;
        EXPECT_DOUBLE_EQ(run.Get("LastPosLon"), 8.0) << e.leg;
        EXPECT_DOUBLE_EQ(run.Get("NextPosLat"), e.nextLat) << e.leg;
        EXPECT_EQ(run.Get("NextAltitude"), e.nextAlt) << e.leg;
        // The speed belongs to the checkpoint behind: the second row expects 210, the speed of leg
        // 1, while its altitude is that of leg 2.
        EXPECT_EQ(run.Get("NextSpeed"), e.nextSpeed) << e.leg;
        EXPECT_EQ(run.Get("NextSidStar"), 0) << e.leg;
        EXPECT_NEAR(run.Get("AirwayHdg"), 270, 0.5) << e.leg;  // the radial the aircraft is on
        EXPECT_DOUBLE_EQ(run.m.world.nav1Frequency, e.nav1) << e.leg;
        EXPECT_EQ(run.m.world.vor1Course, e.obs) << e.leg;
        EXPECT_EQ(run.m.world.adfFrequency, e.adf) << e.leg;
    }
    // Past the last leg Leg still counts on and nothing else moves.
    run.Call("ChangeCheckpoint");
    // Leg 4 fails the test Leg<4, so no block runs and the position of the arrival stays in place.
    EXPECT_EQ(run.Get("Leg"), 4);
    EXPECT_DOUBLE_EQ(run.Get("NextPosLat"), 50.8);
}
