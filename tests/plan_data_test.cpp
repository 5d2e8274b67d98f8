// The navigation data readers: the fixture's rows as records, gzip, where the data are
// looked for, and every kind of damaged file named with its line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

#include "plan/nav_data.h"
#include "tests/support/plan_fixture.h"
#include "tests/support/test_support.h"

namespace {

// Turns a missing airport into an exception, which GoogleTest reports as a failure of the running
// test, so callers need no null check. ASSERT_ macros cannot do this here because they return
// void. The reference points into data, which must outlive it.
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
    // ASSERT rather than EXPECT: the next line indexes runways[0], so the test must stop here if
    // the rows were not read. The same holds for the frequency count below.
    ASSERT_EQ(eddf.runways.size(), 2u);
    const RunwayEnds& r = eddf.runways[0];  // "100 60.00 ... 07C 50.03261700 008.53463100 ... 25C ..."
    EXPECT_EQ(r.name[0], "07C");
    EXPECT_EQ(r.name[1], "25C");
    // Index 0 is the end named first in the row and index 1 the opposite end, in name, latitude,
    // longitude and displaced alike.
    EXPECT_DOUBLE_EQ(r.latitude[0], 50.032617);
    EXPECT_DOUBLE_EQ(r.longitude[1], 8.586981);
    // The airport's position: the first runway's midpoint.
    EXPECT_DOUBLE_EQ(eddf.latitude, (50.032617 + 50.045128) / 2);
    ASSERT_EQ(eddf.frequencies.size(), 6u);
    EXPECT_EQ(eddf.frequencies[0].row, 50);
    // Frequencies stay whole numbers in units of 10 kHz, as the row has them: 11802 is 118.02 MHz.
    EXPECT_EQ(eddf.frequencies[0].frequency, 11802);
    EXPECT_EQ(eddf.frequencies[4].name, "LANGEN RADAR");
    EXPECT_DOUBLE_EQ(AirportNamed(data, "LFPG").runways[0].displaced[0], 300.0);
    // The heliport has no runway rows; the strip has one runway and only a CTAF.
    EXPECT_TRUE(AirportNamed(data, "EDXH").runways.empty());
    // at(0) throws if the strip lost its frequency row, where [0] would read past the end of an
    // empty vector.
    EXPECT_EQ(AirportNamed(data, "XSTR").frequencies.at(0).row, 51);
}

TEST(PlanData, RadioAidFixAndAirwayRowsBecomeRecords) {
    const NavData& data = PlanFixture();
    EXPECT_EQ(NavaidsNamed(data, "DIK").size(), 2u);  // Diekirch and Dickinson
    EXPECT_EQ(NavaidsNamed(data, "----").size(), 0u);  // marker beacons are not kept
    // Searches data.navaids directly to reach the whole record. The loop does not break, so with
    // several aids of one ident the last one would be checked.
    const Navaid* ntm = nullptr;
    for (const Navaid& n : data.navaids)
        if (n.ident == "NTM") ntm = &n;
    ASSERT_NE(ntm, nullptr);
    EXPECT_EQ(ntm->row, 3);
    EXPECT_EQ(ntm->frequency, 11690);
    // For a VOR row this field is the station's slaved variation, here 1.0 degree east, not a
    // direction to fly.
    EXPECT_DOUBLE_EQ(ntm->bearing, 1.0);
    EXPECT_EQ(ntm->name, "NATTENHEIM VORTAC");
    const Navaid* loc = nullptr;
    for (const Navaid& n : data.navaids)
        if (n.ident == "ILQ") loc = &n;
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(loc->row, 5);
    // A localiser row also names the airport and the runway end it serves, which is how a runway
    // is matched with its aid.
    EXPECT_EQ(loc->airport, "LFPG");
    EXPECT_EQ(loc->runway, "26L");
    EXPECT_EQ(FixesNamed(data, "SOBRA").size(), 2u);
    // "LASAT ... BODRU ... UN857-UL603" stands in both airways.
    EXPECT_EQ(SegmentsOfAirway(data, "UN857").size(), 4u);
    // One row naming two airways joined by a hyphen counts as a segment of each, so the LASAT to
    // BODRU row is in this count as well as in the four of UN857.
    EXPECT_EQ(SegmentsOfAirway(data, "UL603").size(), 2u);
}

// Builds the folder layout of a FlightGear installation, with apt.dat.gz under Airports and the
// other three under Navaids, then loads it and compares the result with the plain fixture. Equal
// counts and equal radio aids show that neither compression nor the line ends change what is read.
TEST(PlanData, GzippedFilesInAFlightGearTreeReadTheSame) {
    TempDir dir;
    mkdir(dir.file("Airports").c_str(), 0755);
    mkdir(dir.file("Navaids").c_str(), 0755);
    WriteGzip(dir.file("Airports/apt.dat.gz"), ReadFileBytes(PlanFixtureDir() + "/apt.dat"));
    // nav.dat as the published file has it: CR LF line ends, here without the last one.
    std::string nav = ReadFileBytes(PlanFixtureDir() + "/nav.dat");
    std::string crlf;
    // Both arms of the conditional must have one type, hence the one-character string for ordinary
    // bytes.
    for (char c : nav) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Takes off the final CR LF, two bytes, so "a\nb\n" becomes "a\r\nb". This relies on the
    // fixture ending with a line feed; otherwise two bytes of data would go.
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
    // The records are compared by index, so they must also come out in the same order as from the
    // plain file.
    for (size_t i = 0; i < data.navaids.size(); ++i) {
        EXPECT_EQ(data.navaids[i].ident, plain.navaids[i].ident);
        EXPECT_EQ(data.navaids[i].name, plain.navaids[i].name);  // no CR left at the end
    }
}

// Sets up one folder for each place that is searched and takes the places away in turn, so each
// call shows which one comes next. The test changes environment variables of the whole process and
// has to put them back for the tests after it.
TEST(PlanData, LookupOrderIsOptionThenFgRootThenCache) {
    TempDir root, cache, empty;
    // Only these two files are written: a folder without fix.dat and awy.dat is still accepted as
    // navigation data.
    for (const char* f : {"apt.dat", "nav.dat"})
        WriteFileBytes(root.file(f), ReadFileBytes(PlanFixtureDir() + "/" + f));
    // mkdir makes one level at a time, so the parent has to come first.
    mkdir(cache.file("advtwk2").c_str(), 0755);
    mkdir(cache.file("advtwk2/navdata").c_str(), 0755);
    for (const char* f : {"apt.dat", "nav.dat"})
        WriteFileBytes(cache.file(std::string("advtwk2/navdata/") + f), ReadFileBytes(PlanFixtureDir() + "/" + f));
    const char* savedRoot = std::getenv("FG_ROOT");
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    // The values are copied before setenv runs, because setenv may invalidate the strings getenv
    // returned. After this the two pointers serve only to tell whether a variable was set.
    std::string keepRoot = savedRoot ? savedRoot : "", keepCache = savedCache ? savedCache : "";
    setenv("FG_ROOT", root.path.c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.path.c_str(), 1);
    NavDataFiles files;
    std::string dir;
    EXPECT_TRUE(LocateNavData(PlanFixtureDir(), &files, &dir));
    EXPECT_EQ(dir, PlanFixtureDir());
    // A folder named on the command line that holds no data is not passed over.
    EXPECT_FALSE(LocateNavData(empty.path, &files, &dir));
    // An empty option means none was given, so the search moves on to FG_ROOT.
    EXPECT_TRUE(LocateNavData("", &files, &dir));
    EXPECT_EQ(dir, root.path);
    unsetenv("FG_ROOT");
    struct stat info;
    // The system's own FlightGear folder is searched before the cache, so the right answer depends
    // on the machine: where that package is installed its folder wins, elsewhere the cache folder
    // does.
    bool systemData = stat("/usr/share/games/flightgear/Airports/apt.dat.gz", &info) == 0;
    EXPECT_TRUE(LocateNavData("", &files, &dir));
    EXPECT_EQ(dir, systemData ? std::string("/usr/share/games/flightgear") : cache.file("advtwk2/navdata"));
    // FG_ROOT was unset above, so nothing is left to undo if it had no value at the start.
    // XDG_CACHE_HOME still names the test's folder and therefore needs the else branch.
    if (savedRoot) setenv("FG_ROOT", keepRoot.c_str(), 1);
    if (savedCache)
        setenv("XDG_CACHE_HOME", keepCache.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

// Replaces the first occurrence of what in text.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    // A text that is not found fails the test. Without that check, a changed fixture would leave
    // the file undamaged and the case would no longer test its damage.
    size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

TEST(PlanData, DamagedFilesAreRefusedWithFileAndLine) {
    struct Case {
        const char* file;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        std::string (*damage)(const std::string&);
        // Matched as a part of the message, so an entry may stop before the message does.
        const char* expected;  // after the path
    } cases[] = {
        {"apt.dat", [](const std::string& t) { return Replaced(t, "\n99\n", "\n"); }, ":67: the file ends without its closing line 99"},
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
        // Numbers that are no values, and values no row can hold.
        {"apt.dat", [](const std::string& t) { return Replaced(t, "002.52489000 300.00", "002.52489000 inf"); }, ":16: runway row 100 with missing or unreadable fields"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "002.52489000 300.00", "002.52489000 nan"); }, ":16: runway row 100 with missing or unreadable fields"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "002.52489000 300.00", "002.52489000 99999.00"); }, ":16: runway row 100 with a displaced threshold out of range"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "09L 49.02473600", "09L -inf"); }, ":16: runway row 100 with missing or unreadable fields"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "1    364 0 0 EDDF", "1    2147483647 0 0 EDDF"); }, ":4: airport header row with an elevation out of range"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "1    364 0 0 EDDF", "1    99999999999 0 0 EDDF"); }, ":4: airport header row without elevation"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "53 12180 GROUND", "53 2147483647 GROUND"); }, ":10: frequency row with a frequency out of range"},
        {"nav.dat", [](const std::string& t) { return Replaced(t, "11690 130      1.000 NTM", "11690 130      nan NTM"); }, ":6: radio aid row 3 with missing or unreadable fields"},
        {"nav.dat", [](const std::string& t) { return Replaced(t, "11690 130      1.000 NTM", "11690 130      inf NTM"); }, ":6: radio aid row 3 with missing or unreadable fields"},
        {"nav.dat", [](const std::string& t) { return Replaced(t, "11690 130      1.000 NTM", "11690 130      1e5 NTM"); }, ":6: radio aid row 3 with missing or unreadable fields"},
        {"nav.dat", [](const std::string& t) { return Replaced(t, "11690 130      1.000 NTM", "11690 130   9999.000 NTM"); }, ":6: radio aid row 3 with a value out of range"},
        {"nav.dat", [](const std::string& t) { return Replaced(t, "1690 11690 130", "1690 2147483647 130"); }, ":6: radio aid row 3 with a value out of range"},
        {"nav.dat", [](const std::string& t) { return Replaced(t, "   1690 11690", " 2147483647 11690"); }, ":6: radio aid row 3 with a value out of range"},
        {"nav.dat", [](const std::string& t) { return Replaced(t, "11035  18  266.600 IGLE", "11035  18  nan IGLE"); }, ":12: radio aid row 4 with missing or unreadable fields"},
        {"fix.dat", [](const std::string& t) { return Replaced(t, " 49.810000   005.400000 LASAT", " nan   005.400000 LASAT"); }, ":5: fix row"},
        {"awy.dat", [](const std::string& t) { return Replaced(t, "LASAT  49.810000 005.400000 2 245", "LASAT  inf 005.400000 2 245"); }, ":4: airway row"},
        // Runway designators: a control byte, a great length, numbers no runway has.
        {"apt.dat", [](const std::string& t) { return Replaced(t, "07C 50.0326", "07C\r 50.0326"); }, ":5: runway row 100 with a designator that is not one"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "07C 50.0326", std::string(200, '7') + " 50.0326"); }, ":5: runway row 100 with a designator that is not one"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "25C 50.0451", "37 50.0451"); }, ":5: runway row 100 with a designator that is not one"},
        {"apt.dat", [](const std::string& t) { return Replaced(t, "25C 50.0451", "25\x1b[2J 50.0451"); }, ":5: runway row 100 with a designator that is not one"},
        // A line beyond the bound, however short the file.
        {"apt.dat", [](const std::string& t) { return Replaced(t, "EDDF Frankfurt Main", "EDDF " + std::string(20000, 'x')); }, ":4: a line longer than 16384 bytes"},
        {"nav.dat", [](const std::string& t) { return Replaced(t, "\n99", "\n" + std::string(17000, ' ') + "\n99"); }, ":21: a line longer than 16384 bytes"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const char* f : {"apt.dat", "nav.dat", "fix.dat", "awy.dat"}) {
            std::string text = ReadFileBytes(PlanFixtureDir() + "/" + f);
            WriteFileBytes(dir.file(f), std::string(f) == c.file ? c.damage(text) : text);
        }
        NavDataFiles files;
        // Finding the files succeeds even for damaged ones, since the contents are judged only
        // when LoadNavData reads them.
        ASSERT_TRUE(FindNavDataFiles(dir.path, &files));
        NavData data;
        std::string error;
        EXPECT_FALSE(LoadNavData(files, &data, &error)) << c.expected;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the damaged file's path.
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
    // Starting at byte 20 leaves the fixed ten-byte gzip header alone, so the file is still
    // recognised as gzip and the fault lies in the compressed data. XOR with a nonzero value
    // changes each byte it touches.
    for (size_t i = 20; i < 60 && i < flipped.size(); ++i) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    WriteFileBytes(dir.file("flipped.gz"), flipped);
    // Half the file keeps the gzip header but loses the end of the stream and its checksum.
    WriteFileBytes(dir.file("cut.gz"), packed.substr(0, packed.size() / 2));
    for (const char* name : {"flipped.gz", "cut.gz"}) {
        NavData data;
        std::string error;
        EXPECT_FALSE(LoadAirports(dir.file(name), &data, &error)) << name;
        EXPECT_EQ(error.rfind(dir.file(name) + ":", 0), 0u) << error;
    }
    NavData data;
    std::string error;
    // A missing file has its own message, apart from those for unreadable contents.
    EXPECT_FALSE(LoadAirports(dir.file("missing.dat"), &data, &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

// The table pins the rule from both sides: a number from 1 to 36, with or without a leading zero,
// then at most one letter out of L, R, C, T, S and H. "015" and lower-case "xxx" are accepted too,
// while "360" and "XXX" are not. The whole text must match, so a trailing CR, space or non-ASCII
// byte is refused.
TEST(PlanData, RunwayDesignatorsAreTheFormsRunwaysHave) {
    struct Case {
        const char* designator;
        bool valid;
    } cases[] = {
        {"01", true},  {"36", true},   {"09L", true}, {"27R", true}, {"18C", true}, {"9", true},
        {"9L", true},  {"015", true},  {"06T", true}, {"34S", true}, {"23H", true}, {"xxx", true},
        {"00", false}, {"37", false},  {"0", false},  {"7X", false}, {"09LL", false}, {"XXX", false},
        {"1234", false}, {"L", false}, {"H1", false}, {"-1", false}, {"09\r", false}, {"09 ", false},
        {"", false},   {"360", false}, {"09\xC3\x89", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsRunwayDesignator(c.designator), c.valid) << c.designator;
}

TEST(PlanData, LinesUpToTheBoundAreRead) {
    // The longest line allowed, with a CR LF end as the published files have: the name
    // fills the line to the bound.
    TempDir dir;
    std::string apt = ReadFileBytes(PlanFixtureDir() + "/apt.dat");
    std::string head = "1    364 0 0 EDDF ";
    // The head is 18 bytes, so the name gets 16366 and the line comes to exactly 16384. CR and LF
    // do not count towards the bound.
    std::string name(16384 - head.size(), 'n');
    // The search text includes the line feed, so the old line end is replaced by CR LF rather than
    // left behind it.
    apt = Replaced(apt, "1    364 0 0 EDDF Frankfurt Main\n", head + name + "\r\n");
    WriteFileBytes(dir.file("apt.dat"), apt);
    NavData data;
    std::string error;
    ASSERT_TRUE(LoadAirports(dir.file("apt.dat"), &data, &error)) << error;
    ASSERT_NE(FindAirport(data, "EDDF"), nullptr);
    // Equality with the full name shows that the line was neither cut at the bound nor left with
    // its CR.
    EXPECT_EQ(FindAirport(data, "EDDF")->name, name);
    // One byte more is refused.
    WriteFileBytes(dir.file("apt.dat"), Replaced(apt, head + name, head + name + "n"));
    // A fresh object, so that nothing from the successful load above is mixed in.
    NavData longer;
    EXPECT_FALSE(LoadAirports(dir.file("apt.dat"), &longer, &error));
    EXPECT_NE(error.find(":4: a line longer than 16384 bytes"), std::string::npos) << error;
}

TEST(PlanData, AFileBeyondTheDecompressedBoundIsRefused) {
    // 1 MB of gzip holding more than 512 MiB: blank lines, which the reader passes over.
    TempDir dir;
    // Level 1 is zlib's fastest compression, which matters when half a gigabyte is written.
    gzFile f = gzopen(dir.file("apt.dat.gz").c_str(), "wb1");
    ASSERT_NE(f, nullptr);
    // A valid start, so that the reader accepts the format and goes on into the blank lines.
    std::string head = "I\n1000 Version\n";
    ASSERT_EQ(gzwrite(f, head.data(), static_cast<unsigned>(head.size())), static_cast<int>(head.size()));
    // With its line feed each line is 16001 bytes, below the 16384-byte line bound, so only the
    // bound on the whole file can be exceeded.
    std::string blanks(16000, ' ');
    blanks += "\n";
    for (size_t written = 0; written <= (size_t{512} << 20); written += blanks.size())
        ASSERT_EQ(gzwrite(f, blanks.data(), static_cast<unsigned>(blanks.size())), static_cast<int>(blanks.size()));
    // Closing writes out the remaining data and the gzip trailer, so it must come before the file
    // is read.
    gzclose(f);
    NavData data;
    std::string error;
    EXPECT_FALSE(LoadAirports(dir.file("apt.dat.gz"), &data, &error));
    EXPECT_EQ(error.rfind(dir.file("apt.dat.gz") + ":", 0), 0u) << error;
    EXPECT_NE(error.find("cannot be read: larger than 512 MiB (decompressed)"), std::string::npos) << error;
}
