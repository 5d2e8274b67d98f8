/*
 * Works on the text of paths alone and takes both slashes as separators. RootLength decides how
 * much of a path is its root, and the public functions build on that: FolderOf keeps the root
 * whole, and JoinLexically splits the rest into parts and rebuilds it with "/".
 */
#include "files/lexical_path.h"

#include <vector>

static bool IsSeparator(char c) { return c == '/' || c == '\\'; }

static bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Length of the root at the start of path: 1 for a separator, 3 for "X:/", else 0.
static size_t RootLength(const std::string& path) {
    if (!path.empty() && IsSeparator(path[0])) return 1;
    // "C:x" has no separator after the colon, so it counts as relative.
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && IsSeparator(path[2])) return 3;
    return 0;
}

bool IsAbsolutePath(const std::string& path) { return RootLength(path) > 0; }

std::string FolderOf(const std::string& path) {
    size_t last = path.find_last_of("/\\");
    if (last == std::string::npos) return ".";
    // The last separator belongs to the root and must stay: "C:\a" gives "C:\", not "C:".
    if (last < RootLength(path)) return path.substr(0, last + 1);
    return path.substr(0, last);
}

std::string JoinLexically(const std::string& base, const std::string& relative) {
    std::string whole = IsAbsolutePath(relative) ? relative : base + "/" + relative;
    size_t rootLength = RootLength(whole);
    std::string root = rootLength == 3 ? whole.substr(0, 2) + "/" : (rootLength ? "/" : "");
    std::vector<std::string> parts;
    size_t at = rootLength;
    while (at <= whole.size()) {
        size_t end = at;
        while (end < whole.size() && !IsSeparator(whole[end])) ++end;
        std::string part = whole.substr(at, end - at);
        if (part == "..") {
            // With a root, a surplus ".." is dropped: "/a/../../b" becomes "/b". Without one it is
            // kept: "a/../../b" becomes "../b".
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (root.empty()) parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string joined = root;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) joined += '/';
        joined += parts[i];
    }
    return joined.empty() ? std::string(".") : joined;
}
