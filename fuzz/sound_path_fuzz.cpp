// The checks of PLAY paths (outside input) and the phrase table's pattern matching, on
// any path, pattern and table text.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "support/fuzz_support.h"
#include "voice/phrase_table.h"
#include "voice/sound_paths.h"

static bool IsSeparator(char c) { return c == '\\' || c == '/'; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::string pattern = input.ConsumeRandomLengthString(256);
    std::string table = input.ConsumeRandomLengthString(4096);
    std::string path = input.ConsumeRemainingBytesAsString();

    // An accepted path can only name something below the sound folder.
    std::vector<std::string> elements;
    std::string problem;
    if (SplitSoundPath(path, &elements, &problem)) {
        FUZZ_CHECK(!elements.empty());
        FUZZ_CHECK(!IsSeparator(path[0]));
        for (const std::string& e : elements) {
            FUZZ_CHECK(!e.empty() && e != "." && e != "..");
            for (char c : e) FUZZ_CHECK(!IsSeparator(c) && c != ':');
        }
        // What the system calls get: each element as a C string (up to its first NUL),
        // joined with "/" under the folder. Walked as the kernel walks it, it never rises
        // to the folder or above it and ends at a name.
        std::string seen;
        for (const std::string& e : elements) {
            FUZZ_CHECK(std::string(e.c_str()) == e);
            seen += "/" + std::string(e.c_str());
        }
        int depth = 0;
        std::string last;
        for (size_t start = 1; start <= seen.size();) {
            size_t end = seen.find('/', start);
            if (end == std::string::npos) end = seen.size();
            std::string part = seen.substr(start, end - start);
            if (part == "..") --depth;
            else if (!part.empty() && part != ".") ++depth;
            FUZZ_CHECK(depth >= 0);
            last = part;
            start = end + 1;
        }
        FUZZ_CHECK(depth >= 1 && !last.empty() && last != "." && last != "..");
    } else {
        FUZZ_CHECK(!problem.empty());
    }

    // A match gives one capture per "*", and the captures put back in the pattern give
    // the path again (letter case and separator aside).
    std::vector<std::string> captures;
    if (MatchSoundPattern(pattern, path, &captures)) {
        std::string rebuilt;
        size_t next = 0;
        for (char c : pattern) {
            if (c != '*') {
                rebuilt += c;
                continue;
            }
            FUZZ_CHECK(next < captures.size());
            for (char k : captures[next]) FUZZ_CHECK(!IsSeparator(k));
            rebuilt += captures[next++];
        }
        FUZZ_CHECK(next == captures.size());
        FUZZ_CHECK(SameSoundPath(rebuilt, path));
    }

    std::vector<PhraseTableError> errors;
    PhraseTable parsed = ParsePhraseTable(table, &errors);
    Phrase phrase;
    if (FindPhrase(parsed, path, &phrase)) FUZZ_CHECK(!phrase.speaker.empty());
    return 0;
}
