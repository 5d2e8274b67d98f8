// Checking and splitting PLAY paths: they come from the script, so they are outside
// input and may name nothing outside the sound folder.
#include "voice/sound_paths.h"

#include <set>

#include "text/ascii_case.h"

// Turns a script's path into elements that can be opened one by one below the sound folder, and
// compares paths as text without touching the disk. SameSoundPath and SoundPathKey fold case and
// separators alike, one for a pair and one as a set key for FirstOfEachSoundFile, so a change to
// one folding must be made in the other.
bool IsSoundPathSeparator(char c) { return c == '\\' || c == '/'; }

bool SameSoundPathChar(char a, char b) {
    return (IsSoundPathSeparator(a) && IsSoundPathSeparator(b)) || LowerAscii(a) == LowerAscii(b);
}

bool SplitSoundPath(const std::string& path, std::vector<std::string>* elements,
                    std::string* problem) {
    elements->clear();
    if (path.empty()) {
        *problem = "empty sound path";
        return false;
    }
    // A NUL ends the name the system calls see ("..\0x" is ".." to them), and the other
    // control bytes and DEL name nothing a script can mean.
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            *problem = "sound path with a control byte";
            return false;
        }
    }
    if (IsSoundPathSeparator(path[0])) {
        *problem = "absolute sound path";
        return false;
    }
    if (path.find(':') != std::string::npos) {
        *problem = "sound path with a drive letter or stream name (':')";
        return false;
    }
    std::string element, last;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSoundPathSeparator(path[i])) {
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
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameSoundPathChar(a[i], b[i])) return false;
    return true;
}

std::string SoundPathKey(const std::string& path) {
    std::string key;
    for (char c : path) key += IsSoundPathSeparator(c) ? '\\' : LowerAscii(c);
    return key;
}

std::vector<size_t> FirstOfEachSoundFile(const std::vector<std::string>& paths) {
    std::vector<size_t> firsts;
    std::set<std::string> seen;
    // insert reports true only for a new key: "A.wav", "a.WAV", "b.wav" give 0 and 2.
    for (size_t i = 0; i < paths.size(); ++i)
        if (seen.insert(SoundPathKey(paths[i])).second) firsts.push_back(i);
    return firsts;
}
