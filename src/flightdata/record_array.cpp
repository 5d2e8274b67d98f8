/*
 * Keeps records of one size side by side in a heap block that grows as records are appended. A
 * RecordInstance supplies the size and first capacity; after creation the array works from its own
 * copies of them. Header and block are separate allocations, and FreeRecordArray releases both.
 * Growth may move the block, so a pointer from RecordAt holds only until the next append.
 */
#include "flightdata/record_array.h"

#include <cstring>

#include "flightdata/alloc_seam.h"
#include "flightdata/center_entry.h"
#include "flightdata/plan_leg.h"
#include "flightdata/runway_entry.h"

const RecordInstance kLegRecords = {static_cast<int32_t>(sizeof(PlanLeg)), 8};
const RecordInstance kRunwayRecords = {static_cast<int32_t>(sizeof(RunwayEntry)), 2};
const RecordInstance kCenterRecords = {static_cast<int32_t>(sizeof(CenterEntry)), 8};

RecordArray* CreateRecordArray(const RecordInstance& instance) {
    auto* array = static_cast<RecordArray*>(PlugAlloc(sizeof(RecordArray)));
    if (!array) return nullptr;
    size_t bytes = static_cast<size_t>(instance.initialCapacity) * instance.recordSize;
    array->data = static_cast<unsigned char*>(PlugAlloc(bytes));
    if (!array->data) {
        PlugFree(array);
        return nullptr;
    }
    std::memset(array->data, 0, bytes);
    array->count = 0;
    array->capacity = instance.initialCapacity;
    array->recordSize = instance.recordSize;
    return array;
}

int32_t NextCapacity(int32_t capacity) {
    // A capacity of 8 grows by eights to 72, by sixteens to 264, then by a quarter to 330.
    if (capacity <= 64) return capacity + 8;
    if (capacity <= 256) return capacity + 16;
    return capacity + capacity / 4;
}

int GrowRecordArray(RecordArray* array) {
    int32_t next = NextCapacity(array->capacity);
    // Keep the byte count within what a 32-bit host could ever hold.
    if (next <= array->capacity || next > INT32_MAX / array->recordSize) return 0;
    size_t oldBytes = static_cast<size_t>(array->capacity) * array->recordSize;
    size_t newBytes = static_cast<size_t>(next) * array->recordSize;
    auto* grown = static_cast<unsigned char*>(PlugRealloc(array->data, newBytes));
    // A failed realloc leaves the old block valid, so data and capacity are replaced only after
    // this test.
    if (!grown) return 0;
    // realloc leaves the added bytes undefined; clearing them keeps unused slots zero.
    std::memset(grown + oldBytes, 0, newBytes - oldBytes);
    array->data = grown;
    array->capacity = next;
    return 1;
}

int AppendRecord(RecordArray* array, const void* record) {
    if (!array) return 0;
    if (array->count == array->capacity && !GrowRecordArray(array)) return 0;
    std::memcpy(array->data + static_cast<size_t>(array->count) * array->recordSize, record,
                array->recordSize);
    ++array->count;
    return 1;
}

void FreeRecordArray(RecordArray* array) {
    if (!array) return;
    PlugFree(array->data);
    PlugFree(array);
}

void* RecordAt(const RecordArray* array, int32_t index) {
    // The index is not checked against count; that is up to the caller.
    return array->data + static_cast<size_t>(index) * array->recordSize;
}

int32_t RecordCount(const RecordArray* array) { return array ? array->count : 0; }
