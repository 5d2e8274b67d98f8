/*
 * Looks centre names up by hashing the name field and probing a table that holds only indices, so
 * each comparison reads the name back from the centre list. Callers must therefore pass the same
 * list each time, and its records must keep their places and names while the table is in use.
 * Noting a name makes room first and then probes; a look-up probes the same way and changes
 * nothing.
 */
#include "atc/listed_center_names.h"

#include <cstring>

#include "flightdata/center_entry.h"

static constexpr size_t kNameWidth = sizeof(CenterEntry{}.name);

static size_t NameLength(const char* name) {
    // A name that fills the field has no NUL, so the search stops at the field's width.
    const void* end = std::memchr(name, '\0', kNameWidth);
    return end ? static_cast<size_t>(static_cast<const char*>(end) - name) : kNameWidth;
}

// FNV-1a over the name's bytes.
static uint32_t NameHash(const char* name) {
    uint32_t hash = 2166136261u;
    const size_t length = NameLength(name);
    for (size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(name[i]);
        hash *= 16777619u;
    }
    return hash;
}

static const char* NameAt(const RecordArray* centers, int32_t index) {
    return static_cast<const CenterEntry*>(RecordAt(centers, index))->name;
}

// The slot holding this name, or the empty slot where it would go.
static size_t SlotOf(const ListedCenterNames& names, const RecordArray* centers,
                     const char* name) {
    // The power-of-two size makes this a remainder: with 16 slots the mask is 15, and a probe past
    // slot 15 goes on at 0. The loop ends because at least half the slots stay empty.
    const size_t mask = names.slots.size() - 1;
    for (size_t slot = NameHash(name) & mask;; slot = (slot + 1) & mask) {
        const int32_t index = names.slots[slot];
        if (index < 0 || std::strncmp(NameAt(centers, index), name, kNameWidth) == 0) return slot;
    }
}

bool IsCenterNameListed(const ListedCenterNames& names, const RecordArray* centers,
                        const char* name) {
    // Before the first name is noted there may be no slots at all, and SlotOf needs at least one.
    if (names.used == 0) return false;
    return names.slots[SlotOf(names, centers, name)] >= 0;
}

static void Rehash(ListedCenterNames* names, const RecordArray* centers, size_t size) {
    std::vector<int32_t> old;
    old.swap(names->slots);
    names->slots.assign(size, -1);
    // A name's slot depends on the table size, so each index is probed for afresh.
    for (int32_t index : old)
        if (index >= 0) names->slots[SlotOf(*names, centers, NameAt(centers, index))] = index;
}

void NoteCenterNameListed(ListedCenterNames* names, const RecordArray* centers, int32_t index) {
    // Growing comes before the probe, since it moves the slots. With 16 slots, 8 names fit; the
    // ninth gives 2 * 9 = 18 > 16 and doubles the table to 32.
    if (names->slots.empty() || 2 * static_cast<size_t>(names->used + 1) > names->slots.size())
        Rehash(names, centers, names->slots.empty() ? 16 : 2 * names->slots.size());
    size_t slot = SlotOf(*names, centers, NameAt(centers, index));
    if (names->slots[slot] >= 0) return;  // already listed under an earlier index
    names->slots[slot] = index;
    ++names->used;
}
