// check and preview judge a script alike: for each statement a script with a good and
// one with a bad argument, where the checker's verdict predicts the interpreter's.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "adventure/checker.h"
#include "adventure/interpreter.h"
#include "adventure/statement_table.h"

namespace {

struct AgreementCase {
    const char* keyword;  // the statement the case is about; "=" for an assignment
    const char* line;     // the statement (lines separated by \n), run once from the main flow
    bool good;
    const char* tail = "";  // lines after the script's labels
};

// The main flow declares x and y, runs the case's lines and returns; the labels L and
// M return at once.
std::string ScriptOf(const AgreementCase& c) {
    return std::string("\tDECLARE x, y\n\t") + c.line + "\n\tRETURN\nL:\nRETURN\nM:\nRETURN\n" + c.tail;
}

const AgreementCase kCases[] = {
    {"TITLE", "TITLE A \"test\" adventure", true},
    {"TITLE", "TITLE \"not closed", false},
    {"DESCRIPTION", "DESCRIPTION from here to there", true},
    {"DESCRIPTION", "DESCRIPTION \"not closed", false},
    {"DECLARE", "DECLARE a, b", true},
    {"DECLARE", "DECLARE \"c", false},
    {"IF", "IF x < 1 THEN\n\tENDIF", true},
    {"IF", "IF z < 1 THEN\n\tENDIF", false},
    {"IF", "IF x < 1\n\tENDIF", false},
    {"IF", "IF 1 THEN", false},  // no ENDIF, though the branch runs
    {"ELSEIF", "IF x THEN\n\tELSEIF x + 1 THEN\n\tENDIF", true},
    {"ELSEIF", "IF x THEN\n\tELSEIF (x THEN\n\tENDIF", false},
    {"ELSEIF", "ELSEIF 1 THEN", false},
    {"ELSE", "IF 1 THEN\n\tELSE\n\tENDIF", true},
    {"ELSE", "ELSE", false},
    {"ENDIF", "IF 0 THEN\n\tENDIF", true},
    {"ENDIF", "ENDIF", false},
    {"ON", "ON x + 1 GOTO L, M", true},
    {"ON", "ON x GOTO Nowhere, L", false},
    {"ON", "ON x L, M", false},
    {"ON", "ON q GOTO L", false},
    {"GOTO", "GOTO L", true},
    {"GOTO", "GOTO Nowhere", false},
    {"GOSUB", "GOSUB M", true},
    {"GOSUB", "GOSUB Nowhere", false},
    {"GOSUB", "GOSUB", false},
    {"GOSUB", "GOSUB Tail", false, "Tail:\n\tPRINT \"no RETURN\"\n"},
    {"RETURN", "RETURN", true},
    {"RETURN", "RETURN \"not closed", false},
    {"PRINT", "PRINT \"x is \", x", true},
    {"PRINT", "PRINT \"x is \", foo", false},
    {"PRINT", "PRINT (x", false},
    {"PLAY", "PLAY \"sound\\hello.wav\"", true},
    {"PLAY", "PLAY foo", false},
    {"WAIT", "WAIT 5 * x", true},
    {"WAIT", "WAIT 5, 6", false},
    {"WAIT", "WAIT seconds", false},
    {"NORTH_LATITUDE", "NORTH_LATITUDE", true},
    {"NORTH_LATITUDE", "NORTH_LATITUDE \"x", false},
    {"EAST_LONGITUDE", "EAST_LONGITUDE", true},
    {"EAST_LONGITUDE", "EAST_LONGITUDE \"x", false},
    {"LOAD_SITUATION", "LOAD_SITUATION \"flights\\gate.flt\"", true},
    {"LOAD_SITUATION", "LOAD_SITUATION bar", false},
    {"WEATHER", "WEATHER \"area\", 50, 8, 51, 9", true},
    {"WEATHER", "WEATHER area, 50, 8, 51, 9", false},
    {"WEATHER_CHAR", "WEATHER_CHAR 1, 2, FTOM(3), 4", true},
    {"WEATHER_CHAR", "WEATHER_CHAR 1, 2, FTOM(3, 4)", false},
    {"CLOUDS", "CLOUDS 1, 2000, 3000, cumulus, overcast, 0, 0, 0", true},
    {"CLOUDS", "CLOUDS 1, 2000, 3000, cumulus, over cast, 0, 0, 0", false},
    {"CLOUDS", "CLOUDS cumulus, 2000, 3000, cumulus, overcast, 0, 0, 0", false},
    {"BARO_PRESSURE", "BARO_PRESSURE 1013, RANDOM", true},
    {"BARO_PRESSURE", "BARO_PRESSURE 1013, RANDOM(1)", false},
    {"VISIBILITY", "VISIBILITY 10 + x", true},
    {"VISIBILITY", "VISIBILITY 10 +", false},
    {"TEMPERATURE", "TEMPERATURE 1, 2, 3, 4", true},
    {"TEMPERATURE", "TEMPERATURE 1, 2, 3, t", false},
    {"WINDS", "WINDS 1, 0, FTOM(3000), steady, 10, 270, 0", true},
    {"WINDS", "WINDS 1, 0, 3000, steady, 10, 270, gusty", false},
    {"=", "x = GROUND_DISTANCE(PLANE_LAT, 8) + 1", true},
    {"=", "NAV1FREQ = 110.5", true},
    {"=", "x =", true},  // a warning only: the value is 0
    {"=", "PLANE_LAT = 1", false},
    {"=", "z = 1", false},
    {"=", "x = 1 +", false},
    {"=", "x = SQRT(4)", false},
    {"=", "x = \"open", false},
    // A number printed with a decimal comma, where one value is read.
    {"=", "NAV1FREQ = 114,20", false},
    {"=", "x = -8,5000 * 2", false},
    {"=", "x = (50,9998)", false},
    {"IF", "IF x < 1,5 THEN\n\tENDIF", false},
    {"WAIT", "WAIT 2,5", false},
    {"ON", "ON 0,5 GOTO L, M", false},
    {"=", "x = GROUND_DISTANCE(50,8)", true},  // two arguments
    {"WEATHER", "WEATHER \"area\", 50,8, 51,9", true},  // four values
    {"", "FLY home", false},
    {"", "1 = 2", false},
};

struct Verdicts {
    bool checkFaults;
    std::set<int> checkLines;
    RunEnd runEnd;
    int runLine;
    std::string runMessage;
};

Verdicts Judge(const std::string& script) {
    Verdicts v{false, {}, RunEnd::Running, 0, ""};
    for (const CheckFinding& f : CheckAdventure(SplitAdventure(script))) {
        if (f.warning) continue;
        v.checkFaults = true;
        v.checkLines.insert(f.line);
    }
    AdventureMachine machine;
    LoadAdventure(script, &machine);
    v.runEnd = RunAdventure(&machine);
    v.runLine = machine.endLine;
    v.runMessage = machine.endMessage;
    return v;
}

}  // namespace

TEST(AdventureAgreement, TheCheckersVerdictPredictsThePreviews) {
    for (const AgreementCase& c : kCases) {
        std::string script = ScriptOf(c);
        Verdicts v = Judge(script);
        SCOPED_TRACE(script);
        EXPECT_EQ(v.checkFaults, !c.good);
        if (c.good) {
            EXPECT_EQ(v.runEnd, RunEnd::EndOfScript) << v.runMessage;
            continue;
        }
        ASSERT_EQ(v.runEnd, RunEnd::Fault);
        // The preview faults where the checker pointed, save a called flow that runs
        // into the end of the file: the checker names its label, the preview the end.
        if (*c.tail == '\0') {
            EXPECT_TRUE(v.checkLines.count(v.runLine)) << "runtime fault at line " << v.runLine;
        }
    }
}

TEST(AdventureAgreement, EveryStatementHasAGoodAndABadCase) {
    for (int i = 0; i < kAdventureStatementCount; ++i) {
        std::string word = kAdventureStatements[i].word;
        bool good = false, bad = false;
        for (const AgreementCase& c : kCases) {
            if (word != c.keyword) continue;
            (c.good ? good : bad) = true;
        }
        EXPECT_TRUE(good && bad) << word;
    }
}

namespace {

std::string Repeat(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// Expressions nested n levels deep, in each of the ways an expression nests.
std::vector<std::string> NestedExpressions(int n) {
    return {Repeat("(", n) + "1" + Repeat(")", n),
            Repeat("- ", n) + "1",
            Repeat("NOT ", n) + "1",
            Repeat("FTOM(", n) + "1" + Repeat(")", n),
            Repeat("- ", n % 2) + Repeat("- (", n / 2) + "1" + Repeat(")", n / 2),
            Repeat("NOT ", n - 1) + "- 1 = 1",
            "1 + " + Repeat("(1 * ", n) + "2" + Repeat(")", n) + " AND NOT 0"};
}

}  // namespace

// The checker and the interpreter draw the line at the same depth: 256 levels run, 257
// are a fault at that line in both; and no depth exhausts the stack.
TEST(AdventureAgreement, DeepNestingIsAFaultInCheckAndInTheInterpreterAlike) {
    const std::string fault = "3: expression nested too deeply (more than 256 levels)";
    struct Case {
        int depth;
        bool tooDeep;
    } cases[] = {{256, false}, {257, true}, {9000, true}, {100000, true}};
    for (const Case& c : cases) {
        for (const std::string& expression : NestedExpressions(c.depth)) {
            SCOPED_TRACE(std::to_string(c.depth) + ": " + expression.substr(0, 24));
            const std::string script = "\tDECLARE r\nCalc:\n\tr = " + expression + "\nRETURN\n";
            std::vector<std::string> expected;
            if (c.tooDeep) expected.push_back(fault);
            std::vector<std::string> messages;
            for (const CheckFinding& f : CheckAdventure(SplitAdventure(script)))
                messages.push_back(std::to_string(f.line) + ": " + f.message);
            EXPECT_EQ(messages, expected);
            AdventureMachine machine;
            LoadAdventure(script, &machine);
            RunEnd end = CallLabel(&machine, "Calc");
            if (c.tooDeep) {
                EXPECT_EQ(end, RunEnd::Fault);
                EXPECT_EQ(machine.endLine, 3);
                EXPECT_NE(machine.endMessage.find("nested too deeply"), std::string::npos) << machine.endMessage;
            } else {
                EXPECT_EQ(end, RunEnd::Returned) << machine.endMessage;
            }
        }
    }
}
