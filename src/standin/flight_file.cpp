#include "standin/flight_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "shell/adv_params.h"
#include "standin/field_reader.h"
#include "standin/json_tree.h"
#include "standin/lexical_path.h"
#include "standin/record_layouts.h"
#include "standin/whole_file.h"

namespace {

// The current folder, as an absolute path.
bool CurrentFolder(std::string* folder, std::string* reason) {
    std::error_code failure;
    std::filesystem::path current = std::filesystem::current_path(failure);
    if (failure) {
        *reason = "cannot find the current directory: " + failure.message();
        return false;
    }
    *folder = JoinLexically(current.string(), ".");
    return true;
}

// The absolute folder of the flight file, taken lexically from the current directory.
// A flight read from a pipe (process substitution's /dev/fd/N) has no folder of its
// own: its relative paths name files of the current folder.
bool AbsoluteFolderOf(const std::string& path, std::string* folder, std::string* reason) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return CurrentFolder(folder, reason);
    if (IsAbsolutePath(path)) {
        *folder = JoinLexically(FolderOf(path), ".");
        return true;
    }
    std::string current;
    if (!CurrentFolder(&current, reason)) return false;
    *folder = JoinLexically(current, FolderOf(path));
    return true;
}

// A list of records of one layout: each element an object read by layouts.
template <typename Record>
bool ReadRecordList(const JsonNode& node, const std::string& path, const FieldLayout* layouts,
                    size_t count, std::vector<Record>* out, FieldReader* reader) {
    if (node.kind != JsonKind::Array) return RefuseKind(node, path, "an array", reader);
    out->assign(node.items.size(), Record{});
    for (size_t i = 0; i < node.items.size(); ++i) {
        unsigned char* record = reinterpret_cast<unsigned char*>(&(*out)[i]);
        if (!ReadFields(node.items[i], ItemPath(path, i), layouts, count, record, reader)) return false;
    }
    return true;
}

bool ReadNavaids(const JsonNode& node, const std::string& path, StandinFlight* flight,
                 FieldReader* reader) {
    if (node.kind != JsonKind::Object) return RefuseKind(node, path, "an object", reader);
    for (size_t i = 0; i < node.items.size(); ++i) {
        const std::string& name = node.names[i];
        std::string memberPath = MemberPath(path, name);
        std::vector<NavaidRecord>* list = name == "vor" ? &flight->vors
                                          : name == "ndb" ? &flight->ndbs
                                                          : nullptr;
        if (!list) {
            reader->error = memberPath + ": unknown member";
            return false;
        }
        if (!ReadRecordList(node.items[i], memberPath, kNavaidFields, kNavaidFieldCount, list, reader))
            return false;
    }
    return true;
}

bool ReadAircraft(const JsonNode& node, StandinFlight* flight, FieldReader* reader) {
    flight->aircraft = AircraftRecord{};
    flight->hasAircraft = node.kind != JsonKind::Null;
    if (!flight->hasAircraft) return true;
    unsigned char* record = reinterpret_cast<unsigned char*>(&flight->aircraft);
    return ReadFields(node, "aircraft", kAircraftFields, kAircraftFieldCount, record, reader);
}

bool ReadTopMember(const std::string& name, const JsonNode& value, FlightFile* out,
                   FieldReader* reader) {
    StandinFlight* flight = &out->flight;
    std::string path = MemberPath("", name);
    if (name == "params")
        return ReadFields(value, path, kParamsFields, kParamsFieldCount, out->params.data(), reader);
    if (name == "aircraft") return ReadAircraft(value, flight, reader);
    if (name == "legs")
        return ReadRecordList(value, path, kLegFields, kLegFieldCount, &flight->legs, reader);
    if (name == "centers")
        return ReadRecordList(value, path, kCenterFields, kCenterFieldCount, &flight->centers, reader);
    if (name == "navaids") return ReadNavaids(value, path, flight, reader);
    if (name == "starEnabled") return ReadBoolean(value, path, &flight->starEnabled, reader);
    if (name == "headingCorrection")
        return ReadNumber(value, path, &flight->headingCorrection, reader);
    reader->error = path + ": unknown member";
    return false;
}

bool ReadFlight(const JsonNode& root, FlightFile* out, FieldReader* reader) {
    for (size_t i = 0; i < root.items.size(); ++i) {
        if (!ReadTopMember(root.names[i], root.items[i], out, reader)) return false;
    }
    return true;
}

}  // namespace

bool LoadFlightFile(const std::string& path, FlightFile* out, std::string* error) {
    *out = FlightFile{};
    out->params.assign(kAdvParamsHostSize, 0);
    std::string text;
    std::string reason;
    if (!ReadWholeFile(path, &text, &reason)) {
        *error = path + ": cannot read: " + reason;
        return false;
    }
    JsonNode root;
    if (!ParseJsonTree(text, &root, &reason)) {
        *error = path + ": " + reason;
        return false;
    }
    if (root.kind != JsonKind::Object) {
        *error = path + ": the flight must be a JSON object";
        return false;
    }
    FieldReader reader;
    if (!AbsoluteFolderOf(path, &reader.flightFolder, &reason)) {
        *error = path + ": " + reason;
        return false;
    }
    if (ReadFlight(root, out, &reader)) return true;
    *error = path + ": " + reader.error;
    *out = FlightFile{};
    out->params.assign(kAdvParamsHostSize, 0);
    return false;
}
