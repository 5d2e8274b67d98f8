// RecordArray: a growable array of fixed-size records, copied in by value.
#pragma once

#include <cstdint>

// What sets one kind of array apart: its record size and first capacity.
struct RecordInstance {
    int32_t recordSize;
    int32_t initialCapacity;
};

extern const RecordInstance kLegRecords;     // PlanLeg, 197 bytes, 8 slots
extern const RecordInstance kRunwayRecords;  // RunwayEntry, 2 slots
extern const RecordInstance kCenterRecords;  // CenterEntry, 103 bytes, 8 slots

struct RecordArray {
    unsigned char* data;  // capacity records, zero bytes in every unused slot
    int32_t count;
    int32_t capacity;
    int32_t recordSize;
};

// None (nullptr) when the header or the storage cannot be allocated.
RecordArray* CreateRecordArray(const RecordInstance& instance);
// 1 on success; 0 when array is none or growth fails (the array is then unchanged).
int AppendRecord(RecordArray* array, const void* record);
// 1 on success, 0 when no memory could be had (the array is then unchanged).
int GrowRecordArray(RecordArray* array);
void FreeRecordArray(RecordArray* array);

// The capacity that follows c in the growth table.
int32_t NextCapacity(int32_t capacity);
// Element i (0 <= i < count) as raw bytes; callers cast to the instance's record.
void* RecordAt(const RecordArray* array, int32_t index);
// Records in use; 0 for none.
int32_t RecordCount(const RecordArray* array);
