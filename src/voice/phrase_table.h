// The phrase table: which speaker says which words for each sound path a script plays.
//
// One entry a line, three fields separated by "|":
//     PATTERN | SPEAKER | WORDS
// SPEAKER is a speaker name, optionally followed by the engine and voice that speak for
// it ("controller3 flite:rms"). PATTERN is a sound path as the script writes it ("twk\alpha\*.wav"); "\" and "/"
// both separate folders, letters compare ignoring case, and each "*" matches any run of
// characters within one path element. WORDS is the text spoken, in which {N} stands for
// what the N-th "*" matched, {call N} for it said as a radio call and {spell N} for it
// spelled in ICAO words. Blank lines and lines starting with "#" are comments. The
// first entry that matches a path is used.
//
// A line "spoken WORD as RESPELLING" says how a word is said where the synthesiser
// would say it wrongly ("spoken Lufthansa as Luft-hansa"): every whole WORD of a
// phrase's words, letter case aside, is spoken as RESPELLING.
//
// An entry whose WORDS are one {call N} or {spell N} alone is a callsign or spelled
// characters, which a script follows with more characters: its phrase is said as the
// middle of a call, its pitch not falling at the end (Phrase::continuing). Every other
// entry is said as a finished statement.
#pragma once

#include <string>
#include <vector>

struct PhraseEntry {
    int line;             // from 1
    std::string pattern;
    std::string speaker;  // a name FindSpeaker knows
    std::string words;
    std::string engineVoice = "";  // "flite:VOICE", or empty for the speaker's own voice
    bool continuing = false;       // the words are one {call N} or {spell N} alone
};

struct Respelling {
    std::string word, spoken;
};

struct PhraseTable {
    std::vector<PhraseEntry> entries;
    std::vector<Respelling> respellings;
};

struct PhraseTableError {
    int line;
    std::string message;
};

// Reads the table's text; every faulty line is one error (the table is then unusable).
PhraseTable ParsePhraseTable(const std::string& text, std::vector<PhraseTableError>* errors);

struct Phrase {
    std::string speaker;
    std::string words;  // placeholders replaced, respellings applied (FindPhrase)
    std::string engineVoice = "";  // as the entry gives it
    bool continuing = false;       // said as the middle of a call (see above)
};

// The phrase of a sound path: false when no entry matches.
bool FindPhrase(const PhraseTable& table, const std::string& path, Phrase* phrase);
// The same with the words as the table writes them: placeholders replaced, no
// respelling (what a reader of the transcript is shown).
bool FindWrittenPhrase(const PhraseTable& table, const std::string& path, Phrase* phrase);
// FindPhrase for a sound to be spoken: false also when its words come out blank (a
// placeholder alone whose "*" matched nothing).
bool FindSpokenPhrase(const PhraseTable& table, const std::string& path, Phrase* phrase);

// Whether path matches pattern; the "*" matches go to *captures.
bool MatchSoundPattern(const std::string& pattern, const std::string& path,
                       std::vector<std::string>* captures);
