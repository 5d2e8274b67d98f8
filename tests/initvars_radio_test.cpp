#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "initvars/radio_tuning.h"
#include "shell/run_state.h"
#include "tests/support/test_support.h"

namespace {

NavaidRecord Aid(double latitude, double longitude, double frequency) {
    NavaidRecord aid{};
    aid.latitude = latitude;
    aid.longitude = longitude;
    aid.frequency = frequency;
    return aid;
}

std::vector<PlanLeg> RouteFrom(double latitude, double longitude) {
    return {MakeLeg(0, latitude, longitude, 0.0, "DEP", "Departure"),
            MakeLeg(0, latitude + 2.0, longitude + 2.0, 0.0, "ARR", "Arrival")};
}

std::string TuningText() {
    return CaptureScript([] { WriteRadioTuning(script); });
}

TEST(InitVarsRadioTuning, TunesTheNearestAidOfEachKind) {
    StandinFlight flight;
    // The second VOR is nearest, 0.1 degree off on both axes, and sits in the middle so that
    // simply taking the first or last would fail.
    flight.vors = {Aid(48.3, 2.0, 110.0), Aid(48.1, 2.1, 113.9), Aid(47.8, 1.9, 115.0)};
    flight.ndbs = {Aid(48.2, 2.2, 320.0), Aid(48.0, 2.05, 375.0)};
    StandinScope host(&flight);
    LegsScope route(RouteFrom(48.0, 2.0));
    EXPECT_EQ(TuningText(), "\tNAV1_FREQ = 113.90\n\tADF_FREQ = 375.0\n");
    // Every aid is fetched once, and the chosen one of each kind once more.
    EXPECT_EQ(StandinCalls().navaidCount, 2);
    EXPECT_EQ(StandinCalls().getNavaid, 3 + 1 + 2 + 1);
    EXPECT_EQ(StandinCalls().distance, 5);
}

TEST(InitVarsRadioTuning, OnlyAidsStrictlyInsideTheWindowAreMeasured) {
    // An aid qualifies when latitude and longitude each differ by less than 0.5 degree, so 48.5
    // against 48.0 is out and 48.49 is in. The difference is a plain subtraction: 179.9 and -179.8
    // lie 0.3 degree apart on the globe but count as 359.7.
    const struct {
        const char* what;
        double latitude, longitude;
        double aidLatitude, aidLongitude;
        bool tuned;
    } cases[] = {
        {"exactly half a degree north", 48.0, 2.0, 48.5, 2.0, false},
        {"exactly half a degree south", 48.0, 2.0, 47.5, 2.0, false},
        {"exactly half a degree east", 48.0, 2.0, 48.0, 2.5, false},
        {"exactly half a degree west", 48.0, 2.0, 48.0, 1.5, false},
        {"just inside the corner", 48.0, 2.0, 48.49, 2.49, true},
        {"no wrap at the date line", 10.0, 179.9, 10.0, -179.8, false},
        {"close to the date line on the same side", 10.0, 179.9, 10.0, 179.6, true},
    };
    for (const auto& c : cases) {
        StandinFlight flight;
        flight.vors = {Aid(c.aidLatitude, c.aidLongitude, 112.1)};
        StandinScope host(&flight);
        LegsScope route(RouteFrom(c.latitude, c.longitude));
        EXPECT_EQ(TuningText(), c.tuned ? "\tNAV1_FREQ = 112.10\n" : "") << c.what;
        EXPECT_EQ(StandinCalls().distance, c.tuned ? 1 : 0) << c.what;
    }
}

TEST(InitVarsRadioTuning, LowerIndexWinsATie) {
    StandinFlight flight;
    // The last two VORs share a position and the earlier one wins, so a later aid must be strictly
    // closer to replace the current choice.
    flight.vors = {Aid(48.4, 2.0, 114.0), Aid(48.2, 2.0, 116.0), Aid(48.2, 2.0, 117.0)};
    flight.ndbs = {Aid(48.1, 2.1, 400.0), Aid(48.1, 2.1, 410.0)};
    StandinScope host(&flight);
    LegsScope route(RouteFrom(48.0, 2.0));
    EXPECT_EQ(TuningText(), "\tNAV1_FREQ = 116.00\n\tADF_FREQ = 400.0\n");
}

TEST(InitVarsRadioTuning, KindsWithoutAQualifyingAidAreLeftOut) {
    {
        StandinFlight flight;
        flight.vors = {Aid(40.0, 2.0, 113.0)};  // far away
        flight.ndbs = {Aid(48.1, 2.0, 375.0)};
        StandinScope host(&flight);
        LegsScope route(RouteFrom(48.0, 2.0));
        EXPECT_EQ(TuningText(), "\tADF_FREQ = 375.0\n");
    }
    {
        StandinFlight flight;
        flight.vors = {Aid(48.1, 2.0, 113.0)};
        StandinScope host(&flight);
        LegsScope route(RouteFrom(48.0, 2.0));
        EXPECT_EQ(TuningText(), "\tNAV1_FREQ = 113.00\n");
    }
    {
        StandinFlight flight;
        StandinScope host(&flight);
        LegsScope route(RouteFrom(48.0, 2.0));
        EXPECT_EQ(TuningText(), "");
        EXPECT_EQ(StandinCalls().getNavaid, 0);
    }
}

TEST(InitVarsRadioTuning, UnreadablePositionsAreNeverChosen) {
    StandinFlight flight;
    // Comparisons with NaN are false, so the window has to be tested as being inside; a test for
    // being outside would let these aids through.
    flight.vors = {Aid(std::nan(""), 2.0, 113.0), Aid(48.0, std::nan(""), 114.0)};
    StandinScope host(&flight);
    LegsScope route(RouteFrom(48.0, 2.0));
    EXPECT_EQ(TuningText(), "");
    EXPECT_EQ(StandinCalls().distance, 0);
}

TEST(InitVarsRadioTuning, NoLegsNoTuning) {
    StandinFlight flight;
    // The aid sits at 0, 0, where a zeroed departure position would find it, so empty output shows
    // that no position is made up when there are no legs.
    flight.vors = {Aid(0.0, 0.0, 113.0)};
    StandinScope host(&flight);
    LegsScope route({});
    EXPECT_EQ(TuningText(), "");
    EXPECT_EQ(StandinCalls().navaidCount, 0);
}

}  // namespace
