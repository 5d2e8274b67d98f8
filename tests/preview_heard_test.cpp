// The preview's HEARD lines: the transmissions a script marks, said in the words of the
// phrase table, and the phrase table found or refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace {

const std::string kExample = std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json";
const std::string kFixtures = std::string(ADVTWK2_SOURCE_DIR) + "/tests/preview";

ProgramResult PreviewFixture(const TempDir& dir, const std::string& options) {
    return RunAdvtwk2(dir.path, "preview " + ShellQuote(kFixtures + "/heard.adv") + " --flight " +
                                    ShellQuote(kExample) + " --seed 1 " + options);
}

std::vector<std::string> LinesOfKind(const std::string& transcript, const std::string& kind) {
    std::vector<std::string> out;
    std::istringstream in(transcript);
    std::string line;
    std::string mark = "] " + kind + " ";
    while (std::getline(in, line))
        if (line.find(mark) == 9) out.push_back(line);
    return out;
}

}  // namespace

// The words by hand from tests/preview/heard-phrases.txt: "Lufthansa" by twk\id\2\*.wav
// ({call 1}), the digits 1 0 2 8 by twk\alpha\*.wav ({spell 1}: One Zero Two Eight),
// ", wind" joined to the word before, "25" spelled before "zero degrees", "runway 25C,"
// ({1}), "cleared for take-off"; the table's respellings (Luft-hansa, kleared) are how
// the words are said, not what the transcript shows.
TEST(PreviewHeard, EachMarkedTransmissionIsOneLineAtItsEnd) {
    TempDir dir;
    ProgramResult r = PreviewFixture(dir, "--phrases " + ShellQuote(kFixtures + "/heard-phrases.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> expected = {
        "[00:01:00] HEARD    controller2: Lufthansa One Zero Two Eight, wind Two Fife zero degrees runway 25C, "
        "cleared for take-off",
        // The first sound has no phrase: shown in brackets, the speaker is the next
        // sound's; the blank phrase of blank.wav adds nothing; the end came after WAIT 1.
        "[00:01:03] HEARD    pilot: [twk\\unknown\\x.wav] Lufthansa Point",
        // Begun twice: the second start counts ({call 1} of "Lufthansa 12A").
        "[00:01:08] HEARD    controller5: Lufthansa One Two Alfa",
    };
    EXPECT_EQ(LinesOfKind(r.out, "HEARD   "), expected) << r.out;
    // The line stands after the transmission's last sound and its spoken characters,
    // before what follows it.
    EXPECT_NE(r.out.find("PLAY     twk\\atc\\2\\cto.wav\n[00:01:00] HEARD    controller2: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SAY      Point\n[00:01:03] HEARD    pilot: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("cleared for take-off\n[00:01:00] PRINT    Cleared for take-off\n"), std::string::npos)
        << r.out;
    // The other kinds are as without a phrase table.
    ProgramResult without = PreviewFixture(dir, "--host-dir " + ShellQuote(dir.path));
    ASSERT_EQ(without.status, 0) << without.err;
    std::string rest;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        if (line.find("] HEARD ") != 9) rest += line + "\n";
    EXPECT_EQ(rest, without.out);
}

// The table is the one given, else the host folder's voices.txt when it is there. One
// asked for must be read; without any, there are no HEARD lines and no complaint; the
// host folder's, when faulty, is told and the preview goes on without them.
TEST(PreviewHeard, ThePhraseTableGivenOrTheHostFoldersOrNone) {
    TempDir dir;
    mkdir(dir.file("host").c_str(), 0755);
    mkdir(dir.file("faulty").c_str(), 0755);
    mkdir(dir.file("good").c_str(), 0755);
    WriteFileBytes(dir.file("faulty/voices.txt"), "twk\\x.wav | nobody | Hello\n");
    WriteFileBytes(dir.file("good/voices.txt"), ReadFileBytes(kFixtures + "/heard-phrases.txt"));
    struct Case {
        std::string options;
        int status;
        size_t heard;
        std::string err;
    } cases[] = {
        {"--host-dir " + ShellQuote(dir.file("host")), 0, 0, ""},
        {"--host-dir " + ShellQuote(dir.file("good")), 0, 3, ""},
        {"--host-dir " + ShellQuote(dir.file("faulty")), 0, 0,
         "advtwk2: " + dir.file("faulty/voices.txt") + ":1: unknown speaker 'nobody'\nadvtwk2: " +
             dir.file("faulty/voices.txt") + ": the transcript has no HEARD lines\n"},
        {"--phrases missing.txt", 66, 0, ""},
        {"--phrases " + ShellQuote(dir.file("faulty/voices.txt")), 1, 0,
         "advtwk2: " + dir.file("faulty/voices.txt") + ":1: unknown speaker 'nobody'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ProgramResult r = PreviewFixture(dir, c.options);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(LinesOfKind(r.out, "HEARD   ").size(), c.heard) << r.out;
        if (c.status != 0) {
            EXPECT_EQ(r.out, "");  // refused before the run
        }
        if (c.status == 66) {
            EXPECT_EQ(r.err.find("advtwk2: missing.txt: cannot read: "), 0u) << r.err;
        } else {
            EXPECT_EQ(r.err, c.err);
        }
    }
}
