// The planner's values, each against the fixture row it comes from: legs and their
// kinds, the top of climb and bottom of descent, runway tables, frequencies, altitude
// windows, radio aids, centres, weather from METARs, the magnetic model, and the files
// as the stand-in host reads them back.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "geo/course_steps.h"
#include "geo/spherical.h"
#include "geo/units.h"
#include "plan/aircraft_profile.h"
#include "plan/centers_file.h"
#include "plan/control_units.h"
#include "plan/cruise_level.h"
#include "plan/latlon_ident.h"
#include "plan/unit_names.h"
#include "plan/flight_plan.h"
#include "plan/plan_output.h"
#include "plan/radio_frequency.h"
#include "plan/wmm.h"
#include "shell/adv_params.h"
#include "standin/flight_file.h"
#include "tests/support/center_choice.h"
#include "tests/support/plan_fixture.h"
#include "tests/support/test_support.h"
#include "text/single_byte_text.h"

namespace {

// Climbs 600 ft per nautical mile (3000 ft/min at 300 kt) and descends 500 ft per
// nautical mile (2000 ft/min at 240 kt): figures easy to follow by hand.
AircraftProfile HandAircraft() {
    AircraftProfile a;
    FindAircraftPreset("A320", &a);
    a.climbRate = 3000;
    a.climbSpeed = 300;
    a.descentRate = 2000;
    a.descentSpeed = 240;
    a.cruiseSpeed = 450;
    a.approachSpeed = 140;
    return a;
}

PlannedFlight Plan(const std::string& line, PlanOptions options = PlanOptions()) {
    if (options.aircraft.climbRate == 0) options.aircraft = HandAircraft();
    Route route;
    std::string error;
    EXPECT_TRUE(ResolveRoute(PlanFixture(), RouteLineTokens(line), &route, &error)) << error;
    PlannedFlight flight;
    EXPECT_TRUE(PlanFlight(PlanFixture(), route, options, &flight, &error)) << error;
    return flight;
}

const char kRoute[] = "EDDF SOBRA NTM DIK UN857 REM LFPG";

double Nm(const PlannedLeg& a, const PlannedLeg& b) {
    return GreatCircleDistance(a.latitude, a.longitude, b.latitude, b.longitude) / kMetresPerNauticalMile;
}

std::vector<std::string> Fields(const std::string& value) {
    std::istringstream in(value);
    std::vector<std::string> f;
    for (std::string w; in >> w;) f.push_back(w);
    return f;
}

size_t IndexOf(const PlannedFlight& f, const std::string& ident) {
    for (size_t i = 0; i < f.legs.size(); ++i)
        if (f.legs[i].ident == ident) return i;
    ADD_FAILURE() << ident;
    return 0;
}

}  // namespace

TEST(PlanFlight, LegsCarryKindsFrequenciesAndCourses) {
    PlanOptions options;
    options.cruiseFeet = 30000;
    PlannedFlight f = Plan(kRoute, options);
    std::vector<std::string> idents;
    std::vector<int> types;
    for (const PlannedLeg& leg : f.legs) {
        idents.push_back(leg.ident);
        types.push_back(leg.type);
    }
    // No top-of-climb leg; the descent point (kind 12) stays.
    EXPECT_EQ(idents, (std::vector<std::string>{"EDDF", "SOBRA", "NTM", "DIK", "LASAT", "BODRU", "CHV", "REM", "BOD",
                                                "LFPG"}));
    EXPECT_EQ(types, (std::vector<int>{0, 0, 3, 3, 0, 0, 1, 3, 12, 0}));
    const PlannedLeg& ntm = f.legs[2];  // "3 49.947 6.561 1690 11690 130 1.000 NTM NATTENHEIM VORTAC"
    EXPECT_DOUBLE_EQ(ntm.latitude, 49.947);
    EXPECT_DOUBLE_EQ(ntm.frequency, 116.90);
    EXPECT_EQ(ntm.name, "NATTENHEIM VORTAC");
    // The course towards the VOR, in its slaved reference (variation 1.0 east): the
    // course from SOBRA arriving at NTM, less one degree.
    const PlannedLeg& sobra = f.legs[1];
    double inbound = InitialTrueCourse(ntm.latitude, ntm.longitude, sobra.latitude, sobra.longitude) + 180.0;
    EXPECT_DOUBLE_EQ(ntm.course, std::round(inbound - 1.0));
    EXPECT_GT(ntm.course, 260);
    EXPECT_LT(ntm.course, 275);
    const PlannedLeg& dik = f.legs[3];  // variation -1.000: one degree more
    double dikInbound = InitialTrueCourse(dik.latitude, dik.longitude, ntm.latitude, ntm.longitude) + 180.0;
    EXPECT_DOUBLE_EQ(dik.course, std::round(dikInbound + 1.0));
    EXPECT_DOUBLE_EQ(dik.frequency, 114.40);
    const PlannedLeg& chv = f.legs[6];  // "2 49.78 4.64 0 417 50 0.000 CHV CHARLEVILLE NDB"
    EXPECT_DOUBLE_EQ(chv.frequency, 417.0);
    EXPECT_DOUBLE_EQ(chv.course, 0.0);
    // Airports: their elevations ("1 364 ... EDDF", "1 392 ... LFPG"); the arrival at
    // the approach speed.
    EXPECT_DOUBLE_EQ(f.legs.front().altitude, 364);
    EXPECT_DOUBLE_EQ(f.legs.front().speed, 0);
    EXPECT_DOUBLE_EQ(f.legs.back().altitude, 392);
    EXPECT_DOUBLE_EQ(f.legs.back().speed, 140);
    EXPECT_EQ(f.legs.back().name, "Paris Charles de Gaulle");
}

TEST(PlanFlight, TopOfClimbAndBottomOfDescentWhereTheProfilePutsThem) {
    PlanOptions options;
    options.cruiseFeet = 30000;
    PlannedFlight f = Plan(kRoute, options);
    for (const PlannedLeg& leg : f.legs) EXPECT_NE(leg.type, 11) << leg.ident;
    size_t bod = IndexOf(f, "BOD");
    // By hand: (30000 - 364) ft at 600 ft/nm is 49.3933 nm of climb; (30000 - 392) ft
    // at 500 ft/nm is 59.216 nm of descent.
    EXPECT_NEAR(f.topOfClimbNm, 49.3933, 0.001);
    EXPECT_NEAR(f.totalNm - f.descentPointNm, 59.216, 0.001);
    EXPECT_NEAR(Nm(f.legs[bod], f.legs.back()), 59.216, 0.001);
    EXPECT_NEAR(Nm(f.legs[bod - 1], f.legs[bod]) + Nm(f.legs[bod], f.legs.back()), Nm(f.legs[bod - 1], f.legs.back()),
                0.001);  // on the leg from REM to LFPG
    EXPECT_EQ(f.legs[bod].type, 12);
    EXPECT_DOUBLE_EQ(f.legs[bod].altitude, 30000);
    // SOBRA lies in the climb: 364 ft plus 600 ft for each mile from the airport.
    EXPECT_DOUBLE_EQ(f.legs[1].altitude, std::round(364 + 600 * Nm(f.legs[0], f.legs[1])));
    EXPECT_DOUBLE_EQ(f.legs[1].speed, 300);
    EXPECT_DOUBLE_EQ(f.legs[2].altitude, 30000);  // NTM, past the top of climb
    EXPECT_DOUBLE_EQ(f.legs[2].speed, 450);
}

TEST(PlanFlight, AShortRouteClimbsOnlyToWhereClimbAndDescentMeet) {
    PlanOptions options;
    options.cruiseFeet = 30000;
    PlannedFlight f = Plan("EDDF EDFH", options);
    ASSERT_EQ(f.legs.size(), 3u);
    const PlannedLeg& bod = f.legs[1];
    EXPECT_EQ(bod.type, 12);
    EXPECT_DOUBLE_EQ(f.topOfClimbNm, f.descentPointNm);
    double up = Nm(f.legs[0], bod), down = Nm(bod, f.legs[2]);
    // The climb line from 364 ft and the descent line to 1187 ft ("1 1187 ... EDFH")
    // meet at the top.
    EXPECT_NEAR(bod.altitude, 364 + 600 * up, 0.5);
    EXPECT_NEAR(bod.altitude, 1187 + 500 * down, 0.5);
    EXPECT_LT(bod.altitude, 30000);
}

std::vector<std::string> LegIdents(const PlannedFlight& f) {
    std::vector<std::string> idents;
    for (const PlannedLeg& leg : f.legs) idents.push_back(leg.ident);
    return idents;
}

// Latitude/longitude points: ARINC 424's five characters on whole degrees, the letter
// telling the quadrant (N north-west, E north-east, S south-east, W south-west), at the
// end below 100 degrees of longitude and in the middle from 100 on; else WPTnn.
TEST(PlanFlight, LatitudeLongitudePointsGetShortIdents) {
    struct Case {
        double lat, lon;
        const char* ident;
    } cases[] = {{51, -15, "5115N"},  {47, -50, "4750N"}, {51, 15, "5115E"},   {-10, 20, "1020S"},
                 {-10, -20, "1020W"}, {5, -5, "0505N"},   {50, -140, "50N40"}, {50, 140, "50E40"},
                 {-35, 170, "35S70"}, {-35, -170, "35W70"}, {0, 0, "0000E"},  {50, 8.5, "WPT01"},
                 {50.0001, 8, "WPT01"}};
    for (const Case& c : cases) {
        int sequence = 0;
        EXPECT_EQ(LatLonShortIdent(c.lat, c.lon, &sequence), c.ident) << c.lat << " " << c.lon;
    }
    int sequence = 98;
    EXPECT_EQ(LatLonShortIdent(50.5, 8, &sequence), "WPT99");
    EXPECT_EQ(LatLonShortIdent(50.5, 8, &sequence), "W0100");
    // On a route: the points in their order, the others numbered from 1.
    PlannedFlight f = Plan("EDDF 50N006E 4930N00300E 49.5N3.5E LFPG");
    std::vector<std::string> idents;
    for (const PlannedLeg& leg : f.legs)
        if (leg.type != 12) idents.push_back(leg.ident);
    EXPECT_EQ(idents, (std::vector<std::string>{"EDDF", "5006E", "WPT01", "WPT02", "LFPG"}));
}

// A route point less than 3 nm from the departure or the arrival airport is left out:
// FRANK 0.5 nm from EDDF (its first runway's midpoint), PGNER 1.0 nm from LFPG; FFM at
// 3.06 nm stays.
TEST(PlanFlight, RoutePointsOverheadTheAirportsAreDropped) {
    struct Case {
        const char* route;
        std::vector<std::string> idents, dropped;
    } cases[] = {
        {"EDDF FRANK SOBRA PGNER LFPG", {"EDDF", "SOBRA", "BOD", "LFPG"}, {"FRANK", "PGNER"}},
        {"EDDF FFM SOBRA LFPG", {"EDDF", "FFM", "SOBRA", "BOD", "LFPG"}, {}},
        {"LFPG PGNER EDDF", {"LFPG", "BOD", "EDDF"}, {"PGNER"}},
    };
    for (const Case& c : cases) {
        PlannedFlight f = Plan(c.route);
        EXPECT_EQ(LegIdents(f), c.idents) << c.route;
        EXPECT_EQ(f.droppedPoints, c.dropped) << c.route;
    }
}

// Without --cruise: the highest level of the direction (odd thousands eastbound, even
// westbound, by the magnetic track from departure to arrival) up to the aircraft's own
// whose climb and descent take at most two thirds of the route. By hand, EDDF-LFPG is
// 242.17 nm (two thirds: 161.4); an A320 climbs 517 ft/nm and descends 414 ft/nm: 34000
// ft take 146.2 nm, 35000 ft 150.6; a B744 (387 and 400 ft/nm) at 32000 ft 160.7 nm, at
// 34000 ft 170.9. EDDF-EDFH is 50.3 nm (33.6): an A320 at 8000 ft takes 31.2 nm, at
// 10000 ft more.
TEST(PlanFlight, DefaultCruiseFitsTheDistanceAndTheDirection) {
    struct Case {
        const char* route;
        const char* aircraft;
        int cruiseGiven, expected;
    } cases[] = {
        {"EDDF LFPG", "A320", 0, 34000},  // westbound: even
        {"LFPG EDDF", "A320", 0, 35000},  // eastbound: odd, the A320's own
        {"EDDF LFPG", "B744", 0, 32000},  // FL340 leaves too little cruise
        {"EDDF EDFH", "A320", 0, 8000},
        {"LFPG EDDF", "C172", 0, 5000},   // its 6500 ft is no eastbound level
        {"EDDF LFPG", "A320", 31000, 31000},  // --cruise wins
        {"EDDF LFPG", "A320", 35000, 35000},
    };
    for (const Case& c : cases) {
        PlanOptions options;
        ASSERT_TRUE(FindAircraftPreset(c.aircraft, &options.aircraft));
        options.cruiseFeet = c.cruiseGiven;
        PlannedFlight f = Plan(c.route, options);
        EXPECT_DOUBLE_EQ(f.cruiseFeet, c.expected) << c.route << " " << c.aircraft;
    }
    EXPECT_TRUE(EastboundLevel(0));
    EXPECT_TRUE(EastboundLevel(179.9));
    EXPECT_FALSE(EastboundLevel(180));
    EXPECT_FALSE(EastboundLevel(-10));
    EXPECT_TRUE(EastboundLevel(370));
}

// An airway's entry point is the point of that name on the airway: the NDB LASAT lies
// nearer DIK than the fix LASAT of UN857. Without an airway after it, the nearest.
TEST(PlanFlight, AnAirwaysEntryIsThePointOfItsNameOnTheAirway) {
    struct Case {
        const char* route;
        std::vector<std::string> idents;
        double lasatLongitude;
    } cases[] = {
        {"EDDF DIK LASAT UN857 REM LFPG", {"EDDF", "DIK", "LASAT", "BODRU", "CHV", "REM", "LFPG"}, 5.40},
        {"EDDF DIK LASAT LFPG", {"EDDF", "DIK", "LASAT", "LFPG"}, 6.00},
    };
    for (const Case& c : cases) {
        Route route;
        std::string error;
        ASSERT_TRUE(ResolveRoute(PlanFixture(), RouteLineTokens(c.route), &route, &error)) << c.route << ": " << error;
        std::vector<std::string> idents;
        for (const RoutePoint& p : route.points) idents.push_back(p.ident);
        EXPECT_EQ(idents, c.idents) << c.route;
        EXPECT_DOUBLE_EQ(route.points[2].longitude, c.lasatLongitude) << c.route;
    }
}

// XRWY's rows: "50 12000 ATIS arr", "50 12100 ATIS dep", "55 12300 XRWY TCA", "55 12400
// XRWY APPROACH", "56 12500 XRWY CLASS C".
TEST(PlanFlight, AtisOfEachSideAndApproachOverAdvisoryUnits) {
    PlannedFlight from = Plan("XRWY EDDF");
    EXPECT_EQ(from.params.atisDepartureFreq, "121.00");
    EXPECT_EQ(from.params.departureFreq, "124.00");  // not the CLASS C row, nor the TCA
    EXPECT_EQ(from.params.atisArrivalFreq, "118.02");  // EDDF's only ATIS
    PlannedFlight to = Plan("EDDF XRWY");
    EXPECT_EQ(to.params.atisArrivalFreq, "120.00");
    EXPECT_EQ(to.params.approachArrivalFreq, "124.00");
    EXPECT_TRUE(IsAdvisoryUnit("KANSAI TCA"));
    EXPECT_TRUE(IsAdvisoryUnit("Class C"));
    EXPECT_TRUE(IsAdvisoryUnit("LYNEHAM RADAR (MIL)"));
    EXPECT_FALSE(IsAdvisoryUnit("KANSAI APPROACH"));
    EXPECT_FALSE(IsAdvisoryUnit("INFORMAL"));
}

TEST(PlanFlight, RunwayTablesFromTheThresholdsAndTheLocalisers) {
    PlanOptions options;  // no date: the variation of the nearest VOR
    // Chosen ends all stay, whatever their aid: the values of each kind of end.
    options.arrivalRunways = {"09L", "27R", "08R", "26L"};
    PlannedFlight f = Plan(kRoute, options);
    // Departure: EDDF, nearest VOR FFM with variation 1.0 east.
    ASSERT_EQ(f.departureRunwayValues.size(), 4u);
    const char* depNames[] = {"07C", "25C", "18", "36"};
    const double ends[4][4] = {{50.032617, 8.534631, 50.045128, 8.586981},
                               {50.045128, 8.586981, 50.032617, 8.534631},
                               {50.034196, 8.525931, 49.998417, 8.526083},
                               {49.998417, 8.526083, 50.034196, 8.525931}};
    for (int i = 0; i < 4; ++i) {
        std::vector<std::string> v = Fields(f.departureRunwayValues[i]);
        ASSERT_EQ(v.size(), 3u) << f.departureRunwayValues[i];
        EXPECT_EQ(v[0], depNames[i]);
        double course = InitialTrueCourse(ends[i][0], ends[i][1], ends[i][2], ends[i][3]);
        EXPECT_EQ(std::stoi(v[1]), static_cast<int>(std::lround(course - 1.0)));
        EXPECT_EQ(v[1].size(), 3u);  // 069, not 69
        EXPECT_NEAR(std::stod(v[2]),
                    GreatCircleDistance(ends[i][0], ends[i][1], ends[i][2], ends[i][3]) / 0.3048, 0.5);
    }
    EXPECT_EQ(Fields(f.departureRunwayValues[0])[1], "069");
    EXPECT_NEAR(std::stod(Fields(f.departureRunwayValues[0])[2]), 13080, 10);

    // Arrival: LFPG's 09L (ILS, glide slope 3.20, 300 m displaced threshold), 27R
    // (ILS, 3.00), 08R (nothing), 26L (localiser only).
    ASSERT_EQ(f.arrivalRunwayValues.size(), 4u);
    std::vector<std::string> r09 = Fields(f.arrivalRunwayValues[0]);
    std::vector<std::string> r27 = Fields(f.arrivalRunwayValues[1]);
    std::vector<std::string> r08 = Fields(f.arrivalRunwayValues[2]);
    std::vector<std::string> r26 = Fields(f.arrivalRunwayValues[3]);
    ASSERT_EQ(r09.size(), 9u);
    ASSERT_EQ(r27.size(), 9u);
    ASSERT_EQ(r08.size(), 8u);
    ASSERT_EQ(r26.size(), 9u);
    EXPECT_EQ(r27[0], "27R");
    // The localiser's true course ("4 ... 266.600 IGLE LFPG 27R") in whole degrees,
    // not the runway's own (the true course from the 27R threshold to the 09L end,
    // 265.4); 09L's localiser is on 86.600; 08R, without one, has the runway's.
    EXPECT_NEAR(InitialTrueCourse(49.026678, 2.561694, 49.024736, 2.524890), 265.4, 0.1);
    EXPECT_EQ(r27[1], "267");
    EXPECT_EQ(r09[1], "087");
    EXPECT_EQ(r26[1], "267");  // "5 ... 266.600 ILQ LFPG 26L LOC"
    EXPECT_EQ(std::stoi(r08[1]), std::lround(InitialTrueCourse(48.992929, 2.565816, 48.994863, 2.602438)));
    EXPECT_EQ(r27[3], "10");
    // 392 ft + 10 nm x tan 3.00 (3184 ft) = 3576, to the nearest 100 ft.
    EXPECT_EQ(r27[4], "3600");
    EXPECT_EQ(r27[5], "49.026678");
    EXPECT_EQ(r27[6], "2.561694");
    EXPECT_EQ(r27[7], "110.35");  // "4 ... 11035 ... IGLE LFPG 27R"
    EXPECT_EQ(r27[8], "ILS");
    // 392 ft + 10 nm x tan 3.20 (3397 ft) = 3789.
    EXPECT_EQ(r09[4], "3800");
    EXPECT_EQ(r09[7], "110.10");
    // The 09L threshold lies 300 m into the runway from its end.
    double lat = std::stod(r09[5]), lon = std::stod(r09[6]);
    EXPECT_NEAR(GreatCircleDistance(49.024736, 2.524890, lat, lon), 300.0, 0.5);
    EXPECT_NEAR(GreatCircleDistance(lat, lon, 49.026678, 2.561694) + 300.0,
                GreatCircleDistance(49.024736, 2.524890, 49.026678, 2.561694), 0.5);
    EXPECT_EQ(r08[7], "0");
    EXPECT_EQ(r26[7], "108.35");  // "5 ... 10835 ... ILQ LFPG 26L LOC"
    EXPECT_EQ(r26[8], "LLZ");
    EXPECT_EQ(r26[4], "3600");  // no glide slope: 3 degrees
    // Every field fits the width the plug-in's table gives it.
    const size_t widths[] = {4, 4, 9, 9, 9, 19, 19, 11, 11};
    for (const std::string& value : f.arrivalRunwayValues) {
        std::vector<std::string> v = Fields(value);
        for (size_t k = 0; k < v.size(); ++k) EXPECT_LE(v[k].size(), widths[k]) << value;
        EXPECT_LE(value.size(), 79u);
    }
}

std::vector<std::string> Designators(const std::vector<std::string>& values) {
    std::vector<std::string> d;
    for (const std::string& v : values) d.push_back(Fields(v)[0]);
    return d;
}

// XRWY (apt.dat): 04R/22L 8000 ft, then 04L/22R 9000 ft (headings 040 and 041), then
// 09/27 4000 ft with 27's threshold 200 m in (3344 ft to land); an ILS on 22R, a
// localiser alone on 04R. The presets' lengths (feet, take-off/landing): A320
// 7000/5000, AT72 4500/3500, C172 2000/1500, B744 11000/7000.
TEST(PlanFlight, RunwayTablesKeepTheEndsTheAircraftCanUse) {
    struct Case {
        const char* route;
        const char* aircraft;  // preset; "" an aircraft file without runway lengths
        std::vector<std::string> runways;  // departure (route from XRWY) or arrival table
        std::string error;                 // "" when the plan succeeds
    };
    // The fixture's runway lengths, end to end and (27) from its threshold, in feet.
    long longest = std::lround(GreatCircleDistance(45.002, 9.99, 45.020617, 10.012897) / 0.3048);
    long landing27 = std::lround((GreatCircleDistance(44.99, 10.0, 44.99, 10.015503) - 200.0) / 0.3048);
    EXPECT_NEAR(longest, 9000, 10);
    EXPECT_NEAR(landing27, 3344, 10);
    const Case cases[] = {
        // Departures: long enough, the longest runway first, its ends in file order.
        {"XRWY EDDF", "A320", {"04L", "22R", "04R", "22L"}, ""},
        {"XRWY EDDF", "C172", {"04L", "22R", "04R", "22L", "09", "27"}, ""},
        {"XRWY EDDF", "AT72", {"04L", "22R", "04R", "22L"}, ""},  // 09/27: 4000 < 4500
        {"XRWY EDDF", "", {"04L", "22R", "04R", "22L", "09", "27"}, ""},
        {"XRWY EDDF", "B744", {}, "XRWY has no runway of the 11000 ft the aircraft needs to take off (its longest: 04L/22R, " +
                                               std::to_string(longest) + " ft)"},
        // Arrivals: of one direction the ILS end (22R), else the localiser's (04R).
        {"EDDF XRWY", "A320", {"04R", "22R"}, ""},
        {"EDDF XRWY", "B744", {"04R", "22R"}, ""},
        {"EDDF XRWY", "C172", {"04R", "22R", "09", "27"}, ""},
        {"EDDF XRWY", "AT72", {"04R", "22R", "09"}, ""},  // 27 lands on 3344 ft
        {"EDDF XRWY", "", {"04R", "22R", "09", "27"}, ""},
        // LFPG: 08R (no aid) beside 09L (ILS), 26L (localiser) beside 27R (ILS).
        {"EDDF LFPG", "A320", {"09L", "27R"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.aircraft);
        PlanOptions options;
        if (*c.aircraft) {
            ASSERT_TRUE(FindAircraftPreset(c.aircraft, &options.aircraft));
        } else {
            TempDir dir;
            WriteFileBytes(dir.file("a.json"), R"({"name": "Own", "craftType": 1})");
            std::string error;
            ASSERT_TRUE(LoadAircraftFile(dir.file("a.json"), &options.aircraft, &error)) << error;
            EXPECT_EQ(options.aircraft.takeoffRunwayFeet, 0);
        }
        Route route;
        std::string error;
        ASSERT_TRUE(ResolveRoute(PlanFixture(), RouteLineTokens(c.route), &route, &error)) << error;
        PlannedFlight f;
        bool planned = PlanFlight(PlanFixture(), route, options, &f, &error);
        if (!c.error.empty()) {
            EXPECT_FALSE(planned);
            EXPECT_EQ(error, c.error);
            continue;
        }
        ASSERT_TRUE(planned) << error;
        bool fromXrwy = std::string(c.route).rfind("XRWY", 0) == 0;
        EXPECT_EQ(Designators(fromXrwy ? f.departureRunwayValues : f.arrivalRunwayValues), c.runways);
    }
    // A chosen end too short is refused with its length.
    PlanOptions options;
    ASSERT_TRUE(FindAircraftPreset("A320", &options.aircraft));
    options.arrivalRunways = {"27"};
    Route route;
    std::string error;
    ASSERT_TRUE(ResolveRoute(PlanFixture(), RouteLineTokens("EDDF XRWY"), &route, &error));
    PlannedFlight f;
    EXPECT_FALSE(PlanFlight(PlanFixture(), route, options, &f, &error));
    EXPECT_EQ(error, "--arr-runway: XRWY runway 27 is " + std::to_string(landing27) +
                         " ft long, shorter than the 5000 ft the aircraft needs to land");
}

// XUSE's runway-use rules (apt.dat): "Calm and west flow" (wind up to 5 kt from
// anywhere, or from 180-359) lands jets on 27 and departs them from 27 and 22; "East
// flow" (from 000-179) uses 09, and lands props on 04. 09/27 is 10 000 ft, 04/22 9000.
// The tables keep the runways of any flow for the class, those of the wind's flow first.
TEST(PlanFlight, RunwayUseRulesOrderTheTablesByTheWindsFlow) {
    struct Case {
        const char* aircraft;
        const char* metar;  // at XUSE; "" none: calm
        std::string departures, arrivals, flow;
    } cases[] = {
        {"A320", "", "27 22 09", "27 09", "Calm and west flow"},
        {"A320", "XUSE 25003KT Q1015", "27 22 09", "27 09", "Calm and west flow"},   // 5 kt or less
        {"A320", "XUSE 27015KT Q1015", "27 22 09", "27 09", "Calm and west flow"},
        {"A320", "XUSE 09015KT Q1015", "09 27 22", "09 27", "East flow"},
        {"A320", "XUSE 17520G30KT Q1015", "09 27 22", "09 27", "East flow"},
        // Props land on 04 in the east flow only; no rule gives them departures, so
        // every usable end stays, the longest first.
        {"C172", "", "09 27 04 22", "04", "East flow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.aircraft) + " " + c.metar);
        PlanOptions options;
        ASSERT_TRUE(FindAircraftPreset(c.aircraft, &options.aircraft));
        options.metarDeparture = c.metar;
        PlannedFlight from = Plan("XUSE EDDF", options);
        std::string deps;
        for (const std::string& d : Designators(from.departureRunwayValues)) deps += (deps.empty() ? "" : " ") + d;
        EXPECT_EQ(deps, c.departures);
        options.metarDeparture.clear();
        options.metarArrival = c.metar;
        PlannedFlight to = Plan("EDDF XUSE", options);
        std::string arrs;
        for (const std::string& d : Designators(to.arrivalRunwayValues)) arrs += (arrs.empty() ? "" : " ") + d;
        EXPECT_EQ(arrs, c.arrivals);
        EXPECT_EQ(to.arrivalFlow, c.flow);
    }
    // Runways the user chose are the table, whatever the rules.
    PlanOptions options;
    ASSERT_TRUE(FindAircraftPreset("A320", &options.aircraft));
    options.arrivalRunways = {"22"};
    EXPECT_EQ(Designators(Plan("EDDF XUSE", options).arrivalRunwayValues), std::vector<std::string>{"22"});
}

TEST(PlanFlight, RunwayChoicesRestrictTheTables) {
    PlanOptions options;
    options.aircraft = HandAircraft();
    options.departureRunways = {"25C"};
    options.arrivalRunways = {"27R", "26L"};
    PlannedFlight f = Plan(kRoute, options);
    ASSERT_EQ(f.departureRunwayValues.size(), 1u);
    EXPECT_EQ(Fields(f.departureRunwayValues[0])[0], "25C");
    ASSERT_EQ(f.arrivalRunwayValues.size(), 2u);
    EXPECT_EQ(Fields(f.arrivalRunwayValues[1])[0], "26L");

    Route route;
    std::string error;
    ASSERT_TRUE(ResolveRoute(PlanFixture(), RouteLineTokens(kRoute), &route, &error));
    options.arrivalRunways = {"27X"};
    PlannedFlight g;
    EXPECT_FALSE(PlanFlight(PlanFixture(), route, options, &g, &error));
    EXPECT_EQ(error, "--arr-runway: LFPG has no runway \"27X\" (its runways: 09L, 27R, 08R, 26L)");
}

TEST(PlanFlight, FrequenciesAndAltitudeWindowsFromTheAirports) {
    PlannedFlight f = Plan(kRoute);
    const PlannedParams& p = f.params;
    EXPECT_EQ(p.atisDepartureFreq, "118.02");    // "50 11802 ATIS"
    EXPECT_EQ(p.clearanceFreq, "121.90");        // "52 12190 DELIVERY"
    EXPECT_EQ(p.groundDepartureFreq, "121.80");  // "53 12180 GROUND"
    EXPECT_EQ(p.towerDepartureFreq, "119.90");   // "54 11990 TOWER"
    EXPECT_EQ(p.departureFreq, "120.15");        // "56 12015 LANGEN DEPARTURE"
    EXPECT_EQ(p.atisArrivalFreq, "127.12");
    EXPECT_EQ(p.groundArrivalFreq, "121.60");
    EXPECT_EQ(p.towerArrivalFreq, "118.65");
    EXPECT_EQ(p.approachArrivalFreq, "125.82");  // "55 12582 DE GAULLE APPROACH"
    EXPECT_EQ(p.flightServiceFreq, "0");
    // 364 ft and 392 ft: windows 2000 ft above, rounded up to thousands.
    EXPECT_EQ(p.departureMinAlt, 3000);
    EXPECT_EQ(p.departureMaxAlt, 9000);
    EXPECT_EQ(p.arrivalMinAlt, 3000);
    EXPECT_EQ(p.arrivalMaxAlt, 10000);
    EXPECT_EQ(p.missedApproachAlt, 4000);
    EXPECT_EQ(p.minApproachSpeed, 130);
    EXPECT_EQ(p.maxApproachSpeed, 160);
    EXPECT_EQ(p.flags, DefaultPlanFlags());

    // A strip without a tower: its common traffic frequency ("51 12300 CTAF") stands
    // in for tower, ground and approach; no ATIS.
    PlannedFlight s = Plan("EDDF XSTR");
    EXPECT_EQ(s.params.towerArrivalFreq, "123.00");
    EXPECT_EQ(s.params.groundArrivalFreq, "123.00");
    EXPECT_EQ(s.params.approachArrivalFreq, "123.00");
    EXPECT_EQ(s.params.atisArrivalFreq, "0");
    EXPECT_EQ(s.arrivalRunwayValues.size(), 2u);
    EXPECT_EQ(Fields(s.arrivalRunwayValues[0])[4], "3300");  // 100 ft + 3184 ft
}

TEST(PlanFlight, RadioAidsNearTheDepartureAndCentersAlongTheRoute) {
    PlannedFlight f = Plan(kRoute);
    ASSERT_EQ(f.vors.size(), 1u);  // FFM; FAR AWAY at 51.5N is outside
    EXPECT_DOUBLE_EQ(f.vors[0].frequency, 114.20);
    ASSERT_EQ(f.ndbs.size(), 1u);
    EXPECT_DOUBLE_EQ(f.ndbs[0].frequency, 423);
    TempDir dir;
    WriteFileBytes(dir.file("c.csv"), "name, latitude, longitude, range, frequency, lower, upper\n"
                                      "# the upper area\nRHEIN RADAR, 50.0, 7.0, 150, 133.65, 24500, 66000\n");
    PlanOptions options;
    std::string error;
    ASSERT_TRUE(ReadCentersFile(dir.file("c.csv"), &options.centers, &error)) << error;
    options.centersGiven = true;
    PlannedFlight g = Plan(kRoute, options);
    ASSERT_EQ(g.centers.size(), 1u);
    EXPECT_EQ(g.centers[0].name, "RHEIN RADAR");
    EXPECT_DOUBLE_EQ(g.centers[0].range, 150);
    EXPECT_DOUBLE_EQ(g.centers[0].minAltitude, 24500);
    EXPECT_DOUBLE_EQ(g.centers[0].maxAltitude, 66000);
    EXPECT_DOUBLE_EQ(g.centers[0].frequency, 133.65);

    const char* bad[][2] = {{"A, 50, 7, 100, 133.1, 0\n", "c.csv:1: 7 fields expected"},
                            {"A, 50, east, 100, 133.1, 0, 1\n", "c.csv:1: longitude \"east\" is not a number"},
                            {"# x\nA, 95, 7, 100, 133.1, 0, 1\n", "c.csv:2: a centre needs"}};
    for (auto& b : bad) {
        WriteFileBytes(dir.file("c.csv"), b[0]);
        std::vector<PlannedCenter> centers;
        EXPECT_FALSE(ReadCentersFile(dir.file("c.csv"), &centers, &error));
        EXPECT_NE(error.find(b[1]), std::string::npos) << error;
    }
}

// The units a pilot is handed to, in the order flown (the host's order is the reverse),
// and what the plug-in's rule calls along the legs: the departure's own unit, the
// en-route units, the arrival's approach unit, each once.
TEST(PlanFlight, ControlUnitsAPilotIsHandedTo) {
    struct Unit {
        std::string name, fullName;
        double frequency;
    };
    struct Case {
        const char* route;
        std::vector<Unit> flown;
    } cases[] = {
        // EDDF's "56 LANGEN DEPARTURE"; EDFH's "55 HAHN RADAR" (en route by its name);
        // LFPG's "55 DE GAULLE APPROACH". Not ELLX's "APP" (an overflown airport's
        // approach), nor its "LUXEMBOURG RADAR" (HAHN RADAR's frequency), nor its
        // "LUXEMBOURG CTR (MIL)" (military, and others exist), nor EDDK's LANGEN RADAR
        // (more than 40 nm off the route).
        {"EDDF SOBRA NTM DIK UN857 REM LFPG",
         {{"EDDF", "LANGEN DEPARTURE", 120.15}, {"EDFH", "HAHN RADAR", 125.05}, {"LFPG", "DE GAULLE APPROACH", 125.82}}},
        // No en-route row near the route: one general entry for the region L (of LFPG),
        // on the plug-in's own general frequency; XRWY's approach, not its TCA.
        {"LFPG XRWY",
         {{"LFPG", "DE GAULLE APPROACH", 125.82},
          {"LACC", "GENERAL EN-ROUTE CONTROL (REGION L)", 133.10},
          {"XRWY", "XRWY APPROACH", 124.00}}},
        // Back to the departure: its departure unit alone (circles round one airport
        // cannot hand over); EDFH's HAHN RADAR lies on no en-route stretch (the 66 nm
        // route is the two airports' halves).
        {"EDDF SOBRA EDDF", {{"EDDF", "LANGEN DEPARTURE", 120.15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        PlannedFlight f = Plan(c.route);
        ASSERT_EQ(f.centers.size(), c.flown.size());
        std::vector<std::string> names;
        for (size_t i = 0; i < c.flown.size(); ++i) {
            const PlannedCenter& center = f.centers[c.flown.size() - 1 - i];
            EXPECT_EQ(center.name, c.flown[i].name);
            EXPECT_EQ(center.fullName, c.flown[i].fullName);
            EXPECT_DOUBLE_EQ(center.frequency, c.flown[i].frequency);
            EXPECT_EQ(center.centerType, 1);
            EXPECT_LE(center.name.size(), 5u);
            names.push_back(c.flown[i].name);
        }
        EXPECT_EQ(CentersCalledAlong(f), names);
    }
    // The departure's and arrival's circles are round their airports.
    PlannedFlight f = Plan(kRoute);
    EXPECT_DOUBLE_EQ(f.centers.back().latitude, 50.0388725);  // EDDF's first runway's midpoint
    EXPECT_DOUBLE_EQ(f.centers.front().latitude, 49.025707);   // LFPG's

    struct Names {
        const char *a, *b;
        bool same;
    } names[] = {{"MC GUIRE APPROACH", "MC QUIRE APPROACH", true}, {"LANGEN RADAR", "LANGEN  RADAR", true},
                 {"BREMEN RADAR", "BREMEN-RADAR", true},          {"PARIS CONTROL", "PARIS CONTROLE", true},
                 {"HAHN RADAR", "HAHN TOWER", false},              {"ABC", "ABD", false}};
    for (const Names& n : names) EXPECT_EQ(SameUnitName(n.a, n.b), n.same) << n.a << " / " << n.b;
}

TEST(PlanFlight, HeadingCorrectionIsMinusTheEastVariationAtTheArrival) {
    PlanOptions options;
    PlannedFlight vor = Plan(kRoute, options);  // no date: REM's slaved variation -2.0
    EXPECT_DOUBLE_EQ(vor.headingCorrection, 2.0);
    EXPECT_EQ(vor.variationSource, "VOR REM");
    options.decimalYear = 2026.0;
    PlannedFlight model = Plan(kRoute, options);
    EXPECT_EQ(model.variationSource, "WMM2025");
    EXPECT_DOUBLE_EQ(model.headingCorrection, -WmmDeclination(49.025707, 2.543292, 0, 2026.0));
    EXPECT_GT(model.headingCorrection, -3.0);  // Paris: about 2 degrees east
    EXPECT_LT(model.headingCorrection, -1.0);
}

TEST(PlanFlight, HeadingsAreWholeDegreesFromOneTo360) {
    struct Case {
        double degrees;
        int whole;
    } cases[] = {
        {0.0, 360}, {360.0, 360}, {0.4, 360}, {359.6, 360}, {0.5, 1},   {90.4, 90},
        {-90.0, 270}, {-0.4, 360}, {720.0, 360}, {1000.2, 280}, {-725.0, 355},
    };
    for (const Case& c : cases) EXPECT_EQ(WholeDegrees(c.degrees), c.whole) << c.degrees;
}

TEST(PlanFlight, MagneticModelAgreesWithItsPublishedTestPoint) {
    // The model's test point at 2025.0, 80N 0E, sea level: declination 1.28 degrees.
    EXPECT_NEAR(WmmDeclination(80, 0, 0, 2025.0), 1.28, 0.005);
    EXPECT_DOUBLE_EQ(DecimalYear(2026, 1, 1), 2026.0);
    EXPECT_DOUBLE_EQ(DecimalYear(2025, 7, 2), 2025.0 + 182.0 / 365.0);
    EXPECT_DOUBLE_EQ(DecimalYear(2028, 3, 1), 2028.0 + 60.0 / 366.0);
}

TEST(PlanFlight, MetarsFillTheWeatherBlocks) {
    WeatherValues w;
    std::string error;
    ASSERT_TRUE(ParseMetar("EDDF 221150Z 25012G25KT 9999 FEW030 BKN250 12/08 Q1015 NOSIG", 364, &w, &error)) << error;
    // A layer holds the speed, then the direction, as the example flight and the preview read it.
    EXPECT_EQ(w.wind1.winds5, 12);
    EXPECT_EQ(w.wind1.winds6, 250);
    EXPECT_EQ(w.wind1.windType, 1);  // gusty
    EXPECT_EQ(w.wind1.base, 0);
    EXPECT_EQ(w.wind1.top, 2364);
    EXPECT_EQ(w.visibility, 5);  // 10 km or more: the table's 10 miles
    EXPECT_EQ(w.lowerCloud.base, 3364);
    EXPECT_EQ(w.lowerCloud.coverage, 1);
    EXPECT_EQ(w.upperCloud.base, 25364);
    EXPECT_EQ(w.upperCloud.coverage, 6);
    EXPECT_EQ(w.temperature1.temperature, 12);
    EXPECT_EQ(w.temperature1.level, 364);
    EXPECT_EQ(w.pressure, 2997);  // 1015 hPa = 29.97 inHg
    EXPECT_EQ(w.stormPresent, 0);

    ASSERT_TRUE(ParseMetar("KSFO 221156Z VRB03KT 1/2SM OVC004CB M02/M05 A2992", 13, &w, &error)) << error;
    EXPECT_EQ(w.wind1.winds5, 3);
    EXPECT_EQ(w.wind1.winds6, 0);  // variable
    EXPECT_EQ(w.wind1.windType, 0);
    EXPECT_EQ(w.visibility, 13);  // 0.5 miles
    EXPECT_EQ(w.stormPresent, 1);
    EXPECT_EQ(w.stormCloud.base, 413);
    EXPECT_EQ(w.lowerCloud.top, 0);  // the only layer is the storm's
    EXPECT_EQ(w.temperature1.temperature, -2);
    EXPECT_EQ(w.pressure, 2992);

    struct {
        const char* metar;
        int visibility, speed, direction, top;
    } more[] = {{"XXXX 20010MPS 1 1/2SM A3001", 10, 19, 200, 2000},
                {"27005KT CAVOK 20/10 Q1020", 5, 5, 270, 2000},
                {"27005KMH 4000 Q1020", 9, 3, 270, 2000},
                {"070105G130KT 9999 Q1020", 5, 105, 70, 2000}};
    for (auto& m : more) {
        ASSERT_TRUE(ParseMetar(m.metar, 0, &w, &error)) << m.metar;
        EXPECT_EQ(w.visibility, m.visibility) << m.metar;
        EXPECT_EQ(w.wind1.winds5, m.speed) << m.metar;
        EXPECT_EQ(w.wind1.winds6, m.direction) << m.metar;
        EXPECT_EQ(w.wind1.top, m.top) << m.metar;
    }
    EXPECT_FALSE(ParseMetar("sunny and warm", 0, &w, &error));
    EXPECT_NE(error.find("no wind or QNH group"), std::string::npos);
    // A group of a known kind whose values no report holds is one clear line, neither
    // passed over nor taken.
    struct {
        const char *metar, *group;
    } outOfRange[] = {{"EDDF 99999KT 9999 Q1015", "99999KT"},  {"EDDF 37010KT 9999 Q1015", "37010KT"},
                      {"EDDF 07099999KT Q1015", "07099999KT"}, {"EDDF 0701KT Q1015", "0701KT"},
                      {"EDDF 27010G05KT Q1015", "27010G05KT"}, {"EDDF 270300KT Q1015", "270300KT"},
                      {"EDDF 27010KT Q9999", "Q9999"},         {"EDDF 27010KT A0100", "A0100"},
                      {"EDDF 27010KT 99/99 Q1015", "99/99"},   {"EDDF 27010KT 10/12 Q1015", "10/12"},
                      {"EDDF 27010KT SCT999 Q1015", "SCT999"}};
    for (const auto& m : outOfRange) {
        EXPECT_FALSE(ParseMetar(m.metar, 0, &w, &error)) << m.metar;
        EXPECT_EQ(error.rfind(std::string("the group \"") + m.group + "\" is out of range (", 0), 0u) << error;
        EXPECT_NE(error.find(std::string("in \"") + m.metar + "\""), std::string::npos) << error;
    }
    // Edges that reports do hold.
    for (const char* metar : {"EDDF 36010KT Q1100", "EDDF 00000KT Q0850", "EDDF VRB250KT A3250", "EDDF 27010KT M80/M90 A2500",
                              "EDDF 27010KT OVC500 12/12 Q1013"})
        EXPECT_TRUE(ParseMetar(metar, 0, &w, &error)) << metar << ": " << error;
    EXPECT_EQ(MetarStation("METAR KBOS 011300Z 32020KT"), "KBOS");
    EXPECT_EQ(MetarStation("27010KT Q1015"), "");

    PlanOptions options;
    options.metarDeparture = "EDDF 221150Z 25012KT 9999 Q1015";
    PlannedFlight f = Plan(kRoute, options);
    EXPECT_TRUE(f.params.hasDepartureWeather);
    EXPECT_FALSE(f.params.hasArrivalWeather);
    EXPECT_EQ(f.params.flags, DefaultPlanFlags() | ADVF_EXPORT_WEATHER);
}

TEST(PlanFlight, TextsBecomeSingleByteAndFitTheirFields) {
    EXPECT_EQ(NavDataTextToSingleByte("Z\xC3\xBCrich", 126), "Z\xFCrich");         // UTF-8 u umlaut
    EXPECT_EQ(NavDataTextToSingleByte("\xE6\x9D\xB1\xE4\xBA\xAC Airport", 126), "?? Airport");
    EXPECT_EQ(NavDataTextToSingleByte("M\xFCnchen", 126), "M\xFCnchen");           // Latin-1 kept
    EXPECT_EQ(NavDataTextToSingleByte("ABC\tDEF", 126), "ABCDEF");
    EXPECT_EQ(NavDataTextToSingleByte("LONGIDENT", 5), "LONGI");
}

// Two decimals always, the hundredths zero-padded: a lost zero would move 108.05 to 108.5.
TEST(PlanFlight, FrequenciesAsMegahertzText) {
    struct Case {
        int tenKilohertz;
        const char* text;
    } cases[] = {{12775, "127.75"}, {10805, "108.05"}, {11800, "118.00"}, {11030, "110.30"},
                 {13597, "135.97"}, {99999, "999.99"}, {100, "1.00"}};
    for (const Case& c : cases) EXPECT_EQ(MegahertzText(c.tenKilohertz), c.text) << c.tenKilohertz;
}

TEST(PlanFlight, TheFilesReadBackThroughTheFlightFileReader) {
    PlanOptions options;
    options.aircraftId = "DAIPX";
    options.callsign = "Lufthansa";
    options.metarArrival = "LFPG 221200Z 27008KT 8000 SCT020 10/05 Q1012";
    PlannedFlight planned = Plan(kRoute, options);
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WritePlannedFlight(planned, dir.file("f.json"), dir.file("f.ini"), &error)) << error;
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"f.ini", "f.json"}));
    FlightFile flight;
    ASSERT_TRUE(LoadFlightFile(dir.file("f.json"), &flight, &error)) << error;
    const AdvParams* p = reinterpret_cast<const AdvParams*>(flight.params.data());
    // The host's records are packed: their numbers are compared as values (+field), never
    // bound to references.
    EXPECT_STREQ(p->aircraftId, "DAIPX");
    EXPECT_STREQ(p->aircraftCallSign, "Lufthansa");
    EXPECT_STREQ(p->atisDepartureFreq, "118.02");
    EXPECT_EQ(std::string(p->iniFileName), dir.file("f.ini"));
    EXPECT_EQ(+p->flags, DefaultPlanFlags() | ADVF_EXPORT_WEATHER);
    EXPECT_EQ(+p->departureMinAlt, 3000);
    EXPECT_EQ(+p->arrivalWeather.present, 1);
    EXPECT_EQ(+p->arrivalWeather.wind1.winds5, 8);    // knots
    EXPECT_EQ(+p->arrivalWeather.wind1.winds6, 270);  // from
    EXPECT_EQ(+p->departureWeather.present, 0);
    ASSERT_EQ(flight.flight.legs.size(), planned.legs.size());
    EXPECT_STREQ(flight.flight.legs[2].ident, "NTM");
    EXPECT_EQ(+flight.flight.legs[2].type, 3);
    EXPECT_DOUBLE_EQ(+flight.flight.legs[2].frequency, 116.90);
    EXPECT_DOUBLE_EQ(+flight.flight.legs[2].latitude, planned.legs[2].latitude);
    EXPECT_EQ(flight.flight.centers.size(), planned.centers.size());
    EXPECT_EQ(flight.flight.vors.size(), 1u);
    EXPECT_DOUBLE_EQ(flight.flight.headingCorrection, planned.headingCorrection);
    EXPECT_TRUE(flight.flight.hasAircraft);
    std::string ini = ReadFileBytes(dir.file("f.ini"));
    EXPECT_NE(ini.find("[DEPARTURE_RWY]\nR1=" + planned.departureRunwayValues[0] + "\n"), std::string::npos);
    EXPECT_NE(ini.find("[ARRIVAL_RWY]\nR1=" + planned.arrivalRunwayValues[0] + "\n"), std::string::npos);
}

TEST(PlanFlight, AircraftFiles) {
    TempDir dir;
    WriteFileBytes(dir.file("a.json"), R"({"type": "DA42", "name": "Diamond DA42", "craftType": 0,
        "v1": 70, "vr": 72, "v2": 80, "climbSpeed": 100, "climbRate": 1200, "heavy": false})");
    AircraftProfile a;
    std::string error;
    ASSERT_TRUE(LoadAircraftFile(dir.file("a.json"), &a, &error)) << error;
    EXPECT_EQ(a.name, "Diamond DA42");
    EXPECT_EQ(a.craftType, 0);
    EXPECT_EQ(a.vr, 72);
    EXPECT_EQ(a.climbRate, 1200);
    EXPECT_EQ(a.cruiseSpeed, 450);  // left out: the A320's
    const char* bad[][2] = {{R"({"v1": 1.5})", "\"v1\": not a whole number"},
                            {R"({"climbRate": 0})", "\"climbRate\": not a whole number from 100"},
                            {R"({"wingspan": 30})", "unknown member \"wingspan\""},
                            {R"({"climRate": 1000})", "unknown member \"climRate\" (did you mean `climbRate`?)"},
                            {R"({"landingRunwayFt": 1000})",
                             "unknown member \"landingRunwayFt\" (did you mean `landingRunwayFeet`?)"},
                            {R"({"heavy": "yes"})", "\"heavy\": not true or false"},
                            {"[1, 2]", "not a JSON object"}};
    for (auto& b : bad) {
        WriteFileBytes(dir.file("a.json"), b[0]);
        EXPECT_FALSE(LoadAircraftFile(dir.file("a.json"), &a, &error)) << b[0];
        EXPECT_NE(error.find(b[1]), std::string::npos) << error;
    }
    EXPECT_FALSE(FindAircraftPreset("Z999", &a));
    ASSERT_TRUE(FindAircraftPreset("b744", &a));
    EXPECT_TRUE(a.heavy);
}
