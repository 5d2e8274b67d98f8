/*
 * Fills byte records from JSON objects, guided by tables of field layouts. ReadFields looks up
 * each member by name and hands it to StoreField, which checks and converts the value by the
 * layout's kind and writes it at the layout's offset; a nested group leads back into ReadFields.
 * The first refusal puts its message into reader->error and ends the reading with false. Fields
 * stored before it stay written, so after a failure the record may be partly filled.
 */
#include "standin/field_reader.h"

#include <cstring>
#include <string>
#include <vector>

#include "files/lexical_path.h"
#include "shell/adv_params.h"
#include "text/nearest_name.h"
#include "text/single_byte_text.h"

static const char* KindName(const JsonNode& node) {
    switch (node.kind) {
        case JsonKind::Null: return "null";
        case JsonKind::Boolean: return "a boolean";
        case JsonKind::Integer: return "an integer";
        case JsonKind::Real: return "a number with a fraction or an exponent";
        case JsonKind::Text: return "a text";
        case JsonKind::Array: return "an array";
        case JsonKind::Object: return "an object";
    }
    return "unknown";
}

// Returns false so that a caller can set the error and fail in one return statement.
static bool Refuse(const std::string& path, const std::string& what, FieldReader* reader) {
    reader->error = path + ": " + what;
    return false;
}

bool RefuseField(const std::string& path, const std::string& what, FieldReader* reader) {
    return Refuse(path, what, reader);
}

bool RefuseKind(const JsonNode& node, const std::string& path, const char* expected,
                FieldReader* reader) {
    return Refuse(path, std::string("must be ") + expected + ", not " + KindName(node), reader);
}

// A real written without fraction or exponent is an integer too large for 64 bits.
static bool WrittenAsInteger(const std::string& written) {
    return written.find_first_of(".eE") == std::string::npos;
}

static std::string IntegerText(const JsonNode& node) {
    // A real has no 64-bit integer value to print, so the message quotes the number as the file
    // wrote it.
    if (node.kind == JsonKind::Real) return node.written;
    return node.negative ? std::to_string(node.negativeValue) : std::to_string(node.unsignedValue);
}

// A JSON integer within [low, high].
static bool ReadInteger(const JsonNode& node, const std::string& path, int64_t low, uint64_t high,
                        int64_t* out, FieldReader* reader) {
    std::string range = " (" + std::to_string(low) + " to " + std::to_string(high) + ")";
    // Tested before the kind, so that 99999999999999999999 is reported as out of range and not as
    // a number with a fraction. A value such as 1e3 goes on to the refusal below, even though it
    // is whole.
    if (node.kind == JsonKind::Real && WrittenAsInteger(node.written))
        return Refuse(path, IntegerText(node) + " is out of range" + range, reader);
    if (node.kind != JsonKind::Integer) return RefuseKind(node, path, "an integer", reader);
    // Each sign needs one bound only: a negative value is always below high, and the callers pass
    // a low of 0 or less. For 0 to 255, -1 fails against low and 300 against high. Keeping the two
    // apart also avoids comparing a signed with an unsigned number.
    bool inRange = node.negative ? node.negativeValue >= low : node.unsignedValue <= high;
    if (!inRange) return Refuse(path, IntegerText(node) + " is out of range" + range, reader);
    *out = node.negative ? node.negativeValue : static_cast<int64_t>(node.unsignedValue);
    return true;
}

// The bounds passed in must lie within Value's own range, since the cast below relies on them to
// lose nothing.
template <typename Value>
static bool StoreInteger(const JsonNode& node, const std::string& path, int64_t low, uint64_t high,
                         unsigned char* field, FieldReader* reader) {
    int64_t value = 0;
    if (!ReadInteger(node, path, low, high, &value, reader)) return false;
    Value stored = static_cast<Value>(value);
    // Copied as bytes because the field is a place in a raw byte record, which need not be aligned
    // for Value.
    std::memcpy(field, &stored, sizeof stored);
    return true;
}

// Integers are accepted too, so 5 and 5.0 store the same double; integers beyond 2^53 may be
// rounded.
bool ReadNumber(const JsonNode& node, const std::string& path, double* out, FieldReader* reader) {
    if (node.kind == JsonKind::Real) {
        *out = node.real;
        return true;
    }
    if (node.kind != JsonKind::Integer) return RefuseKind(node, path, "a number", reader);
    *out = node.negative ? static_cast<double>(node.negativeValue)
                         : static_cast<double>(node.unsignedValue);
    return true;
}

bool ReadBoolean(const JsonNode& node, const std::string& path, bool* out, FieldReader* reader) {
    if (node.kind != JsonKind::Boolean) return RefuseKind(node, path, "true or false", reader);
    *out = node.boolean;
    return true;
}

// The text's bytes, refused when a character has no single byte.
static bool SingleByteText(const JsonNode& node, const std::string& path, std::string* bytes,
                           FieldReader* reader) {
    if (node.kind != JsonKind::Text) return RefuseKind(node, path, "a text", reader);
    std::string fault;
    if (!FlightFileTextToSingleByte(node.text, bytes, &fault)) return Refuse(path, fault, reader);
    return true;
}

static bool StoreBytes(const std::string& bytes, const std::string& path, size_t width,
                       unsigned char* field, FieldReader* reader) {
    // One byte stays reserved for the terminating NUL: a field of width 8 takes at most 7
    // characters.
    if (bytes.size() >= width) {
        return Refuse(path, "text of " + std::to_string(bytes.size()) +
                                " characters is too long (at most " + std::to_string(width - 1) + ")",
                      reader);
    }
    // Clearing the whole width supplies the NUL and removes what is left of a longer text that the
    // record held before.
    std::memset(field, 0, width);
    std::memcpy(field, bytes.data(), bytes.size());
    return true;
}

static bool StoreText(const JsonNode& node, const std::string& path, size_t width,
                      unsigned char* field, FieldReader* reader) {
    std::string bytes;
    if (!SingleByteText(node, path, &bytes, reader)) return false;
    return StoreBytes(bytes, path, width, field, reader);
}

static bool StoreIniPath(const JsonNode& node, const std::string& path, size_t width,
                         unsigned char* field, FieldReader* reader) {
    std::string bytes;
    if (!SingleByteText(node, path, &bytes, reader)) return false;
    // An empty path stays empty; joining it would turn "no file" into the flight folder itself.
    if (!bytes.empty() && !IsAbsolutePath(bytes)) bytes = JoinLexically(reader->flightFolder, bytes);
    // StoreBytes would refuse this too, but its message would give a length that the writer of a
    // short relative path could not recognise. This one says that the absolute path is what
    // counts.
    if (bytes.size() >= width) {
        return Refuse(path, "the absolute path is " + std::to_string(bytes.size()) +
                                " bytes long (at most " + std::to_string(width - 1) + ")",
                      reader);
    }
    return StoreBytes(bytes, path, width, field, reader);
}

bool FlagBitOfName(const std::string& name, uint32_t* bit) {
    for (const AdvFlagInfo& flag : kAdvFlags) {
        if (name == flag.name) {
            *bit = flag.bit;
            return true;
        }
    }
    return false;
}

static bool StoreFlags(const JsonNode& node, const std::string& path, unsigned char* field,
                       FieldReader* reader) {
    // Whatever is not a list must be an integer holding the finished bits, so a single flag name
    // outside a list is refused.
    if (node.kind != JsonKind::Array)
        return StoreInteger<uint32_t>(node, path, 0, UINT32_MAX, field, reader);
    // The list starts from zero and replaces the record's flags instead of adding to them; an
    // empty list clears them all.
    uint32_t flags = 0;
    for (size_t i = 0; i < node.items.size(); ++i) {
        const JsonNode& item = node.items[i];
        std::string itemPath = ItemPath(path, i);
        if (item.kind != JsonKind::Text) return RefuseKind(item, itemPath, "a flag name", reader);
        uint32_t bit = 0;
        if (!FlagBitOfName(item.text, &bit)) {
            return Refuse(itemPath, UnknownFlagText(item.text), reader);
        }
        // Combined by OR, so a name given twice changes nothing.
        flags |= bit;
    }
    // Written only once all names are known, so a refused list leaves the field as it was.
    std::memcpy(field, &flags, sizeof flags);
    return true;
}

// Names must match exactly, case included; if a table held a name twice, its first entry would be
// used.
const FieldLayout* FindFieldLayout(const std::string& name, const FieldLayout* layouts,
                                   size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (name == layouts[i].name) return &layouts[i];
    }
    return nullptr;
}

bool StoreField(const JsonNode& node, const std::string& path, const FieldLayout& layout,
                unsigned char* record, FieldReader* reader) {
    // Offsets count from the record passed in. For a group, this field becomes the record of the
    // nested call: a group at 16 with a member at 4 writes at byte 20.
    unsigned char* field = record + layout.offset;
    switch (layout.kind) {
        case FieldKind::Int32:
            return StoreInteger<int32_t>(node, path, INT32_MIN, INT32_MAX, field, reader);
        case FieldKind::UInt8: return StoreInteger<uint8_t>(node, path, 0, UINT8_MAX, field, reader);
        case FieldKind::UInt16:
            return StoreInteger<uint16_t>(node, path, 0, UINT16_MAX, field, reader);
        case FieldKind::Int16:
            return StoreInteger<int16_t>(node, path, INT16_MIN, INT16_MAX, field, reader);
        case FieldKind::Number: {
            double value = 0.0;
            if (!ReadNumber(node, path, &value, reader)) return false;
            std::memcpy(field, &value, sizeof value);
            return true;
        }
        case FieldKind::BooleanBit: {
            bool value = false;
            if (!ReadBoolean(node, path, &value, reader)) return false;
            // Here width is the mask itself, not a size or a bit number. With width 4, a byte of 1
            // becomes 5 for true and stays 1 for false; the byte's other bits are kept, so several
            // members can share it.
            uint8_t bit = static_cast<uint8_t>(layout.width);
            *field = static_cast<uint8_t>(value ? (*field | bit) : (*field & ~bit));
            return true;
        }
        case FieldKind::Text: return StoreText(node, path, layout.width, field, reader);
        case FieldKind::Flags: return StoreFlags(node, path, field, reader);
        case FieldKind::IniPath: return StoreIniPath(node, path, layout.width, field, reader);
        case FieldKind::Group:
            return ReadFields(node, path, layout.group, layout.groupCount, field, reader);
    }
    // Reached only when the layout's kind is none of the enum's values, as each case above
    // returns.
    return Refuse(path, "cannot be read", reader);
}

std::string UnknownFlagText(const std::string& name) {
    std::vector<std::string> names;
    for (const AdvFlagInfo& flag : kAdvFlags) names.push_back(flag.name);
    return "unknown flag name " + QuotedForMessage(name) + DidYouMean(name, names);
}

// The name is not quoted here, unlike in UnknownFlagText: the member's path in front of the
// message is built from it, while a flag's path is built from its list index.
std::string UnknownMemberText(const std::string& name, const FieldLayout* layouts, size_t count) {
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) names.push_back(layouts[i].name);
    return "unknown member" + DidYouMean(name, names);
}

bool ReadFields(const JsonNode& node, const std::string& path, const FieldLayout* layouts,
                size_t count, unsigned char* record, FieldReader* reader) {
    if (node.kind != JsonKind::Object) return RefuseKind(node, path, "an object", reader);
    // names[i] belongs to items[i]. Members are stored in the order of the node, so if a name came
    // twice, the later value would be written over the earlier one. An empty object succeeds and
    // changes nothing.
    for (size_t i = 0; i < node.items.size(); ++i) {
        std::string memberPath = MemberPath(path, node.names[i]);
        const FieldLayout* layout = FindFieldLayout(node.names[i], layouts, count);
        if (!layout) return Refuse(memberPath, UnknownMemberText(node.names[i], layouts, count), reader);
        if (!StoreField(node.items[i], memberPath, *layout, record, reader)) return false;
    }
    return true;
}
