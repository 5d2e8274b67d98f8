// advtwk2 preview as a program: exit statuses and the example flight's transcript.
#include <gtest/gtest.h>


#include <cerrno>
#include <cstring>
#include <string>

#include "tests/support/plan_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace {

ProgramResult RunPreview(const TempDir& dir, const std::string& args) {
    return RunAdvtwk2(dir.path, "preview " + args);
}

const std::string kExample = std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json";

}  // namespace

TEST(PreviewCommand, ExitStatuses) {
    TempDir dir;
    WriteFileBytes(dir.file("bad.json"), "{\"legs\": 3}");
    WriteFileBytes(dir.file("loop.adv"), "Loop:\n\tGOTO Loop\n");
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"", 64},
        {"x.adv", 64},                                  // a script needs --flight
        {kExample + " --flight " + kExample, 64},       // a flight file takes no --flight
        {kExample + " --wind 250", 64},
        {kExample + " --wind 400/10", 64},
        {kExample + " --wind 250/x", 64},
        {kExample + " --random-seed -3", 64},
        {kExample + " --max-steps 0", 64},
        {kExample + " --bogus", 64},
        {"bad.json", 1},
        {"missing.json", 1},
        {"missing.adv --flight " + kExample, 66},
        {". --flight " + kExample, 66},
        {"loop.adv --flight bad.json", 1},
        {"loop.adv --flight " + kExample + " --max-steps 500", 0},
        {"--help", 0},
    };
    for (const Case& c : cases) {
        ProgramResult r = RunPreview(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        if (c.status == 64) {
            EXPECT_FALSE(r.err.empty()) << c.args;
        }
    }
    ProgramResult loop = RunPreview(dir, "loop.adv --flight " + kExample + " --max-steps 500");
    EXPECT_NE(loop.out.find("STOPPED  stopped after 500 statements without a WAIT"), std::string::npos)
        << loop.out;
}

// The flight's script and a route's planned flight go to a temporary folder of their
// own: one that cannot be made ends the preview, saying why.
TEST(PreviewCommand, NoTemporaryFolderIsAWriteFailure) {
    TempDir dir;
    ProgramRun run;
    run.env = "TMPDIR=" + ShellQuote(dir.file("missing"));
    const std::string inputs[] = {
        ShellQuote(kExample),
        "'EDDF SOBRA NTM DIK UN857 REM LFPG' --navdata " + ShellQuote(PlanFixtureDirIndexed()),
    };
    for (const std::string& input : inputs) {
        ProgramResult r = RunAdvtwk2(dir.path, "preview " + input + " --seed 1", run);
        EXPECT_EQ(r.status, 2) << input << "\n" << r.err;
        EXPECT_EQ(r.err, std::string("advtwk2: cannot make a temporary folder: ") + std::strerror(ENOENT) + "\n")
            << input;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(PreviewCommand, HelpStatesTheBuiltInMeanings) {
    TempDir dir;
    ProgramResult r = RunPreview(dir, "--help");
    for (const char* text : {"GROUND_DISTANCE(lat, lon)   nautical miles", "RADIAL(lat, lon)",
                             "the bearing from the position to the aircraft", "FTOM(feet)",
                             "low <= x <= high (both bounds count)", "up to but not including 1",
                             "--random-seed N", "--wind DIR/KT", "calm"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

TEST(PreviewCommand, ExampleFlightFromGateToGate) {
    TempDir dir;
    ProgramResult r = RunPreview(dir, kExample + " --seed 5 --wind 250/12");
    ASSERT_EQ(r.status, 0) << r.err;
    // In order: the departure gate, the welcome, the departure runway for a wind of 250
    // (25C, heading 249, the first of the two closest), take-off, the first leg, a
    // centre, the arrival runway, touchdown and the arrival gate.
    const char* milestones[] = {
        "AIRCRAFT parked at the gate of EDDF",
        "PRINT    Welcome to flight: FRANKFURT MAIN to PARIS CHARLES DE GAULLE",
        "RUNWAY   departure runway 25C, initial heading 249",
        "AIRCRAFT airborne from EDDF",
        "LEG      leg 0 begins: to checkpoint 1 DF130",
        "CENTRE   centre ",
        "RUNWAY   arrival runway ",
        "AIRCRAFT touchdown at LFPG",
        "AIRCRAFT parked at the gate of LFPG",
    };
    size_t at = 0;
    for (const char* milestone : milestones) {
        size_t found = r.out.find(milestone, at);
        EXPECT_NE(found, std::string::npos) << milestone << "\n" << r.out;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(r.out.find("FAULT"), std::string::npos);
    // The same seeds give the same transcript.
    EXPECT_EQ(RunPreview(dir, kExample + " --seed 5 --wind 250/12").out, r.out);
}
