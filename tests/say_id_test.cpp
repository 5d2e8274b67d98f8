/*
 * Checks the SayId subroutine, which plays the recorded call sign in the right voice, spells the
 * aircraft's identification and adds "Heavy" when the aircraft's flags say so. The flags come
 * through StandinScope, the two texts through ParamsRecord, and WriteSayId's captured output is
 * compared with SayIdHead plus the expected gosubs. The last test runs the generated subroutine
 * for the pilot and for the eight speakers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "atc/say_id.h"
#include "tests/support/generated_script.h"
#include "tests/support/test_support.h"

namespace {

const std::string kSeparator = ";" + std::string(83, '=') + "\n";

// The SayId head and voice blocks for a call sign, as the subroutine is laid out.
std::string SayIdHead(const std::string& sign) {
    // The sign goes into nine file names unchanged, so callers pass it as it should look after
    // unwanted characters are removed. The voice blocks 0 to 6 jump to SayIdTermin, while block 7
    // falls through to it. The spelling follows that label and is therefore shared by all voices.
    return "\n" + kSeparator + "SayId:\n" +
           "\tIF Pilot=1 then\n\t\tPLAY \"twk\\id\\P\\" + sign + ".wav\"\n\t\tGOTO SayIdTermin\n" +
           "\tENDIF\n\tON Speaker GOTO SayId_0,SayId_1,SayId_2,SayId_3,SayId_4,SayId_5,SayId_6,"
           "SayId_7\n" +
           "\nSayId_0:\n\tPLAY \"twk\\id\\0\\" + sign + ".wav\"\nGOTO SayIdTermin\n" +
           "\nSayId_1:\n\tPLAY \"twk\\id\\1\\" + sign + ".wav\"\nGOTO SayIdTermin\n" +
           "\nSayId_2:\n\tPLAY \"twk\\id\\2\\" + sign + ".wav\"\nGOTO SayIdTermin\n" +
           "\nSayId_3:\n\tPLAY \"twk\\id\\3\\" + sign + ".wav\"\nGOTO SayIdTermin\n" +
           "\nSayId_4:\n\tPLAY \"twk\\id\\4\\" + sign + ".wav\"\nGOTO SayIdTermin\n" +
           "\nSayId_5:\n\tPLAY \"twk\\id\\5\\" + sign + ".wav\"\nGOTO SayIdTermin\n" +
           "\nSayId_6:\n\tPLAY \"twk\\id\\6\\" + sign + ".wav\"\nGOTO SayIdTermin\n" +
           "\nSayId_7:\n\tPLAY \"twk\\id\\7\\" + sign + ".wav\"\n\nSayIdTermin:\n";
}

StandinFlight AircraftWithFlags(uint8_t flags) {
    StandinFlight flight;
    flight.hasAircraft = true;
    flight.aircraft.flags = flags;
    return flight;
}

}  // namespace

TEST(SayId, SpellsTheIdentificationWithAndWithoutHeavy) {
    // For "f-ab.1": the hyphen gives no line and the dot gives SayPNT.
    const std::string spelled =
        "\tgosub SayF\n\tgosub SayA\n\tgosub SayB\n\tgosub SayPNT\n\tgosub Say1\n";
    struct Case {
        bool hasAircraft;
        uint8_t flags;
        bool heavy;
    };
    // Only bit 0x01 decides. The last case keeps that bit set without an aircraft, so flags read
    // regardless of hasAircraft would add a wrong Heavy line.
    const Case cases[] = {
        {true, 0x01, true},   // heavy bit
        {true, 0x03, true},   // heavy and copilot
        {true, 0x02, false},  // copilot only
        {true, 0x00, false},
        {false, 0x01, false},  // no aircraft: never heavy
    };
    for (const Case& c : cases) {
        StandinFlight flight = AircraftWithFlags(c.flags);
        flight.hasAircraft = c.hasAircraft;
        StandinScope host(&flight);
        ParamsRecord params;
        SetText(params->aircraftId, "f-ab.1");
        SetText(params->aircraftCallSign, "Air France");
        std::string text = CaptureScript([&] { WriteSayId(params.get()); });
        EXPECT_EQ(text, SayIdHead("Air France") + spelled +
                            (c.heavy ? "\tgosub SayHeavy\n" : "") + "RETURN\n")
            << "flags " << int(c.flags);
        // The identification is upper-cased in the caller's record itself, hyphen included,
        // whereas the call sign keeps its case.
        EXPECT_STREQ(params->aircraftId, "F-AB.1");
        EXPECT_STREQ(params->aircraftCallSign, "Air France");
        // The aircraft access is opened and closed once even when there is no aircraft. A fetch
        // happens only when there is one, and what was fetched has to be released.
        EXPECT_EQ(StandinCalls().aircraftBegin, 1);
        EXPECT_EQ(StandinCalls().aircraftEnd, 1);
        EXPECT_EQ(StandinCalls().aircraftFetch, c.hasAircraft ? 1 : 0);
        EXPECT_EQ(StandinCalls().aircraftRelease, StandinCalls().aircraftFetch);
    }
}

TEST(SayId, CallSignLosesOnlyCharactersThatChangeTheFileName) {
    struct Case {
        const char* sign;
        const char* inFileName;
    };
    // Separators, the characters : * ? " < > | and control characters including 0x7F are removed,
    // not replaced: "..\..\sys" keeps its dots and becomes "....sys". Bytes above 0x7F, such as
    // 0xE9, stay.
    const Case cases[] = {
        {"AFR", "AFR"},
        {"", ""},
        {" speed bird ", " speed bird "},  // blanks and case stay
        {"..\\..\\sys", "....sys"},
        {"a/b:c*d?e\"f<g>h|i", "abcdefghi"},
        {"X\r\n\tPRINT Y\x7f", "XPRINT Y"},
        {"caf\xe9", "caf\xe9"},
    };
    for (const Case& c : cases) {
        // With no flight there is no Heavy line, and the empty identification below gives no
        // gosubs, so only the head depends on the case.
        StandinScope host(nullptr);
        ParamsRecord params;
        SetText(params->aircraftId, "");
        SetText(params->aircraftCallSign, c.sign);
        std::string text = CaptureScript([&] { WriteSayId(params.get()); });
        EXPECT_EQ(text, SayIdHead(c.inFileName) + "RETURN\n") << c.sign;
        EXPECT_STREQ(params->aircraftCallSign, c.sign);  // the host's text is not changed
    }
}

TEST(SayId, EmptyIdentificationGoesStraightToTheHeavyLine) {
    // The identification is not set here, so this test relies on a new ParamsRecord starting with
    // an empty one.
    StandinFlight flight = AircraftWithFlags(0x01);
    StandinScope host(&flight);
    ParamsRecord params;
    SetText(params->aircraftCallSign, "DLH");
    std::string text = CaptureScript([&] { WriteSayId(params.get()); });
    EXPECT_EQ(text, SayIdHead("DLH") + "\tgosub SayHeavy\nRETURN\n");
}

TEST(SayId, IdentificationFillingItsWholeFieldStaysInsideIt) {
    StandinScope host(nullptr);
    ParamsRecord params;
    std::memset(params->aircraftId, 'z', sizeof params->aircraftId);  // no NUL in the field
    // Set to a letter that would show an overrun: reading past the identification would add a SayQ
    // line, and upper-casing past it would turn this into "Q".
    SetText(params->aircraftCallSign, "q");
    std::string text = CaptureScript([&] { WriteSayId(params.get()); });
    std::string expected;
    for (size_t i = 0; i < sizeof params->aircraftId; ++i) expected += "\tgosub SayZ\n";
    EXPECT_EQ(text, SayIdHead("q") + expected + "RETURN\n");
    // The string is built with an explicit length because the field has no NUL to end it.
    EXPECT_EQ(std::string(params->aircraftId, sizeof params->aircraftId),
              std::string(sizeof params->aircraftId, 'Z'));
    EXPECT_STREQ(params->aircraftCallSign, "q");  // the next field is untouched
}

// ---- The generated subroutine run in the interpreter ----

TEST(AdventureBehaviour, SayIdByPilotAndSpeaker) {
    for (bool heavy : {false, true}) {
        TestFlight f = MakeFlight({3, false, false, false, false});
        // Replaces both flags that MakeFlight sets, so the copilot bit is off in either round.
        f.flight.aircraft.flags = heavy ? kAircraftHeavy : 0;
        SetText(f.params->aircraftId, "g-ab9");
        SetText(f.params->aircraftCallSign, "Shuttle 7");
        Loaded run(&f);
        std::string spelled = std::string("SAY Golf Alpha Bravo Niner") + (heavy ? " Heavy" : "");
        SetVariable(&run.m, "Pilot", 1);
        // Pilot = 1 has to win over the speaker: the file comes from folder P although Speaker
        // names voice 3.
        SetVariable(&run.m, "Speaker", 3);
        size_t since = run.m.transcript.lines.size();
        run.Call("SayId");
        EXPECT_EQ(run.Heard(since), (std::vector<std::string>{"PLAY twk\\id\\P\\Shuttle 7.wav", spelled}));
        SetVariable(&run.m, "Pilot", 0);
        // Speaker counts from zero, so 0 picks the first label of the ON list and 7 the last.
        for (int speaker = 0; speaker < 8; ++speaker) {
            SetVariable(&run.m, "Speaker", speaker);
            since = run.m.transcript.lines.size();
            run.Call("SayId");
            std::string file = "PLAY twk\\id\\" + std::to_string(speaker) + "\\Shuttle 7.wav";
            EXPECT_EQ(run.Heard(since), (std::vector<std::string>{file, spelled})) << speaker;
        }
    }
}
