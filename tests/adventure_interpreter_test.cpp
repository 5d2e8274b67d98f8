// The interpreter on small scripts: expressions, flow, time, speech and runtime faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/expression.h"
#include "adventure/interpreter.h"
#include "sim/observations.h"
#include "sim/transcript.h"

namespace {

// Joins kind and text with one space and leaves out the time, so a test that cares when a line was
// written has to check the time separately.
std::vector<std::string> Lines(const AdventureMachine& m) {
    std::vector<std::string> out;
    for (const TranscriptLine& l : m.transcript.lines) out.push_back(l.kind + " " + l.text);
    return out;
}

// Wraps the expression in a subroutine that assigns it to r, calls that subroutine and reads r
// back. The call enters at Calc, past the DECLARE line, so x and r have to exist from loading
// alone. The aircraft is put at 50 N 8 E for the functions that measure from it. A run that does
// not return normally fails the test here, with the expression named, though r is still handed
// back.
double Evaluate(const std::string& expression, double x = 0) {
    AdventureMachine m;
    LoadAdventure("\tDECLARE x, r\nCalc:\n\tr = " + expression + "\nRETURN\n", &m);
    SetVariable(&m, "x", x);
    m.world.planeLat = 50.0;
    m.world.planeLon = 8.0;
    EXPECT_EQ(CallLabel(&m, "Calc"), RunEnd::Returned) << expression << ": " << m.endMessage;
    return GetVariable(m, "r");
}

}  // namespace

TEST(AdventureInterpreter, Expressions) {
    // Several cases tell one reading order from another: 10 - 4 - 3 is 3 from the left but would
    // be 9 from the right, and 12 / 4 / 3 is 1 and not 9. With x = 2, NOT x = 1 OR x = 2 gives 1
    // only because NOT stops before the OR; over the whole line it would give 0. Division by zero
    // yields 0 and no fault, and INRANGE includes both of its ends.
    struct Case {
        const char* expression;
        double x, expected;
    } cases[] = {
        {"1 + 2 * 3", 0, 7},
        {"(1 + 2) * 3", 0, 9},
        {"10 - 4 - 3", 0, 3},
        {"12 / 4 / 3", 0, 1},
        {"5 / 0", 0, 0},
        {"-x + 2", 5, -3},
        {"- -x", 5, 5},
        {"x = 3", 3, 1},
        {"x == 3", 4, 0},
        {"x != 3", 4, 1},
        {"x <> 4", 4, 0},
        {"x < 4", 4, 0},
        {"x <= 4", 4, 1},
        {"x > 4", 5, 1},
        {"x >= 6", 5, 0},
        {"1 < 2 AND 2 < 1", 0, 0},
        {"1 < 2 OR 2 < 1", 0, 1},
        {"NOT x", 0, 1},
        {"NOT x = 1 OR x = 2", 2, 1},
        {"(x != 0 AND x > 60) OR (x<0)", -1, 1},
        {"(x != 0 AND x > 60) OR (x<0)", 30, 0},
        {"x + 1 > 2 AND x - 1 < 2", 2, 1},
        {"FTOM(1000)", 0, 304.8},
        {"INRANGE(x, 7, 17)", 7, 1},
        {"INRANGE(x, 7, 17)", 17, 1},
        {"INRANGE(x, 7, 17)", 17.5, 0},
        {"INRANGE(x, 7, 17)", 6.9, 0},
        {"\"abc\" = \"abc\"", 0, 1},
        {"\"abc\" = \"abd\"", 0, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Evaluate(c.expression, c.x), c.expected) << c.expression;
}

// An expression read once and run gives what reading it as it runs gives: the value,
// or the first fault in reading order, and the draws of RANDOM in the same order.
TEST(AdventureInterpreter, CompiledExpressionsRunAsTheyRead) {
    // The cases with a fault pin which one is reported when the text holds several: y + (1 names
    // the undeclared y, although the bracket is also left open.
    struct Case {
        const char* expression;
        const char* fault;  // nullptr: the expression has a value
    } cases[] = {
        {"1 + 2 * 3 - 8 / 2", nullptr},
        {"-x + +\"a\" - (NOT x)", nullptr},
        {"\"ab\" + \"cd\" + t", nullptr},
        {"\"ab\" + 1", nullptr},
        {"t < \"b\" AND t <> \"\" OR x >= 2 AND x <= 2", nullptr},
        {"x == 2 OR x != 2 OR x = 2 OR x > 1 OR x < 1", nullptr},
        {"RANDOM * 10 + RANDOM", nullptr},
        {"INRANGE(RANDOM, 0, 1) + FTOM(RANDOM) - GROUND_DISTANCE(50, RANDOM)", nullptr},
        {"(t)", nullptr},
        {"5 / 0 + RADIAL(49, 8)", nullptr},
        {"y + 1", "variable y is not declared"},
        {"RANDOM + NOPE(1)", "unknown function NOPE"},
        {"FTOM(1, 2)", "FTOM takes 1 arguments"},
        {"y + (1", "variable y is not declared"},   // the name comes before the fault of syntax
        {"(1 + x", "a ( is not closed"},
        {"1 2", "unexpected 2 after the expression"},
        {"(50,5)", "number 50,5 is written with a decimal comma (the language reads only a point: 50.5)"},
        {"x +", "an expression is missing"},
        {"FTOM(1; 2)", "expected , or ) in the arguments"},
        {"", "an expression is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // The empty expression may split into no lines at all, and taking element 0 would then
        // read past the end; an empty token list stands in for it.
        std::vector<AdventureToken> tokens = SplitAdventure(c.expression).empty()
                                                 ? std::vector<AdventureToken>{}
                                                 : SplitAdventure(c.expression)[0].tokens;
        // Each way of evaluating gets its own machine, with the same variables and the same seed,
        // so that the draws of one cannot shift the random sequence of the other.
        AdventureMachine read, compiled;
        for (AdventureMachine* m : {&read, &compiled}) {
            LoadAdventure("\tDECLARE x, t\n", m);
            SetVariable(m, "x", 2);
            // T is made a text by writing to the map directly, under its upper-case key, because
            // SetVariable is used here for numbers.
            m->variables["T"].isText = true;
            m->variables["T"].text = "a";
            SeedRandom(m, 7);
        }
        // Compiling sees only the tokens, no machine and no error text, so a fault such as an
        // undeclared name comes out when the steps are run.
        CompiledExpression code = CompileExpression(tokens, 0, tokens.size());
        for (int run = 0; run < 2; ++run) {  // twice: the steps are kept, not used up
            AdventureValue readValue, compiledValue;
            std::string readError, compiledError;
            bool readOk = EvaluateExpression(&read, tokens, 0, tokens.size(), &readValue, &readError);
            bool compiledOk = RunExpression(&compiled, code, tokens, 0, tokens.size(), &compiledValue, &compiledError);
            EXPECT_EQ(readOk, c.fault == nullptr) << readError;
            EXPECT_EQ(compiledOk, readOk);
            EXPECT_EQ(compiledError, readError);
            if (c.fault) {
                EXPECT_EQ(compiledError, c.fault);
            }
            // The values are compared after a fault too: both start out the same, so neither way
            // may leave something different behind.
            EXPECT_EQ(compiledValue.isText, readValue.isText);
            EXPECT_EQ(compiledValue.text, readValue.text);
            EXPECT_EQ(compiledValue.number, readValue.number);
            // One more draw from each machine shows that both have used up equally many random
            // numbers. This holds for faults as well: in RANDOM + NOPE(1) the draw comes before
            // the unknown function is met.
            EXPECT_EQ(NextRandom(&compiled), NextRandom(&read));
        }
    }
}

TEST(AdventureInterpreter, DistanceAndRadialFromTheAircraft) {
    // The aircraft stands at 50 N 8 E. One degree of latitude is 60.04 nm on the sphere.
    EXPECT_NEAR(Evaluate("GROUND_DISTANCE(51, 8)"), 60.04, 0.05);
    EXPECT_NEAR(Evaluate("GROUND_DISTANCE(50, 8)"), 0.0, 1e-9);
    // RADIAL: the bearing from the position to the aircraft.
    EXPECT_NEAR(Evaluate("RADIAL(51, 8)"), 180.0, 1e-6);  // the aircraft is south of it
    // The tolerance does not wrap around the circle: a bearing of 359.9999999 would fail here
    // although it is almost north.
    EXPECT_NEAR(Evaluate("RADIAL(49, 8)"), 0.0, 1e-6);
    EXPECT_NEAR(Evaluate("RADIAL(50, 9)"), 270.4, 0.1);  // west, a little north on the great circle
    // Only the range is checked for this slanting direction: a bearing must lie from 0 up to but
    // not including 360.
    double r = Evaluate("RADIAL(50.5, 7)");
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 360.0);
}

TEST(AdventureInterpreter, RandomIsBelowOneAndFollowsTheSeed) {
    AdventureMachine a, b;
    SeedRandom(&a, 42);
    SeedRandom(&b, 42);
    // The two start at the wrong ends, so the first draw replaces both.
    double low = 1, high = 0;
    for (int i = 0; i < 1000; ++i) {
        double x = NextRandom(&a);
        EXPECT_EQ(x, NextRandom(&b));
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        low = std::min(low, x);
        high = std::max(high, x);
    }
    // Of 1000 evenly spread draws about ten fall below 0.01 and ten above 0.99. The seed is fixed,
    // so the outcome does not vary from run to run.
    EXPECT_LT(low, 0.01);
    EXPECT_GT(high, 0.99);
    SeedRandom(&b, 43);
    EXPECT_NE(NextRandom(&a), NextRandom(&b));
}

TEST(AdventureInterpreter, BranchesJumpsAndCalls) {
    // For x = 1 the trail goes 10, then 11 through the inner ELSE, then ON jumps to One, where two
    // calls of Add make 4011; the RETURN there ends the call, so the 100 is skipped. The second
    // ELSEIF x = 2 must never be taken, since the first match wins. Labels are called in differing
    // case on purpose: add, pick.
    const char* script =
        "\tDECLARE x, trail\n"
        "Pick:\n"
        "\tIF x = 1 THEN\n"
        "\t\ttrail = 10\n"
        "\t\tIF 0 THEN\n\t\t\ttrail = 99\n\t\tELSE\n\t\t\ttrail = trail + 1\n\t\tENDIF\n"
        "\tELSEIF x = 2 THEN\n"
        "\t\ttrail = 20\n"
        "\tELSEIF x = 2 THEN\n"
        "\t\ttrail = 99\n"
        "\tELSE\n"
        "\t\ttrail = 30\n"
        "\tENDIF\n"
        "\tON x GOTO Zero, One\n"
        "\ttrail = trail + 100\n"
        "RETURN\n"
        "Zero:\n\ttrail = trail + 1000\nRETURN\n"
        "One:\n\tgosub Add\n\tgosub add\nRETURN\n"
        "Add:\n\ttrail = trail + 2000\nRETURN\n";
    // ON counts its labels from 0. For 2, 3 and -1 there is no label, so the flow goes on to the
    // next line and adds 100: 20 + 100 = 120 and 30 + 100 = 130.
    struct Case {
        double x, trail;
    } cases[] = {{0, 1030}, {1, 4011}, {2, 120}, {3, 130}, {-1, 130}};
    for (const Case& c : cases) {
        AdventureMachine m;
        LoadAdventure(script, &m);
        SetVariable(&m, "X", c.x);
        ASSERT_EQ(CallLabel(&m, "pick"), RunEnd::Returned) << m.endMessage;
        EXPECT_EQ(GetVariable(m, "trail"), c.trail) << c.x;
    }
}

TEST(AdventureInterpreter, MainFlowWaitsAndEnds) {
    AdventureMachine m;
    // The RETURN after the last PRINT has no gosub to go back to, so it ends the script and Sub is
    // not entered. Loading a saved flight does not stop the run.
    LoadAdventure("\tDECLARE n\n\tPRINT \"one \", 1.50, \" two\"\n\tWAIT 90\n"
                  "\tLOAD_SITUATION \"saved\"\n\tWAIT 3600\n\tPRINT \"late\"\nRETURN\n"
                  "Sub:\nRETURN\n",
                  &m);
    EXPECT_EQ(RunAdventure(&m), RunEnd::EndOfScript);
    // Only the waits move the clock: 90 + 3600 = 3690 seconds, printed below as 01:01:30.
    EXPECT_DOUBLE_EQ(m.time, 3690);
    EXPECT_EQ(TranscriptText(m.transcript),
              "[00:00:00] PRINT    one 1.5 two\n"
              "[00:01:30] FLIGHT   loads the saved flight saved\n"
              "[01:01:30] PRINT    late\n");
}

TEST(AdventureInterpreter, ALoopWithoutWaitStopsAtTheStepLimit) {
    AdventureMachine m;
    LoadAdventure("\tDECLARE n\nLoop:\n\tn = n + 1\n\tGOTO Loop\n", &m);
    m.stepsWithoutTimeLimit = 1000;
    EXPECT_EQ(RunAdventure(&m), RunEnd::StepLimit);
    EXPECT_NE(m.endMessage.find("without a WAIT"), std::string::npos) << m.endMessage;
    // Each turn of the loop takes more than one statement, so n stays below the limit of 1000.
    EXPECT_LT(GetVariable(m, "n"), 1000);
    // A loop that waits goes on past that many statements.
    AdventureMachine w;
    LoadAdventure("\tDECLARE n\nLoop:\n\tn = n + 1\n\tWAIT 1\n\tIF n < 5000 THEN\n\t\tGOTO Loop\n\tENDIF\nRETURN\n", &w);
    // The same low limit does no harm here, because it counts statements only while the time
    // stands still and each turn waits a second.
    w.stepsWithoutTimeLimit = 1000;
    EXPECT_EQ(RunAdventure(&w), RunEnd::EndOfScript) << w.endMessage;
    EXPECT_EQ(GetVariable(w, "n"), 5000);
    // A loop that waits for ever ends at the bounds of the whole run.
    AdventureMachine forever;
    LoadAdventure("Loop:\n\tWAIT 60\n\tGOTO Loop\n", &forever);
    // At 60 seconds a turn, the 48 simulated hours are used up after 2880 waits, before the
    // default limit on statements is reached.
    EXPECT_EQ(RunAdventure(&forever), RunEnd::StepLimit);
    EXPECT_EQ(forever.endMessage, "stopped after 48:00:00 of simulated time");
    AdventureMachine tiny;
    LoadAdventure("Loop:\n\tWAIT 0.000001\n\tGOTO Loop\n", &tiny);
    // The waits are so short that 10000 statements pass at most a hundredth of a second, far from
    // the 48 hours. Time does move, however, so it is the total of statements that has to end this
    // run.
    tiny.stepLimit = 10000;
    EXPECT_EQ(RunAdventure(&tiny), RunEnd::StepLimit);
    EXPECT_EQ(tiny.endMessage, "stopped after 10000 statements");
}

TEST(AdventureInterpreter, RuntimeFaults) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    } cases[] = {
        {"\tDECLARE a\n\ta = b\n", 2, "variable b is not declared"},
        {"\tspeed = 1\n", 1, "assignment to speed, which is not declared"},
        {"\tGOTO Nowhere\n", 1, "jump target Nowhere is no label"},
        {"\tgosub Sub\nSub:\n\tPLAY \"x.wav\"\n", 3, "the flow from SUB ran into the end of the file without RETURN"},
        {"\tPLANE_LAT = 3\n", 1, "the built-in PLANE_LAT cannot be set"},
        {"\tDECLARE a\n\ta = SQRT(2)\n", 2, "unknown function SQRT"},
        {"\tDECLARE a\n\ta = FTOM(1, 2)\n", 2, "FTOM takes 1 arguments"},
        {"\tDECLARE a\n\ta = (1 + 2\n", 2, "a ( is not closed"},
        {"\tFLY home\n", 1, "unknown statement FLY"},
        {"Deep:\n\tgosub Deep\n", 2, "gosub nested more than 10000 deep"},
    };
    for (const Case& c : cases) {
        AdventureMachine m;
        LoadAdventure(c.script, &m);
        EXPECT_EQ(RunAdventure(&m), RunEnd::Fault) << c.script;
        EXPECT_EQ(m.endLine, c.line) << c.script;
        EXPECT_EQ(m.endMessage, c.message) << c.script;
    }
}

TEST(AdventureInterpreter, SpokenCharactersBecomeWordsRadiosAreReported) {
    AdventureMachine m;
    LoadAdventure("Speak:\n\tPLAY \"id.wav\"\n\tgosub SayN\n\tgosub Say9\n\tgosub SayPNT\n\tgosub sayheavy\n"
                  "\tgosub SayQuiet\n\tWAIT 2\n\tgosub SayX\n\tNAV1FREQ = 113.9\n\tVOR1OBS = 88\n"
                  "\tADF1FREQ = 375\nRETURN\n"
                  "SayN:\n\tPLAY \"n.wav\"\n\tPLAY \"again.wav\"\nRETURN\n"
                  "Say9:\n\tPLAY \"9.wav\"\nRETURN\nSayPNT:\n\tPLAY \"p.wav\"\nRETURN\n"
                  "SayHeavy:\n\tPLAY \"h.wav\"\nRETURN\nSayX:\n\tPLAY \"x.wav\"\nRETURN\n"
                  "SayQuiet:\nRETURN\n",
                  &m);
    ASSERT_EQ(CallLabel(&m, "Speak"), RunEnd::Returned) << m.endMessage;
    // Words spoken at the same moment gather into one SAY line, and WAIT 2 starts a new one. Each
    // Say routine gives one word however often it plays, SayN twice here, and its sound files are
    // not listed. SayQuiet plays nothing and so adds no word.
    EXPECT_EQ(Lines(m), (std::vector<std::string>{"PLAY id.wav", "SAY November Niner Point Heavy",
                                                   "SAY X-ray", "RADIO NAV1 tuned to 113.90 MHz",
                                                   "RADIO NAV1 course set to 88",
                                                   "RADIO ADF tuned to 375.0 kHz"}));
    EXPECT_DOUBLE_EQ(m.transcript.lines[2].time, 2.0);
    EXPECT_DOUBLE_EQ(m.world.nav1Frequency, 113.9);
}

TEST(AdventureInterpreter, WordsAndClockAndRunwayNames) {
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string all;
    for (int i = 0; i < 26; ++i) all += SpokenWord(std::string(1, letters[i])) + " ";
    EXPECT_EQ(all, "Alpha Bravo Charlie Delta Echo Foxtrot Golf Hotel India Juliett Kilo Lima Mike "
                   "November Oscar Papa Quebec Romeo Sierra Tango Uniform Victor Whiskey X-ray Yankee Zulu ");
    EXPECT_EQ(SpokenWord("0") + SpokenWord("9") + SpokenWord("PNT"), "ZeroNinerPoint");
    // A text that is no spoken character gives an empty word.
    EXPECT_EQ(SpokenWord("ID"), "");
    EXPECT_EQ(ClockText(0), "00:00:00");
    // Fractions of a second are cut off, not rounded: 3725.9 is 1 hour, 2 minutes and 5 seconds. A
    // negative time reads as zero.
    EXPECT_EQ(ClockText(3725.9), "01:02:05");
    EXPECT_EQ(ClockText(-5), "00:00:00");
    // The last digit of the number carries the side: 0 none, 1 left, 2 centre, 3 right. The tens
    // give the runway in two digits, so 93 is 09R and 72 is 07C.
    EXPECT_EQ(RunwayDesignator(270), "27");
    EXPECT_EQ(RunwayDesignator(271), "27L");
    EXPECT_EQ(RunwayDesignator(272), "27C");
    EXPECT_EQ(RunwayDesignator(93), "09R");
    EXPECT_EQ(RunwayDesignator(90), "09");
    EXPECT_EQ(RunwayDesignator(72), "07C");
    EXPECT_EQ(RunwayDesignator(360), "36");
}
