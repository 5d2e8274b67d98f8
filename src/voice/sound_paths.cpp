// Checking and splitting PLAY paths: they come from the script, so they are outside
// input and may name nothing outside the sound folder.
#include "voice/sound_paths.h"

#include "flightdata/text_utils.h"

static bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SplitSoundPath(const std::string& path, std::vector<std::string>* elements,
                    std::string* problem) {
    elements->clear();
    if (path.empty()) {
        *problem = "empty sound path";
        return false;
    }
    if (IsSeparator(path[0])) {
        *problem = "absolute sound path";
        return false;
    }
    if (path.find(':') != std::string::npos) {
        *problem = "sound path with a drive letter or stream name (':')";
        return false;
    }
    std::string element, last;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) {
            element += path[i];
            continue;
        }
        if (element == "..") {
            *problem = "sound path with a '..' element";
            return false;
        }
        if (!element.empty() && element != ".") elements->push_back(element);
        last = element;
        element.clear();
    }
    // The last element names the file: "twk\" and "twk\." name a folder.
    if (elements->empty() || last.empty() || last == ".") {
        *problem = "sound path names no file";
        return false;
    }
    return true;
}

bool SameSoundPath(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (IsSeparator(a[i]) && IsSeparator(b[i])) continue;
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}
