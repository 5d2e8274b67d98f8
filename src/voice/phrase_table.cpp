// Reading the phrase table and finding the words of a sound path.
#include "voice/phrase_table.h"

#include <cctype>

#include "flightdata/text_utils.h"
#include "text/ascii_case.h"
#include "voice/icao_words.h"
#include "voice/sound_paths.h"
#include "voice/speakers.h"

// Only spaces and tabs are trimmed: a line loses its one CR ending before, and any
// other control byte stays part of the field it is in.
static std::string Trim(const std::string& s) { return TrimmedText(s, " \t"); }

// Splits at either separator, keeping empty elements.
static std::vector<std::string> Elements(const std::string& path) {
    // Starting from one empty element keeps back() valid, and an empty path still yields one
    // element. A doubled separator yields an empty element between its neighbours, so "a//b" has
    // three and does not match "a/b".
    std::vector<std::string> elements(1);
    for (char c : path) {
        if (IsSoundPathSeparator(c))
            elements.emplace_back();
        else
            elements.back() += c;
    }
    return elements;
}

// One element against one pattern element. Wildcard matching that, on a mismatch, only
// lets the latest "*" take one more character: at most length x length steps, whatever
// the input. Each "*" takes the shortest run that lets the rest match.
static bool MatchElement(const std::string& pattern, const std::string& text, std::vector<std::string>* captures) {
    // takenFrom and takenTo hold, for each "*", the start and one past the end of its run in text.
    std::vector<size_t> starAt, takenFrom, takenTo;  // per "*": where it matched
    size_t p = 0, t = 0;
    size_t lastStar = std::string::npos, lastStarText = 0, lastStarIndex = 0;
    while (t < text.size()) {
        // The "*" is tested before the plain comparison, so a "*" in the pattern is a wildcard
        // even where text has the same character. It starts with an empty run and grows only on a
        // later mismatch.
        if (p < pattern.size() && pattern[p] == '*') {
            lastStar = p;
            lastStarText = t;
            lastStarIndex = takenFrom.size();
            takenFrom.push_back(t);
            takenTo.push_back(t);
            ++p;
        } else if (p < pattern.size() && SameSoundPathChar(pattern[p], text[t])) {
            ++p;
            ++t;
        } else if (lastStar != std::string::npos) {
            // The latest "*" takes one more character; the stars after it start again.
            takenFrom.resize(lastStarIndex + 1);
            takenTo.resize(lastStarIndex + 1);
            // For example "a*b" against "axbb": the run starts empty at 1, takes "x", and "b"
            // matches at 2. The pattern is then used up with text left, so the run grows to "xb"
            // and "b" matches at 3.
            p = lastStar + 1;
            t = ++lastStarText;
            takenTo[lastStarIndex] = t;
        } else {
            return false;
        }
    }
    // With text used up, each "*" left over matches nothing. Its empty run is still recorded, as a
    // skipped one would shift the numbers of the captures after it.
    while (p < pattern.size() && pattern[p] == '*') {
        takenFrom.push_back(t);
        takenTo.push_back(t);
        ++p;
    }
    if (p != pattern.size()) return false;
    // Captures are appended only once the whole element matches, and never cleared here, so {N}
    // counts on through all elements of the path.
    for (size_t i = 0; i < takenFrom.size(); ++i) captures->push_back(text.substr(takenFrom[i], takenTo[i] - takenFrom[i]));
    return true;
}

// On success there is one capture for each "*" of the pattern, from left to right: "twk\*\*.wav"
// against "twk/alpha/b.wav" gives "alpha" and "b".
bool MatchSoundPattern(const std::string& pattern, const std::string& path,
                       std::vector<std::string>* captures) {
    captures->clear();
    std::vector<std::string> patternElements = Elements(pattern), pathElements = Elements(path);
    // Elements are paired one to one, which is why a "*" cannot reach across a folder separator.
    if (patternElements.size() != pathElements.size()) return false;
    for (size_t i = 0; i < patternElements.size(); ++i) {
        if (!MatchElement(patternElements[i], pathElements[i], captures)) {
            captures->clear();
            return false;
        }
    }
    return true;
}

// Equals the number of captures a match will give, so placeholders can be checked while the table
// is read, before there is a path.
static int CountStars(const std::string& pattern) {
    int n = 0;
    for (char c : pattern) n += c == '*';
    return n;
}

// Replaces the placeholders of words with the captures; false (with *problem) on a
// placeholder that names no capture or is not one of the three forms.
static bool ExpandWords(const std::string& words, const std::vector<std::string>& captures,
                        int captureCount, std::string* out, std::string* problem) {
    // Called with empty captures this only checks the placeholders against captureCount. Only
    // words is scanned, not the text put in, so a "{" inside a capture is copied as it is.
    out->clear();
    size_t i = 0;
    while (i < words.size()) {
        if (words[i] != '{') {
            *out += words[i++];
            continue;
        }
        size_t close = words.find('}', i);
        if (close == std::string::npos) {
            *problem = "'{' without '}'";
            return false;
        }
        // "{call 2}" is split into form "call" and number "2"; "{2}" has no blank and leaves form
        // empty.
        std::string inside = Trim(words.substr(i + 1, close - i - 1));
        std::string form;
        size_t blank = inside.find(' ');
        if (blank != std::string::npos) {
            form = inside.substr(0, blank);
            inside = Trim(inside.substr(blank + 1));
        }
        if (form != "" && form != "call" && form != "spell") {
            *problem = "unknown placeholder {" + form + " ...}: use {N}, {call N} or {spell N}";
            return false;
        }
        // The order matters: std::stoi throws on text that is not a number or is too large, so it
        // runs only after the text is known to be one or two digits. Placeholders therefore reach
        // at most 99, and 0 is refused.
        if (inside.empty() || inside.size() > 2 ||
            inside.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(inside) < 1 || std::stoi(inside) > captureCount) {
            *problem = "placeholder {" + words.substr(i + 1, close - i - 1) +
                       "} names no '*' of the pattern";
            return false;
        }
        if (!captures.empty()) {
            const std::string& text = captures[static_cast<size_t>(std::stoi(inside) - 1)];
            *out += form == "call" ? SayAsRadioCall(text) : form == "spell" ? SpellIcao(text) : text;
        }
        i = close + 1;
    }
    return true;
}

// Whether words are one {call N} or {spell N} placeholder and nothing else.
static bool IsCallOrSpelling(const std::string& words) {
    // A second "{" rules out words such as "{call 1} {call 2}", which also begin and end with
    // braces.
    if (words.size() < 2 || words.front() != '{' || words.back() != '}' || words.find('{', 1) != std::string::npos)
        return false;
    const std::string inside = Trim(words.substr(1, words.size() - 2));
    return inside.compare(0, 5, "call ") == 0 || inside.compare(0, 6, "spell ") == 0;
}

PhraseTable ParsePhraseTable(const std::string& text, std::vector<PhraseTableError>* errors) {
    PhraseTable table;
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline is read too; start then passes the end of text and the
        // loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines and comments are skipped, so errors give the line's place in
        // the text.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line.compare(0, 7, "spoken ") == 0) {
            size_t as = line.find(" as ");
            // In "spoken Lufthansa as Luft-hansa", " as " is at 16, so the word is the 9
            // characters from 7. With the word left out, " as " is at 6 and as - 7 wraps to a huge
            // length; the word then takes the rest of the line, whose blank makes it an error.
            std::string word = as == std::string::npos ? "" : Trim(line.substr(7, as - 7));
            std::string spoken = as == std::string::npos ? "" : Trim(line.substr(as + 4));
            if (word.empty() || spoken.empty() || word.find_first_of(" \t") != std::string::npos)
                errors->push_back({number, "expected spoken WORD as RESPELLING"});
            else
                table.respellings.push_back({word, spoken});
            continue;
        }
        size_t bar1 = line.find('|');
        size_t bar2 = bar1 == std::string::npos ? bar1 : line.find('|', bar1 + 1);
        if (bar2 == std::string::npos) {
            errors->push_back({number, "expected PATTERN | SPEAKER | WORDS"});
            continue;
        }
        // Only the first two bars separate fields; a further "|" stays in the words.
        PhraseEntry entry{number, Trim(line.substr(0, bar1)),
                          Trim(line.substr(bar1 + 1, bar2 - bar1 - 1)), Trim(line.substr(bar2 + 1))};
        std::string expanded, problem;
        if (entry.pattern.empty()) {
            errors->push_back({number, "empty pattern"});
        } else if (!ParseSpeakerField(entry.speaker, &entry.speaker, &entry.engineVoice, &problem)) {
            errors->push_back({number, problem});
        } else if (entry.words.empty()) {
            errors->push_back({number, "no words to say"});
        } else if (!ExpandWords(entry.words, {}, CountStars(entry.pattern), &expanded, &problem)) {
            errors->push_back({number, problem});
        } else {
            entry.continuing = IsCallOrSpelling(entry.words);
            table.entries.push_back(entry);
        }
    }
    return table;
}

// An apostrophe or hyphen joins a word, so "Lufthansa-Cargo" is one word and a respelling of
// "Lufthansa" leaves it alone. The cast is needed because std::isalnum is undefined for negative
// values.
static bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '\'' || c == '-'; }

// Each whole word of words that the table respells, replaced by its respelling.
static std::string Respell(const PhraseTable& table, const std::string& words) {
    if (table.respellings.empty()) return words;
    std::string out;
    size_t i = 0;
    while (i < words.size()) {
        if (!IsWordChar(words[i])) {
            out += words[i++];
            continue;
        }
        size_t start = i;
        while (i < words.size() && IsWordChar(words[i])) ++i;
        std::string word = words.substr(start, i - start);
        // The first respelling that fits wins, and its text is not looked up again, so respellings
        // do not chain.
        for (const Respelling& r : table.respellings) {
            if (!SameTextIgnoringAsciiCase(r.word, word)) continue;
            word = r.spoken;
            break;
        }
        out += word;
    }
    return out;
}

bool FindWrittenPhrase(const PhraseTable& table, const std::string& path, Phrase* phrase) {
    std::vector<std::string> captures;
    // Table order decides: a narrow pattern has to stand before a wider one that also matches its
    // paths.
    for (const PhraseEntry& entry : table.entries) {
        if (!MatchSoundPattern(entry.pattern, path, &captures)) continue;
        std::string problem;
        ExpandWords(entry.words, captures, static_cast<int>(captures.size()), &phrase->words, &problem);
        phrase->speaker = entry.speaker;
        phrase->engineVoice = entry.engineVoice;
        phrase->continuing = entry.continuing;
        return true;
    }
    return false;
}

bool FindPhrase(const PhraseTable& table, const std::string& path, Phrase* phrase) {
    if (!FindWrittenPhrase(table, path, phrase)) return false;
    // Respelling comes after the placeholders are filled, so captured text and ICAO words are
    // respelled too.
    phrase->words = Respell(table, phrase->words);
    return true;
}

bool FindSpokenPhrase(const PhraseTable& table, const std::string& path, Phrase* phrase) {
    // When the words come out blank, *phrase has already been filled although the result is false.
    return FindPhrase(table, path, phrase) && phrase->words.find_first_not_of(" \t") != std::string::npos;
}
