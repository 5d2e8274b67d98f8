/*
 * Checks the two subroutines that WriteChooseRunways generates, ChooseDepRunway and
 * ChooseArrRunway, first as text and then by running them. The text tests set the global runway
 * tables to a given number of entries and compare the capture with a text assembled from a fixed
 * head and one numbered block per runway. The behaviour tests load a flight with real headings,
 * set wind, position and random seed, and read the chosen runway back from the script's variables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "atc/choose_runways.h"
#include "flightdata/record_array.h"
#include "flightdata/runway_entry.h"
#include "shell/run_state.h"
#include "tests/support/generated_script.h"
#include "tests/support/test_support.h"

namespace {

// The entries are all zero because the generated text depends on how many there are: it names
// numbered variables and holds no runway data.
RecordArray* TableOf(int count) {
    RecordArray* table = CreateRecordArray(kRunwayRecords);
    RunwayEntry entry{};
    for (int i = 0; i < count; ++i) AppendRecord(table, &entry);
    return table;
}

// Makes the run's runway tables hold this many entries for the scope; -1: absent.
struct RunwayCountScope {
    // A negative count leaves the table pointer null, which is a different input from a table with
    // no entries. Both pointers are null after the scope, whatever they held before, so scopes
    // must not overlap.
    RunwayCountScope(int departures, int arrivals) {
        departureRunways = departures < 0 ? nullptr : TableOf(departures);
        arrivalRunways = arrivals < 0 ? nullptr : TableOf(arrivals);
    }
    ~RunwayCountScope() {
        FreeRecordArray(departureRunways);
        FreeRecordArray(arrivalRunways);
        departureRunways = nullptr;
        arrivalRunways = nullptr;
    }
};

// The writer reads the global tables, so they have to exist until the capture has returned.
std::string WriteFor(int departures, int arrivals) {
    RunwayCountScope tables(departures, arrivals);
    return CaptureScript([] { WriteChooseRunways(); });
}

const std::string kSectionStart = "\n;" + std::string(83, '=') + "\n";

// Here a is the best angle so far. It starts at 9999, above the largest possible angle of 180, so
// the first runway is taken whatever its heading. In calm air a random direction stands in for the
// wind.
const std::string kDepartureHead = kSectionStart +
                                   "ChooseDepRunway:\n"
                                   "\ta = 9999\n"
                                   "\tIF WIND_SURF_VEL = 0 THEN\n"
                                   "\t\tc = RANDOM * 360\n"
                                   "\tELSE\n\t\tc = WIND_SURF_DIR\n\tENDIF\n";

// In calm air the radial from the arrival to the aircraft is turned round to give the direction
// towards the arrival. It is brought back into range: radial 270 gives 450, then 90.
const std::string kArrivalHead = kSectionStart +
                                 "ChooseArrRunway:\n"
                                 "\ta = 9999\n"
                                 "\tIF WIND_SURF_VEL = 0 THEN\n"
                                 "\t\tc = RADIAL(chkArrLat, chkArrLon) + 180\n"
                                 "\t\tIF c > 360 THEN\n"
                                 "\t\t\tc = c - 360\n"
                                 "\t\tENDIF\n"
                                 "\tELSE\n\t\tc = WIND_SURF_DIR\n\tENDIF\n";

// The steps turn a difference of headings into an angle from 0 to 180: heading 10 with wind 350
// gives -340, then 340, then 20. The test a > b is strict, so on a tie the earlier runway stays.
std::string DepartureBlock(int i) {
    std::string n = std::to_string(i);
    return "\tb = InitialHdg" + n + " - c\n" +
           "\tIF b < 0 THEN\n"
           "\t\tb = -b\n\tENDIF\n"
           "\tIF b > 180 THEN\n"
           "\t\tb = 360-b\n\tENDIF\n"
           "\tIF a > b THEN\n"
           "\t\ta = b\n"
           "\t\tInitialHdg = InitialHdg" + n + "\n" +
           "\t\tdepRunway = depRunway" + n + "\n\tENDIF\n";
}

// A runway also wins on a random draw of up to 0.5 when its angle is within 5 degrees of the best
// so far. Then a takes the new angle even if it is larger, and later runways are measured against
// that. All variables of the runway are copied together so that they stay consistent.
std::string ArrivalBlock(int i) {
    std::string n = std::to_string(i);
    return "\tb = ApproachHdg" + n + " - c\n" +
           "\tIF b < 0 THEN\n"
           "\t\tb = -b\n\tENDIF\n"
           "\tIF b > 180 THEN\n"
           "\t\tb = 360-b\n\tENDIF\n"
           "\tIF (a > b) OR (INRANGE(b, a-5, a+5) AND (RANDOM <= 0.5)) THEN\n"
           "\t\ta = b\n"
           "\t\tApproachHdg = ApproachHdg" + n + "\n" +
           "\t\tfaDist = faDist" + n + "\n" +
           "\t\tIlsFlags = IlsFlags" + n + "\n" +
           "\t\tArrivalIls = ArrIls" + n + "\n\t\tarrRunway = arrRunway" + n +
           "\n\t\tfaLat = faLat" + n + "\n\t\tfaLon = faLon" + n +
           "\n\t\tfaAltitude = faAltitude" + n + "\n\t\tarrRwyLat = arrRwyLat" + n +
           "\n\t\tarrRwyLon = arrRwyLon" + n + "\n\tENDIF\n";
}

std::string Expected(int departures, int arrivals) {
    std::string text = kDepartureHead;
    for (int i = 0; i < departures; ++i) text += DepartureBlock(i);
    text += "RETURN\n" + kArrivalHead;
    for (int i = 0; i < arrivals; ++i) text += ArrivalBlock(i);
    return text + "RETURN\n";
}

// An absent table and an empty one must give the same text, in each combination for the two
// directions.
TEST(ChooseRunwaysOutput, NoRunwaysSetOnlyTheWorkVariables) {
    struct Case {
        int departures, arrivals;
    } cases[] = {{0, 0}, {-1, -1}, {-1, 0}, {0, -1}};
    for (const Case& c : cases) {
        std::string text = WriteFor(c.departures, c.arrivals);
        EXPECT_EQ(text, Expected(0, 0)) << c.departures << " " << c.arrivals;
        EXPECT_EQ(text.find("InitialHdg"), std::string::npos);
        // The search is case-sensitive, so the label ChooseDepRunway with its capital D does not
        // count as a match.
        EXPECT_EQ(text.find("depRunway"), std::string::npos);
        EXPECT_EQ(text.find("ApproachHdg"), std::string::npos);
    }
}

TEST(ChooseRunwaysOutput, OneBlockPerRunwayInIndexOrder) {
    struct Case {
        int departures, arrivals;
    } cases[] = {{1, 1}, {3, 0}, {0, 2}, {3, 2}, {2, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(WriteFor(c.departures, c.arrivals), Expected(c.departures, c.arrivals))
            << c.departures << " " << c.arrivals;
    }
}

TEST(ChooseRunwaysOutput, ThreeDepartureBlocksOfTwelveLines) {
    std::string text = WriteFor(3, 0);
    size_t start = text.find("\tb = InitialHdg0 - c\n");
    // The first RETURN closes the departure part, so the cut holds the departure blocks and
    // nothing of the arrival part.
    size_t end = text.find("RETURN\n");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::string blocks = text.substr(start, end - start);
    // Three blocks of twelve lines make 36, a count that does not rely on the DepartureBlock
    // helper.
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), '\n'), 36);
    size_t first = blocks.find("depRunway = depRunway0\n");
    size_t second = blocks.find("depRunway = depRunway1\n");
    size_t third = blocks.find("depRunway = depRunway2\n");
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    // A missing third block would give npos, the largest value, and still pass the comparison
    // above, so it is checked separately.
    EXPECT_NE(third, std::string::npos);
}

TEST(ChooseRunwaysOutput, DepartureSectionComesFirst) {
    std::string text = WriteFor(1, 1);
    EXPECT_LT(text.find("ChooseDepRunway:\n"), text.find("ChooseArrRunway:\n"));
    // The last RETURN and its newline are 7 characters long, so nothing may follow them.
    EXPECT_EQ(text.rfind("RETURN\n"), text.size() - 7);
}

}  // namespace

// ---- The generated subroutine run in the interpreter ----

TEST(AdventureBehaviour, DepartureRunwayClosestToTheWindFirstOnATie) {
    // R1 and R2 become the script's runways 0 and 1. Their headings are opposite, so the two
    // angles always add up to 180.
    TestFlight f = RunwayFlight("R1=09 90 X\nR2=27 270 X\n", "");
    Loaded run(&f);
    struct Case {
        double wind;
        double runway, heading;
    } cases[] = {
        {260, 270, 270},  // angles 170 and 10: runway 1
        {80, 90, 90},     // angles 10 and 170: runway 0 stays
        {180, 90, 90},    // angles 90 and 90: the first stays
        {355, 270, 270},  // angles 95 and 85 (across north)
    };
    // The wind speed must not be 0, or the subroutine would ignore the direction. For wind 355,
    // runway 0 gives -265, then 265, then 95, and runway 1 gives 85 and wins.
    for (const Case& c : cases) {
        run.m.world.windDirection = c.wind;
        run.m.world.windKnots = 12;
        run.Call("ChooseDepRunway");
        EXPECT_EQ(run.Get("depRunway"), c.runway) << c.wind;
        EXPECT_EQ(run.Get("InitialHdg"), c.heading) << c.wind;
    }
}

// After runway 0 the best angle is 12, so the shared range reaches from 7 to 17. Heading 115 lies
// 15 off and may win on the draw; heading 118 lies 18 off and never can.
TEST(AdventureBehaviour, ArrivalRunwaysWithinFiveDegreesShareByTheCoin) {
    // Wind 100: runway 0 lies 12 degrees off; runway 1 15 degrees (shares) or 18 (never).
    struct Case {
        const char* second;
        bool shares;
    } cases[] = {{"R2=09R 115 0 10 3000 50.0 6.0 110.5 ILS\n", true},
                 {"R2=09R 118 0 10 3000 50.0 6.0 110.5 ILS\n", false}};
    for (const Case& c : cases) {
        TestFlight f = RunwayFlight("", std::string("R1=09L 112 0 8 2500 50.0 6.1 109.3 ILS\n") + c.second);
        Loaded run(&f);
        int second = 0;
        // Every seed starts its own random sequence, so the total is the same in each run. About
        // 200 wins are expected, and the limits of 100 and 300 leave wide room.
        const int seeds = 400;
        for (int seed = 0; seed < seeds; ++seed) {
            SeedRandom(&run.m, static_cast<uint64_t>(seed));
            run.m.world.windDirection = 100;
            run.m.world.windKnots = 8;
            run.Call("ChooseArrRunway");
            double runway = run.Get("arrRunway");
            // The script codes a runway as ten times its number plus a digit for the side: 09L is
            // 91 and 09R is 93, while 27 without a side is 270.
            ASSERT_TRUE(runway == 91 || runway == 93) << runway;
            if (runway != 93) continue;
            ++second;
            // Every variable of the runway comes along.
            EXPECT_EQ(run.Get("ApproachHdg"), c.shares ? 115 : 118);
            EXPECT_EQ(run.Get("faDist"), 10);
            // Like other altitudes in the script this is a tenth of the value given, 3000 in the
            // runway line.
            EXPECT_EQ(run.Get("faAltitude"), 300);
            EXPECT_DOUBLE_EQ(run.Get("ArrivalIls"), 110.5);
            EXPECT_EQ(run.Get("IlsFlags"), 194);
            EXPECT_DOUBLE_EQ(run.Get("arrRwyLon"), 6.0);
        }
        if (c.shares) {
            EXPECT_GT(second, seeds / 4) << c.second;
            EXPECT_LT(second, seeds * 3 / 4) << c.second;
        } else {
            EXPECT_EQ(second, 0) << c.second;
        }
    }
}

TEST(AdventureBehaviour, CalmAirDepartureAtRandomArrivalStraightIn) {
    // The departure and arrival runways are opposite pairs, so in calm air one of each pair always
    // lies within 90 degrees of the direction used.
    TestFlight f = RunwayFlight("R1=09 90 X\nR2=27 270 X\n",
                                "R1=27 270 0 10 3000 50.0 7.2\nR2=09 090 0 10 3000 50.0 7.2\n");
    Loaded run(&f);
    run.m.world.windKnots = 0;
    run.m.world.windDirection = 90;  // not read in calm air
    int runway1 = 0;
    for (int seed = 0; seed < 200; ++seed) {
        SeedRandom(&run.m, static_cast<uint64_t>(seed));
        run.Call("ChooseDepRunway");
        if (run.Get("depRunway") == 270) ++runway1;
    }
    // The random direction favours neither of two opposite runways, so about 100 of the 200 seeds
    // should pick each one.
    EXPECT_GT(runway1, 50);
    EXPECT_LT(runway1, 150);

    // The arrival lies at 50 N 7.2 E; an aircraft east of it flies west and lands on 27,
    // one west of it lands on 09 (heading of the RADIAL plus 180).
    double arrLat = run.Get("chkArrLat"), arrLon = run.Get("chkArrLon");
    ASSERT_DOUBLE_EQ(arrLon, 7.2);
    struct Case {
        double lonOffset, runway;
    } cases[] = {{+0.5, 270}, {-0.5, 90}};
    // No seed is needed here: the angles are close to 0 and 180, far more than 5 degrees apart, so
    // the random draw cannot change the result. East of the arrival the radial is about 90, which
    // gives 270 and runway 27.
    for (const Case& c : cases) {
        run.m.world.planeLat = arrLat;
        run.m.world.planeLon = arrLon + c.lonOffset;
        run.Call("ChooseArrRunway");
        EXPECT_EQ(run.Get("arrRunway"), c.runway) << c.lonOffset;
    }
}
