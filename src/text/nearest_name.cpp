/*
 * Compares a given name with each known one, both in lower case, and words the nearest as a hint.
 * Edit distance decides, save that a known name ending in the given one counts as a single edit;
 * among equally near names the first listed wins.
 */
#include "text/nearest_name.h"

#include <algorithm>

#include "text/ascii_case.h"

// Edits (insert, delete, replace, swap of neighbours) that turn a into b.
static size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap is one edit on top of the prefixes before both letters: "form" to "from"
            // costs 1, where two replacements would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

static bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string DidYouMean(const std::string& name, const std::vector<std::string>& known) {
    // Names far longer than any member cost nothing to refuse and nothing to skip.
    if (name.empty() || name.size() > 64) return "";
    const std::string wanted = LowerAsciiText(name);
    const std::string* best = nullptr;
    // One above the edits allowed, as the comparison below is strict: nine letters allow 3 and
    // start at 4.
    size_t bestDistance = std::max<size_t>(1, wanted.size() / 3) + 1;
    for (const std::string& candidate : known) {
        std::string lower = LowerAsciiText(candidate);
        size_t distance = EndsWith(lower, wanted) && wanted.size() >= 3 ? 1 : EditDistance(wanted, lower);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &candidate;
        }
    }
    return best ? " (did you mean `" + *best + "`?)" : "";
}
