/*
 * Runs the advtwk2 program in a temporary folder and checks what a caller can see: the exit
 * status, both output streams and the files left behind. Arguments go through RunProgram as one
 * shell string, so paths from the source tree are quoted first; the file size test builds its own
 * command because the limit must be set in the same shell. Cases of one test share a folder, so a
 * file left by one case is still there for the next. Statuses separate the kinds of failure: 64
 * for usage, 1 for the flight file, 2 for a failed write, 66 for a missing or unusable script or
 * host folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace {


// Runs advtwk2 with the arguments, standard input closed, in folder dir.
ProgramResult RunProgram(const TempDir& dir, const std::string& args) { return RunAdvtwk2(dir.path, args); }

}  // namespace

// The flight "{}" has no legs and would be refused as a plan with another status. Getting 64 shows
// that the command line is judged first. The seed 4294967296 is one more than the largest allowed,
// 4294967295.
TEST(Cli, UsageErrorsExitWith64) {
    TempDir dir;
    WriteFileBytes(dir.file("f.json"), "{}");
    const char* cases[] = {"", "frobnicate", "generate", "generate f.json", "generate -o x.adv",
                           "generate f.json -o", "generate f.json -o x.adv --seed",
                           "generate f.json -o x.adv --seed 4294967296",
                           "generate f.json -o x.adv --seed -1", "generate f.json -o x.adv --bogus",
                           "generate f.json g.json -o x.adv", "generate f.json -o x.adv --country-code x"};
    for (const char* args : cases) {
        ProgramResult r = RunProgram(dir, args);
        EXPECT_EQ(r.status, 64) << args;
        EXPECT_FALSE(r.err.empty()) << args;
        // Checked inside the loop, so a failure names the arguments that wrote the file.
        EXPECT_FALSE(FileExists(dir.file("x.adv"))) << args;
    }
}

// Help that was asked for goes to standard output with status 0, unlike the usage errors above.
// "--takeoff-announce" is not part of "--no-takeoff-announce", where a single dash stands before
// "takeoff", so both spellings must be printed in full.
TEST(Cli, HelpTellsTheCommandsAndOptions) {
    TempDir dir;
    ProgramResult top = RunProgram(dir, "--help");
    EXPECT_EQ(top.status, 0);
    EXPECT_NE(top.out.find("generate FLIGHT.json -o OUT.adv"), std::string::npos);
    ProgramResult generate = RunProgram(dir, "generate --help");
    EXPECT_EQ(generate.status, 0);
    for (const char* option : {"--takeoff-announce", "--no-takeoff-announce", "--landing-announce",
                               "--no-landing-announce", "--host-dir", "--seed", "--country-code"})
        EXPECT_NE(generate.out.find(option), std::string::npos) << option;
}

TEST(Cli, UnreadableFlightFileExitsWith1AndNamesIt) {
    TempDir dir;
    ProgramResult r = RunProgram(dir, "generate missing.json -o out.adv");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("missing.json"), std::string::npos);
    // One newline in all means a message of exactly one line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    EXPECT_FALSE(FileExists(dir.file("out.adv")));
}

TEST(Cli, GenerateTellsOnlyWhatItPutInPlace) {
    TempDir dir;
    const std::string flight = ShellQuote(std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json");
    ProgramResult normal = RunProgram(dir, "generate " + flight + " -o plan.adv --seed 1");
    EXPECT_EQ(normal.status, 0) << normal.err;
    // The briefing takes the script's name with the ending .brf. The whole output is compared, so
    // the order of the two lines counts as well.
    EXPECT_EQ(normal.out, "advtwk2: wrote the adventure script plan.adv\n"
                          "advtwk2: wrote the briefing plan.brf\n");
    // A script named like its briefing gets no briefing, though an old one stands there.
    WriteFileBytes(dir.file("old.brf"), "earlier");
    // The briefing's name would be old.brf again, the script itself, so only the script may be
    // reported.
    ProgramResult same = RunProgram(dir, "generate " + flight + " -o old.brf --seed 1");
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "advtwk2: wrote the adventure script old.brf\n");
}

// Writing past the limit raises SIGXFSZ, which by default ends the process. The program must
// instead see the write fail with EFBIG and report it. The limit here is 4 blocks, 4096 bytes.
TEST(Cli, FileSizeLimitIsAFailedWriteNotASilentKill) {
    TempDir dir;
    WriteFileBytes(dir.file("plan.adv"), "earlier script");
    const std::string flight = ShellQuote(std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json");
    // ulimit -f counts blocks of 1024 bytes; the messages fit, the script does not.
    std::string command = "cd " + ShellQuote(dir.path) + " && ulimit -f 4 && " + ShellQuote(ADVTWK2_CLI_PATH) +
                          " generate " + flight + " -o plan.adv --seed 1 >stdout.txt 2>stderr.txt </dev/null";
    int raw = std::system(command.c_str());
    // system returns a wait status that has to be decoded first. If the signal killed the program,
    // the shell would either die too or report a status above 128, so one of these two checks
    // would fail.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(ReadFileBytes(dir.file("stderr.txt")),
              "advtwk2: Can't write plan.adv: " + std::string(std::strerror(EFBIG)) + "\n");
    // The earlier script must survive unchanged, so a failed write may not touch the file in
    // place.
    EXPECT_EQ(ReadFileBytes(dir.file("plan.adv")), "earlier script");
    // The exact list also rules out a briefing or a half-written temporary file. The two .txt
    // files come from the redirections.
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"plan.adv", "stderr.txt", "stdout.txt"}));
}

// Inputs that never end (a link to /dev/zero) are refused at a generous limit with one
// line, and nothing is written.
TEST(Cli, EndlessInputsAreRefusedAtTheLimit) {
    TempDir dir;
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero.json").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero.adv").c_str()), 0);
    const std::string flight = ShellQuote(std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json");
    // An endless flight gives 1 and an endless script 66, as with files that are missing. The last
    // row adds a good flight, so the refusal can only concern the script.
    struct Case {
        std::string args;
        int status;
    } cases[] = {{"generate zero.json -o out.adv", 1},
                 {"preview zero.json", 1},
                 {"check zero.adv", 66},
                 {"preview zero.adv --flight " + flight, 66}};
    for (const Case& c : cases) {
        ProgramResult r = RunProgram(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find("larger than 128 MB"), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    EXPECT_FALSE(FileExists(dir.file("out.adv")));
}

// A flight read from a pipe works, and its relative INI file name is found from the
// current folder (not from /dev/fd/).
TEST(Cli, FlightFromAPipeFindsItsIniFileInTheCurrentFolder) {
    TempDir dir;
    const std::string source = std::string(ADVTWK2_SOURCE_DIR) + "/examples/";
    std::string json = ReadFileBytes(source + "eddf-lfpg.json");
    // The test proves something only while the example names its INI file by a relative path, so
    // that is checked first.
    ASSERT_NE(json.find("\"iniFileName\": \"eddf-lfpg.ini\""), std::string::npos);
    WriteFileBytes(dir.file("flight.json"), json);
    WriteFileBytes(dir.file("eddf-lfpg.ini"), ReadFileBytes(source + "eddf-lfpg.ini"));
    // The <(...) form is process substitution, which bash has and plain POSIX sh lacks, so the
    // shell that runs these arguments must support it.
    ProgramResult r = RunProgram(dir, "generate <(cat flight.json) -o piped.adv --seed 1 --host-dir " +
                                          ShellQuote(std::string(ADVTWK2_SOURCE_DIR) + "/sample-host"));
    ASSERT_EQ(r.status, 0) << r.err;
    ProgramResult direct = RunProgram(dir, "generate flight.json -o direct.adv --seed 1");
    ASSERT_EQ(direct.status, 0) << direct.err;
    // The same runway lines as the flight read from its file.
    auto runwayLines = [](const std::string& script) {
        // Collects the text from each "Runway" to the end of its line. Whole scripts are not
        // compared because only the piped run is given a host folder.
        std::string lines;
        for (size_t at = script.find("Runway"); at != std::string::npos; at = script.find("Runway", at + 1))
            lines += script.substr(at, script.find('\n', at) - at);
        return lines;
    };
    std::string piped = runwayLines(ReadFileBytes(dir.file("piped.adv")));
    // Without this, two scripts that both lack runways would compare as equal.
    EXPECT_NE(piped.find("Runway0 = "), std::string::npos);
    EXPECT_EQ(piped, runwayLines(ReadFileBytes(dir.file("direct.adv"))));
}

TEST(Cli, HostFolderThatIsNotThereIsRefused) {
    TempDir dir;
    const std::string flight = ShellQuote(std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json");
    // The second folder exists but is empty, and it must be refused just like the one that is not
    // there.
    ASSERT_EQ(mkdir(dir.file("empty-host").c_str(), 0700), 0);
    for (const char* host : {"no-such-folder", "empty-host"}) {
        for (const std::string& command : {"generate " + flight + " -o out.adv", "preview " + flight}) {
            ProgramResult r = RunProgram(dir, command + " --host-dir " + host);
            EXPECT_EQ(r.status, 66) << command << " " << host;
            EXPECT_NE(r.err.find(host), std::string::npos) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
    }
    EXPECT_FALSE(FileExists(dir.file("out.adv")));
}

// The run goes on without them, as the plug-in does, but each is named once.
TEST(Cli, MissingIniAndTemplateFilesAreWarnedAbout) {
    TempDir dir;
    std::string json = ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json");
    WriteFileBytes(dir.file("flight.json"), json);  // its INI file is not beside it
    ASSERT_EQ(mkdir(dir.file("host").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.file("host/system").c_str(), 0700), 0);
    // Templates 0 and 2 exist, 1 and 3 do not, so the warnings must name exactly the two gaps.
    for (int k : {0, 2})
        WriteFileBytes(dir.file("host/system/twk2_" + std::to_string(k) + ".txt"), "; template\n");
    for (const char* command : {"generate flight.json -o out.adv --host-dir host", "preview flight.json --host-dir host"}) {
        ProgramResult r = RunProgram(dir, command);
        EXPECT_EQ(r.status, 0) << command << ": " << r.err;
        // The INI file is looked for beside the flight and shown with its full path, while the
        // templates are shown under the host folder as it was typed. The order is fixed: the INI
        // file first, then the templates by number.
        EXPECT_EQ(r.err, "advtwk2: warning: cannot read the runway INI file " + dir.file("eddf-lfpg.ini") +
                             ": no runways\n"
                             "advtwk2: warning: cannot read the template file host/system/twk2_1.txt: left out\n"
                             "advtwk2: warning: cannot read the template file host/system/twk2_3.txt: left out\n")
            << command;
    }
    EXPECT_TRUE(FileExists(dir.file("out.adv")));
}

// The script counts as the result and the briefing as an extra: when only the briefing fails, the
// status stays 0 and the reason goes to standard error.
TEST(Cli, BriefingLeftOutIsWarnedAbout) {
    TempDir dir;
    const std::string flight = ShellQuote(std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json");
    ProgramResult r = RunProgram(dir, "generate " + flight + " -o plan.brf --seed 1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "advtwk2: warning: no briefing written: its name would be the script's own\n");
    // A briefing that cannot be created: a folder stands at its name.
    ASSERT_EQ(mkdir(dir.file("plan2.brf").c_str(), 0700), 0);
    r = RunProgram(dir, "generate " + flight + " -o plan2.adv --seed 1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "advtwk2: wrote the adventure script plan2.adv\n");
    EXPECT_EQ(r.err, "advtwk2: warning: no briefing written: it could not be created\n");
}

TEST(Cli, OutputOverTheFlightFileIsRefused) {
    // The first three rows reach the flight through the script's name: directly, by another path
    // and through a symbolic link, so comparing names alone would not be enough. In the fourth,
    // the script f.adv is harmless but its briefing would be f.brf, the flight itself.
    TempDir dir;
    std::string json = ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json");
    WriteFileBytes(dir.file("f.json"), json);
    WriteFileBytes(dir.file("f.brf"), json);
    ASSERT_EQ(symlink("f.json", dir.file("link.adv").c_str()), 0);
    const char* cases[] = {"generate f.json -o f.json", "generate f.json -o ./f.json",
                           "generate f.json -o link.adv", "generate f.brf -o f.adv"};
    for (const char* args : cases) {
        ProgramResult r = RunProgram(dir, args);
        EXPECT_EQ(r.status, 64) << args;
        EXPECT_NE(r.err.find("would overwrite the flight file"), std::string::npos) << args << ": " << r.err;
        EXPECT_EQ(ReadFileBytes(dir.file("f.json")), json) << args;
        EXPECT_EQ(ReadFileBytes(dir.file("f.brf")), json) << args;
        // This matters for the fourth row: the clash with the briefing must be found before the
        // script is written.
        EXPECT_FALSE(FileExists(dir.file("f.adv"))) << args;
    }
}
