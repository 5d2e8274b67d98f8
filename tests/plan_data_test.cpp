// The navigation data readers: the fixture's rows as records, gzip, where the data are
// looked for, and every kind of damaged file named with its line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>

#include "plan/nav_data.h"
#include "tests/support/plan_fixture.h"
#include "tests/support/test_support.h"

namespace {

const Airport& AirportNamed(const NavData& data, const std::string& ident) {
    const Airport* a = FindAirport(data, ident);
    if (!a) throw std::runtime_error("no airport " + ident);
    return *a;
}

}  // namespace

TEST(PlanData, AirportRowsBecomeRecords) {
    const NavData& data = PlanFixture();
    const Airport& eddf = AirportNamed(data, "EDDF");
    EXPECT_EQ(eddf.name, "Frankfurt Main");
    EXPECT_EQ(eddf.elevationFeet, 364);
    ASSERT_EQ(eddf.runways.size(), 2u);
    const RunwayEnds& r = eddf.runways[0];  // "100 60.00 ... 07C 50.03261700 008.53463100 ... 25C ..."
    EXPECT_EQ(r.name[0], "07C");
    EXPECT_EQ(r.name[1], "25C");
    EXPECT_DOUBLE_EQ(r.latitude[0], 50.032617);
    EXPECT_DOUBLE_EQ(r.longitude[1], 8.586981);
    // The airport's position: the first runway's midpoint.
    EXPECT_DOUBLE_EQ(eddf.latitude, (50.032617 + 50.045128) / 2);
    ASSERT_EQ(eddf.frequencies.size(), 6u);
    EXPECT_EQ(eddf.frequencies[0].row, 50);
    EXPECT_EQ(eddf.frequencies[0].frequency, 11802);
    EXPECT_EQ(eddf.frequencies[4].name, "LANGEN RADAR");
    EXPECT_DOUBLE_EQ(AirportNamed(data, "LFPG").runways[0].displaced[0], 300.0);
    // The heliport has no runway rows; the strip has one runway and only a CTAF.
    EXPECT_TRUE(AirportNamed(data, "EDXH").runways.empty());
    EXPECT_EQ(AirportNamed(data, "XSTR").frequencies.at(0).row, 51);
}

TEST(PlanData, RadioAidFixAndAirwayRowsBecomeRecords) {
    const NavData& data = PlanFixture();
    EXPECT_EQ(NavaidsNamed(data, "DIK").size(), 2u);  // Diekirch and Dickinson
    EXPECT_EQ(NavaidsNamed(data, "----").size(), 0u);  // marker beacons are not kept
    const Navaid* ntm = nullptr;
    for (const Navaid& n : data.navaids)
        if (n.ident == "NTM") ntm = &n;
    ASSERT_NE(ntm, nullptr);
    EXPECT_EQ(ntm->row, 3);
    EXPECT_EQ(ntm->frequency, 11690);
    EXPECT_DOUBLE_EQ(ntm->bearing, 1.0);
    EXPECT_EQ(ntm->name, "NATTENHEIM VORTAC");
    const Navaid* loc = nullptr;
    for (const Navaid& n : data.navaids)
        if (n.ident == "ILQ") loc = &n;
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(loc->row, 5);
    EXPECT_EQ(loc->airport, "LFPG");
    EXPECT_EQ(loc->runway, "26L");
    EXPECT_EQ(FixesNamed(data, "SOBRA").size(), 2u);
    // "LASAT ... BODRU ... UN857-UL603" stands in both airways.
    EXPECT_EQ(SegmentsOfAirway(data, "UN857").size(), 4u);
    EXPECT_EQ(SegmentsOfAirway(data, "UL603").size(), 2u);
}

TEST(PlanData, GzippedFilesInAFlightGearTreeReadTheSame) {
    TempDir dir;
    mkdir(dir.file("Airports").c_str(), 0755);
    mkdir(dir.file("Navaids").c_str(), 0755);
    WriteGzip(dir.file("Airports/apt.dat.gz"), ReadFileBytes(PlanFixtureDir() + "/apt.dat"));
    // nav.dat as the published file has it: CR LF line ends, here without the last one.
    std::string nav = ReadFileBytes(PlanFixtureDir() + "/nav.dat");
    std::string crlf;
    for (char c : nav) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    crlf.erase(crlf.size() - 2);
    WriteGzip(dir.file("Navaids/nav.dat.gz"), crlf);
    WriteGzip(dir.file("Navaids/fix.dat.gz"), ReadFileBytes(PlanFixtureDir() + "/fix.dat"));
    WriteGzip(dir.file("Navaids/awy.dat.gz"), ReadFileBytes(PlanFixtureDir() + "/awy.dat"));
    NavDataFiles files;
    ASSERT_TRUE(FindNavDataFiles(dir.path, &files));
    EXPECT_EQ(files.apt, dir.file("Airports/apt.dat.gz"));
    NavData data;
    std::string error;
    ASSERT_TRUE(LoadNavData(files, &data, &error)) << error;
    const NavData& plain = PlanFixture();
    EXPECT_EQ(data.airports.size(), plain.airports.size());
    EXPECT_EQ(data.navaids.size(), plain.navaids.size());
    EXPECT_EQ(data.fixes.size(), plain.fixes.size());
    EXPECT_EQ(data.airwaySegments.size(), plain.airwaySegments.size());
    for (size_t i = 0; i < data.navaids.size(); ++i) {
        EXPECT_EQ(data.navaids[i].ident, plain.navaids[i].ident);
        EXPECT_EQ(data.navaids[i].name, plain.navaids[i].name);  // no CR left at the end
    }
}

TEST(PlanData, LookupOrderIsOptionThenFgRootThenCache) {
    TempDir root, cache, empty;
    for (const char* f : {"apt.dat", "nav.dat"})
        WriteFileBytes(root.file(f), ReadFileBytes(PlanFixtureDir() + "/" + f));
    mkdir(cache.file("advtwk2").c_str(), 0755);
    mkdir(cache.file("advtwk2/navdata").c_str(), 0755);
    for (const char* f : {"apt.dat", "nav.dat"})
        WriteFileBytes(cache.file(std::string("advtwk2/navdata/") + f), ReadFileBytes(PlanFixtureDir() + "/" + f));
    const char* savedRoot = std::getenv("FG_ROOT");
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    std::string keepRoot = savedRoot ? savedRoot : "", keepCache = savedCache ? savedCache : "";
    setenv("FG_ROOT", root.path.c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.path.c_str(), 1);
    NavDataFiles files;
    std::string dir;
    EXPECT_TRUE(LocateNavData(PlanFixtureDir(), &files, &dir));
    EXPECT_EQ(dir, PlanFixtureDir());
    // A folder named on the command line that holds no data is not passed over.
    EXPECT_FALSE(LocateNavData(empty.path, &files, &dir));
    EXPECT_TRUE(LocateNavData("", &files, &dir));
    EXPECT_EQ(dir, root.path);
    unsetenv("FG_ROOT");
    struct stat info;
    bool systemData = stat("/usr/share/games/flightgear/Airports/apt.dat.gz", &info) == 0;
    EXPECT_TRUE(LocateNavData("", &files, &dir));
    EXPECT_EQ(dir, systemData ? std::string("/usr/share/games/flightgear") : cache.file("advtwk2/navdata"));
    if (savedRoot) setenv("FG_ROOT", keepRoot.c_str(), 1);
    if (savedCache)
        setenv("XDG_CACHE_HOME", keepCache.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

// Replaces the first occurrence of what in text.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

TEST(PlanData, DamagedFilesAreRefusedWithFileAndLine) {
    struct Case {
        const char* file;
        std::string (*damage)(const std::string&);
        const char* expected;  // after the path
    } cases[] = {
        {"apt.dat", [](const std::string& t) { return Replaced(t, "\n99\n", "\n"); }, ":42: the file ends without its closing line 99"},
        {"apt.dat", [](const std::string& t) { return t.substr(0, t.find("110 2 0.25")); }, ":6: the file ends without"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "18 50.03419600", "18 50.0341x600"); }, ":6: runway row 100"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "53 12180 GROUND", "53 GROUND"); }, ":10: frequency row"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "1    364 0 0 EDDF", "1    high 0 0 EDDF"); }, ":4: airport header row"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "110 2 0.25", "@@@ 2 0.25"); }, ":7: not a row of airport data"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "1000 Version", "1200 Version"); }, ":2: version 1200 is not read"},
        {"nav.dat", [](const std::string& t) { return Replaced(t, "11690 130      1.000 NTM", "11690"); }, ":6: radio aid row 3"},
        {"nav.dat", [](const std::string& t) { return Replaced(t, "IGLE LFPG 27R ILS-cat-III", "IGLE"); }, ":12: row 4 without its airport"},
        {"fix.dat", [](const std::string& t) { return Replaced(t, " 49.810000   005.400000 LASAT", " 49.81 LASAT"); }, ":5: fix row"},
        {"awy.dat", [](const std::string& t) { return Replaced(t, "2 245 460 UL603", "2 245"); }, ":8: airway row"},
        {"fix.dat", [](const std::string&) { return std::string("<html>not data</html>\n"); }, ": not a navigation data file"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const char* f : {"apt.dat", "nav.dat", "fix.dat", "awy.dat"}) {
            std::string text = ReadFileBytes(PlanFixtureDir() + "/" + f);
            WriteFileBytes(dir.file(f), std::string(f) == c.file ? c.damage(text) : text);
        }
        NavDataFiles files;
        ASSERT_TRUE(FindNavDataFiles(dir.path, &files));
        NavData data;
        std::string error;
        EXPECT_FALSE(LoadNavData(files, &data, &error)) << c.expected;
        EXPECT_EQ(error.rfind(dir.file(c.file), 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(PlanData, CorruptOrCutCompressedDataIsRefused) {
    std::string text = ReadFileBytes(PlanFixtureDir() + "/apt.dat");
    TempDir dir;
    WriteGzip(dir.file("good.gz"), text);
    std::string packed = ReadFileBytes(dir.file("good.gz"));
    std::string flipped = packed;
    for (size_t i = 20; i < 60 && i < flipped.size(); ++i) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    WriteFileBytes(dir.file("flipped.gz"), flipped);
    WriteFileBytes(dir.file("cut.gz"), packed.substr(0, packed.size() / 2));
    for (const char* name : {"flipped.gz", "cut.gz"}) {
        NavData data;
        std::string error;
        EXPECT_FALSE(LoadAirports(dir.file(name), &data, &error)) << name;
        EXPECT_EQ(error.rfind(dir.file(name) + ":", 0), 0u) << error;
    }
    NavData data;
    std::string error;
    EXPECT_FALSE(LoadAirports(dir.file("missing.dat"), &data, &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}
