// The command line's habits: the GNU option forms, "--", "-" for standard input, the
// version, the "advtwk2:" prefix of every message and the hints of refused flight files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace {


// Runs advtwk2 with the arguments in folder dir, standard input from the file input
// (in dir; none: /dev/null), with a pinned date.
ProgramResult RunProgram(const TempDir& dir, const std::string& args, const std::string& input = "") {
    // The date is fixed at epoch second 0, so two runs with the same arguments can be compared
    // byte for byte whatever the day.
    ProgramRun run;
    run.env = "SOURCE_DATE_EPOCH=0";
    // An empty name leaves run.input at its default. "No input" and a file with an empty name
    // therefore cannot be told apart here.
    if (!input.empty()) run.input = input;
    return RunAdvtwk2(dir.path, args, run);
}

// A folder holding the example flight and its runway INI file.
struct ExampleFolder {
    // Tests take a reference to this member, so the ExampleFolder must outlive that reference.
    TempDir dir;
    ExampleFolder() {
        // The flight names its runway file by the relative name eddf-lfpg.ini, so both files are
        // copied under their own names into one folder.
        for (const char* name : {"eddf-lfpg.json", "eddf-lfpg.ini"})
            WriteFileBytes(dir.file(name), ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/examples/" + name));
    }
};

// The leading space lets this text be appended straight to an argument string. A test that puts
// more arguments after it must add its own space, since there is none at the end.
const char kAnswers[] = " --takeoff-announce --no-landing-announce --country-code 49";

}  // namespace

// The version must go to standard output with nothing on standard error. The whole text is
// compared, newline included, so this string changes together with the program's version.
TEST(CliConventions, VersionComesInBothSpellings) {
    TempDir dir;
    for (const char* args : {"--version", "-V"}) {
        ProgramResult r = RunProgram(dir, args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.out, "advtwk2 2.0.0.6\n") << args;
        EXPECT_EQ(r.err, "") << args;
    }
}

// Every spelling of the same options writes the same script and briefing.
TEST(CliConventions, OptionFormsAndStandardInputGiveTheSameScript) {
    // One plain run gives the reference script and briefing. Each row of the table then rewrites
    // the same two files from another spelling, and the bytes must match.
    ExampleFolder example;
    const TempDir& dir = example.dir;
    ProgramResult reference = RunProgram(dir, std::string("generate eddf-lfpg.json -o plan.adv --seed 1") + kAnswers);
    ASSERT_EQ(reference.status, 0) << reference.err;
    // The reference is held in memory because the loop below deletes and rewrites plan.adv and
    // plan.brf.
    const std::string script = ReadFileBytes(dir.file("plan.adv"));
    const std::string briefing = ReadFileBytes(dir.file("plan.brf"));
    // Without this check, two empty scripts would count as equal and the comparison would prove
    // nothing.
    ASSERT_FALSE(script.empty());
    // A flight whose name begins with a dash can be given as a plain word only after "--"; before
    // it, the word would have the form of an option. The copy has the same content, so the script
    // must not change either.
    WriteFileBytes(dir.file("-dash.json"), ReadFileBytes(dir.file("eddf-lfpg.json")));

    // The rows vary three things: how -o and --seed carry their values (joined, with "=", or
    // apart), whether "--" stands before the operand, and whether the flight comes by name or
    // through "-". For a "-" row the second member names the file fed to standard input; elsewhere
    // it is empty.
    struct Case {
        const char* args;
        const char* input;
    } cases[] = {
        {"eddf-lfpg.json --output=plan.adv --seed=1", ""},
        {"eddf-lfpg.json -oplan.adv --seed 1", ""},
        {"--seed=1 -o plan.adv -- eddf-lfpg.json", ""},
        {"-o plan.adv --seed 1 -- -dash.json", ""},
        {"- -o plan.adv --seed 1", "eddf-lfpg.json"},
        {"-oplan.adv --seed=1 -- -", "eddf-lfpg.json"},
    };
    for (const Case& c : cases) {
        // Both outputs are removed before each run. Otherwise a run that wrote nothing would be
        // compared with the previous run's files and pass.
        std::remove(dir.file("plan.adv").c_str());
        std::remove(dir.file("plan.brf").c_str());
        // The dialog's answers come first: after "--" every word is a file.
        ProgramResult r = RunProgram(dir, std::string("generate") + kAnswers + " " + c.args, c.input);
        EXPECT_EQ(r.status, 0) << c.args << ": " << r.err;
        // The comparison sits inside EXPECT_TRUE, so a failure prints the expression and the
        // arguments rather than two whole scripts.
        EXPECT_TRUE(ReadFileBytes(dir.file("plan.adv")) == script) << c.args;
        EXPECT_TRUE(ReadFileBytes(dir.file("plan.brf")) == briefing) << c.args;
    }
}

// The reference names the file and sets its values apart with spaces. The second run joins both
// values with "=" and reads the flight from standard input after "--". Seed and wind are the same
// in both, so the output must agree exactly.
TEST(CliConventions, PreviewTakesTheSameForms) {
    ExampleFolder example;
    const TempDir& dir = example.dir;
    ProgramResult reference = RunProgram(dir, "preview eddf-lfpg.json --seed 1 --wind 250/10");
    ASSERT_EQ(reference.status, 0) << reference.err;
    ASSERT_FALSE(reference.out.empty());
    ProgramResult joined = RunProgram(dir, "preview --seed=1 --wind=250/10 -- -", "eddf-lfpg.json");
    EXPECT_EQ(joined.status, 0) << joined.err;
    EXPECT_TRUE(joined.out == reference.out);
}

// Refusals of every kind: one line or more, each beginning with "advtwk2: ".
TEST(CliConventions, EveryMessageStartsWithTheProgramName) {
    ExampleFolder example;
    const TempDir& dir = example.dir;
    // bad.json breaks the JSON syntax, so it fails as a file (status 1). one.json is well-formed
    // but has a single leg, so it fails later as a plan (status 2).
    WriteFileBytes(dir.file("bad.json"), "{\"legs\": [}");
    WriteFileBytes(dir.file("one.json"), "{\"legs\": [{\"ident\": \"EDDF\"}]}");
    // The statuses follow a pattern: 64 for a fault in the command line, 1 for a flight file that
    // cannot be read or parsed, 2 for a plan refused or an output that cannot be opened, and 66
    // for a script that is missing.
    struct Case {
        const char* args;
        int status;
    } cases[] = {
        {"", 64},
        {"frobnicate", 64},
        {"generate", 64},
        {"generate eddf-lfpg.json", 64},
        {"generate eddf-lfpg.json -o plan.adv --bogus", 64},
        {"generate eddf-lfpg.json -o plan.adv --seed=x", 64},
        {"generate eddf-lfpg.json -o -", 64},
        {"generate missing.json -o plan.adv", 1},
        {"generate bad.json -o plan.adv", 1},
        {"generate one.json -o plan.adv", 2},
        {"generate eddf-lfpg.json -o nodir/plan.adv", 2},
        {"check", 64},
        {"check --bogus x.adv", 64},
        {"check missing.adv", 66},
        {"check eddf-lfpg.json --sounds", 64},
        {"plan", 64},
        {"plan \"EDDF LFPG\"", 64},
        {"plan --bogus \"EDDF LFPG\" -o f.json", 64},
        {"voices", 64},
        {"voices plan.adv", 64},
        {"voices --bogus plan.adv -o sounds", 64},
        {"voices missing.adv -o sounds", 66},
        {"preview", 64},
        {"preview eddf-lfpg.json --wind=north", 64},
        {"preview missing.json", 1},
    };
    for (const Case& c : cases) {
        // Rows beginning with 'g' are the generate rows, and they alone get the answers appended.
        // A new command whose name starts with g would get them too. The row without arguments is
        // safe to test, as its first character is the terminating zero.
        ProgramResult r = RunProgram(dir, c.args + std::string(*c.args == 'g' ? kAnswers : ""));
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        // ASSERT ends the whole test at the first silent refusal, so later rows are not run then.
        ASSERT_FALSE(r.err.empty()) << c.args;
        // The top-level usage text may follow the first line of a missing command.
        std::istringstream lines(r.err);
        std::string line;
        std::getline(lines, line);
        // rfind with position 0 looks for the prefix at the very start of the line: it gives 0
        // when the line begins with it and npos otherwise, even if the prefix stands further on.
        EXPECT_EQ(line.rfind("advtwk2: ", 0), 0u) << c.args << ": " << line;
        if (*c.args == '\0') continue;
        while (std::getline(lines, line)) EXPECT_EQ(line.rfind("advtwk2: ", 0), 0u) << c.args << ": " << line;
    }
    // One check after the loop covers the refused generate rows together, since they share the
    // folder and the output name.
    EXPECT_FALSE(FileExists(dir.file("plan.adv")));
}

// "--name=value" on an option without a value is told as such, in every command; a
// name no command knows stays an unknown option.
TEST(CliConventions, AValueOnAnOptionWithoutOneIsNamed) {
    // No plan.adv exists here, yet the voices and check rows must report the option with status
    // 64, not the missing script with 66. So options are judged before the script is opened.
    ExampleFolder example;
    // An empty value counts as a value, as the row ending in "--no-landing-announce=" shows.
    // Shortened or lengthened names such as --takeoff or --forced are not matched to a known
    // option and are quoted with their "=1". Before any command, an unknown word like --versions=1
    // is reported as a command.
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"generate eddf-lfpg.json -o plan.adv --takeoff-announce=1",
         "option --takeoff-announce takes no value (try 'advtwk2 generate --help')"},
        {"generate eddf-lfpg.json -o plan.adv --no-landing-announce=",
         "option --no-landing-announce takes no value (try 'advtwk2 generate --help')"},
        {"generate --help=all", "option --help takes no value (try 'advtwk2 generate --help')"},
        {"preview eddf-lfpg.json --landing-announce=yes",
         "option --landing-announce takes no value (try 'advtwk2 preview --help')"},
        {"preview eddf-lfpg.json --no-takeoff-announce=1",
         "option --no-takeoff-announce takes no value (try 'advtwk2 preview --help')"},
        {"check plan.adv --help=1", "option --help takes no value (try 'advtwk2 check --help')"},
        {"voices plan.adv -o sounds --force=1", "option --force takes no value (try 'advtwk2 voices --help')"},
        {"plan 'EDDF LFPG' -o f.json --help=1", "option --help takes no value (try 'advtwk2 plan --help')"},
        {"plan 'EDDF LFPG' -o f.json --quiet=1", "option --quiet takes no value (try 'advtwk2 plan --help')"},
        {"fly plan.adv --flight eddf-lfpg.json --print-fgfs-command=1",
         "option --print-fgfs-command takes no value (try 'advtwk2 fly --help')"},
        {"--version=1", "option --version takes no value (try 'advtwk2 --help')"},
        {"--help=x", "option --help takes no value (try 'advtwk2 --help')"},
        {"generate eddf-lfpg.json -o plan.adv --takeoff=1", "unknown option --takeoff=1 (try 'advtwk2 generate --help')"},
        {"voices plan.adv --forced=1", "unknown option --forced=1 (try 'advtwk2 voices --help')"},
        {"--versions=1", "unknown command '--versions=1' (try 'advtwk2 --help')"},
    };
    for (const Case& c : cases) {
        ProgramResult r = RunProgram(example.dir, c.args);
        EXPECT_EQ(r.status, 64) << c.args;
        // All of standard error is compared, so a usage text or a second message after this line
        // would fail the row.
        EXPECT_EQ(r.err, std::string("advtwk2: ") + c.message + "\n") << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
    EXPECT_FALSE(FileExists(example.dir.file("plan.adv")));
}

// Every command reads its options by the same rules: the first fault ends the reading
// (so -h after a fault does not show the help), a missing or unfit value is named as it
// was typed (-o or --output), options that need a path refuse an empty one while those
// of a plain text take it, and an empty operand counts as none given.
TEST(CliConventions, EveryCommandReadsItsOptionsByTheSameRules) {
    // Several rows hold two faults, and their order decides the message: "--seed x --bogus" names
    // the seed, while "--bogus --seed x" names the unknown option. In "check a.adv b.adv --bogus"
    // the option wins over the surplus operand, because the operands are counted after the options
    // are read.
    ExampleFolder example;
    // Numbers are tried just outside their range: 7999 under a minimum of 8000, 4294967296 over a
    // maximum of 4294967295, 361 over 360 degrees. An empty --flight shows the two kinds of
    // option: fly refuses the empty value itself, while preview takes it and then finds that the
    // script has no flight. The row with an empty operand gets as far as the host folder, which
    // shows that the operand after "--" was the one counted.
    struct Case {
        const char* args;
        const char* message;  // the whole line after "advtwk2: "
    } cases[] = {
        {"generate eddf-lfpg.json -o", "-o needs a path (try 'advtwk2 generate --help')"},
        {"generate eddf-lfpg.json --output", "--output needs a path (try 'advtwk2 generate --help')"},
        {"generate eddf-lfpg.json --output=", "--output needs a path (try 'advtwk2 generate --help')"},
        {"generate eddf-lfpg.json -o x.adv --seed x --bogus",
         "--seed needs a number from 0 to 4294967295 (try 'advtwk2 generate --help')"},
        {"generate eddf-lfpg.json -o x.adv --bogus --seed x", "unknown option --bogus (try 'advtwk2 generate --help')"},
        {"generate eddf-lfpg.json -o x.adv --bogus -h", "unknown option --bogus (try 'advtwk2 generate --help')"},
        {"generate eddf-lfpg.json -o x.adv --country-code 100000",
         "--country-code needs a number from 0 to 99999 (try 'advtwk2 generate --help')"},
        {"generate eddf-lfpg.json -o x.adv --rate=7999",
         "--rate needs a number from 8000 to 96000 (try 'advtwk2 generate --help')"},
        {"generate eddf-lfpg.json -o x.adv --host-dir ''", "--host-dir needs a folder (try 'advtwk2 generate --help')"},
        {"generate eddf-lfpg.json other.json -o x.adv", "unexpected argument other.json (try 'advtwk2 generate --help')"},
        {"generate '' -o x.adv --host-dir /nonexistent -- eddf-lfpg.json",
         "host folder /nonexistent does not exist"},
        {"generate eddf-lfpg.json -o x.adv --cruise 1 --cruise 2",
         "--cruise is given twice (try 'advtwk2 generate --help')"},
        {"preview eddf-lfpg.json --max-steps=0", "--max-steps needs a number from 1 to 4294967295 (try 'advtwk2 preview --help')"},
        {"preview eddf-lfpg.json --random-seed 4294967296",
         "--random-seed needs a number from 0 to 4294967295 (try 'advtwk2 preview --help')"},
        {"preview eddf-lfpg.json --wind 361/10",
         "--wind needs DIR/KT: a direction 0 to 360 and a speed 0 to 200 (try 'advtwk2 preview --help')"},
        {"preview eddf-lfpg.json --audio ''", "--audio needs a file (try 'advtwk2 preview --help')"},
        {"preview plan.adv --flight ''", "a script needs its flight: --flight FLIGHT.json (try 'advtwk2 preview --help')"},
        {"fly plan.adv --flight ''", "--flight needs a flight file (try 'advtwk2 fly --help')"},
        {"fly plan.adv --flight eddf-lfpg.json --fgfs localhost:0",
         "--fgfs needs HOST:PORT, a port from 1 to 65535 (try 'advtwk2 fly --help')"},
        {"fly plan.adv --flight eddf-lfpg.json --time=12:60", "--time needs HH:MM, 00:00 to 23:59 (try 'advtwk2 fly --help')"},
        {"fly plan.adv --flight eddf-lfpg.json --time 12:00", "--time goes with --print-fgfs-command (try 'advtwk2 fly --help')"},
        {"voices plan.adv --output", "--output needs a folder (try 'advtwk2 voices --help')"},
        {"voices plan.adv other.adv -o sounds", "expected one script (try 'advtwk2 voices --help')"},
        {"voices plan.adv -o ''", "expected -o DIR (try 'advtwk2 voices --help')"},
        {"check a.adv b.adv --bogus", "unknown option --bogus (try 'advtwk2 check --help')"},
        {"check a.adv b.adv", "check takes one script (try 'advtwk2 check --help')"},
        {"check a.adv --sounds=", "--sounds needs a folder (try 'advtwk2 check --help')"},
        {"plan 'EDDF LFPG' -o a.json --output=b.json", "-o (--output) is given twice (try 'advtwk2 plan --help')"},
        {"plan 'EDDF LFPG' -o ''", "-o needs a path (try 'advtwk2 plan --help')"},
        {"plan 'EDDF LFPG' -o a.json --navdata", "--navdata needs a value (try 'advtwk2 plan --help')"},
    };
    for (const Case& c : cases) {
        ProgramResult r = RunProgram(example.dir, c.args);
        EXPECT_EQ(r.err, std::string("advtwk2: ") + c.message + "\n") << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        // Any nonzero status will do because the rows do not share one: the missing host folder is
        // not a usage error like its neighbours.
        EXPECT_NE(r.status, 0) << c.args;
    }
    // x.adv is the output of the generate rows, and none of them may leave it behind.
    EXPECT_FALSE(FileExists(example.dir.file("x.adv")));
}

// "-" stands for standard input as a flight, but has no such meaning as an output. The message is
// checked by two key phrases only, so its wording may change as long as it speaks of both standard
// output and the briefing.
TEST(CliConventions, ScriptToStandardOutputIsRefusedClearly) {
    ExampleFolder example;
    ProgramResult r = RunProgram(example.dir, std::string("generate eddf-lfpg.json -o -") + kAnswers);
    EXPECT_EQ(r.status, 64);
    EXPECT_NE(r.err.find("standard output"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("briefing"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// nodir does not exist, so opening the output fails with ENOENT, and the system's text for that
// error must follow the file name.
TEST(CliConventions, ErrorBoxGivesTheSystemsReason) {
    ExampleFolder example;
    ProgramResult r = RunProgram(example.dir, std::string("generate eddf-lfpg.json -o nodir/x.adv") + kAnswers);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "advtwk2: Can't open nodir/x.adv: No such file or directory\n");
}

TEST(CliConventions, RefusedPlanNamesTheFlightFile) {
    // The flights here parse without fault but leave fewer than two legs. The count in the message
    // is taken after points are dropped: the third flight lists three legs, loses types 11 and 12
    // through its flag, and is reported with 1.
    TempDir dir;
    struct Case {
        const char* flight;
        const char* count;
    } cases[] = {
        {"{\"legs\": [{\"ident\": \"EDDF\"}]}", "has 1 leg;"},
        {"{}", "has 0 legs;"},
        // The top-of-climb and bottom-of-descent points dropped, one leg stays.
        {"{\"params\": {\"flags\": [\"ADVF_USE_TOC_AND_BOD\"]},"
         " \"legs\": [{\"ident\": \"EDDF\"}, {\"type\": 11}, {\"type\": 12}]}",
         "has 1 leg;"},
    };
    for (const Case& c : cases) {
        // The name contains a space, so it is quoted for the shell, while the message must show it
        // without quotes. Each row overwrites the same file.
        WriteFileBytes(dir.file("short plan.json"), c.flight);
        ProgramResult r = RunProgram(dir, std::string("generate 'short plan.json' -o plan.adv") + kAnswers);
        EXPECT_EQ(r.status, 2) << c.flight;
        // Two lines are expected, each with its own program name. The table's count includes the
        // semicolon, and with it the choice between "leg" and "legs".
        EXPECT_EQ(r.err, std::string("advtwk2: The flight plan needs a departure and an arrival\n"
                                     "advtwk2: short plan.json: the flight plan ") +
                             c.count + " it needs at least two, a departure and an arrival\n")
            << c.flight;
    }
    // From standard input the message says so.
    ProgramResult r = RunProgram(dir, std::string("generate - -o plan.adv") + kAnswers, "short plan.json");
    // The file still holds the last row's flight, which is why 1 leg is expected. A new row at the
    // end of the table with another count would break this check.
    EXPECT_NE(r.err.find("advtwk2: standard input: the flight plan has 1 leg"), std::string::npos) << r.err;
}

TEST(CliConventions, FlightFileHintsNameTheFix) {
    // Each flight has one fault, and the message must give its place: a line for bad bytes, a
    // member path such as legs[0].latitud for a wrong name. Member names are case-sensitive, so
    // "Legs" is unknown and gets a hint.
    TempDir dir;
    // In the first flight the escape \xFC ends at the "n" because that is no hex digit. A letter
    // from a to f in that place would be read as part of the escape.
    struct Case {
        std::string flight;
        const char* message;
    } cases[] = {
        // Latin-1 "München" in a text: not UTF-8.
        {"{\"legs\": [{\"name\": \"M\xFCnchen\"}]}",
         "f.json: line 1: byte 0xFC is not UTF-8: save the file as UTF-8"},
        {"{\n\"legs\": [{\"latitud\": 1}]}", "f.json: legs[0].latitud: unknown member (did you mean `latitude`?)"},
        {"{\"params\": {\"flags\": [\"ADVF_DEBUG_STRING\"]}}",
         "f.json: params.flags[0]: unknown flag name \"ADVF_DEBUG_STRING\" (did you mean `ADVF_DEBUG_STRINGS`?)"},
        {"{\"Legs\": []}", "f.json: Legs: unknown member (did you mean `legs`?)"},
        {"{\"navaids\": {\"vors\": []}}", "f.json: navaids.vors: unknown member (did you mean `vor`?)"},
        // Nothing near: no guess.
        {"{\"legs\": [{\"wingspan\": 1}]}", "f.json: legs[0].wingspan: unknown member\n"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(dir.file("f.json"), c.flight);
        ProgramResult r = RunProgram(dir, std::string("generate f.json -o plan.adv") + kAnswers);
        EXPECT_EQ(r.status, 1) << c.flight;
        // Only the beginning of the message is searched for. The wingspan row ends in a newline,
        // so a hint after "unknown member" would make it fail.
        EXPECT_NE(r.err.find(std::string("advtwk2: ") + c.message), std::string::npos) << r.err;
        EXPECT_FALSE(FileExists(dir.file("plan.adv")));
    }
}

TEST(CliConventions, WarningsStartWithTheProgramNameToo) {
    ExampleFolder example;
    const TempDir& dir = example.dir;
    // The command is built by hand because RunProgram would set SOURCE_DATE_EPOCH to 0, and this
    // test needs a value that is not a number.
    std::string command = "cd " + ShellQuote(dir.path) + " && SOURCE_DATE_EPOCH=yesterday " + ShellQuote(ADVTWK2_CLI_PATH) +
                          " generate eddf-lfpg.json -o plan.adv" + kAnswers + " >/dev/null 2>stderr.txt </dev/null";
    // A result of 0 from system means the shell exited normally with status 0, so the unusable
    // date leads to a warning and does not stop the run.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("stderr.txt")).rfind("advtwk2: warning: SOURCE_DATE_EPOCH \"yesterday\"", 0), 0u);
}
