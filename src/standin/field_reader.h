// Reads JSON objects into byte records by a list of field descriptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "standin/json_tree.h"

enum class FieldKind {
    Int32,
    UInt8,
    UInt16,
    Int16,
    Number,      // double
    BooleanBit,  // a JSON boolean setting bit `width` of the byte at offset
    Text,        // single-byte text, `width` bytes with its NUL
    Flags,       // uint32 or a list of flag names
    IniPath,     // text made absolute against the flight file's folder
    Group,       // a nested record at offset, described by `group`
};

struct FieldLayout {
    const char* name;
    FieldKind kind;
    size_t offset;
    size_t width;
    const FieldLayout* group;
    size_t groupCount;
};

struct FieldReader {
    std::string flightFolder;  // absolute folder of the flight file
    std::string error;         // "<member path>: <what is wrong>" after a refusal
};

// Reads every member of node (which must be an object) into record; a member not in
// layouts is refused. Members left out keep the record's bytes.
bool ReadFields(const JsonNode& node, const std::string& path, const FieldLayout* layouts,
                size_t count, unsigned char* record, FieldReader* reader);

// The layout of the member of this name; nullptr when there is none.
const FieldLayout* FindFieldLayout(const std::string& name, const FieldLayout* layouts,
                                   size_t count);
// Stores one member's value (a scalar, or a container given by its kind alone) into
// record; a Group takes ReadFields' refusal of what is not an object.
bool StoreField(const JsonNode& node, const std::string& path, const FieldLayout& layout,
                unsigned char* record, FieldReader* reader);
// "unknown member" and "unknown flag name \"X\"", each with the nearest known name when
// one is near ("did you mean `latitude`?", text/nearest_name.h).
std::string UnknownMemberText(const std::string& name, const FieldLayout* layouts, size_t count);
std::string UnknownFlagText(const std::string& name);
// The bit of a flag name; false when no flag has that name.
bool FlagBitOfName(const std::string& name, uint32_t* bit);
// Sets reader->error to "<path>: <what>".
bool RefuseField(const std::string& path, const std::string& what, FieldReader* reader);

bool ReadNumber(const JsonNode& node, const std::string& path, double* out, FieldReader* reader);
bool ReadBoolean(const JsonNode& node, const std::string& path, bool* out, FieldReader* reader);
// Sets reader->error to "<path>: must be <expected>, not <what node is>".
bool RefuseKind(const JsonNode& node, const std::string& path, const char* expected,
                FieldReader* reader);
