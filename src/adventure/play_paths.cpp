// Finding the PLAY statements of a script with the line reader.
#include "adventure/play_paths.h"

#include <strings.h>

#include "adventure/lines.h"

std::vector<PlayPath> CollectPlayPaths(const std::string& scriptText) {
    std::vector<PlayPath> paths;
    for (const AdventureLine& line : SplitAdventure(scriptText)) {
        const auto& t = line.tokens;
        if (t.size() < 2 || t[0].kind != TokenKind::Word || strcasecmp(t[0].text.c_str(), "PLAY") != 0)
            continue;
        if (t[1].kind == TokenKind::String) paths.push_back({line.number, t[1].text});
    }
    return paths;
}
