// The simulated aircraft's cues through the preview: fixture scripts that clear the
// take-off and the descent (tests/preview/cues.adv) and one that clears neither
// (tests/preview/no-cues.adv), on the example flight.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace {

const std::string kExample = std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json";

std::string PreviewFixture(const std::string& name) {
    TempDir dir;
    ProgramResult r = RunAdvtwk2(dir.path, "preview " + ShellQuote(std::string(ADVTWK2_SOURCE_DIR) + "/tests/preview/" +
                                                                   name) +
                                               " --flight " + ShellQuote(kExample));
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// The clock of the transcript's first line whose text (after the kind) is text; "" if none.
std::string TimeOf(const std::string& transcript, const std::string& text) {
    std::istringstream in(transcript);
    for (std::string line; std::getline(in, line);)
        if (line.size() > 20 && line.substr(20) == text) return line.substr(1, 8);
    return "";
}

long Seconds(const std::string& clock) {
    if (clock.size() != 8) return -1;
    return std::stol(clock.substr(0, 2)) * 3600 + std::stol(clock.substr(3, 2)) * 60 + std::stol(clock.substr(6, 2));
}

}  // namespace

// The aircraft reaches the holding point after 2 minutes at the gate and 5 of taxiing;
// the script clears it 30 s later; 20 s to line up, then the 35 s roll (5 s into it:
// 150 kt * 5 / 35). Cleared to descend before its descent point (BOD, checkpoint 10, the
// last one at 31000 ft), it descends there and passes REM at its planned 20000 ft.
TEST(PreviewCues, TheAircraftWaitsForItsClearances) {
    std::string out = PreviewFixture("cues.adv");
    EXPECT_EQ(TimeOf(out, "stopped at the holding point"), "00:07:00") << out;
    EXPECT_EQ(TimeOf(out, "holding: 0 kt, on the ground 1"), "00:07:00");
    EXPECT_EQ(TimeOf(out, "still holding: 0 kt"), "00:07:30");
    EXPECT_EQ(TimeOf(out, "cleared for take-off: lining up"), "00:07:30");
    EXPECT_EQ(TimeOf(out, "take-off roll"), "00:07:50");
    EXPECT_EQ(TimeOf(out, "rolling: 21.4286 kt"), "00:07:55");
    EXPECT_EQ(TimeOf(out, "airborne from EDDF"), "00:08:25");
    std::string descentPoint = TimeOf(out, "passing checkpoint 10 BOD at 31000 ft");
    EXPECT_NE(descentPoint, "");
    EXPECT_EQ(TimeOf(out, "cleared to descend: descending from 31000 ft"), descentPoint);
    EXPECT_NE(TimeOf(out, "passing checkpoint 11 REM at 20000 ft"), "");
    EXPECT_EQ(out.find("no take-off clearance"), std::string::npos);
    EXPECT_EQ(out.find("no descent clearance"), std::string::npos);
}

// Without the cues: five minutes at the holding point, five minutes level past the
// descent point (REM, planned at 20000 ft, is passed at 31000 ft), each told.
TEST(PreviewCues, WithoutTheCuesTheAircraftGoesOnAfterFiveMinutes) {
    std::string out = PreviewFixture("no-cues.adv");
    EXPECT_EQ(TimeOf(out, "stopped at the holding point"), "00:07:00") << out;
    EXPECT_EQ(TimeOf(out, "no take-off clearance after 5 minutes at the holding point: lining up"), "00:12:00");
    EXPECT_EQ(TimeOf(out, "take-off roll"), "00:12:20");
    long descentPoint = Seconds(TimeOf(out, "passing checkpoint 10 BOD at 31000 ft"));
    EXPECT_GT(descentPoint, 0);
    EXPECT_EQ(Seconds(TimeOf(out, "no descent clearance 5 minutes after the descent point: descending from 31000 ft")),
              descentPoint + 300);
    EXPECT_NE(TimeOf(out, "passing checkpoint 11 REM at 31000 ft"), "");
    EXPECT_EQ(out.find("cleared for take-off: lining up"), std::string::npos);
}
