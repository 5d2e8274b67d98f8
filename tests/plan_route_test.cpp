// Route lines and plan files to points: latitude/longitude points, airways, the
// nearest of several aids of one name, and every way a route can be wrong.
#include <gtest/gtest.h>

#include "plan/plan_files.h"
#include "plan/route.h"
#include "tests/support/plan_fixture.h"
#include "tests/support/test_support.h"

namespace {

// A latitude/longitude point is known by its name, the text it was typed as ("4930N00300E"), and
// the other kinds by their ident, so one list of strings can describe a whole route.
std::vector<std::string> Idents(const Route& route) {
    std::vector<std::string> idents;
    for (const RoutePoint& p : route.points) idents.push_back(p.kind == PointKind::LatLon ? p.name : p.ident);
    return idents;
}

// Resolves a line that must fail and hands back its message. If the line resolves after all, the
// calling test fails here with the line shown.
std::string ResolveError(const std::string& line) {
    Route route;
    std::string error;
    EXPECT_FALSE(ResolveRoute(PlanFixture(), RouteLineTokens(line), &route, &error)) << line;
    return error;
}

std::string PlanDir() { return std::string(ADVTWK2_SOURCE_DIR) + "/tests/plan/plans/"; }

}  // namespace

// Whole-number forms have fixed widths, two digits of degrees for latitude and three for
// longitude, then optional minutes and seconds: 0083015E is 8 + 30/60 + 15/3600 = 8.50416...
// degrees. That is why "50N8E" is refused while the decimal "50.5N8.25E" is taken. The limits
// themselves, 90 and 180, are valid; 60 minutes, 91 degrees, a missing hemisphere letter or one
// placed in front are not.
TEST(PlanRoute, LatitudeLongitudePoints) {
    struct Case {
        const char* text;
        bool valid;
        double lat, lon;
    } cases[] = {
        {"5000N00830E", true, 50.0, 8.5},          {"50N008E", true, 50.0, 8.0},
        {"500030N0083015E", true, 50.008333333333333, 8.5041666666666664},
        {"4930S07015W", true, -49.5, -70.25},      {"50.5N8.25E", true, 50.5, 8.25},
        {"9000N18000W", true, 90.0, -180.0},       {"5060N00830E", false, 0, 0},
        {"9100N00000E", false, 0, 0},              {"50N8E", false, 0, 0},
        {"5000N00830", false, 0, 0},               {"SOBRA", false, 0, 0},
        {"N5000E00830", false, 0, 0},
    };
    for (const Case& c : cases) {
        double lat = 0, lon = 0;
        EXPECT_EQ(ParseLatLonPoint(c.text, &lat, &lon), c.valid) << c.text;
        // The rows for refused texts hold zeros only as fillers, so what the call leaves in lat
        // and lon is not compared.
        if (!c.valid) continue;
        EXPECT_DOUBLE_EQ(lat, c.lat) << c.text;
        EXPECT_DOUBLE_EQ(lon, c.lon) << c.text;
    }
}

// A route makes at most 100 000 legs with the top of climb and the bottom of descent
// the planner adds: 99 998 points, the two airports included (docs/flight-file.md,
// "Size limits").
TEST(PlanRoute, PointsAreBoundedByTheLegsOfAPlan) {
    for (size_t points : {size_t{99998}, size_t{99999}}) {
        SCOPED_TRACE(points);
        std::vector<RouteToken> tokens = RouteLineTokens("EDDF LFPG");
        std::vector<RouteToken> between(points - 2, RouteLineTokens("4930N00500E")[0]);
        tokens.insert(tokens.begin() + 1, between.begin(), between.end());
        Route route;
        std::string error;
        bool resolved = ResolveRoute(PlanFixture(), tokens, &route, &error);
        EXPECT_EQ(resolved, points == 99998) << error;
        if (resolved) EXPECT_EQ(route.points.size(), points);
        else EXPECT_EQ(error, "the route makes more than 100000 legs, the most a plan may have");
    }
}

// Nine tokens become ten points: DCT and UN857 add no point of their own, and the airway puts
// LASAT, BODRU and CHV between DIK and REM, without repeating either end. The lower-case "eddf"
// and "sobra" show that case does not matter.
TEST(PlanRoute, AirwayAidsFixesAndNearestOfDuplicates) {
    Route route;
    std::string error;
    // ASSERT rather than EXPECT, because the checks below index into the points and need a
    // resolved route.
    ASSERT_TRUE(ResolveRoute(PlanFixture(), RouteLineTokens("eddf sobra DCT NTM DIK UN857 REM 4930N00300E LFPG"),
                             &route, &error))
        << error;
    EXPECT_EQ(Idents(route), (std::vector<std::string>{"EDDF", "SOBRA", "NTM", "DIK", "LASAT", "BODRU", "CHV", "REM",
                                                       "4930N00300E", "LFPG"}));
    const std::vector<RoutePoint>& p = route.points;
    EXPECT_EQ(p[0].kind, PointKind::Airport);
    // Two fixes SOBRA (49.9602N and 10N): the one near Frankfurt.
    EXPECT_EQ(p[1].kind, PointKind::Fix);
    EXPECT_DOUBLE_EQ(p[1].latitude, 49.9602);
    EXPECT_EQ(p[2].kind, PointKind::Vor);
    EXPECT_EQ(p[2].frequency, 11690);
    // Two VORs DIK: Diekirch, not Dickinson.
    EXPECT_EQ(p[3].name, "DIEKIRCH VOR-DME");
    EXPECT_DOUBLE_EQ(p[3].variation, -1.0);
    // The airway's points: fixes, and the NDB on it as an NDB.
    EXPECT_EQ(p[4].kind, PointKind::Fix);
    EXPECT_EQ(p[6].kind, PointKind::Ndb);
    EXPECT_EQ(p[6].frequency, 417);
    // REM is a VOR and a DME at one spot: the VOR.
    EXPECT_EQ(p[7].kind, PointKind::Vor);
    EXPECT_EQ(p[8].kind, PointKind::LatLon);
    // 4930N is 49 + 30/60 = 49.5 degrees.
    EXPECT_DOUBLE_EQ(p[8].latitude, 49.5);
    EXPECT_DOUBLE_EQ(p[8].longitude, 3.0);
    // An airport point also leads to its airport record; the ident is read through that link, not
    // from the point's own copy.
    EXPECT_EQ(p[9].airport->ident, "LFPG");
}

// The token before an airway is where it is entered and the one after it where it is left; the
// points between come in the order flown, so REM to DIK gives the reverse of DIK to REM.
TEST(PlanRoute, AirwaysRunEitherWay) {
    Route route;
    std::string error;
    ASSERT_TRUE(ResolveRoute(PlanFixture(), RouteLineTokens("LFPG REM UN857 DIK EDDF"), &route, &error)) << error;
    EXPECT_EQ(Idents(route), (std::vector<std::string>{"LFPG", "REM", "CHV", "BODRU", "LASAT", "DIK", "EDDF"}));
    // BODRU ends UN857 and begins UL603, yet appears once. The same Route is used again, so
    // resolving must replace the earlier points, not add to them.
    ASSERT_TRUE(ResolveRoute(PlanFixture(), RouteLineTokens("EDDF DIK UN857 BODRU UL603 XAMAN LFPG"), &route, &error))
        << error;
    EXPECT_EQ(Idents(route), (std::vector<std::string>{"EDDF", "DIK", "LASAT", "BODRU", "XAMAN", "LFPG"}));
}

TEST(PlanRoute, EveryBadRouteIsOneClearLine) {
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"EDDF SOBRX LFPG", "unknown identifier \"SOBRX\" (did you mean SOBRA?)"},
        // The departure has no point before it: of equal spellings the larger airport
        // first (EDDK's runway, 14 304 ft in the fixture, is longer than EDDF's 13 088).
        {"EDDX SOBRA LFPG", "unknown departure airport \"EDDX\" (did you mean EDDK, EDDF, EDFH?)"},
        // Spelling before nearness: EDDF and EDDK share "EDD" with EDDH, EDFH (one
        // change too, nearest SOBRA) only "ED".
        // A name of an airway's form that is neither an airway nor a point.
        {"EDDF DIK UN858 REM LFPG", "unknown airway \"UN858\" (no airway and no point of that name; did you mean UN857?)"},
        {"EDDF DIK ZZ999 REM LFPG", "unknown airway \"ZZ999\" (no airway and no point of that name)"},
        {"EDDF SOBRA EDDH", "unknown arrival airport \"EDDH\" (did you mean EDDF, EDDK, EDFH?)"},
        {"EDDF SOBRA LFPX", "unknown arrival airport \"LFPX\" (did you mean LFPG?)"},
        {"EDXH SOBRA LFPG", "airport \"EDXH\" (\"Frankfurt Heliport\") has no runways"},
        {"EDDF SOBRA EDXH", "airport \"EDXH\" (\"Frankfurt Heliport\") has no runways"},
        {"SOBRA NTM LFPG", "the route must begin at an airport; \"SOBRA\" is not one"},
        {"EDDF NTM", "the route must end at an airport; \"NTM\" is not one"},
        {"EDDF DIK UN857 XAMAN LFPG", "airway \"UN857\" does not join \"DIK\" and \"XAMAN\""},
        {"EDDF NTM UN857 CHV LFPG", "airway \"UN857\" does not pass \"NTM\""},
        {"EDDF DIK UN857 LFPG", "airway \"UN857\" must end at a fix or aid before the arrival airport"},
        {"EDDF", "a route needs at least a departure and an arrival airport"},
        {"EDDF DCT", "a route needs at least a departure and an arrival airport"},
        // Text that is not an identifier is escaped and cut, never repeated raw.
        {"EDDF SOB\x1b[2JRA LFPG", "unknown identifier \"SOB\\x1B[2JRA\""},
        {"EDD\x07X SOBRA LFPG", "unknown departure airport \"EDD\\x07X\""},
        {"EDDF DIK UN857 X\x1b" "AMAN LFPG", "airway \"UN857\" does not join \"DIK\" and \"X\\x1BAMAN\""},
    };
    for (const Case& c : cases) {
        std::string error = ResolveError(c.line);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.line << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(PlanRoute, LongTokensAndDataTextsAreCutInMessages) {
    std::string token(8000, 'Q');
    std::string error = ResolveError("EDDF " + token + " LFPG");
    EXPECT_EQ(error.rfind("unknown identifier \"QQQQ", 0), 0u) << error.substr(0, 100);
    EXPECT_LT(error.size(), 120u);
    // An airport's name from the data, with a terminal's title sequence in it.
    TempDir dir;
    std::string apt = ReadFileBytes(PlanFixtureDir() + "/apt.dat");
    size_t at = apt.find("EDXH Frankfurt Heliport");
    ASSERT_NE(at, std::string::npos);
    apt.replace(at, 23, "EDXH Frank\x1b]0;x\x07 Heliport" + std::string(100, 'z'));
    WriteFileBytes(dir.file("apt.dat"), apt);
    NavData data;
    ASSERT_TRUE(LoadAirports(dir.file("apt.dat"), &data, &error)) << error;
    Route route;
    EXPECT_FALSE(ResolveRoute(data, RouteLineTokens("EDXH LFPG"), &route, &error));
    EXPECT_EQ(error.rfind("airport \"EDXH\" (\"Frank\\x1B]0;x\\x07 Heliportzzz", 0), 0u) << error;
    EXPECT_NE(error.find("\"...) has no runways in the airport data"), std::string::npos) << error;
}

TEST(PlanRoute, SuggestionsAreWithinTwoEditsWhateverTheLengths) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"SOBR", {"SOBRA"}},     // one left out
        {"SOBRAXX", {"SOBRA"}},  // two added
        {"SXBXA", {"SOBRA"}},    // two changed
        {"OSBRA", {"SOBRA"}},    // two swapped: two edits
        {"XXBXA", {}},           // three changed
        {"SOBRAXXX", {}},        // three added
        {"ZZZZZZ", {}},          // nothing alike
    };
    for (const Case& c : cases)
        EXPECT_EQ(SimilarIdentifiers(PlanFixture(), c.text, false, 50, 8), c.expected) << c.text;
    // Identifiers thousands of bytes long in the data, and a token as long: one edit
    // apart, yet too long to offer, and found out without working through their squares.
    TempDir dir;
    std::string fixes = "I\n600 Version\n";
    for (int i = 0; i < 300; ++i)
        fixes += " 10.000000 010.000000 " + std::string(8000, static_cast<char>('A' + i % 26)) + std::to_string(i) + "\n";
    fixes += " 49.960200 007.763000 SOBRA\n99\n";
    WriteFileBytes(dir.file("fix.dat"), fixes);
    NavData data;
    std::string error;
    ASSERT_TRUE(LoadFixes(dir.file("fix.dat"), &data, &error)) << error;
    EXPECT_TRUE(SimilarIdentifiers(data, std::string(8000, 'A') + "1", false, 0, 0).empty());
    EXPECT_EQ(SimilarIdentifiers(data, "SOBRX", false, 0, 0), (std::vector<std::string>{"SOBRA"}));
}

TEST(PlanRoute, ADmeAtItsVorIsTheVorAmongThousandsOfOneName) {
    // Thousands of VOR and DME pairs named ABC far away, and near Frankfurt: a pair whose
    // DME stands 1 nm from its VOR (one aid: the VOR) and a DME 3 nm from a VOR (an aid
    // of its own).
    struct Case {
        const char* what;
        double vorLat, dmeLat;  // both on longitude 8.56, south of EDDF (50.04)
        PointKind expected;
    } cases[] = {
        {"DME 1 nm from its VOR", 49.95, 49.95 + 1.0 / 60, PointKind::Vor},
        {"DME 3 nm from the VOR", 49.90, 49.90 + 3.0 / 60, PointKind::Dme},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char row[160];
        std::string nav = "I\n810 Version\n";
        for (int i = 0; i < 3000; ++i) {
            double lat = -60.0 + (i % 100) * 0.5, lon = -170.0 + (i / 100) * 5.0;
            std::snprintf(row, sizeof row, "3 %.6f %.6f 0 11400 130 1.0 ABC FAR VOR\n13 %.6f %.6f 0 11400 130 0.0 ABC FAR DME\n",
                          lat, lon, lat, lon);
            nav += row;
        }
        std::snprintf(row, sizeof row, "3 %.6f 8.56 0 11400 130 1.0 ABC NEAR VOR\n13 %.6f 8.56 0 11400 130 0.0 ABC NEAR DME\n",
                      c.vorLat, c.dmeLat);
        nav += std::string(row) + "99\n";
        TempDir dir;
        WriteFileBytes(dir.file("nav.dat"), nav);
        NavData data;
        std::string error;
        ASSERT_TRUE(LoadAirports(PlanFixtureDir() + "/apt.dat", &data, &error)) << error;
        ASSERT_TRUE(LoadNavaids(dir.file("nav.dat"), &data, &error)) << error;
        Route route;
        ASSERT_TRUE(ResolveRoute(data, RouteLineTokens("EDDF ABC LFPG"), &route, &error)) << error;
        ASSERT_EQ(route.points.size(), 3u);
        EXPECT_EQ(route.points[1].kind, c.expected);
        EXPECT_EQ(route.points[1].name, c.expected == PointKind::Vor ? "NEAR VOR" : "NEAR DME");
    }
}

// Candidates are ordered by number of edits first and by distance from the given point second, and
// those more than two edits away are dropped. SOBRA is listed once although the fixture holds two
// fixes of that name.
TEST(PlanRoute, SuggestionsAreTheClosestSpellingsNearestFirst) {
    // SOBRA is one edit from SOBRX; nothing else is within two.
    EXPECT_EQ(SimilarIdentifiers(PlanFixture(), "SOBRX", false, 50, 8), (std::vector<std::string>{"SOBRA"}));
    // EDDF and EDDK are both one edit from EDDX, the one nearer the point first; EDFH,
    // two edits away, after them.
    EXPECT_EQ(SimilarIdentifiers(PlanFixture(), "EDDX", true, 50.87, 7.14),
              (std::vector<std::string>{"EDDK", "EDDF", "EDFH"}));
    // Only the point has moved, from near EDDK to near EDDF, and only the two names that tie on
    // edits change places.
    EXPECT_EQ(SimilarIdentifiers(PlanFixture(), "EDDX", true, 50.03, 8.55),
              (std::vector<std::string>{"EDDF", "EDDK", "EDFH"}));
    EXPECT_TRUE(SimilarIdentifiers(PlanFixture(), "QQQQQQ", false, 0, 0).empty());
}

// Tokens are checked before they are resolved: a waypoint without a usable name becomes a decimal
// position such as "49.500000N5.500000E", a form that ParseLatLonPoint reads. Each file must then
// resolve like a typed route.
TEST(PlanRoute, PlanFilesOfEachKind) {
    struct Case {
        const char* file;
        PlanFileKind kind;
        std::vector<std::string> idents;
    } cases[] = {
        {"eddf-lfpg-v3.fms", PlanFileKind::XPlaneFms, {"EDDF", "SOBRA", "DIK", "49.500000N5.500000E", "LFPG"}},
        {"eddf-lfpg-v1100.fms", PlanFileKind::XPlaneFms, {"EDDF", "SOBRA", "DIK", "LFPG"}},
        {"eddf-lfpg.xml", PlanFileKind::FlightGearXml, {"EDDF", "SOBRA", "DIK", "LFPG"}},
        {"eddf-lfpg.pln", PlanFileKind::SimulatorPln, {"EDDF", "SOBRA", "49.500000N5.500000E", "LFPG"}},
    };
    for (const Case& c : cases) {
        std::string path = PlanDir() + c.file;
        // The kind is judged from the bytes alone, as no file name is passed; both .fms versions
        // give the same kind.
        EXPECT_EQ(PlanFileKindOf(ReadFileBytes(path)), c.kind) << c.file;
        std::vector<RouteToken> tokens;
        std::string error;
        ASSERT_TRUE(ReadPlanFile(path, &tokens, &error)) << error;
        std::vector<std::string> texts;
        for (const RouteToken& t : tokens) texts.push_back(t.text);
        EXPECT_EQ(texts, c.idents) << c.file;
        Route route;
        ASSERT_TRUE(ResolveRoute(PlanFixture(), tokens, &route, &error)) << c.file << ": " << error;
        EXPECT_EQ(route.points.back().ident, "LFPG");
    }
}

TEST(PlanRoute, PlanFilePositionsPickTheAidOfThatName) {
    // A waypoint SOBRA at 10N 10E in the file is the fix there, not the one near
    // Frankfurt that a route line would take.
    std::string text = ReadFileBytes(PlanDir() + "eddf-lfpg-v3.fms");
    size_t at = text.find("49.960200 7.763000");
    // Without this stop, replace() would throw when the fixture file no longer holds that
    // position.
    ASSERT_NE(at, std::string::npos);
    // 18 is the length of the text searched for: 9 characters, a space and 8 more.
    text.replace(at, 18, "10.000000 10.000000");
    std::vector<RouteToken> tokens;
    std::string error;
    ASSERT_TRUE(ReadPlanText("p.fms", text, &tokens, &error)) << error;
    Route route;
    ASSERT_TRUE(ResolveRoute(PlanFixture(), tokens, &route, &error)) << error;
    EXPECT_DOUBLE_EQ(route.points[1].latitude, 10.0);
}

namespace {

// A route whose third line holds extra elements nested `depth` levels below the
// root (the root counts as one).
std::string NestedRoute(size_t depth) {
    std::string open, close;
    // Starts at 1 because the root is the first level: depth 100 adds 99 elements. They stay on
    // one line so that the column of an error can be worked out. The airport elements are on level
    // 3, so depth is the true maximum only from 3 up.
    for (size_t i = 1; i < depth; ++i) {
        open += "<x>";
        close += "</x>";
    }
    return "<PropertyList>\n<departure><airport>EDDF</airport></departure>\n" + open + close +
           "\n<destination><airport>LFPG</airport></destination>\n</PropertyList>\n";
}

}  // namespace

TEST(PlanRoute, DeeplyNestedXmlIsRefusedWhereItGoesTooDeep) {
    std::vector<RouteToken> tokens;
    std::string error;
    // Exactly 100 levels still pass, and the unknown elements add no tokens: only departure and
    // destination remain.
    EXPECT_TRUE(ReadPlanText("p", NestedRoute(100), &tokens, &error)) << error;
    EXPECT_EQ(tokens.size(), 2u);
    // The 101st level's start tag: line 3, after the 99 "<x>" of the levels above it.
    EXPECT_FALSE(ReadPlanText("p", NestedRoute(101), &tokens, &error));
    // 99 start tags of 3 characters fill columns 1 to 297, so the next one begins at 298.
    EXPECT_EQ(error, "p:3:298: elements nested more than 100 deep");
    // Far deeper than the limit: refused the same way, where the limit is passed.
    TempDir dir;
    WriteFileBytes(dir.file("deep.xml"), NestedRoute(100000));
    EXPECT_FALSE(ReadPlanFile(dir.file("deep.xml"), &tokens, &error));
    EXPECT_EQ(error, dir.file("deep.xml") + ":3:298: elements nested more than 100 deep");
}

// A fault at one place gives name, line and column, counted from 1: in "    <wp></route>" the
// mismatched name starts at column 11, and the indented row with four of its five fields is
// reported at column 3, where its text begins. A fault of the whole file, such as a missing
// departure, gives the name alone.
TEST(PlanRoute, BrokenPlanFilesNameLineAndColumn) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<PropertyList>\n  <route>\n    <wp></route>\n</PropertyList>\n",
         "p:4:11: mismatched tag"},
        {"<SimBase.Document>\n<FlightPlan.FlightPlan>\n<DepartureID>EDDF\n", "p:4:1: "},
        {"I\n3 version\n1\n2\n1 EDDF 0 50.0 8.5\n  11 SOBRA 0 49.9\n1 LFPG 0 49.0 2.5\n",
         "p:6:3: a waypoint row needs type, identifier, altitude, latitude, longitude"},
        {"I\n1100 Version\nADEP EDDF\n1 EDDF ADEP 0 50.0 north\n", "p:4:1: the latitude or longitude does not read"},
        {"<PropertyList>\n  <route>\n  </route>\n</PropertyList>\n",
         "p: the route has no departure or no destination airport"},
        {"<SimBase.Document>\n<FlightPlan.FlightPlan>\n</FlightPlan.FlightPlan>\n</SimBase.Document>\n",
         "p: the plan has no departure or no destination"},
        {"<notaplan/>\n", "p: not a plan file this program reads"},
        {"just some words\n", "p: not a plan file this program reads"},
    };
    for (const Case& c : cases) {
        std::vector<RouteToken> tokens;
        std::string error;
        EXPECT_FALSE(ReadPlanText("p", c.text, &tokens, &error)) << c.text;
        // rfind with position 0 can match only at the very start, so this is a prefix test; the
        // row ending in "p:4:1: " leaves the wording after it open.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}
