/*
 * Generates whole adventure scripts from a small invented flight and checks the bytes written, the
 * result code, the error text and what is left in the folder. The fixture installs the flight and
 * its settings before a test, and the tests then change legs, parameters or faults and call Run,
 * or WriteAdv where the outer layer matters. The expected texts pin the layout: separators, an
 * optional parameter dump, then the legs. The failure tests share one rule: 1 is success, and
 * after another result the script and briefing already on disk are unchanged and no temporary
 * remains. Some state is global to the process, so each test has to leave it reset.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flightdata/alloc_seam.h"
#include "shell/generation_run.h"
#include "shell/options_dialog.h"
#include "shell/output_file.h"
#include "shell/run_state.h"
#include "shell/script_writer.h"
#include "shell/write_adv.h"
#include "standin/standin_run.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

// The separator line is 86 bytes long: a semicolon, 83 equals signs, and CR LF. Comparisons are
// byte for byte, so a script with bare LF line ends would fail them.
const std::string kSep = std::string(";") + std::string(83, '=') + "\r\n";

// The tests list the files of dir to prove that nothing extra was left, so the host folder is a
// separate one. installed is declared after run and flight, which it depends on, and so is
// destroyed before them even if TearDown has not reset it.
struct RunFixture : ::testing::Test {
    TempDir dir;
    TempDir hostDir;  // a host installation without templates
    StandinFlight flight;
    ParamsRecord params;
    StandinRun run;
    // Optional, because the scope may begin only in SetUp, once the run has been filled in.
    std::optional<StandinRunScope> installed;

    void SetUp() override {
        run.platform.config.hostDir = hostDir.path;
        // The plan has five legs, two of them without an identifier. Those two are listed in the
        // script as TOC and BOD, and they are the ones that ADVF_USE_TOC_AND_BOD affects.
        flight.legs = {MakeLeg(0, 50.0333, 8.5706, 364, "EDDF", "FRANKFURT MAIN"),
                       MakeLeg(11, 50.1, 8.0, 31000, "", "TOP OF CLIMB"),
                       MakeLeg(3, 49.9, 7.2, 31000, "NTM", "NATTENHEIM"),
                       MakeLeg(12, 49.3, 3.5, 31000, "", "BOTTOM OF DESCENT"),
                       MakeLeg(0, 49.0097, 2.5479, 392, "LFPG", "CHARLES DE GAULLE")};
        run.flight = &flight;
        installed.emplace(&run);
    }
    void TearDown() override {
        // The faults and the allocation plug outlive the fixture. Resetting them here also covers
        // a test that stopped early at an ASSERT, which would otherwise make the next test fail
        // for no reason of its own.
        installed.reset();
        StandinFaultsToInject() = StandinFaults{};
        PlugAllocFailAfter(0);
    }
    int32_t Run(const std::string& output) {
        return GenerateAdventure(output.c_str(), params.get(), 0, 0);
    }
    // Runs in a child process on a disk that fills after a few hundred bytes: *status is
    // the child's wait status, *errors what it wrote to the error stream.
    void RunOnFullDisk(const std::string& output, int* status, std::string* errors) {
        // The capture has to begin before the fork, so that the child inherits the redirected
        // error stream and its messages can be read by the parent.
        testing::internal::CaptureStderr();
        pid_t child = fork();
        // A fatal failure only leaves this helper, not the test, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The limit is set in the child alone, so the test process can go on writing its own
            // files. 300 bytes is too little for any run of the unchanged fixture: two separators
            // (172), the legs heading and five legs (132), the closing separator and an empty line
            // (88) already make 392.
            LimitFileSize(300);
            // _exit carries the result out as the exit status and skips the rest of the test and
            // the destructors, which would otherwise run a second time in the child and remove
            // folders the parent still uses.
            _exit(Run(output));
        }
        // Waiting first makes sure that everything the child wrote is in the capture before it is
        // read.
        waitpid(child, status, 0);
        *errors = testing::internal::GetCapturedStderr();
    }
};

}  // namespace

// With no dump the first two separators touch. A dump goes between them, as
// ParameterDumpFollowsTheFirstSeparator shows.
TEST_F(RunFixture, WithoutDumpScriptOpensWithTwoSeparatorsAndTheLegs) {
    std::string out = dir.file("plan.adv");
    ASSERT_EQ(Run(out), 1);
    std::string text = ReadFileBytes(out);
    std::string expected = kSep + kSep + "; flight plan legs\r\n" + "; EDDF\tFRANKFURT MAIN\r\n" +
                           "; TOC\tTOP OF CLIMB\r\n" + "; NTM\tNATTENHEIM\r\n" +
                           "; BOD\tBOTTOM OF DESCENT\r\n" + "; LFPG\tCHARLES DE GAULLE\r\n" + kSep +
                           "\r\n";
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_EQ(text.substr(text.size() - kSep.size()), kSep);  // the closing separator
}

TEST_F(RunFixture, LegsCommentListsOnlyKeptLegs) {
    // Setting this flag takes the TOC and BOD legs out of the list; without it, as in the test
    // above, they are listed.
    params->flags = ADVF_USE_TOC_AND_BOD;
    std::string out = dir.file("plan.adv");
    ASSERT_EQ(Run(out), 1);
    std::string text = ReadFileBytes(out);
    // The separator directly after the last leg is part of the search, so a further leg at the end
    // would be noticed too.
    std::string expected = "; flight plan legs\r\n; EDDF\tFRANKFURT MAIN\r\n; NTM\tNATTENHEIM\r\n"
                           "; LFPG\tCHARLES DE GAULLE\r\n" + kSep;
    EXPECT_NE(text.find(expected), std::string::npos);
    EXPECT_EQ(text.find("TOP OF CLIMB"), std::string::npos);
}

// CR and LF each become one space, hence the two spaces before TITLE. If they were copied through,
// the rest of the name would begin a line of its own, outside the comment, and count as a script
// statement.
TEST_F(RunFixture, HostTextsCannotEndACommentLine) {
    SetText(flight.legs[2].name, "NAT\r\nTITLE \"X\"");
    std::string out = dir.file("plan.adv");
    ASSERT_EQ(Run(out), 1);
    EXPECT_NE(ReadFileBytes(out).find("; NTM\tNAT  TITLE \"X\"\r\n"), std::string::npos);
}

namespace {

// Most values differ from one another, so that a line printing the wrong field shows up. Some are
// chosen for their conversion: a rate of 50 prints as 0.500, a reliability of 200 as 200%, format
// 2 as FS 2K, and a weather rate of 7 as NONE.
void FillDumpParams(AdvParams* p, uint32_t flags) {
    p->flags = flags;
    SetText(p->startupFlightName, "Frankfurt Gate B44");
    p->atcRate = 50;
    p->atcChatterRate = 3;
    p->maxHdgDeviation = 10;
    p->maxSpdDeviation = 20;
    p->maxAltDeviation = 300;
    p->weatherChangeRate = 7;
    SetText(p->aircraftId, "d-abcd");
    SetText(p->aircraftCallSign, "Lufthansa");
    p->adventureFormat = 2;
    p->outFileBufferSize = 4096;
    SetText(p->atisDepartureFreq, "118.02");
    SetText(p->atisArrivalFreq, "128.0");
    SetText(p->clearanceFreq, "121.9");
    SetText(p->groundDepartureFreq, "121.8");
    SetText(p->towerDepartureFreq, "119.9");
    SetText(p->departureFreq, "120.8");
    // No dump line shows this field; 999.99 would stand out if it were printed in place of a
    // neighbour.
    SetText(p->reserved621, "999.99");
    SetText(p->flightServiceFreq, "126.5");
    SetText(p->groundArrivalFreq, "121.6");
    SetText(p->approachArrivalFreq, "125.8");
    SetText(p->towerArrivalFreq, "118.65");
    SetText(p->iniFileName, "/flights/eddf.ini");
    p->departureMinAlt = 5000;
    p->departureMaxAlt = 10000;
    p->arrivalMinAlt = 3000;
    p->arrivalMaxAlt = 11000;
    p->missedApproachAlt = 4000;
    p->minApproachSpeed = 130;
    p->maxApproachSpeed = 180;
    p->craftReliability = 200;
    SetText(p->artccFreq, "133.7");
}

}  // namespace

TEST_F(RunFixture, ParameterDumpFollowsTheFirstSeparator) {
    // The bit 0x10000 has no line of its own and shows only in the number: 65536 plus 4352 for the
    // two named flags is 69888. Every other switch must read Off.
    FillDumpParams(params.get(), ADVF_DEBUG_STRINGS | ADVF_FLY_SID | 0x10000);
    std::string out = dir.file("plan.adv");
    ASSERT_EQ(Run(out), 1);
    const char* lines[] = {
        "; parameters", "; Flags................: 69888", "; Play Hash............: Off",
        "; 250 kts enforce......: Off", "; Text scrolling.......: Off",
        "; ATC Chatter..........: Off", "; Compile ADV..........: Off",
        "; Approach only........: Off", "; Radar departure......: Off",
        "; Radar approach.......: Off", "; Debug strings........: On",
        "; Use a startup flight.: Off", "; Radar altitude calls.: Off",
        "; Position aircraft....: Off", "; Fly SID..............: On",
        "; Fly STAR.............: Off", "; Export Weather.......: Off",
        "; Use TOC and BOD......: Off", "; ATC Rate............: 0.500",
        "; ATC Chatter rate....: 3", "; Max. Hdg. Deviation.: 10", "; Max. Spd. Deviation.: 20",
        "; Max. Alt. Deviation.: 300", "; Max. Approach. Speed.: 180",
        "; Min. Approach. Speed.: 130", "; Weather Change Rate..: NONE",
        "; AirCraft Id..........: d-abcd", "; AirCraft CallSign....: Lufthansa",
        "; Adventure format.....: FS 2K", "; OutFile buffer size..: 4096",
        "; ATIS departure.......: 118.02", "; ATIS arrival.........: 128.0",
        "; Clearance............: 121.9", "; Ground Departure.....: 121.8",
        "; Tower Departure......: 119.9", "; Departure............: 120.8",
        "; ARTCC................: 133.7", "; Flight Service.......: 126.5",
        "; Ground Arrival.......: 121.6", "; Approach Arrival.....: 125.8",
        "; Tower Arrival........: 118.65", "; Ini FileName.........: /flights/eddf.ini",
        "; Departure Min Alt....: 5000", "; Departure Max Alt....: 10000",
        "; Arrival Min Alt......: 3000", "; Arrival Max Alt......: 11000",
        "; Missed approach alt..: 4000", "; Min Approach speed...: 130",
        "; Max Approach speed...: 180", "; Craft reliability....: 200%"};
    std::string expected = kSep;
    for (const char* line : lines) expected += std::string(line) + "\r\n";
    // After the dump come a separator, an empty line and the separator that opens the legs.
    expected += kSep + "\r\n" + kSep + "; flight plan legs\r\n";
    std::string text = ReadFileBytes(out);
    EXPECT_EQ(text.substr(0, expected.size()), expected);
}

TEST_F(RunFixture, StartupFlightNameLineOnlyWithItsFlag) {
    FillDumpParams(params.get(), ADVF_DEBUG_STRINGS | ADVF_USE_STARTUP_FLIGHT);
    std::string out = dir.file("plan.adv");
    ASSERT_EQ(Run(out), 1);
    std::string text = ReadFileBytes(out);
    // Each search spans neighbouring lines, so it checks the place as well as the text: the name
    // line is not beside its switch but between the last switch and the ATC rate.
    EXPECT_NE(text.find("; Use a startup flight.: On\r\n; Radar altitude calls.: Off\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("; Use TOC and BOD......: Off\r\n; Startup flight name..: Frankfurt Gate "
                        "B44\r\n; ATC Rate............: 0.500\r\n"),
              std::string::npos);
    // The name itself stays filled in, so only the flag can be what removes the line.
    params->flags = ADVF_DEBUG_STRINGS;
    ASSERT_EQ(Run(out), 1);
    EXPECT_EQ(ReadFileBytes(out).find("Startup flight name"), std::string::npos);
}

TEST_F(RunFixture, EnumerationsOutsideTheirRangeDumpNone) {
    FillDumpParams(params.get(), ADVF_DEBUG_STRINGS);
    // One value lies below the range and the other above it, so both ends are covered; an
    // unchecked table lookup would read outside the table.
    params->adventureFormat = -1;
    params->weatherChangeRate = 3;
    std::string out = dir.file("plan.adv");
    ASSERT_EQ(Run(out), 1);
    std::string text = ReadFileBytes(out);
    EXPECT_NE(text.find("; Weather Change Rate..: NONE\r\n"), std::string::npos);
    EXPECT_NE(text.find("; Adventure format.....: NONE\r\n"), std::string::npos);
}

TEST_F(RunFixture, OutputThatCannotBeCreatedGivesTwoAndWritesNothing) {
    WriteFileBytes(dir.file("regular"), "x");
    // The box's text, then the system's reason.
    const std::pair<std::string, int> cases[] = {{dir.file("missing/plan.adv"), ENOENT},
                                                 {dir.file("regular/plan.adv"), ENOTDIR}};
    for (const auto& [out, reason] : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run(out), 2) << out;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "advtwk2: Can't open " + out + ": " + std::strerror(reason) + "\n");
    }
    EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"regular"});
    // These are globals that the run works with. They must be null again after a failure, or they
    // would carry over into the next run in the same process.
    EXPECT_EQ(legs, nullptr);
    EXPECT_EQ(centers, nullptr);
}

TEST_F(RunFixture, LegListThatCannotBeCreatedGivesSevenAndWritesNothing) {
    std::string out = dir.file("plan.adv");
    // With the plug at 1 the leg list cannot be allocated. That has its own result, 7, distinct
    // from the 2 given for output and plan failures.
    PlugAllocFailAfter(1);
    EXPECT_EQ(Run(out), 7);
    PlugAllocFailAfter(0);
    EXPECT_TRUE(FilesIn(dir.path).empty());
}

TEST_F(RunFixture, PlanWithFewerThanTwoLegsIsRefused) {
    for (size_t keep : {0u, 1u}) {
        // The list is first emptied and then grown back to one, so the single leg of the second
        // pass is a default one and not Frankfurt.
        flight.legs.resize(keep);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run(dir.file("plan.adv")), 2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "advtwk2: The flight plan needs a departure and an arrival\n");
        EXPECT_TRUE(FilesIn(dir.path).empty());
    }
}

TEST_F(RunFixture, SuccessReplacesTheEarlierScriptAndLeavesNoTemporary) {
    std::string out = dir.file("plan.adv");
    WriteFileBytes(out, "earlier script");
    ASSERT_EQ(Run(out), 1);
    EXPECT_NE(ReadFileBytes(out), "earlier script");
    // A successful run also writes a briefing, so the names are searched for .tmp instead of being
    // compared with a fixed list.
    for (const std::string& name : FilesIn(dir.path))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(RunFixture, FailedWriteKeepsTheEarlierScriptAndBriefing) {
    std::string out = dir.file("plan.adv");
    WriteFileBytes(out, "earlier script");
    WriteFileBytes(dir.file("plan.brf"), "earlier briefing");
    int status = 0;
    std::string errors;
    ASSERT_NO_FATAL_FAILURE(RunOnFullDisk(out, &status, &errors));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(errors, "advtwk2: Can't write " + out + ": " + std::strerror(EFBIG) + "\n");
    EXPECT_EQ(ReadFileBytes(out), "earlier script");
    EXPECT_EQ(ReadFileBytes(dir.file("plan.brf")), "earlier briefing");
    // The exact list proves that the failed run removed its temporaries as well.
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"plan.adv", "plan.brf"}));
}

// Links planted at every name a temporary could once be predicted by (the target's
// name, the process id, ".tmp") redirect nothing: the file they point to stays as it was.
TEST_F(RunFixture, PlantedLinksAtPredictableTemporaryNamesRedirectNothing) {
    std::string out = dir.file("plan.adv");
    WriteFileBytes(dir.file("victim.txt"), "victim");
    // Run is called in this process, not in a child, so this is the process id that such names
    // would contain.
    const std::string pid = std::to_string(getpid());
    for (const std::string& name : {"plan.adv." + pid + ".tmp", "plan.brf." + pid + ".tmp"})
        ASSERT_EQ(symlink("victim.txt", dir.file(name).c_str()), 0);
    ASSERT_EQ(Run(out), 1);
    EXPECT_EQ(ReadFileBytes(dir.file("victim.txt")), "victim");
    EXPECT_NE(ReadFileBytes(out).find("; flight plan legs"), std::string::npos);
}

TEST_F(RunFixture, TemporariesAreShortAndDifferEveryRun) {
    // Seen from the briefing writer: the script's temporary is open beside it.
    std::vector<std::string> seen;
    for (int run = 0; run < 3; ++run) {
        OutputFile file;
        ASSERT_TRUE(OpenOutputFile(&file, dir.file("plan.adv")));
        // The temporary has to be in the target's own folder, since a rename can replace a file
        // only within one file system.
        EXPECT_EQ(file.written.rfind(dir.path + "/", 0), 0u) << file.written;
        // The length is that of the name alone, without folder and slash. "~advXXXXXXXX.tmp" is
        // exactly 16: 4, 8 and 4 characters.
        EXPECT_LE(file.written.size() - dir.path.size() - 1, 16u) << file.written;
        seen.push_back(file.written);
        // Discarding before the next round means the names differ by themselves, not because the
        // previous one is still taken.
        DiscardOutputFile(&file);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_TRUE(FilesIn(dir.path).empty());
}

// A file name of 255 bytes, the most a folder entry takes: a failed run still keeps the
// earlier script and briefing, because the temporaries' names are short. Given from the
// current folder, so that the briefing's path is within the platform's path limit.
TEST_F(RunFixture, LongestOutputNameIsStillReplacedOnlyOnSuccess) {
    const std::string stem(251, 'n');
    std::string out = stem + ".adv";
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    // The current folder belongs to the whole process. The destructor restores it even when an
    // ASSERT returns early, and before the fixture removes the temporary folder.
    struct BackAgain {
        const char* folder;
        ~BackAgain() { EXPECT_EQ(chdir(folder), 0); }
    } back{previous};
    WriteFileBytes(out, "earlier script");
    WriteFileBytes(dir.file(stem + ".brf"), "earlier briefing");
    int status = 0;
    std::string errors;
    ASSERT_NO_FATAL_FAILURE(RunOnFullDisk(out, &status, &errors));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFileBytes(out), "earlier script");
    EXPECT_EQ(ReadFileBytes(dir.file(stem + ".brf")), "earlier briefing");
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{stem + ".adv", stem + ".brf"}));
    // And a run that succeeds replaces both.
    ASSERT_EQ(Run(out), 1);
    EXPECT_NE(ReadFileBytes(out), "earlier script");
    EXPECT_NE(ReadFileBytes(dir.file(stem + ".brf")), "earlier briefing");
}

// A folder that leaves no room for a temporary name beside the script (its path within
// PATH_MAX, the temporary's past it): the run gives 2 and the earlier script and briefing
// stay, where writing in place would put a cut-off script there if the run failed later.
TEST_F(RunFixture, NoRoomForATemporaryKeepsTheEarlierScript) {
    // Folders of 200 bytes down to a path of 4085 bytes with its separator: "s.adv" still
    // fits the 4096 bytes a path may take, "~advXXXXXXXX.tmp" does not.
    std::string folder = dir.path;
    while (folder.size() + 1 < 4085) {
        // The 2 leaves room for the slash added here and the one added after the loop. From 3900
        // characters, for example, the length is 183, which gives 4084, and the last slash makes
        // 4085. With the terminating null the script's path then takes 4091 bytes and the
        // temporary's 4102.
        size_t length = std::min<size_t>(200, 4085 - folder.size() - 2);
        folder += "/" + std::string(length, 'd');
        ASSERT_EQ(mkdir(folder.c_str(), 0777), 0) << folder.size();
    }
    folder += "/";
    ASSERT_EQ(folder.size(), 4085u);
    const std::string out = folder + "s.adv";
    WriteFileBytes(out, "earlier script");
    WriteFileBytes(folder + "s.brf", "earlier briefing");
    testing::internal::CaptureStderr();
    int result = Run(out);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 2);
    // The failure must come at opening, before anything is written.
    EXPECT_NE(errors.find("Can't open"), std::string::npos) << errors;
    EXPECT_EQ(ReadFileBytes(out), "earlier script");
    EXPECT_EQ(ReadFileBytes(folder + "s.brf"), "earlier briefing");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"s.adv", "s.brf"}));
}

// A script named through a symbolic link (relative or absolute, or a chain of them)
// replaces the file the link names, in that file's folder; the link stays a link.
TEST_F(RunFixture, LinkedOutputReplacesTheFileTheLinkNames) {
    ASSERT_EQ(mkdir(dir.file("real").c_str(), 0777), 0);
    const std::string real = dir.file("real/plan.adv");
    struct Case {
        const char* link;
        std::string pointsTo;
    } cases[] = {{"relative.adv", "real/plan.adv"},
                 {"absolute.adv", real},
                 {"chain.adv", "relative.adv"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        WriteFileBytes(real, "earlier script");
        std::string link = dir.file(c.link);
        ASSERT_EQ(symlink(c.pointsTo.c_str(), link.c_str()), 0);
        ASSERT_EQ(Run(link), 1);
        struct stat info;
        // lstat looks at the link itself. stat would follow it and could not tell whether a rename
        // had put a regular file in its place.
        ASSERT_EQ(lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        std::string text = ReadFileBytes(real);
        EXPECT_NE(text.find("; flight plan legs"), std::string::npos);
        // Neither a temporary nor the briefing may appear beside the real file.
        EXPECT_EQ(FilesIn(dir.file("real")), std::vector<std::string>{"plan.adv"});
    }
}

TEST_F(RunFixture, WriteAdvLetsNoExceptionOut) {
    std::string out = dir.file("plan.adv");
    WriteFileBytes(out, "earlier script");
    // The exception arises while the legs are being read. WriteAdv turns it into 2 and a message
    // without a system reason, and the leg list must still be released on the way out.
    StandinFaultsToInject().throwInGetLeg = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(WriteAdv(out.c_str(), params.get()), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "advtwk2: Can't write " + out + "\n");
    EXPECT_EQ(ReadFileBytes(out), "earlier script");
    EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"plan.adv"});
    EXPECT_EQ(legs, nullptr);
}

TEST_F(RunFixture, WriteAdvClearsTheSwitchesWhenTheDialogIsNotShown) {
    // Both switches are globals and keep their values between calls. With no dialog and both
    // answers at -1, nothing else in this call supplies a value, so the zeros below can only come
    // from WriteAdv clearing them.
    takeoffAnnounce = landingAnnounce = 1;  // left from an earlier call
    run.platform.config.takeoffAnswer = run.platform.config.landingAnswer = -1;
    run.platform.config.interactive = false;
    EXPECT_EQ(WriteAdv(dir.file("plan.adv").c_str(), params.get()), 1);
    EXPECT_EQ(takeoffAnnounce, 0);
    EXPECT_EQ(landingAnnounce, 0);
}
