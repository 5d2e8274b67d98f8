#include <gtest/gtest.h>

#include "flightdata/record_array.h"

TEST(RecordArray, CreatesEmpty) {
    RecordArray* array = CreateRecordArray(kLegRecords);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->count, 0);
    EXPECT_EQ(array->capacity, 8);
    FreeRecordArray(array);
}
