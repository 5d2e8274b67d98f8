/*
 * Exercises a growable array of fixed-size records, then a search by name that runs over such an
 * array. The record kind chosen at creation fixes the record size and first capacity. Appending
 * copies one record in and grows the storage when it is full. The failure tests make a chosen
 * later allocation fail through a process-wide switch, which has to be set back to 0 before the
 * next test allocates.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "flightdata/alloc_seam.h"
#include "flightdata/center_entry.h"
#include "flightdata/find_center.h"
#include "flightdata/plan_leg.h"
#include "flightdata/record_array.h"
#include "flightdata/runway_entry.h"

namespace {

// Appends n records whose every byte is the record's index (mod 251, never 0).
void AppendNumbered(RecordArray* array, int n) {
    // Fill bytes run from 1 to 250 and then repeat, so record 250 holds 1 again. Zero is kept out
    // so that a slot that was never written can be told from a filled one.
    std::vector<unsigned char> record(array->recordSize);
    for (int i = 0; i < n; ++i) {
        std::memset(record.data(), 1 + i % 250, record.size());
        ASSERT_EQ(AppendRecord(array, record.data()), 1);
    }
}

bool SlotIsZero(const RecordArray* array, int index) {
    const unsigned char* slot = array->data + static_cast<size_t>(index) * array->recordSize;
    for (int b = 0; b < array->recordSize; ++b)
        if (slot[b] != 0) return false;
    return true;
}

}  // namespace

TEST(RecordArray, InstancesHaveTheirSizesAndFirstCapacities) {
    EXPECT_EQ(kLegRecords.recordSize, 197);
    EXPECT_EQ(kLegRecords.initialCapacity, 8);
    EXPECT_EQ(kCenterRecords.recordSize, 103);
    EXPECT_EQ(kCenterRecords.initialCapacity, 8);
    // The nine text fields add up to 104 bytes with no padding between them.
    EXPECT_EQ(kRunwayRecords.recordSize, 5 + 5 + 10 + 10 + 10 + 20 + 20 + 12 + 12);
    EXPECT_EQ(kRunwayRecords.initialCapacity, 2);
}

TEST(RecordArray, CreatesEmptyAndZeroFilled) {
    RecordArray* array = CreateRecordArray(kLegRecords);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->count, 0);
    EXPECT_EQ(array->capacity, 8);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(SlotIsZero(array, i));
    FreeRecordArray(array);
}

TEST(RecordArray, GrowthTable) {
    struct Case {
        int32_t before, after;
    } cases[] = {{8, 16}, {2, 10}, {58, 66}, {64, 72}, {66, 82}, {72, 88}, {248, 264},
                 {256, 272}, {264, 330}, {330, 412}, {412, 515}};
    // The step depends on the current capacity: 8 more up to 64, 16 more up to 256, and a quarter
    // above that, rounded down. So 64 gives 72, 256 gives 272, and 330 gives 330 + 82 = 412.
    for (const Case& c : cases) EXPECT_EQ(NextCapacity(c.before), c.after) << c.before;
}

TEST(RecordArray, NinthLegAndThirdRunwayGrowTheArray) {
    RecordArray* legs = CreateRecordArray(kLegRecords);
    AppendNumbered(legs, 8);
    EXPECT_EQ(legs->capacity, 8);
    AppendNumbered(legs, 1);
    EXPECT_EQ(legs->capacity, 16);
    EXPECT_EQ(legs->count, 9);
    FreeRecordArray(legs);

    RecordArray* runways = CreateRecordArray(kRunwayRecords);
    AppendNumbered(runways, 2);
    EXPECT_EQ(runways->capacity, 2);
    AppendNumbered(runways, 1);
    EXPECT_EQ(runways->capacity, 10);
    FreeRecordArray(runways);
}

TEST(RecordArray, GrowthKeepsRecordsAndZeroFillsNewSlots) {
    RecordArray* array = CreateRecordArray(kCenterRecords);
    AppendNumbered(array, 300);
    // From 8 the capacity climbs by 8 to 72, by 16 to 264, then by a quarter to 330, the first
    // size that holds 300 records.
    EXPECT_EQ(array->capacity, 330);
    for (int i = 0; i < 300; ++i) {
        // Checking the first and last byte shows that each record kept its place and its full
        // length through the moves.
        const unsigned char* slot = static_cast<unsigned char*>(RecordAt(array, i));
        ASSERT_EQ(slot[0], 1 + i % 250);
        ASSERT_EQ(slot[array->recordSize - 1], 1 + i % 250);
    }
    for (int i = 300; i < 330; ++i) EXPECT_TRUE(SlotIsZero(array, i));
    FreeRecordArray(array);
}

TEST(RecordArray, AppendToNoneFails) {
    PlanLeg leg{};
    EXPECT_EQ(AppendRecord(nullptr, &leg), 0);
    EXPECT_EQ(RecordCount(nullptr), 0);
    FreeRecordArray(nullptr);  // accepted and ignored
}

TEST(RecordArray, CreationFailsCleanlyWhenEitherAllocationFails) {
    for (long k : {1L, 2L}) {
        PlugAllocFailAfter(k);
        EXPECT_EQ(CreateRecordArray(kLegRecords), nullptr) << "allocation " << k;
        PlugAllocFailAfter(0);
    }
}

TEST(RecordArray, FailedGrowthKeepsTheArray) {
    RecordArray* array = CreateRecordArray(kRunwayRecords);
    AppendNumbered(array, 2);
    unsigned char* before = array->data;
    RunwayEntry entry{};
    // Both slots are taken, so the next append has to grow, and the first allocation it asks for
    // fails. Count, capacity and storage address must stay as they were, and record 1 still starts
    // with 1 + 1 = 2.
    PlugAllocFailAfter(1);
    EXPECT_EQ(AppendRecord(array, &entry), 0);
    PlugAllocFailAfter(0);
    EXPECT_EQ(array->count, 2);
    EXPECT_EQ(array->capacity, 2);
    EXPECT_EQ(array->data, before);
    EXPECT_EQ(static_cast<unsigned char*>(RecordAt(array, 1))[0], 2);
    FreeRecordArray(array);
}

namespace {

CenterEntry NamedCenter(const char* name) {
    CenterEntry entry{};
    std::strncpy(entry.name, name, sizeof entry.name - 1);
    return entry;
}

}  // namespace

TEST(FindCenter, EmptyOrAbsentListGivesMinusOne) {
    CenterEntry key = NamedCenter("EDGG");
    EXPECT_EQ(FindCenter(nullptr, &key), -1);
    RecordArray* centers = CreateRecordArray(kCenterRecords);
    EXPECT_EQ(FindCenter(centers, &key), -1);
    FreeRecordArray(centers);
}

TEST(FindCenter, FirstOfEqualNamesAndCaseCounts) {
    RecordArray* centers = CreateRecordArray(kCenterRecords);
    CenterEntry a = NamedCenter("LFFF"), b = NamedCenter("EDGG"), c = NamedCenter("EDGG");
    // Makes the two EDGG records differ outside the name, which shows that index 1 is found by
    // name and position alone.
    c.range = 99;
    AppendRecord(centers, &a);
    AppendRecord(centers, &b);
    AppendRecord(centers, &c);
    CenterEntry key = NamedCenter("EDGG");
    EXPECT_EQ(FindCenter(centers, &key), 1);
    CenterEntry lower = NamedCenter("edgg");
    EXPECT_EQ(FindCenter(centers, &lower), -1);
    FreeRecordArray(centers);
}

TEST(FindCenter, NameFillingItsFieldEndsAtTheField) {
    RecordArray* centers = CreateRecordArray(kCenterRecords);
    CenterEntry full{};
    std::memset(full.name, 'X', sizeof full.name);  // no NUL inside the field
    // The key leaves this field zero, so a comparison running past the end of the name would see
    // two different records and miss the match.
    full.maxAltitude = 1.0;                          // the bytes after it are not text
    AppendRecord(centers, &full);
    CenterEntry key{};
    std::memset(key.name, 'X', sizeof key.name);
    EXPECT_EQ(FindCenter(centers, &key), 0);
    FreeRecordArray(centers);
}
