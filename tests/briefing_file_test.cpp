/*
 * Runs WriteBriefing against temporary folders and compares the resulting .brf file, or its
 * absence, with exact expected text. The route comes from a LegsScope and the aircraft texts from
 * a parameter record, so both must be set up before the call. WriteBriefing leaves its result
 * pending in the shared briefingOutput, and the .brf appears under its final name only after
 * CommitOutputFile. Tests of skipped briefings therefore look at briefingOutput itself, whose
 * stream must be null, as well as at the folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "briefing/briefing.h"
#include "platform/platform.h"
#include "shell/output_file.h"
#include "shell/run_state.h"
#include "tests/support/test_support.h"

namespace {

// The briefing as the run leaves it after a successful run: put in place.
void WriteAndCommit(const std::string& outputPath, AdvParams* params) {
    WriteBriefing(outputPath.c_str(), params);
    EXPECT_TRUE(CommitOutputFile(&briefingOutput));
}

// The file's text with CR LF line ends read as LF.
std::string TextOf(const std::string& path) {
    std::string bytes = ReadFileBytes(path);
    std::string text;
    // A CR is dropped only when an LF follows directly, so a stray CR stays in the text and fails
    // the comparison. The bound on i + 1 covers a CR as the last byte.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
    return text;
}

// Parameters whose two aircraft texts are the ones spelled out in kHeader; change them together,
// or the tests that compare against kHeader fail.
struct BriefingParams {
    BriefingParams() {
        SetText(params->aircraftId, "n123ab");
        SetText(params->aircraftCallSign, "Speedbird 12");
    }
    ParamsRecord params;
};

const char kHeader[] = "AirCraft Id:\tn123ab\nAirCraft CallSign:\tSpeedbird 12\n\nRoute\n";

}  // namespace

TEST(BriefingFile, ListsEveryLegWithPaddedColumns) {
    TempDir dir;
    BriefingParams p;
    // The legs probe the column widths: identifiers are padded to 5 characters and names to 30,
    // while the longer name is written whole and pushes its coordinates along. The 3 and the 364
    // have no place in the expected lines.
    LegsScope scope({
        MakeLeg(0, 50.0333, 8.5706, 364, "EDDF", "FRANKFURT MAIN"),
        MakeLeg(3, -33.5, -0.25, 0, "ABCDE", "A NAME OF EXACTLY THIRTY CHARS"),
        MakeLeg(0, 0, 0, 0, "", "A NAME THAT IS LONGER THAN THIRTY CHARACTERS"),
        MakeLeg(0, 0, 0, 0, "X", ""),
    });
    WriteAndCommit(dir.file("plan.adv"), p.params.get());
    EXPECT_EQ(TextOf(dir.file("plan.brf")),
              std::string(kHeader) +
                  "EDDF \tFRANKFURT MAIN                \tN50d01m59.88s\tE008d34m14.16s\n"
                  "ABCDE\tA NAME OF EXACTLY THIRTY CHARS\tS33d30m0.00s\tW000d15m0.00s\n"
                  "     \tA NAME THAT IS LONGER THAN THIRTY CHARACTERS\tN00d00m0.00s\tE000d00m0.00s\n"
                  "X    \t                              \tN00d00m0.00s\tE000d00m0.00s\n");
}

TEST(BriefingFile, ControlCharactersOfHostTextsAreBlanks) {
    TempDir dir;
    ParamsRecord params;
    SetText(params->aircraftId, "n1\t2");
    SetText(params->aircraftCallSign, "Fake\r\nRoute\x1a");
    // Each control character turns into one blank, so lengths are kept: the name stays 16
    // characters and gets 14 more blanks to reach 30. Left as they are, its CR LF and tab would
    // forge a second leg line.
    LegsScope scope({MakeLeg(0, 0, 0, 0, "A\x7f", "NAME\r\nX    \tFAKE"), MakeLeg(0, 0, 0, 0, "\x01\x1f", "")});
    WriteAndCommit(dir.file("plan.adv"), params.get());
    EXPECT_EQ(TextOf(dir.file("plan.brf")),
              std::string("AirCraft Id:\tn1 2\nAirCraft CallSign:\tFake  Route \n\nRoute\n") +
                  "A    \tNAME  X     FAKE" + std::string(30 - 16, ' ') + "\tN00d00m0.00s\tE000d00m0.00s\n"
              "     \t                              \tN00d00m0.00s\tE000d00m0.00s\n");
}

TEST(BriefingFile, LegsInOnePlaceAreAllListed) {
    TempDir dir;
    BriefingParams p;
    std::vector<PlanLeg> list(3, MakeLeg(0, 1, 2, 0, "SAME", "SAME PLACE"));
    LegsScope scope(list);
    WriteAndCommit(dir.file("plan.adv"), p.params.get());
    const std::string line = "SAME \tSAME PLACE                    \tN01d00m0.00s\tE002d00m0.00s\n";
    EXPECT_EQ(TextOf(dir.file("plan.brf")), kHeader + line + line + line);
}

TEST(BriefingFile, HeaderEvenWithoutLegs) {
    TempDir dir;
    BriefingParams p;
    LegsScope scope({});
    WriteAndCommit(dir.file("plan.adv"), p.params.get());
    EXPECT_EQ(TextOf(dir.file("plan.brf")), kHeader);
}

TEST(BriefingFile, TextsAreReadWithinTheirFields) {
    TempDir dir;
    ParamsRecord params;
    // With all four fields filled to the last byte, no terminator ends the text, and only the
    // field's size can stop the read. The identifier also shows that 5 is a minimum width, as its
    // 6 letters all appear.
    std::memset(params->aircraftId, 'I', sizeof params->aircraftId);  // no NUL in the field
    std::memset(params->aircraftCallSign, 'C', sizeof params->aircraftCallSign);
    PlanLeg leg = MakeLeg(0, 0, 0, 0, "", "");
    std::memset(leg.ident, 'D', sizeof leg.ident);
    std::memset(leg.name, 'N', sizeof leg.name);
    LegsScope scope({leg});
    WriteAndCommit(dir.file("plan.adv"), params.get());
    EXPECT_EQ(TextOf(dir.file("plan.brf")),
              "AirCraft Id:\t" + std::string(31, 'I') + "\nAirCraft CallSign:\t" +
                  std::string(256, 'C') + "\n\nRoute\n" + std::string(6, 'D') + "\t" +
                  std::string(127, 'N') + "\tN00d00m0.00s\tE000d00m0.00s\n");
}

TEST(BriefingFile, PathTakesTheBriefingExtension) {
    // Only what follows the last dot is replaced, so "a.b.adv" keeps its "a.b". A name without a
    // dot gets the extension added, and "plan." does not end up with two dots.
    struct Case {
        const char* output;
        const char* briefing;
    } cases[] = {
        {"plan.adv", "plan.brf"},
        {"plan", "plan.brf"},
        {"a.b.adv", "a.b.brf"},
        {"plan.", "plan.brf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // A fresh folder for each case matters because three of the four give plan.brf; a file
        // left by an earlier case could hide a failure.
        TempDir dir;
        BriefingParams p;
        LegsScope scope({});
        WriteAndCommit(dir.file(c.output), p.params.get());
        EXPECT_EQ(TextOf(dir.file(c.briefing)), kHeader);
    }
}

TEST(BriefingFile, ReplacesAnEarlierBriefingOnlyWhenPutInPlace) {
    TempDir dir;
    BriefingParams p;
    LegsScope scope({});
    WriteFileBytes(dir.file("plan.brf"), "old briefing\n");
    WriteBriefing(dir.file("plan.adv").c_str(), p.params.get());
    // Writing alone must not touch the earlier file, since the run can still fail after this
    // point.
    EXPECT_EQ(ReadFileBytes(dir.file("plan.brf")), "old briefing\n");
    DiscardOutputFile(&briefingOutput);  // a failed run
    EXPECT_EQ(ReadFileBytes(dir.file("plan.brf")), "old briefing\n");

    WriteBriefing(dir.file("plan.adv").c_str(), p.params.get());
    ASSERT_TRUE(CommitOutputFile(&briefingOutput));
    EXPECT_EQ(TextOf(dir.file("plan.brf")), kHeader);
}

TEST(BriefingFile, SkippedWhenItWouldBeTheScript) {
    // The output path already ends in the briefing extension, so the briefing would overwrite the
    // script. The upper and mixed case names show that letter case is ignored in this check.
    for (const char* name : {"plan.brf", "plan.BRF", "plan.Brf"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        BriefingParams p;
        LegsScope scope({});
        WriteFileBytes(dir.file(name), "the script\n");
        WriteBriefing(dir.file(name).c_str(), p.params.get());
        EXPECT_EQ(briefingOutput.stream, nullptr);
        EXPECT_TRUE(briefingOutput.written.empty());
        // Committing with nothing pending succeeds, so a skipped briefing does not count as a
        // failure.
        EXPECT_TRUE(CommitOutputFile(&briefingOutput));
        EXPECT_EQ(ReadFileBytes(dir.file(name)), "the script\n");
    }
}

TEST(BriefingFile, PathLimit) {
    TempDir dir;
    BriefingParams p;
    LegsScope scope({});
    // dir + "/" + name + ".brf" of exactly 259 characters is written; one more is not.
    const size_t nameLength = 259 - dir.path.size() - 1 - 4;
    // The longer name below has nameLength + 1 characters plus 4 for the extension, so 250 keeps
    // it within the 255 that common file systems allow for one name. It also catches the unsigned
    // subtraction wrapping round when the folder path is too long.
    ASSERT_LE(nameLength, 250u);
    const std::string fits = dir.file(std::string(nameLength, 'a'));
    WriteAndCommit(fits + ".adv", p.params.get());
    EXPECT_EQ(TextOf(fits + ".brf"), kHeader);

    const std::string tooLong = dir.file(std::string(nameLength + 1, 'b'));
    WriteBriefing((tooLong + ".adv").c_str(), p.params.get());
    EXPECT_EQ(briefingOutput.stream, nullptr);
    EXPECT_TRUE(briefingOutput.written.empty());
    EXPECT_FALSE(PlatformPathExists((tooLong + ".brf").c_str()));

    // A far longer path is refused the same way.
    const std::string huge = dir.path + "/" + std::string(5000, 'c') + ".adv";
    WriteBriefing(huge.c_str(), p.params.get());
    EXPECT_EQ(briefingOutput.stream, nullptr);
    EXPECT_TRUE(briefingOutput.written.empty());
}

TEST(BriefingFile, UnwritableFolderIsSkippedQuietly) {
    TempDir dir;
    BriefingParams p;
    LegsScope scope({MakeLeg(0, 1, 2, 0, "A", "B")});
    // The folder "missing" is never created, so no output can be opened there.
    WriteBriefing(dir.file("missing/plan.adv").c_str(), p.params.get());
    EXPECT_EQ(briefingOutput.stream, nullptr);
    EXPECT_TRUE(CommitOutputFile(&briefingOutput));
    EXPECT_FALSE(PlatformPathExists(dir.file("missing/plan.brf").c_str()));
}

TEST(BriefingFile, SkippedBriefingLeavesNothingOfAnEarlierOne) {
    TempDir dir;
    BriefingParams p;
    LegsScope scope({});
    // An earlier briefing left open, then a run whose briefing is skipped.
    WriteBriefing(dir.file("first.adv").c_str(), p.params.get());
    // Copied now because the next WriteBriefing clears the field, and the name is needed
    // afterwards to check that the file is gone.
    const std::string firstTemporary = briefingOutput.written;
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // temporary file lies in the test's folder.
    ASSERT_EQ(firstTemporary.rfind(dir.path + "/", 0), 0u) << firstTemporary;
    ASSERT_TRUE(PlatformPathExists(firstTemporary.c_str()));
    // Skipped because its output path is already a .brf. The pending first briefing has to be
    // dropped even so, or the commit below would put first.brf in place for the wrong run.
    WriteBriefing(dir.file("second.brf").c_str(), p.params.get());
    EXPECT_TRUE(briefingOutput.written.empty());
    EXPECT_TRUE(CommitOutputFile(&briefingOutput));
    EXPECT_FALSE(PlatformPathExists(dir.file("first.brf").c_str()));
    EXPECT_FALSE(PlatformPathExists(firstTemporary.c_str()));
    EXPECT_FALSE(PlatformPathExists(dir.file("second.brf").c_str()));
}
