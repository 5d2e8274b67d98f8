// Outside input the commands refuse or bound, each case as its input, its command, the
// line the program prints and its exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/plan_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every path under folder, relative to it, sorted.
std::vector<std::string> TreeOf(const std::string& folder) {
    std::vector<std::string> all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        all.push_back(entry.path().string().substr(folder.size() + 1));
    std::sort(all.begin(), all.end());
    return all;
}

ProgramResult RunIn(const TempDir& dir, const std::string& args) {
    ProgramRun run;
    run.outputsInFolder = false;
    return RunAdvtwk2(dir.path, args, run);
}

}  // namespace

// A control byte in a PLAY path is refused as ".." is: a NUL would end the name the
// system sees ("..\0" is ".." to it) and lead out of the sound folder.
TEST(HardenedInputs, ControlBytesInSoundPathsAreRefusedAndPrintedEscaped) {
    struct Case {
        std::string path;    // the PLAY path as the script holds it
        std::string quoted;  // as the messages print it
    } cases[] = {
        {std::string("..\0\\..\0\\..\0\\x.wav", 17), "\"..\\x00\\\\..\\x00\\\\..\\x00\\\\x.wav\""},
        {std::string("twk\\x\0.wav", 10), "\"twk\\\\x\\x00.wav\""},
        {"twk\\\x1b[2Jx.wav", "\"twk\\\\\\x1B[2Jx.wav\""},
        {"twk\\a\tb.wav", "\"twk\\\\a\\tb.wav\""},
        {"twk\\a\x7f.wav", "\"twk\\\\a\\x7F.wav\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        TempDir dir;
        ASSERT_EQ(mkdir(dir.file("a").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(dir.file("a/b").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(dir.file("a/b/c").c_str(), 0755), 0);
        WriteFileBytes(dir.file("phrases.txt"), "*\\*\\*\\* | pilot | out\n*\\* | pilot | out\n");
        WriteFileBytes(dir.file("s.adv"), "\tDECLARE a\r\n\tPLAY \"" + c.path + "\"\r\nRETURN\r\n");
        struct Command {
            std::string args;
            int status;
            std::string out, err;
        } commands[] = {
            {"voices s.adv -o a/b/c/snd --phrases phrases.txt", 1, "0 sound files written, 0 already in a/b/c/snd\n",
             "advtwk2: s.adv:2: " + c.quoted + ": sound path with a control byte\n"},
            {"voices s.adv -o a/b/c/snd --force --phrases phrases.txt", 1,
             "0 sound files written, 0 already in a/b/c/snd\n",
             "advtwk2: s.adv:2: " + c.quoted + ": sound path with a control byte\n"},
            {"check s.adv --sounds a/b/c/snd", 1, "s.adv:2: sound path with a control byte: " + c.quoted + "\n", ""},
        };
        for (const Command& command : commands) {
            SCOPED_TRACE(command.args);
            ProgramResult r = RunIn(dir, command.args);
            EXPECT_EQ(r.status, command.status);
            EXPECT_EQ(r.out, command.out);
            EXPECT_EQ(r.err, command.err);
            // The sound folder itself at most: nothing above it, nothing in it.
            std::vector<std::string> tree = TreeOf(dir.path);
            tree.erase(std::remove(tree.begin(), tree.end(), "a/b/c/snd"), tree.end());
            EXPECT_EQ(tree, (std::vector<std::string>{"a", "a/b", "a/b/c", "phrases.txt", "s.adv"}));
        }
    }
}

// preview --audio holds at most 1 GiB of track: past it the run says so and writes
// nothing (exit 2), and an earlier file stays.
TEST(HardenedInputs, PreviewAudioStopsAtTheTrackBound) {
    std::string words;
    for (int i = 0; i < 100; ++i) words += " roger";
    const std::string example = std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json";
    struct Case {
        int plays;  // of a phrase of 100 words, some 30 s: 240 000 samples at 8000 a second
        int status;
        std::string err;
    } cases[] = {
        {10, 0, ""},
        {2000, 2, "advtwk2: t.wav: the track would pass its bound of 268435456 samples (1024 MiB): nothing written\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plays);
        TempDir dir;
        WriteFileBytes(dir.file("phrases.txt"), "long |  pilot |" + words + "\n");
        std::string script;
        for (int i = 0; i < c.plays; ++i) script += "\tPLAY \"long\"\n";
        WriteFileBytes(dir.file("s.adv"), script + "RETURN\n");
        WriteFileBytes(dir.file("t.wav"), "old");
        ProgramResult r = RunIn(dir, "preview s.adv --flight " + ShellQuote(example) +
                                         " --audio t.wav --rate 8000 --phrases phrases.txt");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        std::string wave = ReadFileBytes(dir.file("t.wav"));
        if (c.status == 0) {
            EXPECT_GT(wave.size(), 10u * 200000 * 2);  // ten phrases of 16-bit samples at least
        } else {
            EXPECT_EQ(wave, "old");
        }
        EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"phrases.txt", "s.adv", "t.wav"}));
    }
}

// voices knows a file can be written before it speaks its phrase, and speaks no phrase
// past its bound: a name the system refuses costs no speech.
TEST(HardenedInputs, VoicesChecksTheNameFirstAndBoundsAPhrase) {
    const std::string x56(56, 'x'), x60(60, 'x');
    struct Case {
        const char* what;
        std::string table, path;
        int status;
        std::string err;
    } cases[] = {
        {"a file name of 16 000 bytes", "twk\\* | pilot | *\n", "twk\\" + std::string(16000, 'x') + ".wav", 2,
         "advtwk2: s.adv:2: \"twk\\\\" + x56 + "\"...: cannot write \"" + x60 + "\"...: File name too long\n"},
        {"a folder name of 300 bytes", "*\\a.wav | pilot | *\n", std::string(300, 'x') + "\\a.wav", 2,
         "advtwk2: s.adv:2: \"" + x60 + "\"...: cannot create folder \"" + x60 + "\"...: File name too long\n"},
        {"a phrase of 1200 bytes", "long | pilot |" + std::string(1200, 'a') + "\n", "long", 2,
         "advtwk2: s.adv:2: \"long\": the phrase \"" + std::string(60, 'a') +
             "\"... has 1200 bytes; at most 1000 are spoken\n"},
        {"a phrase of 1000 bytes", "long | pilot |" + std::string(1000, 'a') + "\n", "long", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFileBytes(dir.file("phrases.txt"), c.table);
        WriteFileBytes(dir.file("s.adv"), "\tDECLARE a\r\n\tPLAY \"" + c.path + "\"\r\nRETURN\r\n");
        ProgramResult r = RunIn(dir, "voices s.adv -o snd --phrases phrases.txt");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        // Folders on the way may be made; a file only when it is written, no temporary.
        size_t files = 0;
        for (const std::string& p : TreeOf(dir.file("snd"))) files += std::filesystem::is_regular_file(dir.file("snd/" + p));
        EXPECT_EQ(files, c.status == 0 ? 1u : 0u);
    }
}
