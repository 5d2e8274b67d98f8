// The first of the PLAY paths naming each file, as check --sounds and voices take them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/test_support.h"
#include "voice/sound_paths.h"

TEST(SoundPaths, FirstOfEachFileKeepsTheFirstPathOfEachInOrder) {
    struct Case {
        std::vector<std::string> paths;
        std::vector<size_t> firsts;
    } cases[] = {
        {{}, {}},
        {{"twk\\A.wav"}, {0}},
        // Letter case and either separator name the same file.
        {{"twk\\A.wav", "TWK/a.WAV", "twk\\B.wav", "twk\\a.wav"}, {0, 2}},
        {{"twk\\B.wav", "twk\\A.wav", "twk/b.wav", "twk\\C.wav", "Twk\\A.Wav"}, {0, 1, 3}},
        // Only A to Z fold; a blank or a doubled separator makes another path.
        {{"twk\\\xC9.wav", "twk\\\xE9.wav"}, {0, 1}},
        {{"twk\\A.wav", "twk\\A.wav ", "twk\\\\A.wav"}, {0, 1, 2}},
        {{"x", "x", "x"}, {0}},
    };
    for (const Case& c : cases) {
        std::vector<size_t> firsts = FirstOfEachSoundFile(c.paths);
        EXPECT_EQ(firsts, c.firsts) << (c.paths.empty() ? "" : c.paths[0]);
    }
}

// A file played again under another spelling is one file: check --sounds and voices
// each tell of it once, at the line of its first PLAY.
TEST(SoundPaths, CheckAndVoicesTellOfAFileAtItsFirstPlay) {
    TempDir dir;
    WriteFileBytes(dir.file("s.adv"),
                   "\tPLAY \"twk\\other\\X.wav\"\n"  // 1: no file, no phrase
                   "\tPLAY \"TWK/OTHER/x.WAV\"\n"        // 2: the same again
                   "\tPLAY \"twk\\more\\Y.wav\"\n"   // 3: another
                   "\tPLAY \"Twk\\More\\y.wav\"\n"   // 4: the same again
                   "RETURN\n");
    WriteFileBytes(dir.file("phrases.txt"), "twk\\alpha\\* | pilot | alpha\n");
    ProgramResult check = RunAdvtwk2(dir.path, "check s.adv --sounds snd");
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out,
              "s.adv:1: sound file \"twk\\\\other\\\\X.wav\" is not in snd\n"
              "s.adv:3: sound file \"twk\\\\more\\\\Y.wav\" is not in snd\n");
    ProgramResult voices = RunAdvtwk2(dir.path, "voices s.adv -o snd --phrases phrases.txt");
    EXPECT_EQ(voices.status, 1);
    EXPECT_EQ(voices.err,
              "advtwk2: s.adv:1: \"twk\\\\other\\\\X.wav\": no phrase in the phrase table\n"
              "advtwk2: s.adv:3: \"twk\\\\more\\\\Y.wav\": no phrase in the phrase table\n");
    EXPECT_EQ(voices.out, "0 sound files written, 0 already in snd\n");
}
