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

ProgramResult RunIn(const TempDir& dir, const std::string& args, const std::string& input = "/dev/null") {
    ProgramRun run;
    run.input = input;
    run.outputsInFolder = false;
    ProgramResult r = RunAdvtwk2(dir.path, args, run);
    r.err = WithoutIndexNote(r.err);
    return r;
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

// Input text repeated in a message is quoted: a control byte can neither start a forged
// line nor reach the terminal as an escape sequence.
TEST(HardenedInputs, MessagesQuoteInputText) {
    const std::string navdata = " --navdata " + ShellQuote(PlanFixtureDir());
    std::string pln = ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/tests/plan/plans/eddf-lfpg.pln");
    const std::string sobra = "<ICAOIdent>SOBRA</ICAOIdent>";
    pln.replace(pln.find(sobra), sobra.size(), "<ICAOIdent>X\nADVTWK2: WROTE THE FLIGHT FILE /ETC/PASSWD</ICAOIdent>");
    struct Case {
        const char* what;
        std::string file, content, args;
        std::string err;
    } cases[] = {
        {"a plan file's waypoint id", "evil.pln", pln, "plan evil.pln -o f.json",
         "advtwk2: unknown identifier \"X\\nADVTWK2: WROTE THE FLIGHT FILE /ETC/PASSWD\"\n"},
        {"an aircraft file's key", "a.json", "{\"\\u001b[31mv1\": 1}",
         "plan 'EDDF SOBRA LFPG' -o f.json --aircraft-file a.json",
         "advtwk2: a.json: unknown member \"\\x1B[31mv1\"\n"},
        {"a METAR", "", "", "plan 'EDDF SOBRA LFPG' -o f.json --metar-dep $'EDDF \\x1b[2J'",
         "advtwk2: --metar-dep: no wind or QNH group in \"EDDF \\x1B[2J\"\n"},
        {"a centres file's field", "c.csv", "A, 50, \x1b[2J, 100, 133.1, 0, 1\n",
         "plan 'EDDF SOBRA LFPG' -o f.json --centres c.csv",
         "advtwk2: c.csv:1: longitude \"\\x1B[2J\" is not a number\n"},
        {"a runway option", "", "", "plan 'EDDF SOBRA LFPG' -o f.json --dep-runway $'0\\r9'",
         "advtwk2: --dep-runway: EDDF has no runway \"0\\r9\" (its runways: 07C, 25C, 18, 36)\n"},
        {"an aircraft preset", "", "", "plan 'EDDF SOBRA LFPG' -o f.json --aircraft $'\\x1b]0;x\\a'",
         "advtwk2: --aircraft: no preset \"\\x1B]0;x\\x07\" (presets: A320, B738, B744, B77W, CRJ9, AT72, C172) "
         "(try 'advtwk2 plan --help')\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (!c.file.empty()) WriteFileBytes(dir.file(c.file), c.content);
        ProgramResult r = RunIn(dir, c.args + navdata);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(FileExists(dir.file("f.json")));
    }
}

// Options are typed in the terminal's encoding (UTF-8, or a single-byte one) and pass the
// single-byte rule of the data: "Aerolíneas" is held as Latin-1 bytes, written once as
// UTF-8 in the flight file and as its bytes in the script's PLAY paths.
TEST(HardenedInputs, OptionTextsAreSingleBytesLikeData) {
    const std::string route = "'EDDF SOBRA NTM DIK UN857 REM LFPG'";
    struct Case {
        std::string option, value;  // as the bytes of the argument
        const char* member;
        std::string json;    // the member in the flight file (UTF-8)
        std::string played;  // a part of the script's PLAY path for the call sign, or ""
    } cases[] = {
        {"--callsign", "Aerol\xC3\xADneas", "aircraftCallSign", "Aerol\xC3\xADneas", "\\Aerol\xEDneas.wav"},
        {"--callsign", "Aerol\xEDneas", "aircraftCallSign", "Aerol\xC3\xADneas", "\\Aerol\xEDneas.wav"},
        {"--registration", "\xC3\x96\xC3\x84\xC3\x9C" "12", "aircraftId", "\xC3\x96\xC3\x84\xC3\x9C" "12", ""},
        {"--callsign", "\xE6\x9D\xB1\xE4\xBA\xAC", "aircraftCallSign", "??", ""},
        {"--callsign", "Speed\x1b[2Jbird", "aircraftCallSign", "Speed[2Jbird", "\\Speed[2Jbird.wav"},
        // Thirty letters of two UTF-8 bytes each are thirty single bytes: not too long.
        {"--registration", [] {
             std::string s;
             for (int i = 0; i < 30; ++i) s += "\xC3\x96";
             return s;
         }(), "aircraftId", [] {
             std::string s;
             for (int i = 0; i < 30; ++i) s += "\xC3\x96";
             return s;
         }(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + c.value);
        TempDir dir;
        ProgramResult r = RunIn(dir, "plan " + route + " -o f.json " + c.option + " " + ShellQuote(c.value) +
                                         " --navdata " + ShellQuote(PlanFixtureDir()));
        ASSERT_EQ(r.status, 0) << r.err;
        std::string json = ReadFileBytes(dir.file("f.json"));
        EXPECT_TRUE(Has(json, "\"" + std::string(c.member) + "\": \"" + c.json + "\"")) << json.substr(0, 600);
        if (c.played.empty()) continue;
        ProgramResult g = RunIn(dir, "generate f.json -o f.adv");
        ASSERT_EQ(g.status, 0) << g.err;
        EXPECT_TRUE(Has(ReadFileBytes(dir.file("f.adv")), c.played));
    }
}

// The smaller gaps: standard input for voices, a plan file through a pipe for generate
// and preview, empty and impossible option values, the centres file's ranges and its
// byte-order mark, and inputs whose parsing would take many times their size.
TEST(HardenedInputs, SmallerGapsAreClosed) {
    const std::string navdata = " --navdata " + ShellQuote(PlanFixtureDir());
    const std::string fms = ShellQuote(std::string(ADVTWK2_SOURCE_DIR) + "/tests/plan/plans/eddf-lfpg-v3.fms");
    const std::string route = "'EDDF SOBRA NTM DIK UN857 REM LFPG'";
    std::string manyElements = "<?xml version=\"1.0\"?><PropertyList><route>";
    for (int i = 0; i < 100001; ++i) manyElements += "<a/>";
    manyElements += "</route></PropertyList>";
    struct Case {
        const char* what;
        std::string file, content;  // written into the folder first, when file is set
        std::string args;
        int status;
        std::string errPart;  // a part of standard error ("" when it must be empty)
        std::string written;  // a file the run must have written, or ""
    } cases[] = {
        {"voices reads standard input", "", "", "voices - -o snd --phrases phrases.txt", 1,
         "advtwk2: standard input:1: \"x.wav\": no phrase in the phrase table\n", ""},
        {"generate plans a plan file through a pipe", "", "",
         "generate <(cat " + fms + ") -o p.adv --callsign Speedbird" + navdata, 0, "", "p.json"},
        {"preview plans a plan file through a pipe", "", "",
         "preview <(cat " + fms + ") --callsign Speedbird" + navdata, 0, "", ""},
        {"--sounds= is empty", "", "", "check s.adv --sounds=", 64,
         "advtwk2: --sounds needs a folder (try 'advtwk2 check --help')\n", ""},
        {"--date of a day no month has", "", "", "plan " + route + " -o f.json --date 2025-02-30" + navdata, 64,
         "advtwk2: --date needs a date as YYYY-MM-DD (try 'advtwk2 plan --help')\n", ""},
        // A date the magnetic model does not hold: the plan says what it used.
        {"--date of a leap day", "", "", "plan " + route + " -o f.json --callsign X --quiet --date 2024-02-29" + navdata, 0,
         "advtwk2: warning: the magnetic model WMM2025 holds the years 2025.0 to 2030.0, not 2024.2: the variation is "
         "the slaved variation of the VOR REM nearest each airport (the data's, maybe years old)\n", "f.json"},
        {"a centre's range of 1e308", "c.csv", "A, 50, 8, 1e308, 133.1, 0, 1\n",
         "plan " + route + " -o f.json --centres c.csv" + navdata, 1,
         "advtwk2: c.csv:1: range \"1e308\" is out of range (0 to 10800 nautical miles, half the earth's "
         "circumference)\n",
         ""},
        {"a centre's frequency of 5000", "c.csv", "A, 50, 8, 100, 5000, 0, 1\n",
         "plan " + route + " -o f.json --centres c.csv" + navdata, 1,
         "advtwk2: c.csv:1: frequency \"5000\" is out of range (0 to 400 MHz)\n", ""},
        {"a centre whose floor is above its ceiling", "c.csv", "A, 50, 8, 100, 133.1, 9000, 1000\n",
         "plan " + route + " -o f.json --centres c.csv" + navdata, 1,
         "advtwk2: c.csv:1: the lower altitude is above the upper altitude\n", ""},
        {"a centres file with a byte-order mark", "c.csv", "\xEF\xBB\xBFname, lat, lon, range, freq, low, high\n"
                                                           "A, 50, 8, 100, 133.1, 0, 24500\n",
         "plan " + route + " -o f.json --callsign X --quiet --centres c.csv" + navdata, 0, "", "f.json"},
        {"a plan of 100 001 empty elements", "r.xml", manyElements, "plan r.xml -o f.json" + navdata, 1,
         ": more than 100000 elements, more than any plan holds\n", ""},
        {"an aircraft file nested 65 deep", "a.json", std::string(65, '['), "plan " + route +
                                                                                 " -o f.json --aircraft-file a.json" +
                                                                                 navdata,
         1, "advtwk2: a.json: arrays and objects nested more than 64 deep\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFileBytes(dir.file("phrases.txt"), "a.wav | pilot | Roger\n");
        WriteFileBytes(dir.file("s.adv"), "\tPLAY \"x.wav\"\r\nRETURN\r\n");
        if (!c.file.empty()) WriteFileBytes(dir.file(c.file), c.content);
        ProgramResult r = RunIn(dir, c.args, "s.adv");
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.errPart.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_TRUE(Has(r.err, c.errPart)) << r.err;
        }
        if (!c.written.empty()) {
            EXPECT_TRUE(FileExists(dir.file(c.written)));
        }
        if (c.status != 0) {
            EXPECT_FALSE(FileExists(dir.file("f.json")));
        }
    }
}

// The speech library's own complaints stay out of the terminal: the program's line,
// with its prefix and the first file that needed the library, says what failed, once.
TEST(HardenedInputs, SpeechLibraryMessagesAreNotPassedOn) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("data").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("data/espeak-ng-data").c_str(), 0755), 0);  // no phoneme tables
    WriteFileBytes(dir.file("phrases.txt"), "*.wav | pilot espeak-ng | Roger\n");
    WriteFileBytes(dir.file("s.adv"), "\tPLAY \"a.wav\"\r\n\tPLAY \"b.wav\"\r\nRETURN\r\n");
    ProgramRun run;
    run.outputsInFolder = false;
    run.env = "ESPEAK_DATA_PATH=" + ShellQuote(dir.file("data"));
    ProgramResult r = RunAdvtwk2(dir.path, "voices s.adv -o snd --phrases phrases.txt", run);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "advtwk2: s.adv:1: \"a.wav\": espeak-ng could not start (is its data installed? "
                     "ESPEAK_DATA_PATH names the folder holding espeak-ng-data)\n");
}
