/*
 * Parses a flight's JSON text with nlohmann's SAX interface and writes the accepted values
 * straight into the FlightFile it is given. ReadFlightText runs the parser over FlightEvents,
 * whose value events funnel into Value; Value looks at the innermost open container's Frame and
 * hands the value to the method for that kind, which stores it, opens a further frame or refuses
 * it. The stack of frames mirrors the parser's nesting, so a start event must push exactly one
 * frame for its end event to pop. After a refusal the parse runs on with storing switched off, and
 * ReadFlightText ranks the faults at the end.
 */
#include "standin/flight_reader.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "files/size_bounds.h"
#include "standin/field_reader.h"
#include "standin/json_tree.h"
#include "standin/record_layouts.h"
#include "text/nearest_name.h"

namespace {

// The members of the flight file's top level, for the hint of a misspelt one.
const std::vector<std::string> kTopMembers = {"params",  "aircraft",    "legs",
                                              "centers", "navaids",     "starEnabled",
                                              "headingCorrection"};

using Json = nlohmann::json;

// The id nlohmann gives its out_of_range exception for a number too large for a double, such as
// 1e999. parse_error uses it to name the member instead of a line and column.
constexpr int kNumberOverflowError = 406;

// What an open container is read into.
enum class FrameKind {
    Flight,   // the document: its members by name
    Fields,   // a record: its members by the record's layouts
    List,     // an array of records of one layout
    Navaids,  // the lists of radio aids by kind
    Flags,    // a list of flag names
    Skip,     // read for its syntax only (after a fault, or below a refused value)
};

// Chooses the vector of StandinFlight a List frame appends to. Vors and Ndbs share one layout, so
// the list is the one thing that tells them apart.
enum class RecordList { Legs, Centers, Vors, Ndbs };

// One open container. Which of the later fields mean anything depends on kind; the rest keep their
// defaults.
struct Frame {
    FrameKind kind = FrameKind::Skip;
    bool object = false;
    std::string path;                       // of the container ("" for the document)
    std::unordered_set<std::string> names;  // an object's member names so far
    std::string member;                     // an object's last name
    bool valuePending = false;              // that name still awaits its value
    size_t items = 0;                       // an array's elements so far
    // Fields
    const FieldLayout* layouts = nullptr;
    size_t count = 0;
    // Start of the record being filled, inside *out. For a list element it points into the list's
    // vector, which cannot grow before this frame closes, because elements are appended only while
    // the List frame is on top.
    unsigned char* record = nullptr;
    // List
    RecordList list = RecordList::Legs;
    // Flags
    unsigned char* field = nullptr;
    // Gathered here item by item; the record itself stays untouched until Close.
    uint32_t flags = 0;
};

// Receives the parser's events. The first fault of a member is kept and everything
// after it read for its syntax only, so that a fault of the text, wherever it is,
// is the one reported.
struct FlightEvents {
    // Held by reference for WhereInText, so the text must outlive the parse.
    const std::string& text;
    FlightFile* out;
    // Its error becomes the message of a Member fault. No check runs after the first refusal, so
    // the first message is not overwritten.
    FieldReader reader;
    std::vector<Frame> open;
    bool rootSeen = false;
    bool notObject = false;
    bool memberFault = false;
    std::string syntaxError;

    // Once false it stays false for the rest of the parse: neither flag is ever cleared.
    bool Reading() const { return !memberFault && !notObject; }

    // The path of the value about to be read.
    std::string NextValuePath() const {
        // An empty path means the root value; Open and parse_error both test for it.
        if (open.empty()) return std::string();
        const Frame& frame = open.back();
        // Value raises items as an element begins, so items is the index of the next one: after
        // three legs the path is legs[3].
        if (!frame.object) return ItemPath(frame.path, frame.items);
        return frame.valuePending ? MemberPath(frame.path, frame.member) : frame.path;
    }

    void Refused() { memberFault = true; }

    // Opens a container read into kind; the caller fills in what that kind reads into.
    Frame& PushFrame(FrameKind kind, bool object, std::string path) {
        Frame frame;
        frame.kind = kind;
        frame.object = object;
        frame.path = std::move(path);
        open.push_back(std::move(frame));
        // The reference holds only until the next push, which may reallocate open; the same goes
        // for references to older frames.
        return open.back();
    }

    // Opens a container that is read for its syntax only.
    void PushSkip(bool object, std::string path) { PushFrame(FrameKind::Skip, object, std::move(path)); }

    // A value that must be a record of these layouts: an object opens it, anything
    // else is refused as ReadFields refuses it.
    void ExpectRecord(const JsonNode& value, bool container, const std::string& path,
                      const FieldLayout* layouts, size_t count, unsigned char* record) {
        if (value.kind != JsonKind::Object) {
            // Called to word the refusal. A container that is no object can only be an array,
            // hence the false given to PushSkip.
            ReadFields(value, path, layouts, count, record, &reader);
            Refused();
            if (container) PushSkip(false, path);
            return;
        }
        Frame& frame = PushFrame(FrameKind::Fields, true, path);
        frame.layouts = layouts;
        frame.count = count;
        frame.record = record;
    }

    void ExpectList(const JsonNode& value, bool container, const std::string& path,
                    RecordList list) {
        if (value.kind != JsonKind::Array) {
            RefuseKind(value, path, "an array", &reader);
            Refused();
            if (container) PushSkip(value.kind == JsonKind::Object, path);
            return;
        }
        // The flight's vector is not touched yet: ListItem appends as elements arrive, so an empty
        // array is accepted and adds nothing.
        PushFrame(FrameKind::List, false, path).list = list;
    }

    // A refused container is still read to its end for its syntax.
    void RefuseValue(const JsonNode& value, bool container, const std::string& path) {
        Refused();
        if (container) PushSkip(value.kind == JsonKind::Object, path);
    }

    // Dispatches a top-level member by name. The name refers to the frame's own string, so it must
    // not be read after a push.
    void FlightMember(const JsonNode& value, bool container, const std::string& name) {
        StandinFlight* flight = &out->flight;
        const std::string path = MemberPath("", name);
        // The layout's offsets are applied to this buffer without a size check here, so params
        // must be sized before the parse and not resized during it.
        if (name == "params")
            return ExpectRecord(value, container, path, kParamsFields, kParamsFieldCount,
                                out->params.data());
        if (name == "aircraft") {
            flight->aircraft = AircraftRecord{};
            // An explicit null means the flight has no aircraft, the same as leaving the member
            // out. It is a scalar, so returning without a frame is right.
            flight->hasAircraft = value.kind != JsonKind::Null;
            if (!flight->hasAircraft) return;
            return ExpectRecord(value, container, path, kAircraftFields, kAircraftFieldCount,
                                reinterpret_cast<unsigned char*>(&flight->aircraft));
        }
        if (name == "legs") return ExpectList(value, container, path, RecordList::Legs);
        if (name == "centers") return ExpectList(value, container, path, RecordList::Centers);
        if (name == "navaids") {
            // Null is refused here, unlike for aircraft.
            if (value.kind != JsonKind::Object) {
                RefuseKind(value, path, "an object", &reader);
                return RefuseValue(value, container, path);
            }
            PushFrame(FrameKind::Navaids, true, path);
            return;
        }
        // Stays false for an unknown member, so that case shares the refusal below with a value of
        // the wrong kind.
        bool stored = false;
        if (name == "starEnabled") stored = ReadBoolean(value, path, &flight->starEnabled, &reader);
        else if (name == "headingCorrection")
            stored = ReadNumber(value, path, &flight->headingCorrection, &reader);
        else RefuseField(path, "unknown member" + DidYouMean(name, kTopMembers), &reader);
        if (!stored) RefuseValue(value, container, path);
    }

    // Finds the member in the record's layouts and either opens a frame for a nested value or
    // stores a scalar at once. Everything taken from frame has to be read before a push.
    void RecordMember(const Frame& frame, const JsonNode& value, bool container,
                      const std::string& path) {
        const FieldLayout* layout = FindFieldLayout(frame.member, frame.layouts, frame.count);
        if (!layout) {
            RefuseField(path, UnknownMemberText(frame.member, frame.layouts, frame.count), &reader);
            return RefuseValue(value, container, path);
        }
        // Offsets count from the start of the enclosing record or group. A group at offset 16 with
        // a member at offset 4 puts that member at byte 20, because the group's frame takes this
        // address as its record.
        unsigned char* field = frame.record + layout->offset;
        // An array given for a group comes this way too and is refused by ExpectRecord; a scalar
        // goes on to StoreField.
        if (layout->kind == FieldKind::Group && container)
            return ExpectRecord(value, container, path, layout->group, layout->groupCount, field);
        if (layout->kind == FieldKind::Flags && value.kind == JsonKind::Array) {
            PushFrame(FrameKind::Flags, false, path).field = field;
            return;
        }
        // A container that gets this far has no frame yet, so StoreField must refuse it:
        // RefuseValue then pushes the frame its end event pops.
        if (!StoreField(value, path, *layout, frame.record, &reader))
            RefuseValue(value, container, path);
    }

    // Adds a value-initialised record to the list and returns its bytes. The pointer is good until
    // the next append to the same list.
    unsigned char* AppendRecord(RecordList list) {
        StandinFlight* flight = &out->flight;
        switch (list) {
        case RecordList::Legs:
            flight->legs.emplace_back();
            return reinterpret_cast<unsigned char*>(&flight->legs.back());
        case RecordList::Centers:
            flight->centers.emplace_back();
            return reinterpret_cast<unsigned char*>(&flight->centers.back());
        case RecordList::Vors:
            flight->vors.emplace_back();
            return reinterpret_cast<unsigned char*>(&flight->vors.back());
        case RecordList::Ndbs:
            flight->ndbs.emplace_back();
            return reinterpret_cast<unsigned char*>(&flight->ndbs.back());
        }
        return nullptr;
    }

    void ListItem(RecordList list, const JsonNode& value, bool container, const std::string& path) {
        // Checked before appending, so the list never exceeds kMaxPlanLegs. The other lists have
        // no limit here.
        if (list == RecordList::Legs && out->flight.legs.size() == kMaxPlanLegs) {
            RefuseField(path, "a plan has at most " + std::to_string(kMaxPlanLegs) + " legs", &reader);
            return RefuseValue(value, container, path);
        }
        // The record is appended before the element's kind is known, so a refused element leaves a
        // blank record behind. After a fault the contents of *out are not a usable flight.
        unsigned char* record = AppendRecord(list);
        if (list == RecordList::Legs)
            return ExpectRecord(value, container, path, kLegFields, kLegFieldCount, record);
        if (list == RecordList::Centers)
            return ExpectRecord(value, container, path, kCenterFields, kCenterFieldCount, record);
        ExpectRecord(value, container, path, kNavaidFields, kNavaidFieldCount, record);
    }

    void NavaidMember(const Frame& frame, const JsonNode& value, bool container,
                      const std::string& path) {
        // Either member may be left out, and its list then stays empty.
        if (frame.member == "vor") return ExpectList(value, container, path, RecordList::Vors);
        if (frame.member == "ndb") return ExpectList(value, container, path, RecordList::Ndbs);
        RefuseField(path, "unknown member" + DidYouMean(frame.member, {"vor", "ndb"}), &reader);
        RefuseValue(value, container, path);
    }

    // Adds one name's bit to the frame. An accepted item is a string, so no frame is pushed and
    // the pointer stays good throughout.
    void FlagItem(Frame* frame, const JsonNode& value, bool container, const std::string& path) {
        uint32_t bit = 0;
        if (value.kind != JsonKind::Text) {
            RefuseKind(value, path, "a flag name", &reader);
            return RefuseValue(value, container, path);
        }
        if (!FlagBitOfName(value.text, &bit)) {
            RefuseField(path, UnknownFlagText(value.text), &reader);
            return RefuseValue(value, container, path);
        }
        // Naming a flag twice changes nothing, since the bit is already set.
        frame->flags |= bit;
    }

    // Every value, a container's start included (value then holds its kind alone).
    void Value(const JsonNode& value, bool container) {
        // No open frame means this is the document itself. A scalar root pushes nothing; an array
        // root is skipped to its end, so that a fault of the text in it is still found.
        if (open.empty()) {
            rootSeen = true;
            if (value.kind != JsonKind::Object) {
                notObject = true;
                if (container) PushSkip(false, std::string());
                return;
            }
            PushFrame(FrameKind::Flight, true, std::string());
            return;
        }
        Frame& frame = open.back();
        // Copied out before the counters change and before any push: the first element is named
        // [0], and the path survives a reallocation of open.
        const std::string path = frame.object ? MemberPath(frame.path, frame.member)
                                              : ItemPath(frame.path, frame.items);
        if (frame.object) frame.valuePending = false;
        else ++frame.items;
        // Nothing below a skipped container is checked or stored, but frames are still pushed to
        // keep starts and ends paired.
        if (!Reading() || frame.kind == FrameKind::Skip) {
            if (container) PushSkip(value.kind == JsonKind::Object, path);
            return;
        }
        switch (frame.kind) {
        case FrameKind::Flight: return FlightMember(value, container, frame.member);
        case FrameKind::Fields: return RecordMember(frame, value, container, path);
        case FrameKind::List: return ListItem(frame.list, value, container, path);
        case FrameKind::Navaids: return NavaidMember(frame, value, container, path);
        case FrameKind::Flags: return FlagItem(&frame, value, container, path);
        case FrameKind::Skip: return;
        }
    }

    bool Open(JsonKind kind) {
        // The depth is the number of frames, skipped ones included. With kMaxJsonDepth containers
        // already open, the next start stops the parse, which also bounds the stack.
        if (open.size() >= kMaxJsonDepth) {
            std::string path = NextValuePath();
            syntaxError = (path.empty() ? std::string("document") : path) + ": nested too deeply";
            return false;
        }
        JsonNode value;
        // Contents are not known at a start event, so the checks downstream can go by the kind
        // alone.
        value.kind = kind;
        Value(value, true);
        return true;
    }

    bool Close() {
        Frame& frame = open.back();
        // An empty array stores 0 and so clears the field. After a fault nothing is written. The
        // copy is by memcpy because field is a plain byte address with no promise of alignment.
        if (frame.kind == FrameKind::Flags && Reading())
            std::memcpy(frame.field, &frame.flags, sizeof frame.flags);
        open.pop_back();
        return true;
    }

    bool null() {
        Value(JsonNode{}, false);
        return true;
    }
    bool boolean(bool flag) {
        JsonNode value;
        value.kind = JsonKind::Boolean;
        value.boolean = flag;
        Value(value, false);
        return true;
    }
    // The parser sends integers written with a minus sign here. -0 arrives as 0 and takes the
    // unsigned branch, so negative is set only for values below zero.
    bool number_integer(Json::number_integer_t number) {
        JsonNode value;
        value.kind = JsonKind::Integer;
        if (number < 0) {
            value.negative = true;
            value.negativeValue = number;
        } else {
            value.unsignedValue = static_cast<uint64_t>(number);
        }
        Value(value, false);
        return true;
    }
    bool number_unsigned(Json::number_unsigned_t number) {
        JsonNode value;
        value.kind = JsonKind::Integer;
        value.unsignedValue = number;
        Value(value, false);
        return true;
    }
    // Integers too large for 64 bits arrive here as well: 18446744073709551616 comes as a rounded
    // double, with its exact digits kept in written.
    bool number_float(Json::number_float_t number, const std::string& written) {
        JsonNode value;
        value.kind = JsonKind::Real;
        value.real = number;
        value.written = written;
        Value(value, false);
        return true;
    }
    bool string(std::string& text) {
        JsonNode value;
        value.kind = JsonKind::Text;
        value.text = std::move(text);
        Value(value, false);
        return true;
    }
    bool binary(Json::binary_t&) { return true; }  // never sent for JSON text
    bool start_object(std::size_t) { return Open(JsonKind::Object); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(JsonKind::Array); }
    bool end_array() { return Close(); }
    bool key(std::string& name) {
        Frame& object = open.back();
        // Names are compared after escapes are decoded, and in skipped objects too. A repeated
        // name is a fault of the text, so it ends the parse and outranks an earlier member fault.
        if (!object.names.insert(name).second) {
            syntaxError = MemberPath(object.path, name) + ": member given twice";
            return false;
        }
        // Moved only now, since both the set and the message above need the name intact.
        object.member = std::move(name);
        object.valuePending = true;
        return true;
    }

    // Called by the parser for a fault it finds itself; the false it returns makes sax_parse
    // return false.
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& fault) {
        std::string path = NextValuePath();
        // Value has not run for this number, so the path is that of the number itself. An
        // overflowing number as the whole document has no path and is reported by position.
        if (fault.id == kNumberOverflowError && !path.empty()) {
            syntaxError = path + ": the number " + lastToken + " does not fit a double";
            return false;
        }
        syntaxError = WhereInText(position) + ": " + Reason(lastToken, fault);
        return false;
    }

    // Turns the parser's count of bytes read into a line and column, both from 1. Columns count
    // bytes, so a two-byte UTF-8 character takes two.
    std::string WhereInText(size_t position) const {
        // The parser counts its read of the end of input as well, so position can be one past the
        // text.
        if (position > text.size()) position = text.size();
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < position; ++i) {
            if (text[i] == '\n' && i + 1 < position) {
                ++line;
                lineStart = i + 1;
            }
        }
        size_t column = position > lineStart ? position - lineStart : 1;
        char where[64];
        std::snprintf(where, sizeof where, "line %zu, column %zu", line, column);
        return where;
    }

    // The parser's own explanation without its exception tag and position.
    static std::string Reason(const std::string& lastToken,
                              const nlohmann::detail::exception& fault) {
        std::string message = fault.what();
        bool slash = !lastToken.empty() && lastToken.back() == '/';
        // The parser runs with comments off and meets the slash as an invalid literal; this gives
        // a clearer message.
        if (slash && message.find("invalid literal") != std::string::npos)
            return "comments are not accepted";
        size_t tagEnd = message.find("] ");
        if (tagEnd != std::string::npos) message.erase(0, tagEnd + 2);
        const std::string prefix = "parse error at line ";
        if (message.compare(0, prefix.size(), prefix) == 0) {
            size_t colon = message.find(": ");
            if (colon != std::string::npos) message.erase(0, colon + 2);
        }
        return message;
    }
};

}  // namespace

FlightTextFault ReadFlightText(const std::string& text, const std::string& flightFolder,
                               FlightFile* out, std::string* error) {
    // Filled by position, so the order must follow the members of FlightEvents.
    FlightEvents events{text, out, {}, {}, false, false, false, {}};
    events.reader.flightFolder = flightFolder;
    // The true makes anything after the document's closing brace a fault; the false rejects
    // comments.
    const bool parsed = Json::sax_parse(text, &events, Json::input_format_t::json, true, false);
    // This order sets the ranking: a fault of the text hides both a root that is no object and any
    // refused member.
    if (!parsed) {
        *error = events.syntaxError.empty() ? std::string("the document cannot be parsed")
                                            : events.syntaxError;
        return FlightTextFault::Syntax;
    }
    if (events.notObject) return FlightTextFault::NotObject;
    if (events.memberFault) {
        *error = events.reader.error;
        return FlightTextFault::Member;
    }
    return FlightTextFault::None;
}
