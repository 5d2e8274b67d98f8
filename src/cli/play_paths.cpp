// Finding the PLAY statements of a script with the adventure language's line reader.
#include "cli/play_paths.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cli/adventure_lines.h"

std::vector<PlayPath> CollectPlayPaths(const std::string& scriptText) {
    std::vector<PlayPath> paths;
    for (const AdventureLine& line : SplitAdventure(scriptText)) {
        const auto& t = line.tokens;
        // The size test comes first because t[1] is read below; a bare PLAY or an empty line is
        // passed over. The word matches in any case.
        if (t.size() < 2 || t[0].kind != TokenKind::Word || strcasecmp(t[0].text.c_str(), "PLAY") != 0)
            continue;
        if (t[1].kind == TokenKind::String) paths.push_back({line.number, t[1].text});
    }
    return paths;
}

bool ReadWholeFile(const std::string& path, std::string* content, std::string* error) {
    struct stat info;
    // Opening a folder can succeed and fail only at the read, so a folder is turned away here with
    // its own reason.
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        *error = std::strerror(EISDIR);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // An empty file passes: inserting nothing sets the fail bit of text, not of in.
    if (!in || in.bad()) {
        *error = std::strerror(errno ? errno : EIO);
        return false;
    }
    *content = text.str();
    return true;
}
