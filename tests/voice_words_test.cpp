// The words of the voice files: ICAO phonetics, callsigns as radio calls, the phrase
// table and the checks of sound paths.
#include <gtest/gtest.h>

#include <cstring>

#include "voice/icao_words.h"
#include "voice/phrase_table.h"
#include "voice/sound_paths.h"
#include "voice/voice_files.h"
#include "voice/speakers.h"

// Checks how the path of a voice file turns into a speaker and the words to say. Table text goes
// through ParsePhraseTable, then FindPhrase matches a path against the entries, fills their braces
// from what the stars captured and applies the respellings. The ICAO and path functions are tested
// first by themselves, because the {spell N} and {call N} placeholders give the same words and
// patterns fold case and separators as paths do. Many tests walk a local array of cases and stream
// the input into the failure, so a broken row names itself. No state is shared between tests, so
// they can run in any order.
TEST(IcaoWords, LettersAndDigitsInTheRadioAlphabet) {
    const char* letters[] = {"Alfa",  "Bravo",  "Charlie", "Delta",   "Echo",    "Foxtrot", "Golf",
                             "Hotel", "India",  "Juliett", "Kilo",    "Lima",    "Mike",    "November",
                             "Oscar", "Papa",   "Quebec",  "Romeo",   "Sierra",  "Tango",   "Uniform",
                             "Victor", "Whiskey", "Xray",  "Yankee",  "Zulu"};
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(IcaoWord(static_cast<char>('A' + i)), letters[i]);
        EXPECT_EQ(IcaoWord(static_cast<char>('a' + i)), letters[i]);
    }
    // Tree, Fower, Fife and Niner are the radio forms of the digits, so plain "Three" or "Nine"
    // would fail here.
    EXPECT_EQ(SpellIcao("0123456789"), "Zero One Two Tree Fower Fife Six Seven Eight Niner");
    EXPECT_EQ(IcaoWord('-'), "");
    // A character without a word is dropped together with its space: the hyphen leaves one space
    // between Foxtrot and Alfa, while the dot does have a word, Point.
    EXPECT_EQ(SpellIcao("f-ab.1"), "Foxtrot Alfa Bravo Point One");
    EXPECT_EQ(SpellIcao(""), "");
}

// Digits are said one by one even inside a mixed word, and a letter standing alone between other
// characters gets its ICAO word. "N123AB" thus splits into N, 1, 2, 3 and AB. A hyphen becomes a
// space, and blank input gives an empty string.
TEST(IcaoWords, CallsignSaidAsARadioCall) {
    struct Case {
        const char* callsign;
        const char* said;
    } cases[] = {
        {"Lufthansa", "Lufthansa"},
        {"Lufthansa 1028", "Lufthansa One Zero Two Eight"},
        {"Speedbird 12A", "Speedbird One Two Alfa"},
        {"N123AB", "November One Two Tree AB"},  // two letters stay a word
        {"air-france", "air france"},
        {"  ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SayAsRadioCall(c.callsign), c.said) << c.callsign;
}

// Both separators split, and empty or "." elements vanish. A path is refused when it starts at a
// root or drive, holds ".." anywhere (even in twk/../A.wav, which would stay inside), or does not
// end in a file name. That last rule is why "twk\." fails instead of shrinking to a file called
// twk.
TEST(SoundPaths, RelativePathsSplitOthersAreRefused) {
    struct Case {
        const char* path;
        bool accepted;
        std::vector<std::string> elements;
    } cases[] = {
        {"twk\\alpha\\A.wav", true, {"twk", "alpha", "A.wav"}},
        {"twk/id\\P\\Lufthansa 1028.wav", true, {"twk", "id", "P", "Lufthansa 1028.wav"}},
        {".\\twk\\\\crew\\.\\v1.wav", true, {"twk", "crew", "v1.wav"}},
        {"A.wav", true, {"A.wav"}},
        {"..wav", true, {"..wav"}},  // a name that begins with dots is no ".."
        {"\\twk\\A.wav", false, {}},
        {"/etc/passwd", false, {}},
        {"C:\\twk\\A.wav", false, {}},
        {"C:twk\\A.wav", false, {}},
        {"twk\\..\\..\\A.wav", false, {}},
        {"..", false, {}},
        {"twk/../A.wav", false, {}},
        {"twk\\", false, {}},
        {"twk\\.", false, {}},
        {"", false, {}},
        {".", false, {}},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so that elements or a message left by an earlier case cannot satisfy
        // the checks below.
        std::vector<std::string> elements;
        std::string problem;
        EXPECT_EQ(SplitSoundPath(c.path, &elements, &problem), c.accepted) << c.path;
        if (c.accepted) {
            EXPECT_EQ(elements, c.elements) << c.path;
        }
        // A refusal has to come with a reason; the elements are not checked in that case.
        if (!c.accepted) {
            EXPECT_FALSE(problem.empty()) << c.path;
        }
    }
    EXPECT_TRUE(SameSoundPath("twk\\Alpha\\a.WAV", "TWK/alpha/A.wav"));
    EXPECT_FALSE(SameSoundPath("twk\\alpha\\A.wav", "twk\\alpha\\B.wav"));
    EXPECT_FALSE(SameSoundPath("twk\\alpha\\A.wav", "twk\\alpha\\A.wav "));
}

// SameSoundPath and SoundPathKey must agree on every row: keys are equal exactly when the paths
// are the same. The bytes C9 and E9 differ by 0x20, just as "A" and "a" do, so folding by that bit
// without a range check would wrongly join them.
TEST(SoundPaths, OneKeyForThePathsOfOneFile) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"twk\\Alpha\\a.WAV", "TWK/alpha/A.wav", true},
        {"twk/alpha/A.wav", "twk\\alpha\\A.wav", true},
        {"twk\\alpha\\A.wav", "twk\\alpha\\B.wav", false},
        {"twk\\alpha\\A.wav", "twk\\alpha\\A.wav ", false},
        {"twk\\alpha\\\xC9.wav", "twk\\alpha\\\xE9.wav", false},  // only A to Z fold
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameSoundPath(c.a, c.b), c.same) << c.a << " " << c.b;
        EXPECT_EQ(SoundPathKey(c.a) == SoundPathKey(c.b), c.same) << c.a << " " << c.b;
    }
    EXPECT_EQ(SoundPathKey("TWK/Alpha\\a.WAV"), "twk\\alpha\\a.wav");
    // The first spelling of each file is kept, in the order given: the second and fourth paths
    // share the key twk\a.wav with the first, so four paths come down to two.
    EXPECT_EQ(DistinctSoundPaths({"twk\\A.wav", "TWK/a.WAV", "twk\\B.wav", "twk\\a.wav"}),
              (std::vector<std::string>{"twk\\A.wav", "twk\\B.wav"}));
}

// The pattern has to cover the whole path, which is why a trailing ".bak" fails. Each star gives
// one capture, possibly empty, in order and in the path's own case. For "*-*.wav" on "a-b-c.wav"
// the first star stops at the first hyphen with "a", and the second must reach ".wav", so it takes
// "b-c".
TEST(PhraseTable, PatternsMatchIgnoringCaseWithinOneElement) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
        std::vector<std::string> captures;
    } cases[] = {
        {"twk\\alpha\\*.wav", "twk\\alpha\\A.wav", true, {"A"}},
        {"twk\\alpha\\*.wav", "TWK/ALPHA/point.WAV", true, {"point"}},
        {"twk\\alpha\\*.wav", "twk\\alpha\\x\\A.wav", false, {}},  // "*" stays in one element
        {"twk\\id\\*\\*.wav", "twk\\id\\3\\Lufthansa 1028.wav", true, {"3", "Lufthansa 1028"}},
        {"twk\\id\\P\\*.wav", "twk\\id\\P\\.wav", true, {""}},
        {"twk\\*.wav", "twk\\a.b.wav", true, {"a.b"}},
        {"twk\\crew\\v1.wav", "twk\\crew\\v1.wav", true, {}},
        {"twk\\crew\\v1.wav", "twk\\crew\\v2.wav", false, {}},
        {"twk\\crew\\v1.wav", "twk\\crew\\v1.wav.bak", false, {}},
        {"x*y*z", "xAyByCz", true, {"A", "ByC"}},  // each "*" as short as the rest allows
        {"*-*.wav", "a-b-c.wav", true, {"a", "b-c"}},
        {"**.wav", "ab.wav", true, {"", "ab"}},
        {"twk\\*", "twk", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> captures;
        EXPECT_EQ(MatchSoundPattern(c.pattern, c.path, &captures), c.matches) << c.pattern << " " << c.path;
        if (c.matches) {
            EXPECT_EQ(captures, c.captures) << c.path;
        }
    }
}

TEST(PhraseTable, ManyStarsOnALongNameEndWithoutBacktrackingForever) {
    // A path comes from the script: a long one must not make matching explode.
    std::vector<std::string> captures;
    std::string longName(20000, 'a');
    // The name holds no "b", so this cannot match. A matcher that tried every placement of the
    // eight "a"s among 20000 characters would face more than 10^29 of them; such a regression
    // shows as a hang, since no time limit is asserted.
    EXPECT_FALSE(MatchSoundPattern("*a*a*a*a*a*a*a*a*b", longName, &captures));
    EXPECT_TRUE(MatchSoundPattern("*a*a*a*a*a*a*a*a*", longName, &captures));
    // One capture for each of the nine stars. By the shortest-match rule the first eight are empty
    // and the last takes the remaining 19992 characters.
    EXPECT_EQ(captures.size(), 9u);
}

TEST(PhraseTable, FirstMatchingEntryGivesSpeakerAndWords) {
    std::vector<PhraseTableError> errors;
    // CRLF and LF endings, comments, blank lines and padding around the bars must all parse.
    // Numbers in braces count the stars from 1: "twk\x\a\b.wav" captures "a" and "b", so "{2} then
    // {1}" gives "b then a". The point.wav entry has to precede the star entry, which would
    // otherwise spell out the letters of "point".
    PhraseTable table = ParsePhraseTable(
        "# comment\r\n"
        "\n"
        "twk\\alpha\\point.wav | pilot | Point\r\n"
        "twk\\alpha\\*.wav     | pilot | {spell 1}\n"
        "twk\\id\\4\\*.wav     | Controller4 | {call 1}\n"
        "twk\\x\\*\\*.wav      | cabin | {2} then {1}\n",
        &errors);
    EXPECT_TRUE(errors.empty());
    struct Case {
        const char* path;
        bool found;
        const char* speaker;
        const char* words;
    } cases[] = {
        {"twk\\alpha\\point.wav", true, "pilot", "Point"},  // before the general entry
        {"twk\\alpha\\7.wav", true, "pilot", "Seven"},
        {"twk\\id\\4\\Lufthansa 1028.wav", true, "Controller4", "Lufthansa One Zero Two Eight"},
        {"twk\\x\\a\\b.wav", true, "cabin", "b then a"},
        {"twk\\id\\5\\Lufthansa.wav", false, "", ""},
        {"twk\\crew\\v1.wav", false, "", ""},
    };
    for (const Case& c : cases) {
        Phrase phrase;
        // ASSERT ends the test on a wrong result, so the fields below are read only after a
        // successful lookup.
        ASSERT_EQ(FindPhrase(table, c.path, &phrase), c.found) << c.path;
        if (!c.found) continue;
        EXPECT_EQ(phrase.speaker, c.speaker);
        EXPECT_EQ(phrase.words, c.words);
    }
}

// An entry whose words are a callsign or spelled characters alone is said as the middle
// of a call, whatever the spacing within its braces; words around the placeholder, a
// plain capture or two placeholders make a statement said whole.
TEST(PhraseTable, CallsAndSpellingsAloneAreSaidContinuing) {
    struct Case {
        const char* words;
        bool continuing;
    } cases[] = {
        {"{call 1}", true},
        {"{spell 1}", true},
        {"{ spell  1 }", true},
        {"  {call 1}  ", true},  // the field is trimmed
        {"{1}", false},
        {"point", false},
        {"squawk {spell 1}", false},
        {"{spell 1} heavy", false},
        {"{call 1}{spell 1}", false},
        {"{call 1}, {spell 1}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        std::vector<PhraseTableError> errors;
        // A table of one entry for each row. The star captures "AB1", so every placeholder here
        // has something to say and no lookup fails for blank words.
        PhraseTable table = ParsePhraseTable(std::string("twk\\x\\*.wav | pilot | ") + c.words + "\n", &errors);
        ASSERT_TRUE(errors.empty());
        Phrase phrase;
        ASSERT_TRUE(FindSpokenPhrase(table, "twk\\x\\AB1.wav", &phrase));
        EXPECT_EQ(phrase.continuing, c.continuing);
        // The flag has to come out the same for the written form of the phrase as for the spoken
        // one.
        ASSERT_TRUE(FindWrittenPhrase(table, "twk\\x\\AB1.wav", &phrase));
        EXPECT_EQ(phrase.continuing, c.continuing);
    }
    // The sample table's callsign and character entries, and no other.
    std::vector<PhraseTableError> errors;
    // "heavy" stands before the star entry of the same folder; in the other order it would be
    // spelled letter by letter and marked as continuing.
    PhraseTable sample = ParsePhraseTable(
        "twk\\id\\3\\*.wav | controller3 | {call 1}\n"
        "twk\\alpha\\3\\heavy.wav | controller3 | heavy\n"
        "twk\\alpha\\3\\*.wav | controller3 | {spell 1}\n",
        &errors);
    ASSERT_TRUE(errors.empty());
    for (const char* path : {"twk\\id\\3\\Lufthansa.wav", "twk\\alpha\\3\\7.wav", "twk\\alpha\\3\\heavy.wav"}) {
        Phrase phrase;
        ASSERT_TRUE(FindPhrase(sample, path, &phrase)) << path;
        EXPECT_EQ(phrase.continuing, std::string(path).find("heavy") == std::string::npos) << path;
    }
}

TEST(PhraseTable, APhraseWithBlankWordsHasNothingToSpeak) {
    std::vector<PhraseTableError> errors;
    // A file named just ".wav" gives an empty capture, so the words are blank although the entry
    // matches. FindPhrase still succeeds, while FindSpokenPhrase returns false both for this and
    // for a path with no entry.
    PhraseTable table = ParsePhraseTable("twk\\id\\P\\*.wav | pilot | {1} \n", &errors);
    ASSERT_TRUE(errors.empty());
    Phrase phrase;
    EXPECT_TRUE(FindPhrase(table, "twk\\id\\P\\.wav", &phrase));
    EXPECT_EQ(phrase.words, "");
    EXPECT_FALSE(FindSpokenPhrase(table, "twk\\id\\P\\.wav", &phrase));
    EXPECT_FALSE(FindSpokenPhrase(table, "twk\\crew\\v1.wav", &phrase));
    ASSERT_TRUE(FindSpokenPhrase(table, "twk\\id\\P\\Lufthansa.wav", &phrase));
    EXPECT_EQ(phrase.words, "Lufthansa");
}

TEST(PhraseTable, RespelledWordsAreSpokenAsWritten) {
    std::vector<PhraseTableError> errors;
    // Respellings work on the finished words, after the placeholders are filled: Q becomes
    // "Quebec" and then "Keh-beck". They ignore case, so "LUFTHANSA" is replaced too. {call 2}
    // takes the second star, because the first one captures the folder "0".
    PhraseTable table = ParsePhraseTable(
        "spoken Lufthansa as Luft-hansa\n"
        "spoken   Quebec   as   Keh-beck  \n"
        "twk\\id\\*\\*.wav | controller0 | {call 2}, say again\n"
        "twk\\alpha\\*.wav | pilot | {spell 1}\n",
        &errors);
    ASSERT_TRUE(errors.empty());
    struct Case {
        const char* path;
        const char* words;
    } cases[] = {
        {"twk\\id\\0\\LUFTHANSA 12.wav", "Luft-hansa One Two, say again"},
        {"twk\\id\\0\\Lufthansacargo.wav", "Lufthansacargo, say again"},  // whole words only
        {"twk\\alpha\\Q.wav", "Keh-beck"},
        {"twk\\alpha\\R.wav", "Romeo"},
    };
    for (const Case& c : cases) {
        Phrase phrase;
        ASSERT_TRUE(FindPhrase(table, c.path, &phrase)) << c.path;
        EXPECT_EQ(phrase.words, c.words) << c.path;
    }
    // Each line breaks the form in its own way: no "as", no word before it, and two words before
    // it. Each gives one error.
    ParsePhraseTable("spoken Lufthansa\nspoken as x\nspoken two words as x\n", &errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].message, "expected spoken WORD as RESPELLING");
}

TEST(PhraseTable, FaultyLinesAreReportedWithTheirNumbers) {
    std::vector<PhraseTableError> errors;
    // Only the first line is good. The others lack a bar, name an unknown speaker, use a second
    // capture where the pattern has one star, use an unknown placeholder, leave a brace open, and
    // have a blank pattern or blank words.
    PhraseTable table = ParsePhraseTable(
        "twk\\a.wav | pilot | fine\n"
        "twk\\b.wav pilot words\n"
        "twk\\c.wav | nobody | words\n"
        "twk\\*.wav | pilot | {spell 2}\n"
        "twk\\*.wav | pilot | {shout 1}\n"
        "twk\\*.wav | pilot | {1\n"
        " | pilot | words\n"
        "twk\\d.wav | pilot | \n",
        &errors);
    ASSERT_EQ(errors.size(), 7u);
    for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].line, static_cast<int>(i) + 2);
    EXPECT_NE(errors[1].message.find("nobody"), std::string::npos);
    // A faulty line is skipped without stopping the parse or adding an entry.
    ASSERT_EQ(table.entries.size(), 1u);
}

// A speaker may be followed by the engine and voice that speak for it; an unknown engine
// or voice makes the line faulty, named by its number and what is unknown.
TEST(PhraseTable, SpeakerMayNameAnEngineAndVoice) {
    struct Case {
        const char* speaker;
        const char* name;         // the entry's speaker, or nullptr: a faulty line
        const char* engineVoice;  // or the start of the line's message
    } cases[] = {
        {"controller3 flite:rms", "controller3", "flite:rms"},
        {"pilot   flite:kal16", "pilot", "flite:kal16"},
        {"cabin espeak-ng", "cabin", "espeak-ng"},
        {"copilot", "copilot", ""},
        {"controller3 flite:zzz", nullptr, "unknown flite voice 'zzz' (slt, rms, awb, kal, kal16)"},
        {"controller3 flite", nullptr, "unknown flite voice ''"},
        {"controller3 festival:slt", nullptr, "unknown speech engine 'festival'"},
        {"nobody flite:rms", nullptr, "unknown speaker 'nobody'"},
    };
    for (const Case& c : cases) {
        std::vector<PhraseTableError> errors;
        PhraseTable table = ParsePhraseTable("\n" + std::string("twk\\a.wav | ") + c.speaker + " | Bravo\n", &errors);
        if (c.name) {
            // The streamed errors[0] is evaluated only when the assertion fails, which is when the
            // list has an element.
            ASSERT_TRUE(errors.empty()) << c.speaker << ": " << errors[0].message;
            ASSERT_EQ(table.entries.size(), 1u);
            EXPECT_EQ(table.entries[0].speaker, c.name);
            EXPECT_EQ(table.entries[0].engineVoice, c.engineVoice);
            Phrase phrase;
            ASSERT_TRUE(FindSpokenPhrase(table, "twk\\a.wav", &phrase));
            EXPECT_EQ(phrase.speaker, c.name);
            EXPECT_EQ(phrase.engineVoice, c.engineVoice);
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.speaker;
        EXPECT_EQ(errors[0].line, 2);
        // Only the start of the message is compared, so a row may leave out the list of known
        // names that follows.
        EXPECT_EQ(errors[0].message.compare(0, std::strlen(c.engineVoice), c.engineVoice), 0) << errors[0].message;
    }
}

TEST(Speakers, PilotAndEightControllersAreDistinctVoices) {
    int count = 0;
    const SpeakerVoice* all = AllSpeakers(&count);
    std::vector<const SpeakerVoice*> radio;
    // Starting j after i visits each pair once and never compares a speaker with itself.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            const SpeakerVoice& a = all[i];
            const SpeakerVoice& b = all[j];
            // Two speakers clash only if voice, pitch and rate are all equal; a difference in one
            // is enough. Wrapping one side in std::string compares the voice names as text and not
            // as pointers.
            bool same = std::string(a.espeakVoice) == b.espeakVoice && a.pitch == b.pitch &&
                        a.wordsPerMinute == b.wordsPerMinute;
            EXPECT_FALSE(same) << a.name << " and " << b.name;
        }
    ASSERT_NE(FindSpeaker("PILOT"), nullptr);
    EXPECT_FALSE(FindSpeaker("pilot")->radio);
    for (char v = '0'; v <= '7'; ++v) {
        // v is a char, so it is appended as a digit character: '0' gives "controller0".
        const SpeakerVoice* controller = FindSpeaker(std::string("controller") + v);
        ASSERT_NE(controller, nullptr) << v;
        EXPECT_TRUE(controller->radio) << v;
    }
    // The first number past the range: an unknown name gives nullptr, not a default speaker.
    EXPECT_EQ(FindSpeaker("controller8"), nullptr);
}
