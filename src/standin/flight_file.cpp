#include "standin/flight_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "files/lexical_path.h"
#include "files/whole_file.h"
#include "shell/adv_params.h"
#include "standin/flight_reader.h"
#include "standin/utf8_check.h"

namespace {

// The flight file's bytes; "-" is standard input (whatever it is: a file, a pipe).
bool ReadFlightBytes(const std::string& path, std::string* text, std::string* reason) {
    return ReadWholeFile(path == "-" ? "/dev/stdin" : path, text, reason);
}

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

}  // namespace

std::string FlightFileName(const std::string& path) { return path == "-" ? "standard input" : path; }

bool LoadFlightFile(const std::string& path, FlightFile* out, std::string* error) {
    std::string text;
    std::string reason;
    if (!ReadFlightBytes(path, &text, &reason)) {
        *out = FlightFile{};
        out->params.assign(kAdvParamsHostSize, 0);
        *error = FlightFileName(path) + ": cannot read: " + reason;
        return false;
    }
    return LoadFlightText(path, text, out, error);
}

bool LoadFlightText(const std::string& path, const std::string& text, FlightFile* out, std::string* error) {
    *out = FlightFile{};
    out->params.assign(kAdvParamsHostSize, 0);
    std::string reason;
    if (!CheckUtf8(text, &reason)) {
        *error = FlightFileName(path) + ": " + reason;
        return false;
    }
    std::string folder, folderFault;
    const bool haveFolder = AbsoluteFolderOf(path, &folder, &folderFault);
    // A fault of the text comes first, then a document that is no object, then a
    // folder that cannot be found, then a fault of a member.
    const FlightTextFault fault = ReadFlightText(text, folder, out, &reason);
    if (fault == FlightTextFault::None && haveFolder) return true;
    if (fault == FlightTextFault::NotObject) *error = FlightFileName(path) + ": the flight must be a JSON object";
    else if (fault == FlightTextFault::Syntax || haveFolder) *error = FlightFileName(path) + ": " + reason;
    else *error = FlightFileName(path) + ": " + folderFault;
    *out = FlightFile{};
    out->params.assign(kAdvParamsHostSize, 0);
    return false;
}
