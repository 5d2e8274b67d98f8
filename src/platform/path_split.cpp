/*
 * Cuts a path at its drive colon, last separator and last dot; each character lands in exactly one
 * part, so joining the four parts in order gives the path back.
 */
#include "platform/path_split.h"

static bool IsSeparator(char c) { return c == '\\' || c == '/'; }

PathParts SplitPath(const std::string& path) {
    PathParts parts;
    size_t start = 0;
    if (path.size() >= 2 && path[1] == ':') {
        parts.drive = path.substr(0, 2);
        start = 2;
    }
    size_t lastSeparator = std::string::npos;
    for (size_t i = start; i < path.size(); ++i)
        if (IsSeparator(path[i])) lastSeparator = i;
    size_t nameStart = start;
    if (lastSeparator != std::string::npos) {
        parts.folder = path.substr(start, lastSeparator + 1 - start);
        nameStart = lastSeparator + 1;
    }
    std::string last = path.substr(nameStart);
    // Searching only the last element keeps a dot in a folder name out of the extension.
    // ".profile" gives an empty name.
    size_t dot = last.rfind('.');
    if (dot == std::string::npos) {
        parts.name = last;
    } else {
        parts.name = last.substr(0, dot);
        parts.extension = last.substr(dot);
    }
    return parts;
}
