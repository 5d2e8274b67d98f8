// advtwk2 check as a program: its report lines and exit statuses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "adventure/builtin_values.h"
#include "adventure/builtins.h"
#include "adventure/statement_table.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace {

// The program runs with dir as its folder, so tests pass bare file names and the report lines
// quote them as given. args is joined to the command as one string and may hold several words.
ProgramResult RunCheck(const TempDir& dir, const std::string& args) {
    return RunAdvtwk2(dir.path, "check " + args);
}

}  // namespace

TEST(CheckCommand, ReportsFileLineMessageAndExitStatus) {
    TempDir dir;
    // Carriage returns at line ends, a lower-case gosub and a label that stands after its first
    // use are all accepted, so the report stays empty.
    WriteFileBytes(dir.file("clean.adv"), "\tDECLARE a\r\n\ta = 1\r\n\tgosub Sub\r\nSub:\r\nRETURN\r\n");
    WriteFileBytes(dir.file("warn.adv"), "\tDECLARE a\n\ta = \n");
    WriteFileBytes(dir.file("broken.adv"), "\tGOTO Away\n\tIF 1 THEN\n");
    ProgramResult clean = RunCheck(dir, "clean.adv");
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "");
    ProgramResult warn = RunCheck(dir, "warn.adv");
    EXPECT_EQ(warn.status, 0);
    EXPECT_EQ(warn.out, "warn.adv:2: warning: assignment to a has no value\n");
    ProgramResult broken = RunCheck(dir, "broken.adv");
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.out, "broken.adv:1: jump target Away is no label\nbroken.adv:2: IF without ENDIF\n");
    // "-" reads the script from standard input.
    ProgramRun fromFile;
    // input names the file to feed in, not the script text. The faults must match those above,
    // with "standard input" in place of the file name.
    fromFile.input = "broken.adv";
    ProgramResult input = RunAdvtwk2(dir.path, "check -", fromFile);
    EXPECT_EQ(input.status, 1);
    EXPECT_EQ(input.out, "standard input:1: jump target Away is no label\nstandard input:2: IF without ENDIF\n");
    // The statuses follow the sysexits convention: 66 for input that cannot be read, 64 for a
    // wrong command line, which below means no file, two files or an unknown option.
    EXPECT_EQ(RunCheck(dir, "missing.adv").status, 66);
    EXPECT_EQ(RunCheck(dir, ".").status, 66);  // a folder cannot be read as a script
    EXPECT_EQ(RunCheck(dir, "").status, 64);
    EXPECT_EQ(RunCheck(dir, "a.adv b.adv").status, 64);
    EXPECT_EQ(RunCheck(dir, "--bogus").status, 64);
    ProgramResult help = RunCheck(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("exit status"), std::string::npos);
}

TEST(CheckCommand, EveryListedBuiltinHasAMeaningAndAValueInThePreview) {
    AdventureMachine m;
    for (int i = 0; i < kAdventureBuiltinCount; ++i) {
        const AdventureBuiltin& b = kAdventureBuiltins[i];
        // The length is a floor that catches an empty or token meaning; the wording itself is not
        // checked.
        EXPECT_GT(std::string(b.meaning).size(), 10u) << b.name;
        double value = 0;
        std::string error;
        if (b.kind == BuiltinKind::Variable) {
            EXPECT_TRUE(BuiltinVariableValue(&m, b.name, &value)) << b.name;
        } else {
            // FTOM gets one argument, INRANGE three and any other function two, each 1.0. A new
            // function with another count needs its own case here.
            std::vector<double> args(std::string(b.name) == "FTOM" ? 1 : std::string(b.name) == "INRANGE" ? 3 : 2, 1.0);
            EXPECT_TRUE(BuiltinFunctionValue(&m, b.name, args, &value, &error)) << b.name << error;
        }
    }
    // Written out by hand rather than read from the table, so a word dropped from the table fails
    // here.
    for (const char* statement : {"TITLE", "DESCRIPTION", "DECLARE", "IF", "ELSEIF", "ELSE", "ENDIF", "ON",
                                  "GOTO", "GOSUB", "RETURN", "PRINT", "PLAY", "WAIT", "NORTH_LATITUDE",
                                  "EAST_LONGITUDE", "LOAD_SITUATION", "WEATHER", "WEATHER_CHAR", "CLOUDS",
                                  "BARO_PRESSURE", "VISIBILITY", "TEMPERATURE", "WINDS"})
        EXPECT_TRUE(IsStatementWord(statement)) << statement;
    // Keywords are found whatever their letter case; near misses and longer words are not.
    struct Lookup {
        const char* word;
        const char* found;  // nullptr: no statement
    } lookups[] = {{"goSub", "GOSUB"},  {"endif", "ENDIF"},       {"Winds", "WINDS"},
                   {"north_latitude", "NORTH_LATITUDE"},           {"GOSUBS", nullptr},
                   {"GOSU", nullptr},   {"", nullptr},            {"ELSE IF", nullptr},
                   {"WEATHER_CHARS", nullptr},                     {"WINDS_AND_MORE_THAN_16", nullptr}};
    for (const Lookup& l : lookups) {
        const AdventureStatement* statement = FindStatement(l.word);
        // A miss and an expected nullptr both become "", since std::string must not be built from
        // a null pointer. A hit is compared with the table's spelling, so "goSub" has to give
        // "GOSUB".
        EXPECT_EQ(std::string(statement ? statement->word : ""), std::string(l.found ? l.found : "")) << l.word;
    }
    // Variables the templates declare themselves are not built-ins.
    for (const char* name : {"NAV1_FREQ", "ADF_FREQ", "Leg", "centerNum", "center_freq"})
        EXPECT_EQ(FindBuiltin(name), nullptr) << name;
}

TEST(CheckCommand, SoundsFolderGivesOneFaultPerPlayPathWithoutFile) {
    TempDir dir;
    WriteFileBytes(dir.file("s.adv"),
                   "\tPLAY \"twk\\alpha\\A.wav\"\n"     // present, other letter case
                   "\tPLAY \"twk\\alpha\\B.wav\"\n"     // missing
                   "\tPLAY \"TWK/ALPHA/b.WAV\"\n"       // the same missing file again
                   "\tPLAY \"..\\outside.wav\"\n"       // refused
                   "\tPLAY \"C:\\twk\\A.wav\"\n"        // refused
                   "RETURN\n");
    ASSERT_EQ(mkdir(dir.file("snd").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("snd/Twk").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("snd/Twk/ALPHA").c_str(), 0755), 0);
    // The script asks for twk\alpha\A.wav, so this file is found only if letter case is ignored
    // and the backslash separates folders.
    WriteFileBytes(dir.file("snd/Twk/ALPHA/a.wav"), "RIFF");
    ProgramResult r = RunCheck(dir, "s.adv --sounds snd");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "s.adv:2: sound file \"twk\\\\alpha\\\\B.wav\" is not in snd\n"
              "s.adv:4: sound path with a '..' element: \"..\\\\outside.wav\"\n"
              "s.adv:5: sound path with a drive letter or stream name (':'): \"C:\\\\twk\\\\A.wav\"\n");
    // Without --sounds the same script has no fault; a missing folder misses every file.
    EXPECT_EQ(RunCheck(dir, "s.adv").status, 0);
    WriteFileBytes(dir.file("one.adv"), "\tPLAY \"twk\\alpha\\A.wav\"\nRETURN\n");
    EXPECT_EQ(RunCheck(dir, "one.adv --sounds snd").status, 0);
    EXPECT_EQ(RunCheck(dir, "one.adv --sounds nowhere").out,
              "one.adv:1: sound file \"twk\\\\alpha\\\\A.wav\" is not in nowhere\n");
    // The option without its folder is a command line error, not a sound fault.
    EXPECT_EQ(RunCheck(dir, "one.adv --sounds").status, 64);
}

TEST(CheckCommand, HelpListsEveryStatementWithItsMeaning) {
    TempDir dir;
    ProgramResult help = RunCheck(dir, "--help");
    ASSERT_EQ(help.status, 0);
    for (int i = 0; i < kAdventureStatementCount; ++i) {
        std::string word = kAdventureStatements[i].word;
        // The word is padded to a 16-character column: GOTO gets 12 spaces. The size test comes
        // first because the subtraction is unsigned and would wrap for a longer word.
        std::string line = "  " + word + std::string(word.size() < 16 ? 16 - word.size() : 0, ' ') +
                           kAdventureStatements[i].meaning + "\n";
        EXPECT_NE(help.out.find(line), std::string::npos) << word;
    }
}
