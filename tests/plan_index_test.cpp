// The navigation data index: built once with a line saying so, read afterwards, built
// again when the data change or the index is damaged, left out with one warning when it
// cannot be written; the same flight files in every case; damaged bytes never trusted;
// the airports' grid finding what a search of every airport finds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "plan/nav_data.h"
#include "plan/nav_data_cache.h"
#include "plan/nav_data_image.h"
#include "tests/support/plan_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace {

// Runs the plan command on a private copy of the fixture and compares its flight files byte for
// byte with those of a run that had no index, so an index may change speed and messages but not
// results. Each of those tests makes the reference run first, then points the program at the cache
// folder and reads its error output to learn whether an index was built, rebuilt or silently read.
// The other tests skip the program: they write index images in memory, damage them and read them
// back, or query the airport grid directly. State lives in temporary folders that belong to one
// copy, so no test sees another's index.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The fixture copied into a folder of its own, so that a test may change its files.
struct FixtureCopy {
    // The three folders are members, so they exist before this body writes into the first of them.
    // The program reads its data from one, keeps its index under another and runs in the third,
    // which lets a test change one without touching the others.
    FixtureCopy() {
        for (const char* f : {"apt.dat", "nav.dat", "fix.dat", "awy.dat"})
            WriteFileBytes(data.file(f), ReadFileBytes(PlanFixtureDir() + "/" + f));
    }
    TempDir data, cache, out;
};

// The single quotes are part of the text: the route goes into shell commands as it stands and must
// arrive there as one argument.
const char kRoute[] = "'EDDF SOBRA NTM DIK UN857 REM LFPG'";

// Plans the route on the copy with cacheHome as XDG_CACHE_HOME; the flight and runway
// files' bytes into *files.
ProgramResult PlanWith(const FixtureCopy& copy, const std::string& cacheHome, std::string* files) {
    // The fixed SOURCE_DATE_EPOCH gives each run the same date, without which the bytes of two
    // runs could not be compared. Runs on one copy write to the same f.json and f.ini, so the
    // bytes are read here, before the next run replaces them.
    ProgramRun run;
    run.env = "XDG_CACHE_HOME=" + ShellQuote(cacheHome) + " SOURCE_DATE_EPOCH=1767225600";
    ProgramResult r = RunAdvtwk2(copy.out.path,
                                 std::string("plan ") + kRoute + " -o f.json --callsign Speedbird --navdata " +
                                     ShellQuote(copy.data.path),
                                 run);
    *files = ReadFileBytes(copy.out.file("f.json")) + "\n----\n" + ReadFileBytes(copy.out.file("f.ini"));
    return r;
}

// The one index file in the cache home's folder, "" when there is none.
std::string IndexIn(const std::string& cacheHome) {
    std::string found;
    // With an error code the iterator does not throw when the folder is missing; it starts at its
    // end, the loop does not run and the result stays empty.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(cacheHome + "/advtwk2", ignored))
        if (entry.path().filename().string().rfind("navdata-index-", 0) == 0) found = entry.path().string();
    return found;
}

// Changing one bit with exclusive or means the byte always differs from what it was, whatever its
// value. The position must lie inside the file, as nothing here checks it.
void FlipByte(const std::string& path, size_t at) {
    std::string bytes = ReadFileBytes(path);
    bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
    WriteFileBytes(path, bytes);
}

}  // namespace

TEST(PlanIndex, BuiltOnceReadAfterwardsAndRebuiltWhenDataOrIndexChange) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture; the copy and the
        // index path reach them as arguments.
        void (*change)(const FixtureCopy& copy, const std::string& index);
        const char* note;  // the line of the run after the change; "" for none
    } cases[] = {
        {"nothing changed", [](const FixtureCopy&, const std::string&) {}, ""},
        {"apt.dat rewritten, same size, another time",
         [](const FixtureCopy& copy, const std::string&) {
             // Both the access and the modification time go to a fixed moment in the past. Size
             // and bytes stay the same, so the time is the only thing that can tell the program of
             // a change.
             struct timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
             utimes(copy.data.file("apt.dat").c_str(), times);
         },
         "rebuilt the navigation data index"},
        {"fix.dat one byte longer",
         [](const FixtureCopy& copy, const std::string&) {
             // A line break at the end adds a byte but no record, so the size changes while the
             // planned flight must not.
             WriteFileBytes(copy.data.file("fix.dat"), ReadFileBytes(copy.data.file("fix.dat")) + "\n");
         },
         "(the data files changed)"},
        {"index cut short",
         [](const FixtureCopy&, const std::string& index) {
             // The header stores the length of the whole image (see Reseal), which half a file can
             // no longer match.
             std::filesystem::resize_file(index, std::filesystem::file_size(index) / 2);
         },
         "(it is damaged)"},
        {"a byte of a record flipped",
         [](const FixtureCopy&, const std::string& index) { FlipByte(index, std::filesystem::file_size(index) / 2); },
         "(it is damaged)"},
        {"the last byte flipped",
         [](const FixtureCopy&, const std::string& index) { FlipByte(index, std::filesystem::file_size(index) - 1); },
         "(it is damaged)"},
        {"another version",
         [](const FixtureCopy&, const std::string& index) { FlipByte(index, 8); },
         "(it was built by another version)"},
        {"not an index at all",
         [](const FixtureCopy&, const std::string& index) { WriteFileBytes(index, "hello\n"); },
         "(it is not an index)"},
        {"an empty file", [](const FixtureCopy&, const std::string& index) { WriteFileBytes(index, ""); },
         "(it is not an index)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so that one case's damage or rebuilt index cannot carry over
        // into the next.
        FixtureCopy copy;
        // Without an index: the cache home is a file, so no folder can be made in it.
        WriteFileBytes(copy.cache.file("not-a-folder"), "");
        std::string plain;
        ProgramResult r = PlanWith(copy, copy.cache.file("not-a-folder"), &plain);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.err, "advtwk2: warning: the navigation data index cannot be written in")) << r.err;
        EXPECT_TRUE(Has(r.err, "the data were read without it\n")) << r.err;

        std::string built;
        r = PlanWith(copy, copy.cache.path, &built);
        ASSERT_EQ(r.status, 0) << r.err;
        std::string index = IndexIn(copy.cache.path);
        ASSERT_FALSE(index.empty());
        // A search backwards from position 0 can match only at the very start, so this asks that
        // the message be the first thing printed, with the index's full path in it.
        EXPECT_EQ(r.err.rfind("advtwk2: built the navigation data index " + index + "; later runs read it\n", 0), 0u)
            << r.err;
        EXPECT_EQ(built, plain);

        c.change(copy, index);
        // A changed data file makes another flight only by chance; the fixture's
        // changes above leave every value the route reads as it was.
        std::string again;
        // This run meets the changed data or the damaged index. It must still succeed and give the
        // reference bytes: a bad index costs a rebuild, not the plan.
        r = PlanWith(copy, copy.cache.path, &again);
        ASSERT_EQ(r.status, 0) << r.err;
        if (c.note[0] == '\0')
            EXPECT_FALSE(Has(r.err, "navigation data index")) << r.err;
        else
            EXPECT_TRUE(Has(r.err, c.note)) << r.err;
        EXPECT_EQ(again, plain);
        // The index is whole again: the next run reads it and says nothing.
        r = PlanWith(copy, copy.cache.path, &again);
        EXPECT_FALSE(Has(r.err, "navigation data index")) << r.err;
        EXPECT_EQ(again, plain);
        // No temporary is left beside it.
        EXPECT_EQ(FilesIn(copy.cache.file("advtwk2")).size(), 1u);
    }
}

namespace {

// Compares two data sets field by field. The size checks are fatal so that the loops after them
// cannot index past the shorter list; they leave only this function, and the calling test goes on.
// Coordinates are compared exactly, without a tolerance, because an image has to return the same
// numbers and not near ones.
void ExpectSameData(const NavData& a, const NavData& b) {
    ASSERT_EQ(a.airports.size(), b.airports.size());
    for (size_t i = 0; i < a.airports.size(); ++i) {
        const Airport &x = a.airports[i], &y = b.airports[i];
        EXPECT_EQ(x.ident, y.ident);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.elevationFeet, y.elevationFeet);
        EXPECT_EQ(x.latitude, y.latitude);
        EXPECT_EQ(x.longitude, y.longitude);
        EXPECT_EQ(x.line, y.line);
        ASSERT_EQ(x.runways.size(), y.runways.size());
        for (size_t k = 0; k < x.runways.size(); ++k)
            for (int e = 0; e < 2; ++e) {
                EXPECT_EQ(x.runways[k].name[e], y.runways[k].name[e]);
                EXPECT_EQ(x.runways[k].latitude[e], y.runways[k].latitude[e]);
                EXPECT_EQ(x.runways[k].longitude[e], y.runways[k].longitude[e]);
                EXPECT_EQ(x.runways[k].displaced[e], y.runways[k].displaced[e]);
            }
        ASSERT_EQ(x.frequencies.size(), y.frequencies.size());
        for (size_t k = 0; k < x.frequencies.size(); ++k) {
            EXPECT_EQ(x.frequencies[k].row, y.frequencies[k].row);
            EXPECT_EQ(x.frequencies[k].frequency, y.frequencies[k].frequency);
            EXPECT_EQ(x.frequencies[k].name, y.frequencies[k].name);
        }
        ASSERT_EQ(x.useRows.size(), y.useRows.size());
        for (size_t k = 0; k < x.useRows.size(); ++k) {
            EXPECT_EQ(x.useRows[k].row, y.useRows[k].row);
            EXPECT_EQ(x.useRows[k].text, y.useRows[k].text);
        }
    }
    ASSERT_EQ(a.navaids.size(), b.navaids.size());
    for (size_t i = 0; i < a.navaids.size(); ++i) {
        const Navaid &x = a.navaids[i], &y = b.navaids[i];
        EXPECT_EQ(x.row, y.row);
        EXPECT_EQ(x.latitude, y.latitude);
        EXPECT_EQ(x.longitude, y.longitude);
        EXPECT_EQ(x.elevationFeet, y.elevationFeet);
        EXPECT_EQ(x.frequency, y.frequency);
        EXPECT_EQ(x.range, y.range);
        EXPECT_EQ(x.bearing, y.bearing);
        // Joining the texts makes one check of four, and the bars keep a character that moved from
        // one field to the next from going unnoticed: "AB|C" is not "A|BC".
        EXPECT_EQ(x.ident + "|" + x.airport + "|" + x.runway + "|" + x.name,
                  y.ident + "|" + y.airport + "|" + y.runway + "|" + y.name);
    }
    ASSERT_EQ(a.fixes.size(), b.fixes.size());
    for (size_t i = 0; i < a.fixes.size(); ++i) {
        EXPECT_EQ(a.fixes[i].ident, b.fixes[i].ident);
        EXPECT_EQ(a.fixes[i].latitude, b.fixes[i].latitude);
        EXPECT_EQ(a.fixes[i].longitude, b.fixes[i].longitude);
    }
    ASSERT_EQ(a.airwaySegments.size(), b.airwaySegments.size());
    for (size_t i = 0; i < a.airwaySegments.size(); ++i) {
        const AirwaySegment &x = a.airwaySegments[i], &y = b.airwaySegments[i];
        EXPECT_EQ(x.fromIdent + "|" + x.toIdent + "|" + x.name, y.fromIdent + "|" + y.toIdent + "|" + y.name);
        EXPECT_EQ(x.fromLatitude, y.fromLatitude);
        EXPECT_EQ(x.fromLongitude, y.fromLongitude);
        EXPECT_EQ(x.toLatitude, y.toLatitude);
        EXPECT_EQ(x.toLongitude, y.toLongitude);
    }
    // The lookups are compared as well as the records, since a wrong order or grid would make
    // searches go astray over records that are all correct.
    EXPECT_EQ(a.airportOrder, b.airportOrder);
    EXPECT_EQ(a.navaidOrder, b.navaidOrder);
    EXPECT_EQ(a.fixOrder, b.fixOrder);
    EXPECT_EQ(a.segmentOrder, b.segmentOrder);
    EXPECT_EQ(a.cellStart, b.cellStart);
    EXPECT_EQ(a.cellAirports, b.cellAirports);
}

// The pointer is good only while the string lives and is not resized.
const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Puts the header's length and checksum right for bytes changed behind it, as a forger
// (or a fault that kept them) would.
void Reseal(std::string* image) {
    uint64_t total = image->size();
    std::memcpy(&(*image)[16], &total, 8);
    uint64_t sum = NavImageChecksum(Bytes(*image) + 32, image->size() - 32);
    std::memcpy(&(*image)[24], &sum, 8);
}

}  // namespace

TEST(PlanIndex, ImageHoldsEveryRecordAndEveryRunwayUseRow) {
    // The fixture with runway-use rows (1000 to 1110) at EDDF, as the published data have them.
    TempDir dir;
    std::string apt = ReadFileBytes(PlanFixtureDir() + "/apt.dat");
    std::string rows = "1000 Westerly flow\n1001 EDDF 270 020 15\n1100 25C 11990 arrivals jets|props heavy|jets "
                       "000 359 0000 2400 Main arrivals\n1101 25C right\n";
    // The rows go in directly before EDDF's first frequency row, so the reader has to take them up
    // in the middle of an airport. If the fixture lost that row, the search would give npos and
    // insert would throw, failing the test.
    apt.insert(apt.find("50 11802 ATIS"), rows);
    WriteFileBytes(dir.file("apt.dat"), apt);
    NavData loaded;
    std::string error;
    ASSERT_TRUE(LoadAirports(dir.file("apt.dat"), &loaded, &error)) << error;
    const Airport* eddf = FindAirport(loaded, "EDDF");
    ASSERT_NE(eddf, nullptr);
    // The four inserted rows in file order. The leading number becomes the row and the rest of the
    // line the text, so "1101 25C right" is kept as "25C right" at position 3.
    ASSERT_EQ(eddf->useRows.size(), 4u);
    EXPECT_EQ(eddf->useRows[0].row, 1000);
    EXPECT_EQ(eddf->useRows[0].text, "Westerly flow");
    EXPECT_EQ(eddf->useRows[2].row, 1100);
    EXPECT_EQ(eddf->useRows[3].text, "25C right");
    EXPECT_EQ(eddf->frequencies.size(), 6u);  // the frequency rows after them still read

    const NavData& fixture = PlanFixture();
    // Two sets, because each covers what the other may lack: the first has the runway-use rows,
    // the second is the full fixture. Pointers avoid copying either.
    for (const NavData* data : std::vector<const NavData*>{&loaded, &fixture}) {
        std::string image = NavDataImage(*data, "stamp");
        NavData back;
        std::string why;
        ASSERT_TRUE(ReadNavDataImage(Bytes(image), image.size(), "stamp", &back, &why)) << why;
        ExpectSameData(*data, back);
        // The same object is used again while it still holds the records of the good read. A
        // refused image must leave it empty, so that a caller cannot go on with data from before.
        EXPECT_FALSE(ReadNavDataImage(Bytes(image), image.size(), "other stamp", &back, &why));
        EXPECT_EQ(why, "the data files changed");
        EXPECT_TRUE(back.airports.empty());
    }
}

TEST(PlanIndex, DamagedImagesAreNeverTrustedEvenWithAFittingChecksum) {
    const NavData& data = PlanFixture();
    const std::string image = NavDataImage(data, "stamp");
    // Comes to 41, "stamp" being five characters long. It has to remain a compile-time constant:
    // the lambdas below read it without a capture, which they could not have and still be function
    // pointers.
    const size_t records = 36 + 5;  // header and stamp
    struct Case {
        const char* what;
        // Takes its string by value, so each case damages a copy and the image itself stays whole
        // for the next.
        std::string (*damage)(std::string);
        const char* why;
    } cases[] = {
        {"cut after the header", [](std::string s) { s.resize(36 + 5 + 3); return s; }, "it is damaged"},
        {"the airport count raised",
         [](std::string s) {
             // The count's low byte comes first, so setting bytes 41 and 42 makes it at least
             // 65535.
             s[records] = static_cast<char>(0xFF);
             s[records + 1] = static_cast<char>(0xFF);
             return s;
         },
         "it is damaged"},
        {"a name's length past the end",
         [](std::string s) {
             // From 41 on come the airport count, the length of the ident and the four letters
             // EDDF, four bytes each, so the name's length starts at 53 and its high byte is 56.
             // With 0x7F there the length is at least 2130706432.
             s[records + 4 + 4 + 4 + 3] = static_cast<char>(0x7F);  // EDDF's name length, high byte
             return s;
         },
         "it is damaged"},
        {"one byte too many", [](std::string s) { return s + "x"; }, "it is damaged"},
        {"the last lookup cut",
         [](std::string s) {
             // Four bytes are one whole entry of the last list, so what remains still ends on an
             // entry's edge.
             s.resize(s.size() - 4);
             return s;
         },
         "it is damaged"},
        {"a lookup pointing past its records",
         [](std::string s) {
             // The last word is the last airport in the grid's list of members.
             uint32_t far = 1000000;
             std::memcpy(&s[s.size() - 4], &far, 4);
             return s;
         },
         "it is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each damage is tried twice, first with the old header and then with one that fits the
        // changed bytes. The second try gets past length and checksum, so only the checks on
        // counts, lengths and lookups are left to refuse it.
        std::string damaged = c.damage(image);
        NavData back;
        std::string why;
        // As it is: the checksum or the length does not fit.
        EXPECT_FALSE(ReadNavDataImage(Bytes(damaged), damaged.size(), "stamp", &back, &why));
        EXPECT_EQ(why, "it is damaged");
        // The shortest case is 36 + 5 + 3 = 44 bytes and goes on; the guard keeps Reseal from an
        // image too short for a header and stamp.
        if (damaged.size() < 36 + 5) continue;
        Reseal(&damaged);
        EXPECT_FALSE(ReadNavDataImage(Bytes(damaged), damaged.size(), "stamp", &back, &why));
        EXPECT_EQ(why, c.why);
        // Records ahead of the damage may be whole, yet none of them may be left behind: a refused
        // image gives nothing at all.
        EXPECT_TRUE(back.airports.empty() && back.navaids.empty() && back.cellStart.empty());
    }
}

TEST(PlanIndex, GridFindsWhatASearchOfEveryAirportFinds) {
    // Airports on cell edges, at the poles and on both sides of the date line.
    NavData data;
    // The spots get indices 0 to 13 in this order. Pairs such as 50.0 and 49.999999, or 0.0 and
    // -0.0001, lie almost together but on different sides of a whole degree.
    const double spots[][2] = {{50.0, 8.0},   {49.999999, 7.999999}, {50.5, 8.5},  {-33.9, 151.2}, {90.0, 180.0},
                               {-90.0, -180.0}, {0.0, 0.0},           {0.0, -0.0001}, {-0.5, 179.9}, {-0.5, -179.9},
                               {51.0, 9.0},   {48.2, 16.4},          {50.0, 9.7},  {88.0, -10.0}};
    for (size_t i = 0; i < sizeof spots / sizeof spots[0]; ++i) {
        Airport a;
        a.ident = "A" + std::to_string(i);
        a.latitude = spots[i][0];
        a.longitude = spots[i][1];
        // One runway, even with nothing filled in, is enough to make the airport a candidate.
        a.runways.resize(1);
        data.airports.push_back(a);
    }
    // It lies exactly on the first spot, so a search that forgot to leave it out would return it
    // for several of the queries.
    Airport heliport;  // no runways: never a candidate
    heliport.ident = "H";
    heliport.latitude = 50.0;
    heliport.longitude = 8.0;
    data.airports.push_back(heliport);
    // Has to follow the last airport added, because the grid holds positions in the airport list
    // as it is at this moment.
    IndexNavData(&data);
    struct Query {
        double lat, lon, latBox, lonBox;
    } queries[] = {{50.0, 8.0, 0.68, 1.06}, {50.0, 8.0, 0.0, 0.0},   {0.0, 0.0, 0.01, 0.01},
                   {89.9, 0.0, 0.68, 13.6},  {-89.9, -179.0, 1.0, 13.6}, {-0.5, 179.5, 0.68, 0.68},
                   {-0.5, -179.5, 0.68, 0.68}, {49.3, 8.0, 0.7, 0.7}, {50.0, 8.0, 10.0, 10.0}};
    for (const Query& q : queries) {
        std::vector<uint32_t> near;
        // The result may hold airports outside the box, as the grid works by cells; the test
        // allows these and filters them out below. What it may not do is miss one inside or name
        // one without runways.
        AirportsNearBox(data, q.lat, q.lon, q.latBox, q.lonBox, &near);
        std::vector<uint32_t> expected, inside;
        for (uint32_t i = 0; i < data.airports.size(); ++i) {
            const Airport& a = data.airports[i];
            // The edges belong to the box, so a box of size 0 at 50, 8 still finds spot 0. With
            // 0.68 by 1.06 there, spots 0, 1 and 2 are in, while spot 12 is 1.7 degrees of
            // longitude away and out. Longitudes are subtracted without wrapping: seen from 179.5,
            // the airport at -179.9 is 359.4 degrees off and not expected.
            if (a.runways.empty() || std::fabs(a.latitude - q.lat) > q.latBox || std::fabs(a.longitude - q.lon) > q.lonBox)
                continue;
            expected.push_back(i);
        }
        for (uint32_t i : near) {
            const Airport& a = data.airports[i];
            EXPECT_FALSE(a.runways.empty());
            if (std::fabs(a.latitude - q.lat) <= q.latBox && std::fabs(a.longitude - q.lon) <= q.lonBox)
                inside.push_back(i);
        }
        // The expected list rises by construction and the filtered one keeps the grid's order, so
        // this checks order as well as content.
        EXPECT_EQ(inside, expected) << q.lat << " " << q.lon;
        EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
    }
}

TEST(PlanIndex, RunsAtOnceAllReadWholeDataAndLeaveOneIndex) {
    // Six plans started together on a cache with no index: each builds or reads an index
    // while the others rename theirs into place; none may read half of one.
    FixtureCopy copy;
    std::string plain;
    // The reference run uses a file as its cache home, which leaves the real cache without an
    // index for the six. The file lies beside the advtwk2 folder, not in it, and so does not count
    // among the files there.
    WriteFileBytes(copy.cache.file("not-a-folder"), "");
    ASSERT_EQ(PlanWith(copy, copy.cache.file("not-a-folder"), &plain).status, 0);
    std::string script = "export XDG_CACHE_HOME=" + ShellQuote(copy.cache.path) + " SOURCE_DATE_EPOCH=1767225600\n";
    for (int i = 0; i < 6; ++i) {
        std::string n = std::to_string(i);
        // Each plan works in a folder of its own, as all of them write files of the same names.
        // The exit status goes into a file because a bare wait in the shell returns 0 whatever the
        // jobs returned.
        script += "mkdir " + n + " && (cd " + n + " && " + ShellQuote(ADVTWK2_CLI_PATH) + " plan " + kRoute +
                  " -o f.json --callsign Speedbird --navdata " + ShellQuote(copy.data.path) +
                  " 2>err; echo $? >status) &\n";
    }
    script += "wait\n";
    WriteFileBytes(copy.out.file("run.sh"), script);
    // Shows only that the script itself ran to its end; how each plan fared is read from its
    // status file below.
    ASSERT_EQ(std::system(("cd " + ShellQuote(copy.out.path) + " && bash run.sh").c_str()), 0);
    for (int i = 0; i < 6; ++i) {
        std::string n = copy.out.file(std::to_string(i));
        EXPECT_EQ(ReadFileBytes(n + "/status"), "0\n") << ReadFileBytes(n + "/err");
        EXPECT_EQ(ReadFileBytes(n + "/f.json") + "\n----\n" + ReadFileBytes(n + "/f.ini"), plain) << i;
    }
    EXPECT_EQ(FilesIn(copy.cache.file("advtwk2")).size(), 1u);
    // The count alone would also accept a single leftover of another name; this asks that the file
    // be named as an index.
    EXPECT_FALSE(IndexIn(copy.cache.path).empty());
}

TEST(PlanIndex, WithoutACacheFolderTheDataAreReadWithOneWarning) {
    FixtureCopy copy;
    std::string plain;
    WriteFileBytes(copy.cache.file("not-a-folder"), "");
    ASSERT_EQ(PlanWith(copy, copy.cache.file("not-a-folder"), &plain).status, 0);
    ProgramRun run;
    // Both variables are removed because HOME is the fallback for the cache folder; with either
    // one set the program would have a place to try.
    run.env = "env -u XDG_CACHE_HOME -u HOME SOURCE_DATE_EPOCH=1767225600";
    ProgramResult r = RunAdvtwk2(copy.out.path,
                                 std::string("plan ") + kRoute + " -o f.json --callsign Speedbird --navdata " +
                                     ShellQuote(copy.data.path),
                                 run);
    ASSERT_EQ(r.status, 0) << r.err;
    // Takes the first line with its line break. Without any line break, npos + 1 wraps to 0 and
    // the empty text fails the comparison.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              "advtwk2: warning: the navigation data index cannot be written (neither XDG_CACHE_HOME nor HOME is "
              "set): the data were read without it\n");
    EXPECT_EQ(ReadFileBytes(copy.out.file("f.json")) + "\n----\n" + ReadFileBytes(copy.out.file("f.ini")), plain);
}
