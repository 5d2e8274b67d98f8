/*
 * Checks how the departure and arrival runway sections of a flight INI file become the two global
 * runway tables. Each test writes its INI text through a fixture, calls a reader with the settings
 * record, and inspects the table the reader leaves behind. A reader returns 1 when its section was
 * read, even if that gave no entries, and 0 when memory ran out. The tables, the lost-record flag
 * and the allocation switch are shared by the whole process, so one fixture must end before the
 * next begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flightdata/alloc_seam.h"
#include "flightdata/record_array.h"
#include "flightdata/runway_entry.h"
#include "initvars/runway_tables.h"
#include "shell/run_state.h"
#include "tests/support/test_support.h"

namespace {

// A flight INI file in a fresh folder, the settings naming it, and the run's two tables
// released afterwards.
struct RunwayFixture {
    TempDir dir;
    ParamsRecord params;
    explicit RunwayFixture(const std::string& iniText) {
        WriteFileBytes(dir.file("flight.ini"), iniText);
        SetText(params->iniFileName, dir.file("flight.ini").c_str());
        // Cleared here as well as on release, because tests check that a reader leaves the flag
        // alone unless a record was lost.
        runRecordLost = false;
    }
    ~RunwayFixture() {
        // The failure switch goes off first, so that a test that ended early can't make
        // allocations fail in a later one. Clearing the pointers after the release keeps the next
        // test from seeing freed tables.
        PlugAllocFailAfter(0);
        FreeRecordArray(departureRunways);
        FreeRecordArray(arrivalRunways);
        departureRunways = nullptr;
        arrivalRunways = nullptr;
        runRecordLost = false;
    }
};

// The reference points into the table's storage, so it must not be kept across an append, which
// can move the storage, or past the fixture's end. The callers check the count before they ask for
// an index.
const RunwayEntry& EntryAt(const RecordArray* table, int32_t index) {
    return *static_cast<const RunwayEntry*>(RecordAt(table, index));
}

// The nine fields of an entry, in record order.
std::vector<std::string> Fields(const RunwayEntry& e) {
    return {e.designator,    e.heading,   e.spareText, e.finalDistance, e.finalAltitude,
            e.runwayLat,     e.runwayLon, e.ilsFrequency, e.aidType};
}

// Runs one value through the departure reader and returns its first three fields. They are copied
// into strings because the fixture releases the table on return. The other six fields must stay
// empty, including the ILS frequency, which the arrival reader would set to "0".
std::vector<std::string> DepartureFields(const char* value) {
    RunwayFixture flight(std::string("[DEPARTURE_RWY]\nR1=") + value + "\n");
    EXPECT_EQ(ReadDepartureRunways(flight.params.get()), 1);
    EXPECT_EQ(RecordCount(departureRunways), 1) << value;
    // The expectation above doesn't stop the function, so this keeps a wrong count from leading to
    // an entry that isn't there.
    if (RecordCount(departureRunways) != 1) return {};
    std::vector<std::string> fields = Fields(EntryAt(departureRunways, 0));
    for (size_t i = 3; i < fields.size(); ++i) EXPECT_EQ(fields[i], "") << "departure leaves field " << i + 1;
    fields.resize(3);
    return fields;
}

// The arrival counterpart returns all nine fields, again as copies that outlive the table.
std::vector<std::string> ArrivalFields(const std::string& value) {
    RunwayFixture flight("[ARRIVAL_RWY]\nR1=" + value + "\n");
    EXPECT_EQ(ReadArrivalRunways(flight.params.get()), 1);
    EXPECT_EQ(RecordCount(arrivalRunways), 1) << value;
    if (RecordCount(arrivalRunways) != 1) return {};
    return Fields(EntryAt(arrivalRunways, 0));
}

using Texts = std::vector<std::string>;

TEST(RunwayTablesRead, EmptyOrMissingTablesAreEmptyAndRead) {
    // An empty section, a file without either section and an empty file must all give a table that
    // exists with count 0, which differs from the null left when creation fails.
    const char* const files[] = {"[DEPARTURE_RWY]\n[ARRIVAL_RWY]\n", "[OTHER]\nR1=09\n", ""};
    for (const char* text : files) {
        RunwayFixture flight(text);
        EXPECT_EQ(ReadDepartureRunways(flight.params.get()), 1) << text;
        EXPECT_EQ(ReadArrivalRunways(flight.params.get()), 1) << text;
        ASSERT_NE(departureRunways, nullptr);
        ASSERT_NE(arrivalRunways, nullptr);
        EXPECT_EQ(departureRunways->count, 0) << text;
        EXPECT_EQ(arrivalRunways->count, 0) << text;
    }
    RunwayFixture noFile("");
    SetText(noFile.params->iniFileName, noFile.dir.file("absent.ini").c_str());
    EXPECT_EQ(ReadDepartureRunways(noFile.params.get()), 1);
    ASSERT_NE(departureRunways, nullptr);
    EXPECT_EQ(departureRunways->count, 0);
}

struct DepartureCase {
    const char* value;
    Texts fields;
};

// Blanks, tabs and commas all separate, and a run of them counts as one separator, so "27R,,275"
// puts 275 in the heading and leaves no empty field between. Outer quotes are dropped before
// splitting. An empty value still makes a record, with all fields empty.
TEST(RunwayTablesRead, DepartureValuesSplitIntoThreeFields) {
    const DepartureCase cases[] = {
        {"09", {"09", "", ""}},
        {"27R,,275", {"27R", "275", ""}},
        {"27R 275", {"27R", "275", ""}},
        {" ,\t27R\t, 275 ,", {"27R", "275", ""}},
        {"09L 090 SPARE extra more", {"09L", "090", "SPARE"}},
        {"\"27L 268\"", {"27L", "268", ""}},
        {"27l abc", {"27l", "abc", ""}},  // kept as written: no case change
        {"", {"", "", ""}},
        {"Not Found", {"Not", "Foun", ""}},  // only the exact default text is skipped
        // Tokens longer than their fields are cut to width - 1 characters.
        {"27LXYZ 27000 ABCDEFGHIJKL", {"27LX", "2700", "ABCDEFGHI"}},
    };
    for (const DepartureCase& c : cases) EXPECT_EQ(DepartureFields(c.value), c.fields) << c.value;
}

TEST(RunwayTablesRead, ArrivalValuesSplitIntoNineFields) {
    EXPECT_EQ(ArrivalFields("27L 268 0 10 2000 48.7212 2.3561 110.30 ILS"),
              (Texts{"27L", "268", "0", "10", "2000", "48.7212", "2.3561", "110.30", "ILS"}));
    // Splitting happens at each blank, so "DME" is a tenth token and is dropped.
    EXPECT_EQ(ArrivalFields("09 088 x 8 1800 48.1 2.5 109.50 ILS DME"),
              (Texts{"09", "088", "x", "8", "1800", "48.1", "2.5", "109.50", "ILS"}));
    // Seven fields: the ILS frequency reads "0", the aid type stays empty.
    EXPECT_EQ(ArrivalFields("27L 268 0 10 2000 48.7212 2.3561"),
              (Texts{"27L", "268", "0", "10", "2000", "48.7212", "2.3561", "0", ""}));
    EXPECT_EQ(ArrivalFields(""), (Texts{"", "", "", "", "", "", "", "0", ""}));
    // Latitude and longitude hold 19 characters, frequency and aid type 11.
    EXPECT_EQ(ArrivalFields("1 2 3 4 5 48.12345678901234567 -2.12345678901234567 110.30000000 LOCALIZERDME"),
              (Texts{"1", "2", "3", "4", "5", "48.1234567890123456", "-2.1234567890123456", "110.3000000",
                     "LOCALIZERDM"}));
}

// In the first value, characters 78 and 79 are "27", so the heading loses its 0. Two more blanks
// use up all 79 characters, and the heading stays empty.
TEST(RunwayTablesRead, OnlyTheFirst79CharactersOfAValueCount) {
    std::string padding(75, ' ');
    // "09" and 75 blanks are 77 characters: two more are seen, the rest never.
    EXPECT_EQ(DepartureFields(("09" + padding + "270").c_str()), (Texts{"09", "27", ""}));
    EXPECT_EQ(DepartureFields(("09" + padding + "  270").c_str()), (Texts{"09", "", ""}));
}

// Quotes are removed before the comparison, so R3 is skipped just like R2. Skipping doesn't end
// the section, as R4 is still read.
TEST(RunwayTablesRead, NotFoundValuesAreSkipped) {
    RunwayFixture flight("[DEPARTURE_RWY]\nR1=09\nR2=not found\nR3=\"not found\"\nR4=27\n");
    EXPECT_EQ(ReadDepartureRunways(flight.params.get()), 1);
    ASSERT_EQ(RecordCount(departureRunways), 2);
    EXPECT_STREQ(EntryAt(departureRunways, 0).designator, "09");
    EXPECT_STREQ(EntryAt(departureRunways, 1).designator, "27");
}

// The key names run against the alphabet in both sections, so any sorting by name would show. The
// order of the sections in the file doesn't matter either.
TEST(RunwayTablesRead, EntriesKeepTheFileOrderOfBothSections) {
    RunwayFixture flight(
        "[ARRIVAL_RWY]\nZ=27L 268\nA=09R 088\n"
        "[DEPARTURE_RWY]\nz=33 330\nb=15 150\nq=04 040\n");
    EXPECT_EQ(ReadDepartureRunways(flight.params.get()), 1);
    EXPECT_EQ(ReadArrivalRunways(flight.params.get()), 1);
    ASSERT_EQ(RecordCount(departureRunways), 3);
    EXPECT_STREQ(EntryAt(departureRunways, 0).designator, "33");
    EXPECT_STREQ(EntryAt(departureRunways, 1).designator, "15");
    EXPECT_STREQ(EntryAt(departureRunways, 2).designator, "04");
    ASSERT_EQ(RecordCount(arrivalRunways), 2);
    EXPECT_STREQ(EntryAt(arrivalRunways, 0).designator, "27L");
    EXPECT_STREQ(EntryAt(arrivalRunways, 1).designator, "09R");
}

// The names are listed first and each value is then looked up by name, ignoring case. The lookup
// for "r1" therefore finds the first line again and gives a second "09". The nameless line ends
// the list, so R3 is not read.
TEST(RunwayTablesRead, DuplicateKeysReadTheFirstValueAndAnEmptyNameEndsTheSection) {
    RunwayFixture flight("[DEPARTURE_RWY]\nR1=09\nr1=27\nR2=18\n=x\nR3=36\n");
    EXPECT_EQ(ReadDepartureRunways(flight.params.get()), 1);
    ASSERT_EQ(RecordCount(departureRunways), 3);
    EXPECT_STREQ(EntryAt(departureRunways, 0).designator, "09");
    EXPECT_STREQ(EntryAt(departureRunways, 1).designator, "09");
    EXPECT_STREQ(EntryAt(departureRunways, 2).designator, "18");
}

struct FailureCase {
    bool arrival;
    long failingAllocation;  // 1, 2: the table's header and storage; 3: the name buffer
    const char* message;
    bool tablePresent;
};

TEST(RunwayTablesRead, MemoryFailuresAreReported) {
    const FailureCase cases[] = {
        {false, 1, "Error: Not enough memory to collect departure runways data\n", false},
        {false, 2, "Error: Not enough memory to collect departure runways data\n", false},
        {false, 3, "Error: Not enough memory to allocate buffer for departure runways data\n", true},
        {true, 1, "Error: Not enough memory to collect arrival runways data\n", false},
        {true, 2, "Error: Not enough memory to collect arrival runways data\n", false},
        {true, 3, "Error: Not enough memory to allocate buffer for arrival runways data\n", true},
    };
    for (const FailureCase& c : cases) {
        RunwayFixture flight("[DEPARTURE_RWY]\nR1=09\n[ARRIVAL_RWY]\nR1=27\n");
        testing::internal::CaptureStderr();
        // Set after the fixture is built, so that the count starts with the reader's own
        // allocations.
        PlugAllocFailAfter(c.failingAllocation);
        int result = c.arrival ? ReadArrivalRunways(flight.params.get())
                               : ReadDepartureRunways(flight.params.get());
        PlugAllocFailAfter(0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(result, 0);
        RecordArray* table = c.arrival ? arrivalRunways : departureRunways;
        EXPECT_EQ(table != nullptr, c.tablePresent) << c.message;
        // When only the name buffer fails, the table already exists and stays in place with no
        // entries. The flag checked below is for a record that could not be stored, not for these
        // earlier failures.
        EXPECT_EQ(RecordCount(table), 0) << c.message;
        EXPECT_FALSE(runRecordLost);
    }
}

// The first two runways fill the starting capacity of 2, so storing the third needs the growth
// that fails. The reader returns 0 and sets the flag, but the two entries already stored are kept.
TEST(RunwayTablesRead, ALostRunwayStopsTheSectionAndIsNoted) {
    RunwayFixture flight("[DEPARTURE_RWY]\nR1=09\nR2=27\nR3=18\nR4=36\n");
    // Allocations: table header, storage, name buffer; the fourth grows the table.
    PlugAllocFailAfter(4);
    EXPECT_EQ(ReadDepartureRunways(flight.params.get()), 0);
    PlugAllocFailAfter(0);
    EXPECT_TRUE(runRecordLost);
    ASSERT_EQ(RecordCount(departureRunways), 2);
    EXPECT_STREQ(EntryAt(departureRunways, 1).designator, "27");
}

// Twelve entries need more than one growth, since the first only takes the capacity from 2 to 10.
TEST(RunwayTablesRead, ManyRunwaysGrowTheTable) {
    std::string text = "[ARRIVAL_RWY]\n";
    for (int i = 1; i <= 12; ++i) text += "R" + std::to_string(i) + "=" + std::to_string(i) + " 100\n";
    RunwayFixture flight(text);
    EXPECT_EQ(ReadArrivalRunways(flight.params.get()), 1);
    ASSERT_EQ(RecordCount(arrivalRunways), 12);
    EXPECT_STREQ(EntryAt(arrivalRunways, 11).designator, "12");
    EXPECT_STREQ(EntryAt(arrivalRunways, 11).ilsFrequency, "0");
}

}  // namespace
