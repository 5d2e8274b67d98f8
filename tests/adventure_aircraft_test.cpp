// The simulated aircraft: the profile from gate to gate, by hand-worked times.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "sim/simulated_aircraft.h"
#include "geo/spherical.h"

namespace {

// Builds a checkpoint by position. The speed given is that of the leg ending at this point, so the
// first checkpoint of a flight can carry 0.
SimCheckpoint Point(const char* ident, double lat, double lon, double alt, double speed) {
    SimCheckpoint c;
    c.ident = ident;
    c.latitude = lat;
    c.longitude = lon;
    c.altitudeFeet = alt;
    c.speedKnots = speed;
    return c;
}

// Returns the time of the first event whose text matches exactly. A missing event is recorded as a
// failure without stopping the test, and -1 then keeps the later comparisons from passing by
// chance.
double EventTime(const SimFlight& f, const std::string& text) {
    for (const SimEvent& e : f.events)
        if (e.text == text) return e.time;
    ADD_FAILURE() << "no event " << text;
    return -1;
}

}  // namespace

bool HasEvent(const SimFlight& f, const std::string& text) {
    for (const SimEvent& e : f.events)
        if (e.text == text) return true;
    return false;
}

// The flight of the first test: north along 8 E, 1 degree of latitude (60.04 nm) to
// MID at 10000 ft, 240 kt, one more to ARR.
SimFlight NorthFlight() {
    return BuildSimFlight({Point("DEP", 50, 8, 400, 0), Point("MID", 51, 8, 10000, 240), Point("ARR", 52, 8, 200, 240)});
}

const char kDescentFallback[] = "no descent clearance 5 minutes after the descent point: descending from 10000 ft";

TEST(AdventureAircraft, GateTakeOffLegsApproachGate) {
    // Without the script's cues: five minutes at the holding point, then 20 s to line up
    // and the 35 s roll; the cruise leg is flown at 240 kt, five more minutes level at
    // the descent point (MID), the last 10 nm of the final leg at 140 kt.
    const double nm = GreatCircleDistance(50, 8, 51, 8) / 1852;
    SimFlight f = NorthFlight();
    double airborne = 120 + 300 + 300 + 20 + 35;
    EXPECT_DOUBLE_EQ(EventTime(f, "parked at the gate of DEP"), 0);
    EXPECT_DOUBLE_EQ(EventTime(f, "taxiing out to the runway"), 120);
    EXPECT_DOUBLE_EQ(EventTime(f, "stopped at the holding point"), 420);
    EXPECT_DOUBLE_EQ(EventTime(f, "no take-off clearance after 5 minutes at the holding point: lining up"), 720);
    EXPECT_DOUBLE_EQ(EventTime(f, "take-off roll"), 740);
    EXPECT_DOUBLE_EQ(EventTime(f, "airborne from DEP"), airborne);
    // 9600 ft at 2000 ft a minute.
    EXPECT_NEAR(EventTime(f, "level at 10000 ft"), airborne + 288, 1e-6);
    double mid = airborne + nm / 240 * 3600;
    EXPECT_NEAR(EventTime(f, "passing checkpoint 1 MID at 10000 ft"), mid, 1e-6);
    EXPECT_NEAR(EventTime(f, kDescentFallback), mid + 300, 1e-6);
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
    SimState holding = SimStateAt(f, 600);
    EXPECT_TRUE(holding.onGround);
    EXPECT_EQ(holding.speedKnots, 0);
    SimState half = SimStateAt(f, (airborne + mid) / 2);
    EXPECT_FALSE(half.onGround);
    EXPECT_NEAR(half.lat, 50.5, 1e-6);
    EXPECT_DOUBLE_EQ(half.altFeet, 10000);
    EXPECT_DOUBLE_EQ(half.speedKnots, 240);
    SimState climbing = SimStateAt(f, airborne + 144);  // half of the climb
    EXPECT_NEAR(climbing.altFeet, 5200, 1e-6);
    EXPECT_NEAR(SimStateAt(f, mid + 299).altFeet, 10000, 1e-6);  // level while it waits
    EXPECT_NEAR(SimStateAt(f, mid + 360).altFeet, 10000 - 1500, 1e-6);
    SimState onFinal = SimStateAt(f, (finalStart + touchdown) / 2);
    EXPECT_NEAR(onFinal.altFeet, 200 + 5 * 318, 2);  // on a 3 degree glide path
    EXPECT_DOUBLE_EQ(onFinal.speedKnots, 140);
    SimState parked = SimStateAt(f, f.endTime + 100);
    EXPECT_TRUE(parked.onGround);
    EXPECT_DOUBLE_EQ(parked.lat, 52);
    EXPECT_EQ(parked.speedKnots, 0);
}

// The take-off clearance: at the holding point the aircraft lines up at once; while
// taxiing it does not stop; after the five minutes, or a second time, it changes nothing.
TEST(AdventureAircraft, TakeOffClearanceEndsTheWaitAtTheHoldingPoint) {
    struct Case {
        double cue;
        double lineUp;  // when it lines up
        bool stops;     // "stopped at the holding point"
    } cases[] = {{500, 500, true}, {420, 420, false}, {200, 420, false}, {720, 720, true}, {900, 720, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue);
        SimFlight f = NorthFlight();
        ReleaseTakeOffHold(&f, c.cue);
        ReleaseTakeOffHold(&f, c.cue + 30);  // a second clearance: no change
        bool cleared = c.cue < 720;
        EXPECT_EQ(HasEvent(f, "cleared for take-off: lining up"), cleared);
        EXPECT_EQ(HasEvent(f, "no take-off clearance after 5 minutes at the holding point: lining up"), !cleared);
        EXPECT_EQ(HasEvent(f, "stopped at the holding point"), c.stops);
        EXPECT_DOUBLE_EQ(EventTime(f, "take-off roll"), c.lineUp + 20);
        EXPECT_DOUBLE_EQ(EventTime(f, "airborne from DEP"), c.lineUp + 55);
        SimState waiting = SimStateAt(f, c.lineUp - 0.5);
        EXPECT_TRUE(waiting.onGround);
        EXPECT_EQ(waiting.speedKnots, c.stops ? 0 : 15);
        EXPECT_GT(SimStateAt(f, c.lineUp + 1).speedKnots, 0);  // lining up
        EXPECT_FALSE(SimStateAt(f, c.lineUp + 56).onGround);
        // The rest of the flight is as long as before, only sooner.
        SimFlight late = NorthFlight();
        EXPECT_NEAR(late.endTime - f.endTime, 720 - c.lineUp, 1e-6);
        EXPECT_NEAR(EventTime(late, kDescentFallback) - EventTime(f, kDescentFallback), 720 - c.lineUp, 1e-6);
        for (size_t i = 1; i < f.events.size(); ++i) EXPECT_LE(f.events[i - 1].time, f.events[i].time);
    }
}

// The descent clearance: at the descent point (MID) the aircraft leaves 10000 ft at
// once, at 1500 ft a minute; cleared before it, it descends there as planned; after the
// five minutes it has gone on already.
TEST(AdventureAircraft, DescentClearanceEndsTheWaitAtCruiseLevel) {
    SimFlight plain = NorthFlight();
    double mid = EventTime(plain, "passing checkpoint 1 MID at 10000 ft");
    struct Case {
        double cue;      // after MID
        double descent;  // when the descent begins, after MID
    } cases[] = {{100, 100}, {0, 0}, {-200, 0}, {300, 300}, {400, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue);
        SimFlight f = NorthFlight();
        ReleaseDescentHold(&f, mid + c.cue);
        ReleaseDescentHold(&f, mid + c.cue + 60);  // a second clearance: no change
        bool cleared = c.cue < 300;
        EXPECT_EQ(HasEvent(f, "cleared to descend: descending from 10000 ft"), cleared);
        EXPECT_EQ(HasEvent(f, kDescentFallback), !cleared);
        EXPECT_NEAR(SimStateAt(f, mid + c.descent).altFeet, 10000, 1e-6);
        EXPECT_NEAR(SimStateAt(f, mid + c.descent + 60).altFeet, 8500, 1e-6);
        // The path over the ground and the final approach stay those of the plan.
        EXPECT_NEAR(EventTime(f, "final approach to ARR"), EventTime(plain, "final approach to ARR"), 0.01);
        EXPECT_NEAR(SimStateAt(f, mid + 200).lat, SimStateAt(plain, mid + 200).lat, 1e-5);
        for (size_t i = 1; i < f.events.size(); ++i) EXPECT_LE(f.events[i - 1].time, f.events[i].time);
    }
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
    // Over the fix (reached from the south-east, off the final course), then inbound to
    // the runway: established in the first second inside the fix.
    double atFix = now + GreatCircleDistance(before.lat, before.lon, 50.9, 7.5) / 1852 / 200 * 3600;
    SimState fix = SimStateAt(f, atFix);
    EXPECT_NEAR(fix.lat, 50.9, 1e-6);
    EXPECT_NEAR(fix.lon, 7.5, 1e-6);
    EXPECT_NEAR(fix.altFeet, 3000, 1e-6);
    double established = EventTime(f, "established on the final approach of runway 27L");
    EXPECT_GT(established, atFix);
    EXPECT_LE(established, atFix + 1);
    EXPECT_FALSE(EstablishedOnFinal(f, a, atFix - 10));
    SimState landed = SimStateAt(f, EventTime(f, "touchdown at ARR"));
    EXPECT_NEAR(landed.lat, 51.0, 1e-6);
    EXPECT_NEAR(landed.lon, 7.6, 1e-6);
    EXPECT_NEAR(f.endTime, EventTime(f, "parked at the gate of ARR"), 1e-9);
}

// Established by its definition: on the extended centreline outside the fix once within
// the fix's distance + 2 nm of the runway; flying outbound through the final course
// towards the fix, not until it has turned inbound there.
TEST(AdventureAircraft, EstablishedByTheCourseTheHeadingAndTheDistance) {
    SimApproach a;
    a.fixLat = 50.9;  // the fix 6.0 nm south of the runway, on the aircraft's meridian
    a.fixLon = 8;
    a.fixAltFeet = 3000;
    a.runwayLat = 51.0;
    a.runwayLon = 8;
    a.elevationFeet = 300;
    a.fixDistanceNm = 6;
    a.runway = "36";
    a.airport = "ARR";
    SimFlight f = BuildSimFlight({Point("DEP", 50, 8, 0, 0), Point("ARR", 51, 8, 300, 200)});
    double now = EventTime(f, "airborne from DEP") + 300;
    SimState start = SimStateAt(f, now);
    ReplanApproach(&f, now, a);
    // Straight in at 200 kt: 8 nm from the runway (the fix's 6 + 2), at or below 3500 ft.
    double toRunway = GreatCircleDistance(start.lat, start.lon, 51, 8) / 1852;
    double expected = now + (toRunway - 8) / 200 * 3600;
    EXPECT_NEAR(EventTime(f, "established on the final approach of runway 36"), std::ceil(expected), 1.0);
    EXPECT_FALSE(EstablishedOnFinal(f, a, expected - 5));
    EXPECT_TRUE(EstablishedOnFinal(f, a, expected + 5));

    // The same runway landed to the south: the fix lies north of it, and the aircraft
    // from the south flies over the runway and outbound on its way to the fix. Before the
    // runway the radials agree and the heading is that of the runway's radial - 180, but
    // the aircraft is beyond the runway's far end, not outside the fix.
    SimApproach south = a;
    south.fixLat = 51.1;
    south.runway = "18";
    SimFlight g = BuildSimFlight({Point("DEP", 50, 8, 0, 0), Point("ARR", 51, 8, 300, 200)});
    SimState from = SimStateAt(g, now);
    ReplanApproach(&g, now, south);
    double atFix = now + GreatCircleDistance(from.lat, from.lon, 51.1, 8) / 1852 / 200 * 3600;
    double overRunway = now + GreatCircleDistance(from.lat, from.lon, 51.0, 8) / 1852 / 200 * 3600;
    for (double t = overRunway - 120; t < atFix; t += 10) EXPECT_FALSE(EstablishedOnFinal(g, south, t)) << t - now;
    double established = EventTime(g, "established on the final approach of runway 18");
    EXPECT_GT(established, atFix);
    EXPECT_LE(established, atFix + 1);
    // Too high above the fix is not established either.
    SimApproach high = a;
    high.fixAltFeet = 3000 - 600;
    EXPECT_FALSE(EstablishedOnFinal(f, high, expected + 5));
}

// A leg needs two ends. With fewer checkpoints the flight stays empty, and asking an empty flight
// for its state must still give an aircraft on the ground.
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
