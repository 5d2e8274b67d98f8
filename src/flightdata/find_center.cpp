#include "flightdata/find_center.h"

#include <cstring>

#include "flightdata/center_entry.h"

int32_t FindCenter(const RecordArray* centers, const CenterEntry* key) {
    int32_t count = RecordCount(centers);
    for (int32_t i = 0; i < count; ++i) {
        const auto* entry = static_cast<const CenterEntry*>(RecordAt(centers, i));
        // Names end at their NUL or at the field's width, whichever comes first.
        if (std::strncmp(entry->name, key->name, sizeof entry->name) == 0) return i;
    }
    return -1;
}
