// The departure and arrival runway tables, read from the flight INI file.
#include "initvars/runway_tables.h"

#include <cstring>
#include <string>

#include "flightdata/alloc_seam.h"
#include "flightdata/record_array.h"
#include "flightdata/runway_entry.h"
#include "flightdata/text_utils.h"
#include "platform/platform.h"
#include "shell/adv_params.h"
#include "shell/run_state.h"
#include "shell/script_text.h"

namespace {

constexpr uint32_t kNameBufferSize = 65535;
constexpr uint32_t kValueBufferSize = 80;
const char kMissingValue[] = "not found";
const char kFieldSeparators[] = " \t,";

// What sets the two readers apart.
struct RunwaySide {
    const char* section;
    RecordArray** table;
    int fieldCount;  // tokens taken from a value: 3 departure, 9 arrival
    bool ilsDefaultsToZero;  // arrival: a missing ILS frequency reads "0"
    const char* noTableText;
    const char* noBufferText;
};

// The key-name buffer, released on every way out of the reader.
struct NameBuffer {
    char* text = static_cast<char*>(PlugAlloc(kNameBufferSize));
    ~NameBuffer() { PlugFree(text); }
    NameBuffer() = default;
    NameBuffer(const NameBuffer&) = delete;
    NameBuffer& operator=(const NameBuffer&) = delete;
};

struct FieldSlot {
    char* text;
    size_t width;
};

// A token longer than its field is cut to the field, NUL included.
void CopyToken(const FieldSlot& slot, const char* token) {
    size_t length = std::strlen(token);
    if (length > slot.width - 1) length = slot.width - 1;
    std::memcpy(slot.text, token, length);
    slot.text[length] = '\0';
}

RunwayEntry EntryFromValue(const char* value, int fieldCount) {
    RunwayEntry entry{};
    const FieldSlot fields[] = {
        {entry.designator, sizeof entry.designator},       {entry.heading, sizeof entry.heading},
        {entry.spareText, sizeof entry.spareText},         {entry.finalDistance, sizeof entry.finalDistance},
        {entry.finalAltitude, sizeof entry.finalAltitude}, {entry.runwayLat, sizeof entry.runwayLat},
        {entry.runwayLon, sizeof entry.runwayLon},         {entry.ilsFrequency, sizeof entry.ilsFrequency},
        {entry.aidType, sizeof entry.aidType},
    };
    char token[kValueBufferSize];  // GetToken needs room for the whole value
    for (int k = 1; k <= fieldCount; ++k) {
        GetToken(token, value, kFieldSeparators, k);
        CopyToken(fields[k - 1], token);
    }
    return entry;
}

int ReadRunways(const AdvParams* params, const RunwaySide& side) {
    *side.table = CreateRecordArray(kRunwayRecords);
    if (!*side.table) {
        PlatformErrorBox(side.noTableText);
        return 0;
    }
    NameBuffer names;
    if (!names.text) {
        PlatformErrorBox(side.noBufferText);
        return 0;
    }
    std::string path = HOST_TEXT(params->iniFileName);
    PlatformProfileString(side.section, nullptr, "", names.text, kNameBufferSize, path.c_str());
    names.text[kNameBufferSize - 1] = '\0';  // the list can never run past the buffer

    for (size_t at = 0; at < kNameBufferSize && names.text[at] != '\0';) {
        const char* name = names.text + at;
        at += std::strlen(name) + 1;

        char value[kValueBufferSize];
        PlatformProfileString(side.section, name, kMissingValue, value, sizeof value, path.c_str());
        value[sizeof value - 1] = '\0';
        if (std::strcmp(value, kMissingValue) == 0) continue;  // the key has vanished

        RunwayEntry entry = EntryFromValue(value, side.fieldCount);
        if (side.ilsDefaultsToZero && entry.ilsFrequency[0] == '\0') std::strcpy(entry.ilsFrequency, "0");
        if (!AppendRecord(*side.table, &entry)) {
            // A lost runway ends the run with its memory failure; the rest is not read.
            NoteRecordLost();
            return 0;
        }
    }
    return 1;
}

}  // namespace

int ReadDepartureRunways(const AdvParams* params) {
    const RunwaySide side = {"DEPARTURE_RWY", &departureRunways, 3, false,
                             "Not enough memory to collect departure runways data",
                             "Not enough memory to allocate buffer for departure runways data"};
    return ReadRunways(params, side);
}

int ReadArrivalRunways(const AdvParams* params) {
    const RunwaySide side = {"ARRIVAL_RWY", &arrivalRunways, 9, true,
                             "Not enough memory to collect arrival runways data",
                             "Not enough memory to allocate buffer for arrival runways data"};
    return ReadRunways(params, side);
}
