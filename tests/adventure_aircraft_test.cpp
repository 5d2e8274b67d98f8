// The simulated aircraft: the profile from gate to gate, by hand-worked times.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "sim/aircraft.h"
#include "geo/spherical.h"

namespace {

SimCheckpoint Point(const char* ident, double lat, double lon, double alt, double speed) {
    SimCheckpoint c;
    c.ident = ident;
    c.latitude = lat;
    c.longitude = lon;
    c.altitudeFeet = alt;
    c.speedKnots = speed;
    return c;
}

double EventTime(const SimFlight& f, const std::string& text) {
    for (const SimEvent& e : f.events)
        if (e.text == text) return e.time;
    ADD_FAILURE() << "no event " << text;
    return -1;
}

}  // namespace

TEST(AdventureAircraft, GateTakeOffLegsApproachGate) {
    // North along 8 E: 1 degree of latitude is 60.04 nm. The cruise leg is flown at
    // 240 kt, the last 10 nm of the final leg at 140 kt.
    const double nm = GreatCircleDistance(50, 8, 51, 8) / 1852;
    SimFlight f = BuildSimFlight({Point("DEP", 50, 8, 400, 0), Point("MID", 51, 8, 10000, 240),
                                  Point("ARR", 52, 8, 200, 240)});
    double airborne = 120 + 300 + 35;
    EXPECT_DOUBLE_EQ(EventTime(f, "parked at the gate of DEP"), 0);
    EXPECT_DOUBLE_EQ(EventTime(f, "taxiing out to the runway"), 120);
    EXPECT_DOUBLE_EQ(EventTime(f, "airborne from DEP"), airborne);
    // 9600 ft at 2000 ft a minute.
    EXPECT_NEAR(EventTime(f, "level at 10000 ft"), airborne + 288, 1e-6);
    double mid = airborne + nm / 240 * 3600;
    EXPECT_NEAR(EventTime(f, "passing checkpoint 1 MID at 10000 ft"), mid, 1e-6);
    double finalStart = mid + (nm - 10) / 240 * 3600;
    EXPECT_NEAR(EventTime(f, "final approach to ARR"), finalStart, 0.1);
    double touchdown = finalStart + 10.0 / 140 * 3600;
    EXPECT_NEAR(EventTime(f, "touchdown at ARR"), touchdown, 0.1);
    EXPECT_NEAR(EventTime(f, "parked at the gate of ARR"), EventTime(f, "touchdown at ARR") + 30 + 300, 1e-6);
    EXPECT_NEAR(f.endTime, touchdown + 330, 0.1);
    for (size_t i = 1; i < f.events.size(); ++i) EXPECT_LE(f.events[i - 1].time, f.events[i].time);

    SimState gate = SimStateAt(f, 60);
    EXPECT_TRUE(gate.onGround);
    EXPECT_EQ(gate.speedKnots, 0);
    EXPECT_DOUBLE_EQ(gate.lat, 50);
    EXPECT_NEAR(gate.heading, 0, 1e-6);  // lined up with the first leg
    SimState half = SimStateAt(f, (airborne + mid) / 2);
    EXPECT_FALSE(half.onGround);
    EXPECT_NEAR(half.lat, 50.5, 1e-6);
    EXPECT_DOUBLE_EQ(half.altFeet, 10000);
    EXPECT_DOUBLE_EQ(half.speedKnots, 240);
    SimState climbing = SimStateAt(f, airborne + 144);  // half of the climb
    EXPECT_NEAR(climbing.altFeet, 5200, 1e-6);
    SimState onFinal = SimStateAt(f, (finalStart + touchdown) / 2);
    EXPECT_NEAR(onFinal.altFeet, 200 + 5 * 318, 2);  // on a 3 degree glide path
    EXPECT_DOUBLE_EQ(onFinal.speedKnots, 140);
    SimState parked = SimStateAt(f, f.endTime + 100);
    EXPECT_TRUE(parked.onGround);
    EXPECT_DOUBLE_EQ(parked.lat, 52);
    EXPECT_EQ(parked.speedKnots, 0);
}

TEST(AdventureAircraft, ReplannedApproachFliesOverTheFix) {
    SimFlight f = BuildSimFlight({Point("DEP", 50, 8, 0, 0), Point("ARR", 51, 8, 300, 200)});
    double now = EventTime(f, "airborne from DEP") + 600;
    SimApproach a;
    a.fixLat = 50.9;
    a.fixLon = 7.5;
    a.fixAltFeet = 3000;
    a.runwayLat = 51.0;
    a.runwayLon = 7.6;
    a.elevationFeet = 300;
    a.runway = "27L";
    a.airport = "ARR";
    SimState before = SimStateAt(f, now);
    ReplanApproach(&f, now, a);
    SimState same = SimStateAt(f, now);
    EXPECT_NEAR(same.lat, before.lat, 1e-9);
    EXPECT_NEAR(same.altFeet, before.altFeet, 1e-6);
    double fix = EventTime(f, "established on the final approach of runway 27L");
    SimState atFix = SimStateAt(f, fix);
    EXPECT_NEAR(atFix.lat, 50.9, 1e-6);
    EXPECT_NEAR(atFix.lon, 7.5, 1e-6);
    EXPECT_NEAR(atFix.altFeet, 3000, 1e-6);
    SimState landed = SimStateAt(f, EventTime(f, "touchdown at ARR"));
    EXPECT_NEAR(landed.lat, 51.0, 1e-6);
    EXPECT_NEAR(landed.lon, 7.6, 1e-6);
    EXPECT_NEAR(f.endTime, EventTime(f, "parked at the gate of ARR"), 1e-9);
}

TEST(AdventureAircraft, FewerThanTwoCheckpointsGiveNoFlight) {
    EXPECT_TRUE(BuildSimFlight({}).segments.empty());
    EXPECT_TRUE(BuildSimFlight({Point("ONE", 1, 2, 3, 4)}).events.empty());
    SimState s = SimStateAt(SimFlight{}, 100);
    EXPECT_TRUE(s.onGround);
}

// The state found by halving the segments (their starts in order) is the state found by
// looking at every one, at every start, between starts, before the gate, after parking,
// on the ground before take-off and after landing, also after a new approach.
TEST(AdventureAircraft, StateBySegmentsInOrderIsTheStateByEverySegment) {
    SimFlight f = BuildSimFlight({Point("DEP", 50, 8, 400, 0), Point("A", 50.5, 8, 10000, 240),
                                  Point("B", 51, 8.5, 12000, 260), Point("ARR", 52, 8, 200, 240)});
    SimApproach approach;
    approach.fixLat = 51.8;
    approach.fixLon = 8.1;
    approach.fixAltFeet = 3000;
    approach.runwayLat = 52;
    approach.runwayLon = 8;
    approach.runway = "36";
    approach.airport = "ARR";
    ReplanApproach(&f, f.endTime / 2, approach);
    ASSERT_TRUE(f.segmentsInOrder);
    SimFlight everyOne = f;
    everyOne.segmentsInOrder = false;
    std::vector<double> times{-10.0, 0.0, f.endTime, f.endTime + 600, std::nan("")};
    for (const SimSegment& s : f.segments) {
        times.push_back(s.start);
        times.push_back(s.start + s.duration / 3);
    }
    for (double t : times) {
        SCOPED_TRACE(t);
        SimState a = SimStateAt(f, t), b = SimStateAt(everyOne, t);
        EXPECT_EQ(a.onGround, b.onGround);
        for (auto pair : {std::make_pair(a.lat, b.lat), std::make_pair(a.lon, b.lon), std::make_pair(a.altFeet, b.altFeet),
                          std::make_pair(a.heading, b.heading), std::make_pair(a.speedKnots, b.speedKnots)})
            EXPECT_TRUE(pair.first == pair.second || (std::isnan(pair.first) && std::isnan(pair.second)))
                << pair.first << " " << pair.second;
    }
    // A start out of order turns the halving off.
    SimFlight shuffled;
    SimSegment late, early;
    late.start = 10;
    early.start = 5;
    AddSegment(&shuffled, late);
    EXPECT_TRUE(shuffled.segmentsInOrder);
    AddSegment(&shuffled, early);
    EXPECT_FALSE(shuffled.segmentsInOrder);
}
