/*
 * Writes the SayNextCheckpoint script subroutine for plans of chosen lengths and compares the
 * captured text with what the legs call for. A plan is put in place by LegsScope,
 * WriteSayNextCheckpoint reads it without arguments, and CaptureScript returns the text. The
 * dispatch picks a label by Leg+1 counted from zero, in bands of ten, and the subroutines behind
 * the labels spell the idents. The last test runs the generated script in the interpreter, which
 * shows that the jumps and the spelling work together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "atc/say_checkpoint.h"
#include "shell/run_state.h"
#include "tests/support/generated_script.h"
#include "tests/support/test_support.h"

namespace {

// Stands directly above a subroutine's label in the output, so a search for separator plus label
// finds the definition and not a mention in a GOTO list.
const std::string kSeparator = ";" + std::string(83, '=') + "\n";

// The legs share one ident, so labels can differ only by the leg's position in the plan.
std::vector<PlanLeg> Plan(int count) {
    std::vector<PlanLeg> list;
    for (int k = 0; k < count; ++k) list.push_back(MakeLeg(0, k, k, 0, "P", "POINT"));
    return list;
}

// The text between the SayNextCheckpoint label and its return line.
std::string Dispatch(const std::string& text) {
    const std::string head = "SayNextCheckpoint:\n";
    size_t start = text.find(head);
    if (start == std::string::npos) return "<no label>";
    start += head.size();
    // Without a RETURN line the length becomes huge and substr stops at the end of the text, so a
    // failed comparison still shows what was written.
    return text.substr(start, text.find("RETURN\n", start) - start);
}

// The ten entries serve Leg+1 = 0 to 9. SayChk1 comes twice because Leg = -1 and Leg = 0 both have
// checkpoint 1 ahead. The text ends without a newline, so the longer cases go on with
// "\n\tELSEIF".
const char kBand0Full[] =
    "\tIF (Leg+1)<10 THEN\n\t\tON (Leg+1) GOTO SayChk1, SayChk1, SayChk2, SayChk3, SayChk4, "
    "SayChk5, SayChk6, SayChk7, SayChk8, SayChk9";

}  // namespace

TEST(SayCheckpointBands, LayoutByNumberOfLegs) {
    struct Case {
        int legs;
        std::string dispatch;
    };
    // Ten legs still fit one band; the eleventh opens a second one holding a single label. With 12
    // legs, Leg = 10 gives 11, which is below 12, and 11-10 = 1 picks the second entry, SayArrId.
    // The upper bound of the last band is the number of legs, so larger values match no band.
    const Case cases[] = {
        {2, "\tIF (Leg+1)<2 THEN\n\t\tON (Leg+1) GOTO SayArrId, SayArrId\n\tENDIF\n"},
        {3, "\tIF (Leg+1)<3 THEN\n\t\tON (Leg+1) GOTO SayChk1, SayChk1, SayArrId\n\tENDIF\n"},
        {9,
         "\tIF (Leg+1)<9 THEN\n\t\tON (Leg+1) GOTO SayChk1, SayChk1, SayChk2, SayChk3, SayChk4, "
         "SayChk5, SayChk6, SayChk7, SayArrId\n\tENDIF\n"},
        {10,
         "\tIF (Leg+1)<10 THEN\n\t\tON (Leg+1) GOTO SayChk1, SayChk1, SayChk2, SayChk3, SayChk4, "
         "SayChk5, SayChk6, SayChk7, SayChk8, SayArrId\n\tENDIF\n"},
        {11, std::string(kBand0Full) +
                 "\n\tELSEIF (Leg+1)<11 THEN\n\t\tON (Leg+1)-10 GOTO SayArrId\n\tENDIF\n"},
        {12, std::string(kBand0Full) +
                 "\n\tELSEIF (Leg+1)<12 THEN\n\t\tON (Leg+1)-10 GOTO SayChk10, SayArrId\n\tENDIF\n"},
        {20, std::string(kBand0Full) +
                 "\n\tELSEIF (Leg+1)<20 THEN\n\t\tON (Leg+1)-10 GOTO SayChk10, SayChk11, SayChk12, "
                 "SayChk13, SayChk14, SayChk15, SayChk16, SayChk17, SayChk18, SayArrId\n\tENDIF\n"},
    };
    for (const Case& c : cases) {
        LegsScope scope(Plan(c.legs));
        std::string text = CaptureScript([] { WriteSayNextCheckpoint(); });
        EXPECT_EQ(Dispatch(text), c.dispatch) << c.legs << " legs";
        // Dispatch starts after the label, so the blank line and separator before it need their
        // own check.
        EXPECT_EQ(text.substr(0, 1 + kSeparator.size()), "\n" + kSeparator);
    }
}

// Counts up to 32 reach a fourth band, for Leg+1 = 30 and 31, which the literal layouts above do
// not cover.
TEST(SayCheckpointBands, EveryJumpLandsOnAWrittenSubroutine) {
    const std::regex onList("ON \\(Leg\\+1\\)(?:-\\d+)? GOTO ([^\\n]*)");
    for (int count = 2; count <= 32; ++count) {
        LegsScope scope(Plan(count));
        std::string text = CaptureScript([] { WriteSayNextCheckpoint(); });
        std::string dispatch = Dispatch(text);
        int positions = 0;
        // The iterator keeps positions inside dispatch, so that string has to be a named variable
        // that outlives the loop. The default-constructed end marks the end of the matches.
        for (std::sregex_iterator it(dispatch.begin(), dispatch.end(), onList), end; it != end;
             ++it) {
            std::string list = (*it)[1];
            size_t from = 0;
            // The bound includes list.size() so that a stray ", " at the end yields an empty
            // label, which is counted and then not found, instead of passing unnoticed.
            while (from <= list.size()) {
                size_t comma = list.find(", ", from);
                std::string label = list.substr(from, comma == std::string::npos ? std::string::npos
                                                                                 : comma - from);
                ++positions;
                EXPECT_NE(text.find(kSeparator + label + ":\n"), std::string::npos)
                    << count << " legs, label " << label;
                if (comma == std::string::npos) break;
                from = comma + 2;
            }
        }
        // One entry per leg: 12 legs give 10 in the first band and 2 in the second. A gap or a
        // repeated band would change the sum even if its labels exist.
        EXPECT_EQ(positions, count) << count << " legs";
    }
}

// Compares the whole output, so the order of the subroutines and the blank lines count too. The
// middle leg has type 3 and is still spelled from its ident alone: "ab.1" gives A, B, PNT, 1.
TEST(SayCheckpointSubroutines, ThreeLegsGiveDepartureCheckpointAndArrival) {
    LegsScope scope({MakeLeg(0, 0, 0, 0, "LFPG", "A"), MakeLeg(3, 0, 0, 0, "ab.1", "B"),
                     MakeLeg(0, 0, 0, 0, "LFMN", "C")});
    std::string text = CaptureScript([] { WriteSayNextCheckpoint(); });
    EXPECT_EQ(text,
              "\n" + kSeparator + "SayNextCheckpoint:\n" +
                  "\tIF (Leg+1)<3 THEN\n\t\tON (Leg+1) GOTO SayChk1, SayChk1, SayArrId\n\tENDIF\n"
                  "RETURN\n" +
                  "\n" + kSeparator +
                  "SayDepId:\n\tgosub SayL\n\tgosub SayF\n\tgosub SayP\n\tgosub SayG\nRETURN\n" +
                  "\n" + kSeparator +
                  "SayChk1:\n\tgosub SayA\n\tgosub SayB\n\tgosub SayPNT\n\tgosub Say1\nRETURN\n" +
                  "\n" + kSeparator +
                  "SayArrId:\n\tgosub SayL\n\tgosub SayF\n\tgosub SayM\n\tgosub SayN\nRETURN\n");
}

TEST(SayCheckpointSubroutines, TwoLegsGiveDepartureAndArrivalOnly) {
    LegsScope scope({MakeLeg(0, 0, 0, 0, "A1", "A"), MakeLeg(0, 0, 0, 0, "B2", "B")});
    std::string text = CaptureScript([] { WriteSayNextCheckpoint(); });
    EXPECT_NE(text.find("SayDepId:\n\tgosub SayA\n\tgosub Say1\nRETURN\n"), std::string::npos);
    EXPECT_NE(text.find("SayArrId:\n\tgosub SayB\n\tgosub Say2\nRETURN\n"), std::string::npos);
    // With nothing between departure and arrival, no checkpoint label may appear, neither as a
    // subroutine nor in the dispatch.
    EXPECT_EQ(text.find("SayChk"), std::string::npos);
}

TEST(SayCheckpointSubroutines, IdentIsTrimmedAndUpperCasedOnACopy) {
    struct Case {
        const char* ident;
        const char* spoken;
    };
    // Outer blanks are dropped, and "-" and "/" are skipped without a gosub. A blank ident leaves
    // an empty subroutine whose label stays, so the jump to it still has a target.
    const Case cases[] = {
        {" ab1 ", "\tgosub SayA\n\tgosub SayB\n\tgosub Say1\n"},
        {"  x", "\tgosub SayX\n"},
        {"", ""},
        {"   ", ""},
        {"k-z/9", "\tgosub SayK\n\tgosub SayZ\n\tgosub Say9\n"},
    };
    for (const Case& c : cases) {
        LegsScope scope({MakeLeg(0, 0, 0, 0, "DEP", "A"), MakeLeg(0, 0, 0, 0, c.ident, "B"),
                         MakeLeg(0, 0, 0, 0, "ARR", "C")});
        std::string text = CaptureScript([] { WriteSayNextCheckpoint(); });
        EXPECT_NE(text.find("SayChk1:\n" + std::string(c.spoken) + "RETURN\n"), std::string::npos)
            << "'" << c.ident << "'";
        // The ident in the plan must keep its blanks and letter case, since the emitter may change
        // only its own copy.
        EXPECT_STREQ(static_cast<const PlanLeg*>(RecordAt(legs, 1))->ident, c.ident);
    }
}

TEST(SayCheckpointSubroutines, IdentFillingItsWholeFieldIsReadWithinIt) {
    PlanLeg middle = MakeLeg(0, 0, 0, 0, "", "B");
    // The expected six letters fill the field completely, so the reader has to stop at the field's
    // width; searching for a NUL would run into the bytes that follow.
    std::memcpy(middle.ident, "abcdef", sizeof middle.ident);  // no NUL
    LegsScope scope({MakeLeg(0, 0, 0, 0, "DEP", "A"), middle, MakeLeg(0, 0, 0, 0, "ARR", "C")});
    std::string text = CaptureScript([] { WriteSayNextCheckpoint(); });
    EXPECT_NE(text.find("SayChk1:\n\tgosub SayA\n\tgosub SayB\n\tgosub SayC\n\tgosub SayD\n"
                        "\tgosub SayE\n\tgosub SayF\nRETURN\n"),
              std::string::npos);
}

TEST(SayCheckpointSubroutines, FewerThanTwoLegsReadNothingOutsideTheList) {
    {
        LegsScope scope({});
        std::string text = CaptureScript([] { WriteSayNextCheckpoint(); });
        // An exact match on the whole text shows that an empty plan yields neither a departure nor
        // an arrival subroutine.
        EXPECT_EQ(text, "\n" + kSeparator + "SayNextCheckpoint:\n\tENDIF\nRETURN\n");
    }
    {
        LegsScope scope({MakeLeg(0, 0, 0, 0, "ONE", "A")});
        std::string text = CaptureScript([] { WriteSayNextCheckpoint(); });
        // With one leg the bound is 1, so only Leg = -1 passes the test and selects entry 0.
        EXPECT_EQ(Dispatch(text), "\tIF (Leg+1)<1 THEN\n\t\tON (Leg+1) GOTO SayArrId\n\tENDIF\n");
        EXPECT_NE(text.find("SayDepId:\n\tgosub SayO\n\tgosub SayN\n\tgosub SayE\nRETURN\n"),
                  std::string::npos);
    }
}

// ---- The generated subroutine run in the interpreter ----

TEST(AdventureBehaviour, SayNextCheckpointSpeaksTheCheckpointAhead) {
    TestFlight f = MakeFlight({5, false, false, false, false});
    const char* idents[] = {"EGLL", "ab1", " CD ", "E.F", "LFPG"};
    for (int i = 0; i < 5; ++i) {
        SetText(f.flight.legs[i].ident, idents[i]);
        // MakeFlight gives a five-leg route a top of climb and a bottom of descent at legs 1 and
        // 2; type 0 turns them into ordinary checkpoints.
        f.flight.legs[i].type = 0;
    }
    Loaded run(&f);
    // Leg = 3 gives 4, the last entry, so the arrival is spoken. Leg = 4 gives 5, which is not
    // below 5, so nothing is heard. The words of one ident come out as a single SAY line.
    struct Case {
        double leg;
        std::vector<std::string> heard;
    } cases[] = {
        {-1, {"SAY Alpha Bravo One"}},
        {0, {"SAY Alpha Bravo One"}},
        {1, {"SAY Charlie Delta"}},
        {2, {"SAY Echo Point Foxtrot"}},
        {3, {"SAY Lima Foxtrot Papa Golf"}},
        {4, {}},
        {7, {}},
    };
    for (const Case& c : cases) {
        SetVariable(&run.m, "Leg", c.leg);
        // The transcript grows over the calls, so its length is taken before the call to hear only
        // what this one adds.
        size_t since = run.m.transcript.lines.size();
        run.Call("SayNextCheckpoint");
        EXPECT_EQ(run.Heard(since), c.heard) << c.leg;
    }
}
