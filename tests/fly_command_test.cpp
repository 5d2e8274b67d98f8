// advtwk2 fly as a user runs it, against the tests' property server: the exit statuses
// of each fault, Ctrl-C, the FlightGear command line, and the sounds played through
// SDL's disk driver one after another, a missing one named once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/props_server.h"
#include "tests/support/test_support.h"

namespace {

// The runs start in a temporary directory, where scripts are named relative to it, so the example
// flight has to be found from the source directory instead.
const std::string kExample = std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json";

// Puts the aircraft on the ground, with a first clock reading of 10 seconds, before a run
// connects. The case with the stalled server goes without it, since no value is ever answered
// there.
void Aircraft(PropsServer* s) {
    s->Set("/position/latitude-deg", "50.0333");
    s->Set("/position/longitude-deg", "8.5706");
    s->Set("/gear/gear[0]/wow", "true");
    s->Set("/sim/time/elapsed-sec", "10");
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// program under test starts. It creates no directories; a test that writes into a subfolder must
// make it first.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Lowest byte first, n bytes, n at most 4: Le(22050, 4) takes 0x5622 and gives 22 56 00 00.
std::string Le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A WAVE file of count samples of one value, 16 bits, one channel, 22050 Hz.
std::string Wave(int16_t value, uint32_t count) {
    std::string data;
    // The cast keeps the two's complement bits of a negative sample: -2000 becomes 0xF830 and is
    // stored as 30 F8.
    for (uint32_t i = 0; i < count; ++i) data += Le(static_cast<uint16_t>(value), 2);
    // The 36 counts what follows the RIFF size besides the samples: 4 bytes of WAVE, 24 of the fmt
    // chunk and 8 of the data header. With 4410 samples the data is 8820 bytes and the RIFF size
    // 8856. The byte rate, 44100, is 22050 samples of 2 bytes.
    return "RIFF" + Le(36 + static_cast<uint32_t>(data.size()), 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) +
           Le(22050, 4) + Le(44100, 4) + Le(2, 2) + Le(16, 2) + "data" + Le(static_cast<uint32_t>(data.size()), 4) + data;
}

// Leaves out the word fly itself, so callers put it in front and can append further options. The
// server must still be alive during the run, as only its address is passed.
std::string Fly(const std::string& script, const PropsServer& server) {
    return ShellQuote(script) + " --flight " + ShellQuote(kExample) + " --fgfs " + server.address();
}

}  // namespace

TEST(FlyCommand, HelpAndUsageErrors) {
    TempDir dir;
    ProgramResult help = RunAdvtwk2(dir.path, "fly --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: advtwk2 fly SCRIPT.adv --flight"), std::string::npos);
    EXPECT_NE(help.out.find("75 FlightGear did not answer"), std::string::npos);
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"fly x.adv", "the flight is needed"},
        {"fly --flight f.json", "no script given"},
        {"fly x.adv --flight f.json --fgfs localhost", "--fgfs needs HOST:PORT"},
        {"fly x.adv --flight f.json --time 25:00 --print-fgfs-command", "--time needs HH:MM"},
        {"fly x.adv --flight f.json --time 10:00", "--time goes with --print-fgfs-command"},
        {"fly x.adv --flight f.json --bogus", "--bogus"},
    };
    // The test writes neither x.adv nor f.json, so each message has to come from judging the
    // arguments, not from opening the files.
    for (const Case& c : cases) {
        ProgramResult r = RunAdvtwk2(dir.path, c.args);
        EXPECT_EQ(r.status, 64) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
}

TEST(FlyCommand, PrintsTheFlightGearCommandLine) {
    TempDir dir;
    // The example's INI file lists 25C first in its departure table.
    ProgramResult r = RunAdvtwk2(dir.path, "fly --flight " + ShellQuote(kExample) +
                                               " --print-fgfs-command --fgfs 127.0.0.1:5500 --time 06:45");
    ASSERT_EQ(r.status, 0) << r.err;
    // Finding the text at position 0 makes this a prefix test. The date after it is left open, and
    // only the time is checked, on the next line.
    EXPECT_EQ(r.out.rfind("fgfs --airport=EDDF --runway=25C --telnet=5500 --start-date-gmt=", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(":06:45:00\n"), std::string::npos) << r.out;

    // With a script: the runway its wind rule picks for its departure weather's wind,
    // here 070 at 15 knots, which the table's first runway (25C) has behind it.
    Write(dir.file("wind.adv"),
          "\tDECLARE DepRunway, InitialHdg\n\tGOSUB SetDepWeather\n\tGOSUB ChooseDepRunway\n\tRETURN\n"
          "SetDepWeather:\n\tWINDS 1, 0, 914.4, steady, 15, 70, 0\n\tRETURN\n"
          "ChooseDepRunway:\n\tIF WIND_SURF_DIR > 0 AND WIND_SURF_DIR < 180 THEN\n\tDepRunway = 72\n\tELSE\n"
          "\tDepRunway = 252\n\tENDIF\n\tInitialHdg = 69\n\tRETURN\n");
    // The wind of 70 lies between 0 and 180, so the script sets DepRunway to 72 and 07C is
    // expected. Without --time there is no date in the output, which lets the whole line be
    // compared; without --fgfs the port is 5401.
    ProgramResult picked = RunAdvtwk2(dir.path, "fly wind.adv --flight " + ShellQuote(kExample) + " --print-fgfs-command");
    ASSERT_EQ(picked.status, 0) << picked.err;
    EXPECT_EQ(picked.out, "fgfs --airport=EDDF --runway=07C --telnet=5401\n");
}

TEST(FlyCommand, FaultsEndWithTheirStatusAndOneLine) {
    TempDir dir;
    // The script loops for ever, so a run can end only through the fault being tested.
    Write(dir.file("wait.adv"), "Loop:\n\tWAIT 1\n\tGOTO Loop\n");
    {
        // Nothing listening: the server's port once it is gone.
        std::string gone;
        {
            PropsServer server;
            gone = server.address();
        }
        ProgramResult r = RunAdvtwk2(dir.path, "fly wait.adv --flight " + ShellQuote(kExample) + " --fgfs " + gone);
        EXPECT_EQ(r.status, 69) << r.err;
        EXPECT_NE(r.err.find("FlightGear is not listening at " + gone), std::string::npos) << r.err;
        // The first newline must also be the last character, which means exactly one line. Empty
        // output would satisfy this too, with npos on both sides, so the message check above is
        // needed as well.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    {
        PropsServerBehaviour b;
        b.elapsedStep = 0.5;
        // The loss must come late enough for the connected line to be printed, which the output
        // check below relies on.
        b.closeAfterGets = 15 * 4;
        PropsServer server(b);
        Aircraft(&server);
        ProgramResult r = RunAdvtwk2(dir.path, "fly " + Fly("wait.adv", server));
        EXPECT_EQ(r.status, 69) << r.err;
        EXPECT_NE(r.err.find("connection was lost"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("FLY      connected to FlightGear"), std::string::npos) << r.out;
    }
    {
        PropsServerBehaviour b;
        b.stall = true;
        PropsServer server(b);
        auto start = std::chrono::steady_clock::now();
        ProgramResult r = RunAdvtwk2(dir.path, "fly " + Fly("wait.adv", server));
        double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.status, 75) << r.err;
        EXPECT_NE(r.err.find("did not answer within 10 s"), std::string::npos) << r.err;
        // The measured time includes starting the program. The upper bound leaves room for a slow
        // machine, yet fails if the 10 seconds were waited out three times in a row.
        EXPECT_GE(waited, 9.5);
        EXPECT_LT(waited, 30.0);
    }
}

TEST(FlyCommand, CtrlCStopsCleanlyWith130) {
    TempDir dir;
    Write(dir.file("wait.adv"), "\tNAV1FREQ = 110.5\nLoop:\n\tWAIT 1\n\tGOTO Loop\n");
    PropsServer server;  // paused: the WAIT never ends by itself
    Aircraft(&server);
    ProgramRun run;
    // Long enough for a sanitizer build on a busy machine to connect and tune first.
    run.env = "timeout --preserve-status -s INT 4";
    ProgramResult r = RunAdvtwk2(dir.path, "fly " + Fly("wait.adv", server), run);
    // 130 is 128 plus SIGINT's number, 2. Without --preserve-status, timeout would report its own
    // 124 instead.
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_NE(r.err.find("interrupted; the radios are left as they are"), std::string::npos) << r.err;
    // A single entry shows that the radio was tuned once and not set back on the interrupt.
    EXPECT_EQ(server.SetsOf("/instrumentation/nav[0]/frequencies/selected-mhz"), std::vector<std::string>{"110.500"});
}

TEST(FlyCommand, SoundsPlayOneAfterAnotherAndAMissingOneIsNamedOnce) {
    TempDir dir;
    ASSERT_EQ(system(("mkdir -p " + ShellQuote(dir.file("sounds/twk"))).c_str()), 0);
    // The two values are chosen so that a mix shows: 1000 and -2000 sum to -1000, which the count
    // below puts under other.
    Write(dir.file("sounds/twk/one.wav"), Wave(1000, 4410));
    Write(dir.file("sounds/twk/two.wav"), Wave(-2000, 2205));
    // The third PLAY differs in case from the file on disk and must still find it. The missing
    // sound is asked for twice, to give a second message the chance to appear.
    Write(dir.file("play.adv"),
          "\tPLAY \"twk\\one.wav\"\n\tPLAY \"twk\\gone.wav\"\n\tPLAY \"TWK\\Two.wav\"\n\tPLAY \"twk\\gone.wav\"\n"
          "\tRETURN\n");
    PropsServerBehaviour b;
    b.elapsedStep = 1.0;
    PropsServer server(b);
    Aircraft(&server);
    ProgramRun run;
    run.env = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw SDL_DISKAUDIODELAY=1";
    // The disk driver writes the samples to out.raw in the run's directory instead of to a device,
    // so the test needs no sound hardware.
    ProgramResult r = RunAdvtwk2(dir.path, "fly " + Fly("play.adv", server) + " --sounds sounds", run);
    ASSERT_EQ(r.status, 0) << r.err;
    size_t first = r.err.find("\"twk\\gone.wav\" is not in sounds");
    EXPECT_NE(first, std::string::npos) << r.err;
    // The match starts at the opening quote, so its own gone.wav begins 5 characters in. Searching
    // from 10 skips it and finds only a second mention.
    EXPECT_EQ(r.err.find("gone.wav", first + 10), std::string::npos) << r.err;
    // The recording: the first sound whole, then the second, never the two summed.
    std::ifstream in(dir.file("out.raw"), std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t ones = 0, twos = 0, other = 0;
    bool twoBegun = false, oneAfterTwo = false;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        // The unsigned casts stop sign extension: the low byte of 1000, E8, would otherwise fill
        // the high bits with ones. Bytes 30 F8 give 0xF830, which is -2000 again.
        int16_t v = static_cast<int16_t>(static_cast<unsigned char>(raw[i]) | static_cast<unsigned char>(raw[i + 1]) << 8);
        if (v == 1000) ones++, oneAfterTwo = oneAfterTwo || twoBegun;
        else if (v == -2000) twos++, twoBegun = true;
        else if (v != 0) other++;
    }
    // Exact counts hold only if the samples reach the recording unscaled, not resampled and in one
    // channel. Zeros are silence around the sounds and are not counted.
    EXPECT_EQ(ones, 4410u);
    EXPECT_EQ(twos, 2205u);
    EXPECT_EQ(other, 0u);
    EXPECT_FALSE(oneAfterTwo);
}

TEST(FlyCommand, NoSoundDeviceWarnsOnceAndTheFlightGoesOnInText) {
    TempDir dir;
    ASSERT_EQ(system(("mkdir -p " + ShellQuote(dir.file("sounds"))).c_str()), 0);
    Write(dir.file("sounds/a.wav"), Wave(1000, 100));
    // Two PLAYs give the warning a chance to repeat, and the PRINT after them shows that the
    // script ran on.
    Write(dir.file("play.adv"), "\tPLAY \"a.wav\"\n\tPLAY \"a.wav\"\n\tPRINT \"on we go\"\n\tRETURN\n");
    PropsServerBehaviour b;
    b.elapsedStep = 1.0;
    PropsServer server(b);
    Aircraft(&server);
    ProgramRun run;
    // SDL knows no driver of this name, so opening the audio fails even on a machine that has a
    // sound device.
    run.env = "SDL_AUDIODRIVER=no-such-driver";
    ProgramResult r = RunAdvtwk2(dir.path, "fly " + Fly("play.adv", server) + " --sounds sounds", run);
    EXPECT_EQ(r.status, 0) << r.err;
    size_t warned = r.err.find("the flight goes on in text");
    EXPECT_NE(warned, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("the flight goes on in text", warned + 1), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("PRINT    on we go"), std::string::npos) << r.out;
}
