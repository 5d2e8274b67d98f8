#include "standin/flight_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "shell/adv_params.h"
#include "standin/flight_reader.h"
#include "standin/lexical_path.h"

namespace {

struct FileCloser {
    FILE* file;
    ~FileCloser() {
        if (file) std::fclose(file);
    }
};

bool ReadWholeFile(const std::string& path, std::string* text, std::string* reason) {
    errno = 0;
    FileCloser in{std::fopen(path.c_str(), "rb")};
    if (!in.file) {
        *reason = std::strerror(errno);
        return false;
    }
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in.file)) > 0) text->append(chunk, got);
    if (std::ferror(in.file)) {
        *reason = errno ? std::strerror(errno) : "read error";
        return false;
    }
    return true;
}

// The absolute folder of the flight file, taken lexically from the current directory.
bool AbsoluteFolderOf(const std::string& path, std::string* folder, std::string* reason) {
    if (IsAbsolutePath(path)) {
        *folder = JoinLexically(FolderOf(path), ".");
        return true;
    }
    std::error_code failure;
    std::filesystem::path current = std::filesystem::current_path(failure);
    if (failure) {
        *reason = "cannot find the current directory: " + failure.message();
        return false;
    }
    *folder = JoinLexically(current.string(), FolderOf(path));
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
    std::string folder, folderFault;
    const bool haveFolder = AbsoluteFolderOf(path, &folder, &folderFault);
    // A fault of the text comes first, then a document that is no object, then a
    // folder that cannot be found, then a fault of a member.
    const FlightTextFault fault = ReadFlightText(text, folder, out, &reason);
    if (fault == FlightTextFault::None && haveFolder) return true;
    if (fault == FlightTextFault::NotObject) *error = path + ": the flight must be a JSON object";
    else if (fault == FlightTextFault::Syntax || haveFolder) *error = path + ": " + reason;
    else *error = path + ": " + folderFault;
    *out = FlightFile{};
    out->params.assign(kAdvParamsHostSize, 0);
    return false;
}
