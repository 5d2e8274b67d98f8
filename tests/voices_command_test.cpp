// advtwk2 voices as a program: the files it writes, what it refuses, what it reports.
#include <ebur128.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/test_support.h"
#include "voice/flight_audio.h"
#include "voice/loudness.h"
#include "voice/phrase_audio.h"
#include "voice/radio_filter.h"
#include "voice/resample.h"
#include "voice/speakers.h"
#include "voice/speech.h"
#include "voice/wave_file.h"

namespace {

// The arguments become part of a command line as they are, so callers quote paths themselves.
// Relative names such as s.adv and snd lie in dir.
ProgramResult RunVoices(const TempDir& dir, const std::string& args) {
    return RunAdvtwk2(dir.path, "voices " + args);
}

// The phrase table from the source tree, so a change to it can alter what these tests hear and
// count.
const std::string kPhrases = std::string(ADVTWK2_SOURCE_DIR) + "/sample-host/voices.txt";

// What ReadWave found. The fields start out as a failure, and valid turns true only once a data
// chunk has been read after a good format chunk; test it before using the samples.
struct Wave {
    bool valid = false;
    std::string problem;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
    // One sample is one moment, as the sound is mono. A rate of zero, left by a file that failed,
    // gives 0 and no division by zero.
    double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
    double Rms() const {
        double sum = 0;
        for (int16_t s : samples) sum += static_cast<double>(s) * s;
        // Scaled so that full volume is 1: a steady 16384 gives 0.5.
        return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
    }
};

// Reads an unsigned little-endian number, starting from its highest byte. A rate of 22050 is
// stored as 22 56 in hex: v becomes 0x56 and then 0x5622. The cast keeps bytes above 127 from
// being sign-extended into the higher bits. The caller has to make sure that the bytes exist.
uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// Reads a WAVE file chunk by chunk, as a player does, and checks the promised format.
Wave ReadWave(const std::string& path) {
    Wave w;
    std::string b = ReadFileBytes(path);
    // The length is tested first, because the reads below need these 12 bytes.
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        w.problem = "no RIFF WAVE header";
        return w;
    }
    // The RIFF size counts what follows its own field, hence the file less 8 bytes.
    if (Le(b, 4, 4) != b.size() - 8) {
        w.problem = "RIFF size does not match the file";
        return w;
    }
    bool format = false;
    // Each chunk starts with 8 bytes, a four-letter name and a size. The loop ends when no whole
    // chunk header is left.
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        size_t size = Le(b, at + 4, 4);
        // Checked before anything is read from the chunk, so the reads below stay within the file.
        if (at + 8 + size > b.size()) {
            w.problem = "chunk " + id + " runs past the end";
            return w;
        }
        if (id == "fmt ") {
            // From the chunk's start: the format tag at 8, channels at 10, rate at 12, bytes a
            // second at 16, bytes a sample at 20 and bits at 22. The fields must also agree with
            // each other: 22050 samples of 2 bytes need 44100 bytes a second. The size test comes
            // first, as a shorter chunk would not hold these fields.
            if (size < 16 || Le(b, at + 8, 2) != 1 || Le(b, at + 10, 2) != 1 || Le(b, at + 22, 2) != 16 ||
                Le(b, at + 20, 2) != 2 || Le(b, at + 16, 4) != Le(b, at + 12, 4) * 2) {
                w.problem = "not PCM 16-bit mono";
                return w;
            }
            w.rate = Le(b, at + 12, 4);
            format = true;
        } else if (id == "data" && format) {
            // Takes whole samples only; an odd last byte is left out.
            for (size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<int16_t>(Le(b, at + 8 + i, 2)));
            w.valid = true;
        }
        // Chunks start at even offsets, so one of odd size has a padding byte that its size does
        // not count: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!w.valid) w.problem = "no data chunk after the format chunk";
    return w;
}

std::string ScriptPlaying(const std::vector<std::string>& paths) {
    std::string s = "\tDECLARE a\r\n";
    for (const std::string& p : paths) s += "\tPLAY \"" + p + "\"\r\n";
    return s + "RETURN\r\n";
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    // lstat describes a symbolic link itself and does not follow it.
    lstat(path.c_str(), &info);
    return info;
}

}  // namespace

TEST(VoicesCommand, WritesEveryPlayedFileAsAudibleWaveOfPlausibleLength) {
    TempDir dir;
    // Words a second of espeak-ng at 155 to 190 words a minute, with the pauses of the
    // phrase: between 1 and 5 words a second.
    struct Case {
        const char* path;
        const char* file;
        int words;
    } cases[] = {
        {"twk\\id\\P\\Lufthansa.wav", "twk/id/P/Lufthansa.wav", 1},
        {"twk\\id\\3\\Speedbird 12.wav", "twk/id/3/Speedbird 12.wav", 3},
        {"twk\\alpha\\P\\A.wav", "twk/alpha/P/A.wav", 1},
        {"twk\\alpha\\P\\9.wav", "twk/alpha/P/9.wav", 1},
        {"twk\\alpha\\P\\point.wav", "twk/alpha/P/point.wav", 1},
        {"twk\\crew\\rotate.wav", "twk/crew/rotate.wav", 1},
        {"twk\\crew\\landing.wav", "twk/crew/landing.wav", 26},
    };
    std::vector<std::string> paths;
    for (const Case& c : cases) paths.push_back(c.path);
    paths.push_back("TWK\\ALPHA\\p\\a.WAV");  // the same file as twk\alpha\P\A.wav
    WriteFileBytes(dir.file("s.adv"), ScriptPlaying(paths));
    ProgramResult r = RunVoices(dir, "s.adv -o snd --phrases '" + kPhrases + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "7 sound files written, 0 already in snd\n");
    for (const Case& c : cases) {
        Wave w = ReadWave(dir.file("snd/") + c.file);
        ASSERT_TRUE(w.valid) << c.file << ": " << w.problem;
        EXPECT_EQ(w.rate, 22050u) << c.file;
        EXPECT_GT(w.Rms(), 0.05) << c.file;
        EXPECT_GE(w.Seconds(), c.words / 5.0) << c.file;
        EXPECT_LE(w.Seconds(), c.words / 1.0 + 1.0) << c.file;
    }
    EXPECT_EQ(FilesIn(dir.file("snd/twk/alpha/P")), (std::vector<std::string>{"9.wav", "A.wav", "point.wav"}));
}

TEST(VoicesCommand, SecondRunWritesNothingForceRewritesTheSameBytes) {
    TempDir dir;
    WriteFileBytes(dir.file("s.adv"), ScriptPlaying({"twk\\id\\5\\Lufthansa.wav", "twk\\alpha\\P\\B.wav"}));
    ASSERT_EQ(RunVoices(dir, "s.adv -o snd --phrases '" + kPhrases + "'").status, 0);
    std::string id = dir.file("snd/twk/id/5/Lufthansa.wav");
    std::string bytes = ReadFileBytes(id);
    struct stat before = StatOf(id);
    ProgramResult again = RunVoices(dir, "s.adv -o snd --phrases '" + kPhrases + "'");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "0 sound files written, 2 already in snd\n");
    struct stat after = StatOf(id);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // A file made alone, or rewritten, has the same bytes as one made among others.
    ProgramResult forced = RunVoices(dir, "s.adv -o snd --force --phrases '" + kPhrases + "'");
    EXPECT_EQ(forced.out, "2 sound files written, 0 already in snd\n");
    EXPECT_EQ(ReadFileBytes(id), bytes);
    WriteFileBytes(dir.file("one.adv"), ScriptPlaying({"twk\\id\\5\\Lufthansa.wav"}));
    ASSERT_EQ(RunVoices(dir, "one.adv -o alone --phrases '" + kPhrases + "'").status, 0);
    EXPECT_EQ(ReadFileBytes(dir.file("alone/twk/id/5/Lufthansa.wav")), bytes);
}

TEST(VoicesCommand, ExistingFilesOfAnotherLetterCaseCount) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("snd").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("snd/TWK").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("snd/TWK/Alpha").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("snd/TWK/Alpha/p").c_str(), 0755), 0);
    WriteFileBytes(dir.file("snd/TWK/Alpha/p/a.WAV"), "recorded by hand");
    WriteFileBytes(dir.file("s.adv"), ScriptPlaying({"twk\\alpha\\P\\A.wav", "twk\\alpha\\P\\B.wav"}));
    ProgramResult r = RunVoices(dir, "s.adv -o snd --phrases '" + kPhrases + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1 sound files written, 1 already in snd\n");
    EXPECT_EQ(FilesIn(dir.file("snd")), std::vector<std::string>{"TWK"});
    EXPECT_EQ(FilesIn(dir.file("snd/TWK/Alpha/p")), (std::vector<std::string>{"B.wav", "a.WAV"}));
    EXPECT_EQ(ReadFileBytes(dir.file("snd/TWK/Alpha/p/a.WAV")), "recorded by hand");
    // --force replaces the file under its existing name.
    ASSERT_EQ(RunVoices(dir, "s.adv -o snd --force --phrases '" + kPhrases + "'").status, 0);
    EXPECT_EQ(FilesIn(dir.file("snd/TWK/Alpha/p")), (std::vector<std::string>{"B.wav", "a.WAV"}));
    EXPECT_TRUE(ReadWave(dir.file("snd/TWK/Alpha/p/a.WAV")).valid);
}

TEST(VoicesCommand, PathWithoutPhraseIsReportedNotGuessed) {
    TempDir dir;
    WriteFileBytes(dir.file("s.adv"), ScriptPlaying({"twk\\alpha\\P\\C.wav", "twk\\music\\jingle.wav"}));
    ProgramResult r = RunVoices(dir, "s.adv -o snd --phrases '" + kPhrases + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "advtwk2: s.adv:3: \"twk\\\\music\\\\jingle.wav\": no phrase in the phrase table\n");
    EXPECT_TRUE(FileExists(dir.file("snd/twk/alpha/P/C.wav")));
    EXPECT_FALSE(FileExists(dir.file("snd/twk/music")));
}

TEST(VoicesCommand, PathsLeavingTheFolderAndSymbolicLinksAreRefused) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("outside").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("snd").c_str(), 0755), 0);
    ASSERT_EQ(symlink("../outside", dir.file("snd/twk").c_str()), 0);
    WriteFileBytes(dir.file("phrases.txt"), "* | pilot | out\n*\\* | pilot | out\n*\\*\\* | pilot | out\n");
    WriteFileBytes(dir.file("s.adv"), ScriptPlaying({"..\\escape.wav", "\\escape.wav", "C:\\escape.wav",
                                                    "twk\\escape.wav"}));
    ProgramResult r = RunVoices(dir, "s.adv -o snd --phrases phrases.txt");
    EXPECT_EQ(r.status, 2);  // the link cannot be written through
    EXPECT_NE(r.err.find("s.adv:2: \"..\\\\escape.wav\": sound path with a '..' element"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("s.adv:3: \"\\\\escape.wav\": absolute sound path"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("s.adv:4: \"C:\\\\escape.wav\": sound path with a drive letter"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("s.adv:5: \"twk\\\\escape.wav\": \"twk\" is a symbolic link"), std::string::npos) << r.err;
    EXPECT_TRUE(FilesIn(dir.file("outside")).empty());
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"outside", "phrases.txt", "s.adv", "snd",
                                                          "stderr.txt", "stdout.txt"}));
    // Refused paths alone give 1.
    WriteFileBytes(dir.file("r.adv"), ScriptPlaying({"..\\escape.wav"}));
    EXPECT_EQ(RunVoices(dir, "r.adv -o snd --phrases phrases.txt").status, 1);
}

TEST(VoicesCommand, RateOptionUsageAndUnreadableInputs) {
    TempDir dir;
    WriteFileBytes(dir.file("s.adv"), ScriptPlaying({"twk\\alpha\\P\\D.wav"}));
    ASSERT_EQ(RunVoices(dir, "s.adv -o snd --rate 16000 --phrases '" + kPhrases + "'").status, 0);
    Wave w = ReadWave(dir.file("snd/twk/alpha/P/D.wav"));
    ASSERT_TRUE(w.valid) << w.problem;
    EXPECT_EQ(w.rate, 16000u);
    EXPECT_GT(w.Rms(), 0.05);
    struct Case {
        const char* args;
        int status;
    } cases[] = {
        {"s.adv", 64},
        {"-o snd", 64},
        {"s.adv -o snd --rate 7999", 64},
        {"s.adv -o snd --rate abc", 64},
        {"s.adv -o snd --bogus", 64},
        {"missing.adv -o snd", 66},
        {"s.adv -o snd --phrases missing.txt", 66},
    };
    for (const Case& c : cases) EXPECT_EQ(RunVoices(dir, c.args).status, c.status) << c.args;
    WriteFileBytes(dir.file("bad.txt"), "no bars here\n");
    ProgramResult bad = RunVoices(dir, "s.adv -o snd --phrases bad.txt");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "advtwk2: bad.txt:1: expected PATTERN | SPEAKER | WORDS\n");
    ProgramResult help = RunVoices(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("22,050"), std::string::npos);
}

namespace {

// The words of the ICAO alphabet and digits as the recogniser's dictionary spells them.
const char* const kHeardLetters[26] = {"alpha",  "bravo",   "charlie", "delta",  "echo",   "foxtrot", "golf",
                                       "hotel",  "india",   "juliet",  "kilo",   "lima",   "mike",    "november",
                                       "oscar",  "papa",    "quebec",  "romeo",  "sierra", "tango",   "uniform",
                                       "victor", "whiskey", "x-ray",   "yankee", "zulu"};
// In the order of the digits, as HeardWord uses the digit's value as index.
const char* const kHeardDigits[10] = {"zero", "one", "two", "tree", "fower", "fife", "six", "seven", "eight", "niner"};

// Takes a digit or a capital letter. Any other character, a small letter included, would index
// outside the tables.
std::string HeardWord(char c) { return c >= '0' && c <= '9' ? kHeardDigits[c - '0'] : kHeardLetters[c - 'A']; }

// A closed grammar of the 36 words and their pronunciations: the lines of the model's
// dictionary for them, and "fower", which it lacks, said as "flower" without the l.
void WriteIcaoGrammar(const TempDir& dir, const std::string& dictionary) {
    // rule collects the alternatives of the grammar and words the matching dictionary lines. The
    // two must cover the same words, since the recogniser needs a pronunciation for each word in
    // its grammar.
    std::string rule, words;
    for (const char* w : kHeardLetters) rule += std::string(rule.empty() ? "" : " | ") + w;
    for (const char* w : kHeardDigits) rule += std::string(" | ") + w;
    WriteFileBytes(dir.file("icao.gram"), "#JSGF V1.0;\ngrammar icao;\npublic <word> = " + rule + ";\n");
    std::istringstream lines(ReadFileBytes(dictionary));
    for (std::string line; std::getline(lines, line);) {
        // A dictionary line is a word followed by its sounds, and further pronunciations are
        // marked as in "word(2)". Cutting at a blank or a bracket gives the bare word in both
        // cases, so the variants are kept too.
        std::string word = line.substr(0, line.find_first_of(" ("));
        bool wanted = false;
        for (const char* w : kHeardLetters) wanted = wanted || word == w;
        for (const char* w : kHeardDigits) wanted = wanted || word == w;
        if (wanted) words += line + "\n";
    }
    WriteFileBytes(dir.file("icao.dict"), words + "fower F AW ER\n");
}

// What the recogniser hears in a WAVE file: its one word of the closed ICAO grammar.
std::string Recognised(const TempDir& dir, const std::string& wave) {
    const std::string model = "/usr/share/pocketsphinx/model/en-us";
    std::string out = dir.file("heard.txt");
    std::string command = "/usr/bin/pocketsphinx_continuous -infile '" + wave + "' -hmm " + model + "/en-us -dict '" +
                          dir.file("icao.dict") + "' -jsgf '" + dir.file("icao.gram") + "' -logfn /dev/null >'" + out +
                          "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return "(the recogniser failed)";
    std::string heard = ReadFileBytes(out);
    while (!heard.empty() && (heard.back() == '\n' || heard.back() == ' ')) heard.pop_back();
    return heard;
}

bool RecogniserInstalled() {
    return access("/usr/bin/pocketsphinx_continuous", X_OK) == 0 &&
           access("/usr/share/pocketsphinx/model/en-us/en-us", R_OK) == 0;
}

}  // namespace

// Spoken characters rendered at the recogniser's 16 kHz are heard as the ICAO words they
// are, from the pilot's voice as the files have it. Not every word is heard right by this
// small model; the case lists those that are. (The controllers' voices are measured in
// SpeechRecogniserHearsEveryControllerAsWellAsItsEspeakVoice, before their radio.)
TEST(VoicesCommand, SpeechRecogniserHearsThePhoneticAlphabet) {
    if (!RecogniserInstalled()) GTEST_SKIP() << "pocketsphinx with its English model is not installed";
    TempDir dir;
    WriteIcaoGrammar(dir, "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict");
    struct Case {
        const char* folder;  // under twk\ and snd/twk/
        std::string phrases;
        const char* heard;   // the characters heard right
    } cases[] = {
        {"alpha/P", kPhrases, "BCDEGHKMSTZ012356"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::vector<std::string> paths;
        for (const char* h = c.heard; *h; ++h) paths.push_back(std::string("twk\\") + c.folder + "\\" + *h + ".wav");
        WriteFileBytes(dir.file("s.adv"), ScriptPlaying(paths));
        // The recogniser's model is for 16 kHz speech.
        ASSERT_EQ(RunVoices(dir, "s.adv -o snd --rate 16000 --phrases " + ShellQuote(c.phrases)).status, 0);
        for (const char* h = c.heard; *h; ++h)
            EXPECT_EQ(Recognised(dir, dir.file("snd/twk/") + c.folder + "/" + *h + ".wav"), HeardWord(*h)) << *h;
    }
}

// A phrase table may give a speaker flite's voice; the recogniser hears every letter and
// digit of two of them (awb and kal16) where it hears 27 of espeak-ng's pilot.
TEST(VoicesCommand, SpeechRecogniserHearsFlitesVoices) {
    if (!RecogniserInstalled()) GTEST_SKIP() << "pocketsphinx with its English model is not installed";
    if (access("/usr/lib/x86_64-linux-gnu/libflite_cmu_us_awb.so.1", R_OK) != 0)
        GTEST_SKIP() << "flite (libflite1) is not installed";
    TempDir dir;
    WriteIcaoGrammar(dir, "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict");
    const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (const char* voice : {"awb", "kal16"}) {
        SCOPED_TRACE(voice);
        WriteFileBytes(dir.file("flite.txt"), std::string("twk\\f\\*.wav | pilot flite:") + voice + " | {spell 1}\n");
        std::vector<std::string> paths;
        for (char h : all) paths.push_back(std::string("twk\\f\\") + h + ".wav");
        WriteFileBytes(dir.file("s.adv"), ScriptPlaying(paths));
        ASSERT_EQ(RunVoices(dir, "s.adv -o snd --force --rate 16000 --phrases flite.txt").status, 0);
        for (char h : all) EXPECT_EQ(Recognised(dir, dir.file("snd/twk/f/") + h + ".wav"), HeardWord(h)) << h;
    }
}

namespace {

// A grammar of any sequence of the ICAO words and "lufthansa", for the callsign phrases,
// beside the one-word grammar WriteIcaoGrammar writes (whose dictionary it extends).
void WriteCallGrammar(const TempDir& dir) {
    std::string rule = "lufthansa";
    for (const char* w : kHeardLetters) rule += std::string(" | ") + w;
    for (const char* w : kHeardDigits) rule += std::string(" | ") + w;
    WriteFileBytes(dir.file("call.gram"), "#JSGF V1.0;\ngrammar call;\npublic <s> = (" + rule + ")+;\n");
    WriteFileBytes(dir.file("icao.dict"), ReadFileBytes(dir.file("icao.dict")) + "lufthansa L UH F T HH AA N S AH\n");
}

// The words the recogniser hears in a WAVE file under the callsign grammar.
std::vector<std::string> RecognisedCall(const TempDir& dir, const std::string& wave) {
    const std::string model = "/usr/share/pocketsphinx/model/en-us";
    std::string out = dir.file("heard.txt");
    std::string command = "/usr/bin/pocketsphinx_continuous -infile '" + wave + "' -hmm " + model + "/en-us -dict '" +
                          dir.file("icao.dict") + "' -jsgf '" + dir.file("call.gram") + "' -logfn /dev/null >'" + out +
                          "' 2>/dev/null";
    std::vector<std::string> words;
    if (std::system(command.c_str()) != 0) return words;
    std::istringstream heard(ReadFileBytes(out));
    for (std::string w; heard >> w;) words.push_back(w);
    return words;
}

// Substitutions, deletions and insertions from the words said to the words heard.
size_t WordErrors(const std::vector<std::string>& said, const std::vector<std::string>& heard) {
    std::vector<size_t> row(heard.size() + 1);
    for (size_t j = 0; j <= heard.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= said.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= heard.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (said[i - 1] != heard[j - 1] ? 1 : 0)});
            diagonal = above;
        }
    }
    return row[heard.size()];
}

}  // namespace

TEST(VoicesCommand, WordErrorsCountEveryEdit) {
    using Words = std::vector<std::string>;
    struct Case {
        Words said, heard;
        size_t errors;
    } cases[] = {
        {{"one", "two"}, {"one", "two"}, 0},
        {{"one", "two"}, {"one"}, 1},                   // a deletion
        {{"one"}, {"papa", "one", "one"}, 2},           // two insertions
        {{"one", "zero", "two"}, {"one", "two", "two"}, 1},  // a substitution
        {{"one", "two"}, {}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(WordErrors(c.said, c.heard), c.errors) << c.heard.size();
}

namespace {

// The radio sound the controllers had before the VHF channel, kept here as the measure's
// baseline: noise at 0.01 from the channel's xorshift sequence, then two high-pass
// sections at 300 Hz and two low-pass at 3,400 Hz, each Q = 1/sqrt 2.
void FormerRadioBand(std::vector<float>* samples, int sampleRate, uint32_t seed) {
    const double q = 0.70710678118654752;
    Biquad sections[4] = {FilterSection(300, sampleRate, q, true), FilterSection(300, sampleRate, q, true),
                          FilterSection(3400, sampleRate, q, false), FilterSection(3400, sampleRate, q, false)};
    uint32_t state = seed ? seed : 1;
    for (float& sample : *samples) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        double y = sample + (static_cast<double>(state) / 4294967295.0 * 2 - 1) * 0.01;
        for (Biquad& s : sections) y = RunBiquad(&s, y);
        sample = static_cast<float>(y);
    }
}

// How a phrase of a speaker reaches the recogniser.
enum class Heard { kBeforeTheRadio, kThroughTheRadio, kThroughTheFormerBand };

// The phrase of path in the table, spoken by its speaker (engineVoice as a table would
// give it) and written at 16 kHz, the recogniser's rate, to file.
void WriteHeardPhrase(SpeechEngine& engine, const PhraseTable& table, const std::string& path, Heard heard,
                      const std::string& file) {
    Phrase phrase;
    ASSERT_TRUE(FindSpokenPhrase(table, path, &phrase)) << path;
    SpeakerVoice voice;
    ASSERT_TRUE(ResolveVoice(phrase.speaker, phrase.engineVoice, &voice)) << phrase.speaker;
    voice.radio = heard == Heard::kThroughTheRadio;
    std::vector<float> samples;
    std::string error, bytes;
    if (heard != Heard::kThroughTheFormerBand) {
        ASSERT_TRUE(RenderVoice(engine, voice, phrase.words, phrase.continuing, NoiseSeed(phrase), 16000, &samples,
                                &error))
            << error;
    } else {
        std::vector<float> spoken;
        // As the files were then: every phrase said as a finished statement.
        ASSERT_TRUE(Speak(engine, voice, phrase.words, &spoken, &error, false)) << error;
        float peak = 0;
        for (float x : spoken) peak = std::max(peak, std::abs(x));
        for (float& x : spoken) x *= 0.7f / peak;
        FormerRadioBand(&spoken, kSpeechRate, NoiseSeed(phrase));
        ASSERT_TRUE(Resample(spoken, kSpeechRate, 16000, &samples, &error)) << error;
        ASSERT_TRUE(LevelLoudness(&samples, 16000, &error)) << error;
    }
    ASSERT_TRUE(EncodeWave(samples, 16000, &bytes, &error)) << error;
    WriteFileBytes(file, bytes);
}

}  // namespace

// Each controller's default voice is heard at least as well as the espeak-ng voice the
// same speaker had before (still its voice when the phrase table names espeak-ng), as
// that was heard over the former radio band: on the 36 letters and digits, the
// characters heard right, and on the example's callsign with its identification, the
// word errors. The default voice is measured as it is spoken, before the radio: this
// recogniser's model is of wideband speech and hears next to nothing of any voice
// through a 3 kHz channel (docs/voices.md), whose band is measured on its own
// (RadioSound tests).
TEST(VoicesCommand, SpeechRecogniserHearsEveryControllerAsWellAsItsEspeakVoice) {
    if (!RecogniserInstalled()) GTEST_SKIP() << "pocketsphinx with its English model is not installed";
    if (access("/usr/lib/x86_64-linux-gnu/libflite_cmu_us_awb.so.1", R_OK) != 0)
        GTEST_SKIP() << "flite (libflite1) is not installed";
    TempDir dir;
    WriteIcaoGrammar(dir, "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict");
    WriteCallGrammar(dir);
    const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::vector<std::string> callSaid = {"lufthansa", "one", "zero", "two", "eight"};
    SpeechEngine engine;
    size_t totalCallErrors[2] = {0, 0};
    for (int n = 0; n < 8; ++n) {
        const std::string speaker = "controller" + std::to_string(n);
        SCOPED_TRACE(speaker);
        std::string text = "spoken Lufthansa as Luft-hansa\nspoken Quebec as Keh-beck\n";
        for (const char* engineName : {"d", "e"}) {
            std::string field = speaker + (engineName[0] == 'e' ? " espeak-ng" : "");
            text += std::string("twk\\") + engineName + "\\c\\*.wav | " + field + " | {call 1}\n";
            text += std::string("twk\\") + engineName + "\\*.wav | " + field + " | {spell 1}\n";
        }
        std::vector<PhraseTableError> errors;
        PhraseTable table = ParsePhraseTable(text, &errors);
        ASSERT_TRUE(errors.empty());
        std::string heard[2];
        size_t callErrors[2] = {0, 0};
        std::string callHeard[2];
        for (int e = 0; e < 2; ++e) {
            const std::string folder = std::string("twk\\") + (e ? "e\\" : "d\\");
            const Heard how = e ? Heard::kThroughTheFormerBand : Heard::kBeforeTheRadio;
            for (char h : all) {
                WriteHeardPhrase(engine, table, folder + h + ".wav", how, dir.file("c.wav"));
                if (Recognised(dir, dir.file("c.wav")) == HeardWord(h)) heard[e] += h;
            }
            WriteHeardPhrase(engine, table, folder + "c\\Lufthansa 1028.wav", how, dir.file("c.wav"));
            const std::vector<std::string> words = RecognisedCall(dir, dir.file("c.wav"));
            for (const std::string& w : words) callHeard[e] += " " + w;
            callErrors[e] = WordErrors(callSaid, words);
            totalCallErrors[e] += callErrors[e];
        }
        EXPECT_GE(heard[0].size(), heard[1].size()) << "heard " << heard[0] << " where espeak-ng's " << heard[1];
        EXPECT_LE(callErrors[0], callErrors[1]) << "heard" << callHeard[0] << " where espeak-ng's" << callHeard[1];
    }
    // Over the eight, the callsign's word error rate at least 10 points under espeak-ng's.
    const double said = 8.0 * static_cast<double>(callSaid.size());
    const double rate[2] = {100 * static_cast<double>(totalCallErrors[0]) / said,
                            100 * static_cast<double>(totalCallErrors[1]) / said};
    EXPECT_LE(rate[0], rate[1] - 10) << totalCallErrors[0] << " word errors where espeak-ng's " << totalCallErrors[1];
}

TEST(VoicesCommand, GenerateWithVoicesLeavesNoSoundMissing) {
    TempDir dir;
    std::string cli = ADVTWK2_CLI_PATH;
    std::string example = std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json";
    // The flight is generated and its sounds are written in a single run. The fixed seed and date
    // keep the script the same from run to run, and both announcements are switched on so that
    // their sounds are needed too.
    std::string command = "cd '" + dir.path + "' && SOURCE_DATE_EPOCH=0 '" + cli + "' generate '" + example +
                          "' -o flight.adv --seed 1 --takeoff-announce --landing-announce --voices snd"
                          " >out.txt 2>err.txt </dev/null";
    int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit status. WEXITSTATUS means something only if
    // the program ended normally, so WIFEXITED is tested first.
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFileBytes(dir.file("err.txt"));
    // The example's callsign, recorded for the pilot and the eight controller voices.
    std::vector<std::string> idFolders = FilesIn(dir.file("snd/twk/id"));
    EXPECT_EQ(idFolders, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "P"}));
    for (const std::string& v : idFolders) EXPECT_TRUE(ReadWave(dir.file("snd/twk/id/" + v + "/Lufthansa.wav")).valid) << v;
    // Both output streams go into one file, so the empty file below shows that check found nothing
    // to report, neither a missing sound nor a warning.
    command = "cd '" + dir.path + "' && '" + cli + "' check flight.adv --sounds snd >check.txt 2>&1";
    raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFileBytes(dir.file("check.txt"));
    EXPECT_EQ(ReadFileBytes(dir.file("check.txt")), "");
}

namespace {

// Every file below folder, by its path.
void WavesBelow(const std::string& folder, std::vector<std::string>* paths) {
    for (const std::string& name : FilesIn(folder)) {
        std::string path = folder + "/" + name;
        if (S_ISDIR(StatOf(path).st_mode)) WavesBelow(path, paths);
        else paths->push_back(path);
    }
}

// Integrated loudness (LUFS) and true peak (dBTP) of a file's samples by BS.1770-4, the
// file padded with silence to 1.2 s when shorter.
void Loudness(const Wave& w, double* lufs, double* truePeakDb) {
    ebur128_state* st = ebur128_init(1, w.rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    std::vector<float> x;
    for (int16_t s : w.samples) x.push_back(static_cast<float>(s / 32768.0));
    if (x.size() < w.rate * 12 / 10) x.resize(w.rate * 12 / 10, 0.0f);
    ebur128_add_frames_float(st, x.data(), x.size());
    double peak = 0;
    ebur128_loudness_global(st, lufs);
    ebur128_true_peak(st, 0, &peak);
    *truePeakDb = 20 * std::log10(peak);
    ebur128_destroy(&st);
}

}  // namespace

// Every file the example flight plays, as the voices command writes it: PCM 16-bit mono
// at 22,050 Hz, at -18 LUFS within 1 LU, its true peak under -1 dBTP; or, for a pause
// (the comma files), silence throughout.
TEST(VoicesCommand, EveryFileOfTheExampleIsLevelled) {
    TempDir dir;
    std::string cli = ADVTWK2_CLI_PATH;
    std::string example = std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json";
    std::string command = "cd '" + dir.path + "' && SOURCE_DATE_EPOCH=0 '" + cli + "' generate '" + example +
                          "' -o flight.adv --seed 1 --takeoff-announce --landing-announce >out.txt 2>err.txt"
                          " </dev/null && '" + cli + "' voices flight.adv -o snd >>out.txt 2>>err.txt";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFileBytes(dir.file("err.txt"));
    std::vector<std::string> paths;
    WavesBelow(dir.file("snd"), &paths);
    ASSERT_GT(paths.size(), 40u);
    double quietest = 0, loudest = -100;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Wave w = ReadWave(path);
        ASSERT_TRUE(w.valid) << w.problem;
        EXPECT_EQ(w.rate, 22050u);
        if (path.find("/comma.wav") != std::string::npos) {
            EXPECT_EQ(w.samples, std::vector<int16_t>(w.samples.size(), 0));
            continue;
        }
        double lufs = 0, peak = 0;
        Loudness(w, &lufs, &peak);
        EXPECT_NEAR(lufs, -18.0, 1.0);
        EXPECT_LT(peak, -1.0);
        quietest = std::fmin(quietest, lufs);
        loudest = std::fmax(loudest, lufs);
    }
    EXPECT_LE(loudest - quietest, 2.0);
}

TEST(VoicesCommand, PreviewAudioJoinsThePlayedSoundsWithShortPauses) {
    TempDir dir;
    WriteFileBytes(dir.file("phrases.txt"),
                   "snd\\a.wav | controller3 | Radar contact\nsnd\\b.wav | pilot | Roger\n"
                   "snd\\c.wav | controller3 | climb\n");
    WriteFileBytes(dir.file("s.adv"),
                   "\tPLAY \"snd\\a.wav\"\n\tWAIT 300\n\tPLAY \"snd\\b.wav\"\n\tPLAY \"SND/A.WAV\"\n"
                   "\tPLAY \"snd\\unknown.wav\"\n\tPLAY \"snd\\c.wav\"\nRETURN\n");
    std::string example = std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json";
    std::string command = "cd '" + dir.path + "' && '" + ADVTWK2_CLI_PATH + "' preview s.adv --flight '" + example +
                          "' --audio flight.wav --phrases phrases.txt >out.txt 2>err.txt </dev/null";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFileBytes(dir.file("err.txt"));
    EXPECT_EQ(ReadFileBytes(dir.file("err.txt")),
              "advtwk2: \"snd\\\\unknown.wav\": no phrase in the phrase table, left out of flight.wav\n");
    // The same voices as the files of 'advtwk2 voices'.
    ProgramResult files = RunVoices(dir, "s.adv -o files --phrases phrases.txt");
    EXPECT_EQ(files.status, 1);  // the unknown sound
    Wave a = ReadWave(dir.file("files/snd/a.wav")), b = ReadWave(dir.file("files/snd/b.wav")),
         c = ReadWave(dir.file("files/snd/c.wav"));
    Wave track = ReadWave(dir.file("flight.wav"));
    ASSERT_TRUE(a.valid && b.valid && c.valid && track.valid) << track.problem;
    EXPECT_EQ(track.rate, 22050u);
    // a, a controller's transmission, and its squelch tail (0.12 s); the five-minute wait
    // as a quiet stretch: 3.5 s, silent but for a quarter second of hiss from 1.5 s on;
    // b, the pilot's; 0.08 s of silence; a again, 0.08 s of the carrier's noise bed, c
    // (the same controller in the same moment: one transmission), its squelch tail.
    const size_t tail = 2646, pause = 1764, quiet = 77175, hissFrom = 33075, hissTo = 38587;
    ASSERT_EQ(track.samples.size(),
              a.samples.size() + tail + quiet + b.samples.size() + pause + a.samples.size() + pause +
                  c.samples.size() + tail);
    auto rms = [](std::vector<int16_t>::const_iterator from, size_t count) {
        double power = 0;
        for (auto s = from; s != from + static_cast<std::ptrdiff_t>(count); ++s) power += static_cast<double>(*s) * *s;
        return std::sqrt(power / static_cast<double>(count)) / 32768;
    };
    std::vector<int16_t>::const_iterator at = track.samples.begin();
    EXPECT_TRUE(std::equal(a.samples.begin(), a.samples.end(), at));
    at += static_cast<std::ptrdiff_t>(a.samples.size());
    // The tail: a burst of noise, louder than the bed under the carrier, dying away.
    const size_t bedAt = tail + quiet + b.samples.size() + pause + a.samples.size();
    double tailRms = rms(at, tail / 2), bedRms = rms(at + static_cast<std::ptrdiff_t>(bedAt), pause);
    EXPECT_GT(tailRms, 0.01);
    EXPECT_LT(tailRms, 0.2);
    EXPECT_GT(tailRms, 3 * bedRms);
    EXPECT_LT(rms(at + static_cast<std::ptrdiff_t>(tail - 50), 50), tailRms / 4);
    at += tail;
    double hissPower = 0;
    for (size_t i = 0; i < quiet; ++i) {
        int16_t s = at[static_cast<std::ptrdiff_t>(i)];
        if (i < hissFrom || i >= hissTo) EXPECT_EQ(s, 0) << i;
        else hissPower += static_cast<double>(s) * s;
    }
    double hissRms = std::sqrt(hissPower / (hissTo - hissFrom)) / 32768;
    EXPECT_GT(hissRms, 0.003);  // heard
    EXPECT_LT(hissRms, 0.1);    // well under a voice at -18 LUFS
    at += quiet;
    EXPECT_TRUE(std::equal(b.samples.begin(), b.samples.end(), at));
    at += static_cast<std::ptrdiff_t>(b.samples.size());
    EXPECT_EQ(std::vector<int16_t>(at, at + pause), std::vector<int16_t>(pause, 0));  // after the pilot: no carrier
    at += pause;
    EXPECT_TRUE(std::equal(a.samples.begin(), a.samples.end(), at));
    at += static_cast<std::ptrdiff_t>(a.samples.size());
    EXPECT_GT(bedRms, 0.0005);  // the carrier's hiss, heard
    EXPECT_LT(bedRms, 0.02);    // far under the voice
    at += pause;
    EXPECT_TRUE(std::equal(c.samples.begin(), c.samples.end(), at));
    at += static_cast<std::ptrdiff_t>(c.samples.size());
    EXPECT_GT(rms(at, tail / 2), 3 * bedRms);
}

// Where the squelch tail goes: after the last radio sound of a transmission, as the
// script marks them (across a wait too), or of one moment where it marks none; never
// after the pilot. Between two files of one transmission the pause holds the carrier's
// noise bed, else silence.
TEST(VoicesCommand, PreviewAudioEndsEachTransmissionWithTheSquelchTail) {
    std::vector<PhraseTableError> errors;
    PhraseTable table = ParsePhraseTable(
        "snd\\a.wav | controller3 | Radar contact\nsnd\\c.wav | controller3 | climb\nsnd\\b.wav | pilot | Roger\n",
        &errors);
    ASSERT_TRUE(errors.empty());
    SpeechEngine engine;
    std::map<std::string, size_t> length;
    for (const char* name : {"a", "b", "c"}) {
        Phrase phrase;
        ASSERT_TRUE(FindSpokenPhrase(table, std::string("snd\\") + name + ".wav", &phrase));
        std::vector<float> samples;
        std::string error;
        ASSERT_TRUE(RenderPhrase(engine, phrase, 22050, &samples, &error)) << error;
        length[name] = samples.size();
    }
    const size_t tail = 2646, moment = 1764, twoSeconds = 44100;
    struct Case {
        const char* what;
        TimedSound first, second;
        size_t tails, pause;  // tails: after the first (1) and after the second (2), as bits
        bool bed;             // the pause holds the carrier's noise
    } cases[] = {
        {"one moment, unmarked", {0, "snd\\a.wav"}, {0, "snd\\c.wav"}, 2, moment, true},
        {"two moments, unmarked", {0, "snd\\a.wav"}, {2, "snd\\c.wav"}, 3, twoSeconds, false},
        {"one marked transmission across a wait", {0, "snd\\a.wav", 0}, {2, "snd\\c.wav", 0}, 2, twoSeconds, true},
        {"two marked in one moment", {0, "snd\\a.wav", 0}, {0, "snd\\c.wav", 1}, 3, moment, false},
        {"the pilot after a controller", {0, "snd\\a.wav"}, {0, "snd\\b.wav"}, 1, moment, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> track;
        std::vector<std::string> unsaid;
        std::string error;
        ASSERT_TRUE(RenderFlightAudio(engine, table, {c.first, c.second}, 22050, &track, &unsaid, &error)) << error;
        const size_t firstLength = length[c.first.path.substr(4, 1)], secondLength = length[c.second.path.substr(4, 1)];
        const size_t firstTail = (c.tails & 1) ? tail : 0, secondTail = (c.tails & 2) ? tail : 0;
        ASSERT_EQ(track.size(), firstLength + firstTail + c.pause + secondLength + secondTail);
        double power = 0;
        for (size_t i = firstLength + firstTail; i < firstLength + firstTail + c.pause; ++i) power += track[i] * track[i];
        double rms = std::sqrt(power / static_cast<double>(c.pause));
        if (c.bed) EXPECT_GT(rms, 0.0005);
        else EXPECT_EQ(rms, 0.0);
    }
}

// The transmissions the script marks reach the track: a controller's two sounds with a
// wait between them in one transmission are joined by the carrier's noise bed and end
// with one squelch tail; the same sound played after it, unmarked, is a transmission of
// its own.
TEST(VoicesCommand, PreviewAudioFollowsTheScriptsMarkedTransmissions) {
    TempDir dir;
    WriteFileBytes(dir.file("phrases.txt"),
                   "snd\\a.wav | controller3 | Radar contact\nsnd\\c.wav | controller3 | climb\n");
    WriteFileBytes(dir.file("s.adv"),
                   "\tgosub TransmissionBegin\n\tPLAY \"snd\\a.wav\"\n\tWAIT 2\n\tPLAY \"snd\\c.wav\"\n"
                   "\tgosub TransmissionEnd\n\tPLAY \"snd\\a.wav\"\nRETURN\n\nTransmissionBegin:\nRETURN\n\n"
                   "TransmissionEnd:\nRETURN\n");
    std::string example = std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json";
    ProgramResult previewed = RunAdvtwk2(dir.path, "preview s.adv --flight " + ShellQuote(example) +
                                                       " --audio flight.wav --phrases phrases.txt");
    ASSERT_EQ(previewed.status, 0) << previewed.err;
    ASSERT_EQ(RunVoices(dir, "s.adv -o files --phrases phrases.txt").status, 0);
    Wave a = ReadWave(dir.file("files/snd/a.wav")), c = ReadWave(dir.file("files/snd/c.wav"));
    Wave track = ReadWave(dir.file("flight.wav"));
    ASSERT_TRUE(a.valid && c.valid && track.valid) << track.problem;
    const size_t tail = 2646, wait = 44100, moment = 1764;
    ASSERT_EQ(track.samples.size(), a.samples.size() + wait + c.samples.size() + tail + moment + a.samples.size() + tail);
    double bed = 0;
    for (size_t i = a.samples.size(); i < a.samples.size() + wait; ++i) bed += std::abs(track.samples[i]);
    EXPECT_GT(bed / wait, 5.0);  // the carrier's hiss, in samples of 16 bits
    size_t silentFrom = a.samples.size() + wait + c.samples.size() + tail;
    EXPECT_EQ(std::vector<int16_t>(track.samples.begin() + static_cast<std::ptrdiff_t>(silentFrom),
                                   track.samples.begin() + static_cast<std::ptrdiff_t>(silentFrom + moment)),
              std::vector<int16_t>(moment, 0));
}

// A wait is heard as it is from 0.3 s to 3 s; longer ones up to 10 s are cut to 3 s, and
// a longer quiet is a pause of 3.5 s with a hiss.
TEST(VoicesCommand, PreviewPausesFollowTheScriptsWaits) {
    struct Case {
        double since, pause;
        bool hiss;
    } cases[] = {{0, 0.08, false},  {0.1, 0.3, false}, {1.5, 1.5, false},  {3, 3, false},
                 {7, 3, false},     {10, 3, false},    {10.5, 3.5, true}, {2400, 3.5, true}};
    for (const Case& c : cases) {
        bool hiss = !c.hiss;
        EXPECT_DOUBLE_EQ(PauseBefore(c.since, &hiss), c.pause) << c.since;
        EXPECT_EQ(hiss, c.hiss) << c.since;
    }
}

// The spoken characters of a generated flight: the identification, the arrival and the
// first checkpoint spelled by the SayA..Say9 subroutines, in the order played.
TEST(VoicesCommand, PreviewAudioSpellsTheIdentificationOfAGeneratedFlight) {
    TempDir dir;
    std::string example = std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json";
    ProgramResult generated =
        RunAdvtwk2(dir.path, "generate " + ShellQuote(example) + " -o flight.adv --seed 1 --voices snd");
    ASSERT_EQ(generated.status, 0) << generated.err;
    ProgramResult previewed =
        RunAdvtwk2(dir.path, "preview flight.adv --flight " + ShellQuote(example) + " --audio flight.wav");
    ASSERT_EQ(previewed.status, 0) << previewed.err;
    EXPECT_EQ(previewed.err, "");
    // The example flies as "Lufthansa" "1028" to LFPG, first by DF130. At the gate the
    // pilot calls clearance delivery, which answers 3 s later (heard as 3 s), every
    // character in the controller's own voice.
    const std::vector<std::vector<std::string>> moments = {
        {"id/P/Lufthansa", "alpha/P/1", "alpha/P/0", "alpha/P/2", "alpha/P/8", "atc/P/comma", "atc/P/requestclearance"},
        {"id/0/Lufthansa", "alpha/0/1", "alpha/0/0", "alpha/0/2", "alpha/0/8", "atc/0/comma", "atc/0/clearedto", "alpha/0/L",
         "alpha/0/F", "alpha/0/P", "alpha/0/G", "atc/0/via", "alpha/0/D", "alpha/0/F", "alpha/0/1", "alpha/0/3",
         "alpha/0/0"},
    };
    // Each file's speech (from its first to its last sample at a twentieth of its peak or
    // more) is found whole in the track, in order; the gap between two is measured from
    // the end of one's speech to the start of the next's. The characters spelled after a
    // callsign follow it as one call, with no pause put between them and only 10 ms of
    // each file's quiet edge kept at the join; the other sounds of a moment follow each
    // other after the 0.08 s pause, and the reply after its 3 s.
    Wave track = ReadWave(dir.file("flight.wav"));
    ASSERT_TRUE(track.valid) << track.problem;
    auto at = track.samples.begin();
    for (size_t m = 0; m < moments.size(); ++m) {
        bool inCall = false;
        for (size_t i = 0; i < moments[m].size(); ++i) {
            SCOPED_TRACE(moments[m][i]);
            Wave sound = ReadWave(dir.file("snd/twk/" + moments[m][i] + ".wav"));
            ASSERT_TRUE(sound.valid && !sound.samples.empty()) << sound.problem;
            int peak = 0;
            for (int16_t x : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(x)));
            if (peak == 0) {  // a pause (comma): silence, which ends the call
                inCall = false;
                continue;
            }
            auto loud = [&](int16_t x) { return std::abs(static_cast<int>(x)) * 20 >= peak; };
            auto first = std::find_if(sound.samples.begin(), sound.samples.end(), loud);
            auto last = std::find_if(sound.samples.rbegin(), sound.samples.rend(), loud).base();
            if (m == 0 && i == 0) {  // the track begins with the first file as it is
                EXPECT_TRUE(std::equal(sound.samples.begin(), first, track.samples.begin()));
            }
            auto found = std::search(at, track.samples.end(), first, last);
            ASSERT_NE(found, track.samples.end()) << "not in the track after " << (at - track.samples.begin());
            double gap = static_cast<double>(found - at) / track.rate;
            bool joined = inCall && moments[m][i].compare(0, 6, "alpha/") == 0;
            if (m + i > 0) {
                if (joined) {
                    EXPECT_LE(gap, 0.0205);
                } else if (i == 0) {
                    EXPECT_GE(gap, 3.0);
                    EXPECT_LE(gap, 3.5);
                } else {
                    EXPECT_GE(gap, kSameMomentPause);
                    EXPECT_LE(gap, kSameMomentPause + 0.5);
                }
            }
            inCall = joined || moments[m][i].compare(0, 3, "id/") == 0;
            at = found + (last - first);
        }
    }
    EXPECT_LT(at, track.samples.end());  // the flight goes on
}

TEST(VoicesCommand, SpeechDataFoundWithoutHome) {
    TempDir dir;
    WriteFileBytes(dir.file("s.adv"), ScriptPlaying({"twk\\alpha\\P\\E.wav"}));
    // As under CI: no HOME, no ESPEAK_DATA_PATH, no terminal.
    std::string command = "cd '" + dir.path + "' && env -i PATH=/usr/bin:/bin '" + ADVTWK2_CLI_PATH +
                          "' voices s.adv --phrases '" + kPhrases + "' -o bare >/dev/null 2>err.txt </dev/null";
    int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFileBytes(dir.file("err.txt"));
    EXPECT_TRUE(ReadWave(dir.file("bare/twk/alpha/P/E.wav")).valid);
}

namespace {

// Runs the program in dir with the dynamic loader looking first in dir/libs, which holds
// files named as the voices' libraries that are no libraries at all.
ProgramResult RunWithBrokenLibraries(const TempDir& dir, const std::string& args) {
    ProgramRun run;
    // The loader looks in these folders before the system's own, so a file there takes the place
    // of the installed library. The path is quoted because it goes onto a command line.
    run.env = "LD_LIBRARY_PATH=" + ShellQuote(dir.file("libs"));
    return RunAdvtwk2(dir.path, args, run);
}

}  // namespace

// espeak-ng, libsoxr and libebur128 are loaded when a voice feature first needs them: a run that
// needs none starts without them, and one that needs a missing one says which, with its
// Debian package, in one line and exit status 2. espeak-ng is needed only by a phrase in
// one of its voices: every speaker's default is flite's, so the default phrase table
// needs it nowhere, and a phrase that does need it is told with its line, as flite's.
TEST(VoicesCommand, VoiceLibrariesAreLoadedOnlyWhenAVoiceFeatureNeedsThem) {
    const std::string example = std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json";
    const std::string speech = "the speech library cannot be loaded (Debian package libespeak-ng1): ";
    const std::string resampling = "the resampling library cannot be loaded (Debian package libsoxr0): ";
    const std::string loudness = "the loudness library cannot be loaded (Debian package libebur128-1): ";
    const std::string playedE = "advtwk2: s.adv:2: \"twk\\\\alpha\\\\P\\\\E.wav\": ";
    struct Case {
        const char* broken;  // the libraries in libs/, each an empty file: espeak, soxr, both of them, ebur128
        std::string args;
        int status;
        std::string errorStart;  // stderr starts so and is one line; empty: stderr is empty
        const char* library;     // the library stderr names
    } cases[] = {
        {"both", "generate '" + example + "' -o f.adv --seed 1", 0, "", ""},
        {"both", "check f.adv", 0, "", ""},
        {"both", "check f.adv --sounds snd", 1, "", ""},  // the missing sounds, on stdout
        {"both", "preview f.adv --flight '" + example + "'", 0, "", ""},
        // flite's voices, every speaker's default, need no espeak-ng.
        {"espeak", "voices s.adv -o sndF --phrases '" + kPhrases + "'", 0, "", ""},
        {"espeak", "voices f.adv -o sndG --phrases '" + kPhrases + "'", 0, "", ""},
        {"espeak", "generate '" + example + "' -o g.adv --seed 1 --voices sndH", 0, "", ""},
        {"espeak", "preview f.adv --flight '" + example + "' --audio c.wav --phrases '" + kPhrases + "'", 0, "", ""},
        {"espeak", "voices s.adv -o sndE --phrases espeak.txt", 2, playedE + speech, "libespeak-ng.so.1"},
        {"espeak", "preview s.adv --flight '" + example + "' --audio d.wav --phrases espeak.txt", 2,
         "advtwk2: d.wav: " + speech, "libespeak-ng.so.1"},
        // With both missing, flite's phrases are spoken and then lack the resampler.
        {"both", "voices s.adv -o snd --phrases '" + kPhrases + "'", 2, playedE + resampling, "libsoxr.so.0"},
        {"soxr", "voices s.adv -o snd8 --rate 8000 --phrases '" + kPhrases + "'", 2,
         "advtwk2 voices: " + resampling, "libsoxr.so.0"},
        {"soxr", "preview s.adv --flight '" + example + "' --audio b.wav --rate 8000 --phrases '" + kPhrases + "'", 2,
         "advtwk2: b.wav: " + resampling, "libsoxr.so.0"},
        // espeak-ng's speech at its own rate needs no resampling; flite's, at 16 kHz, does.
        {"soxr", "voices s.adv -o snd22 --phrases espeak.txt", 0, "", ""},
        {"soxr", "voices s.adv -o snd16 --phrases '" + kPhrases + "'", 2, playedE + resampling, "libsoxr.so.0"},
        {"ebur128", "voices s.adv -o snd --phrases '" + kPhrases + "'", 2, "advtwk2 voices: " + loudness,
         "libebur128.so.1"},
        {"ebur128", "preview s.adv --flight '" + example + "' --audio a.wav --phrases '" + kPhrases + "'", 2,
         "advtwk2: a.wav: " + loudness, "libebur128.so.1"},
    };
    TempDir dir;
    WriteFileBytes(dir.file("s.adv"), ScriptPlaying({"twk\\alpha\\P\\E.wav"}));
    WriteFileBytes(dir.file("espeak.txt"), "twk\\alpha\\P\\*.wav | pilot espeak-ng | {spell 1}\n");
    mkdir(dir.file("libs").c_str(), 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.broken) + ": " + c.args);
        const std::string broken = c.broken;
        std::remove(dir.file("libs/libespeak-ng.so.1").c_str());
        std::remove(dir.file("libs/libsoxr.so.0").c_str());
        std::remove(dir.file("libs/libebur128.so.1").c_str());
        if (broken == "soxr" || broken == "both") WriteFileBytes(dir.file("libs/libsoxr.so.0"), "");
        if (broken == "espeak" || broken == "both") WriteFileBytes(dir.file("libs/libespeak-ng.so.1"), "");
        if (broken == "ebur128") WriteFileBytes(dir.file("libs/libebur128.so.1"), "");
        ProgramResult r = RunWithBrokenLibraries(dir, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.errorStart.empty()) {
            EXPECT_EQ(r.err, "");
            continue;
        }
        EXPECT_EQ(r.err.compare(0, c.errorStart.size(), c.errorStart), 0) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.library), std::string::npos) << r.err;
    }
    EXPECT_FALSE(FileExists(dir.file("a.wav")));
    EXPECT_FALSE(FileExists(dir.file("b.wav")));
    EXPECT_FALSE(FileExists(dir.file("d.wav")));
    EXPECT_FALSE(FileExists(dir.file("sndE/twk/alpha/P/E.wav")));
    EXPECT_TRUE(ReadWave(dir.file("snd22/twk/alpha/P/E.wav")).valid);
    // Without espeak-ng: flite's files, the example's every one, and its track.
    EXPECT_TRUE(ReadWave(dir.file("sndF/twk/alpha/P/E.wav")).valid);
    EXPECT_GT(ReadWave(dir.file("c.wav")).samples.size(), 22050u * 60);
    // check finds no sound missing from either flight's folder.
    for (const char* args : {"check f.adv --sounds sndG", "check g.adv --sounds sndH"}) {
        ProgramResult r = RunWithBrokenLibraries(dir, args);
        EXPECT_EQ(r.status, 0) << args << ": " << r.out << r.err;
    }
}

// flite is loaded only for the phrases that name it; when it cannot be loaded it is named
// once, its phrases are left out, the others written, and the exit status is 2.
TEST(VoicesCommand, AnEngineNotInstalledIsNamedOnceAndItsPhrasesLeftOut) {
    TempDir dir;
    mkdir(dir.file("libs").c_str(), 0755);
    WriteFileBytes(dir.file("libs/libflite.so.1"), "");
    WriteFileBytes(dir.file("t.txt"), "twk\\f\\*.wav | controller3 flite:rms | {spell 1}\n"
                                      "twk\\e\\*.wav | controller3 espeak-ng | {spell 1}\n");
    WriteFileBytes(dir.file("s.adv"), ScriptPlaying({"twk\\f\\A.wav", "twk\\e\\A.wav", "twk\\f\\B.wav"}));
    ProgramResult r = RunWithBrokenLibraries(dir, "voices s.adv -o snd --phrases t.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("the flite speech library cannot be loaded (Debian package libflite1): libflite.so.1"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(ReadWave(dir.file("snd/twk/e/A.wav")).valid);
    EXPECT_FALSE(FileExists(dir.file("snd/twk/f/A.wav")));
    EXPECT_FALSE(FileExists(dir.file("snd/twk/f/B.wav")));
    // An unknown voice is a faulty table, its line named.
    WriteFileBytes(dir.file("u.txt"), "# flite's voices\ntwk\\f\\*.wav | controller3 flite:bogus | {spell 1}\n");
    ProgramResult u = RunVoices(dir, "s.adv -o snd --phrases u.txt");
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.err, "advtwk2: u.txt:2: unknown flite voice 'bogus' (slt, rms, awb, kal, kal16)\n");
}
