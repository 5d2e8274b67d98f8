#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/checker.h"

namespace {

std::vector<std::string> Messages(const std::string& script) {
    std::vector<std::string> out;
    for (const CheckFinding& f : CheckAdventure(SplitAdventure(script)))
        out.push_back(std::to_string(f.line) + (f.warning ? ": warning: " : ": ") + f.message);
    return out;
}

}  // namespace

TEST(AdventureCheck, CleanScriptHasNoFindings) {
    const char* script =
        "; main flow\r\n"
        "\tDECLARE Leg, a, Pilot\r\n"
        "\tgosub Start\r\n"
        "\tgosub SayId\r\n"
        "Idle:\r\n"
        "\tGOTO Idle\r\n"
        "\r\n"
        "Start:\r\n"
        "\tLeg = Leg + 1 ; next leg\r\n"
        "\tIF Leg<2 THEN\r\n"
        "\t\tON Leg GOTO Chk0, Chk1\r\n"
        "\tELSEIF (leg+1) >= 3 then\r\n"
        "\t\ta = GROUND_DISTANCE(PLANE_LAT, PLANE_LON) - FTOM( 100 )\r\n"
        "\tELSE\r\n"
        "\t\tPRINT \"none; really\"\r\n"
        "\tENDIF\r\n"
        "RETURN\r\n"
        "Chk0:\r\n"
        "\tNAV1FREQ = 113.90\r\n"
        "RETURN\r\n"
        "Chk1:\r\n"
        "RETURN\r\n"
        "SayId:\n"
        "\tIF Pilot=1 then\n"
        "\t\tPLAY \"twk\\id\\P\\x.wav\"\n"
        "\t\tGOTO SayIdTermin\n"
        "\tENDIF\n"
        "SayIdTermin:\n"
        "\tCLOUDS 1, a, a, cumulus, scattered3, 0, 0, 0\n"
        "\tWINDS 1, FTOM(0), FTOM(3000), steady, 10, 270, 0\n"
        "RETURN\n";
    EXPECT_EQ(Messages(script), std::vector<std::string>{});
}

TEST(AdventureCheck, FindsEachKindOfFault) {
    struct Case {
        const char* script;
        std::vector<std::string> expected;
    } cases[] = {
        {"\tGOTO Nowhere\n", {"1: jump target Nowhere is no label"}},
        {"\tgosub Nowhere\n", {"1: jump target Nowhere is no label"}},
        {"\tDECLARE x\n\tON x GOTO A, B\nA:\nRETURN\n", {"2: jump target B is no label"}},
        {"A:\nRETURN\na:\nRETURN\n", {"3: label a is defined twice (first on line 1)"}},
        {"\tIF 1 THEN\n", {"1: IF without ENDIF"}},
        {"\tENDIF\n", {"1: ENDIF without IF"}},
        {"\tELSE\n", {"1: ELSE without IF"}},
        {"\tIF 1 THEN\n\tELSE\n\tELSE\n\tENDIF\n", {"3: ELSE without IF"}},
        {"\tIF 1\n\tENDIF\n", {"1: IF without THEN"}},
        {"\tPRINT \"open\n", {"1: string literal not closed"}},
        {"\tspeed = 250\n", {"1: variable speed is not declared"}},
        {"\tDECLARE a\n\ta = b + 1\n", {"2: variable b is not declared"}},
        {"\tDECLARE a\n\ta = SQRT(4)\n", {"2: unknown function SQRT"}},
        {"\tFLY home\n", {"1: unknown statement FLY"}},
        {"\tDECLARE f\n\tf = \n", {"2: warning: assignment to f has no value"}},
        {"\tgosub Sub\nSub:\n\tPRINT \"x\"\n",
         {"2: flow from the called label Sub can run into the end of the file without RETURN"}},
        {"\tIF 1 THEN\n\tELSE\n\tELSEIF 1 THEN\n\tENDIF\n", {"3: ELSEIF without IF"}},
        {"\tELSEIF 1 THEN\n", {"1: ELSEIF without IF"}},
        {"\tDECLARE x\n\tON x Chk0\nChk0:\nRETURN\n", {"2: ON without GOTO"}},
        {"\tgosub\n", {"1: gosub without a label"}},
        {"\tDECLARE x\n\tON x GOTO A,\n\tENDIF\nA:\nRETURN\n", {"3: ENDIF without IF"}},
        {"\tDECLARE a\n\tPRINT \"a\", b\n", {"2: variable b is not declared"}},
        {"\tCLOUDS 1, FTOM(top), 0, cumulus, overcast, 0, 0, 0\n", {"1: variable top is not declared"}},
        {"\tDECLARE a\n\ta = GROUND_DISTANCE\n", {"2: variable GROUND_DISTANCE is not declared"}},
        {"\tDECLARE a\n\ta = RANDOM(3)\n", {"2: unknown function RANDOM"}},
        // Every argument is read as the preview reads it.
        {"\tPLAY foo\n", {"1: variable foo is not declared"}},
        {"\tLOAD_SITUATION bar\n", {"1: variable bar is not declared"}},
        {"\tDECLARE a\n\ta = FTOM(1, 2)\n", {"2: FTOM takes 1 arguments"}},
        {"\tPLANE_LAT = 1\n", {"1: the built-in PLANE_LAT cannot be set"}},
        {"\tWAIT 1, 2\n", {"1: unexpected , after the expression"}},
        {"\tPRINT (1\n", {"1: a ( is not closed"}},
        // A called label whose flow jumps on into a part without RETURN.
        {"\tgosub Sub\nIdle:\n\tGOTO Idle\nSub:\n\tGOTO Tail\nOther:\nRETURN\nTail:\n\tPLAY \"x\"\n",
         {"4: flow from the called label Sub can run into the end of the file without RETURN"}},
        // Through an ON ... GOTO target.
        {"\tDECLARE x\n\tgosub Sub\nSub:\n\tON x GOTO Good, Bad\nRETURN\nGood:\nRETURN\nBad:\n",
         {"3: flow from the called label Sub can run into the end of the file without RETURN"}},
        // A RETURN inside an IF does not end the other path.
        {"\tDECLARE x\n\tgosub Sub\nSub:\n\tIF x THEN\n\t\tRETURN\n\tENDIF\n",
         {"3: flow from the called label Sub can run into the end of the file without RETURN"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Messages(c.script), c.expected) << c.script;
}

TEST(AdventureCheck, CaseDoesNotMatterForNamesAndKeywords) {
    const char* script = "\tdeclare CenterNum\n\tgosub sayid\n\tgoto END\nSayId:\n"
                         "\tif centernum<2 then\n\t\ton CENTERNUM goto SAYID, end\n\tendif\nreturn\n"
                         "End:\n\tgoto end\n";
    EXPECT_EQ(Messages(script), std::vector<std::string>{});
}

TEST(AdventureCheck, FlowThroughBranchesJumpsAndInnerLabels) {
    // Every path of Sub ends in a RETURN: through the ELSE, the inner label and a jump
    // into another subroutine.
    const char* script =
        "\tDECLARE x\n\tgosub Sub\nIdle:\n\tGOTO Idle\n"
        "Sub:\n\tIF x THEN\n\t\tGOTO Other\n\tELSEIF x THEN\n\t\tx = 1\n\tELSE\n\t\tRETURN\n\tENDIF\n"
        "Inner:\n\tON x GOTO Other\nRETURN\nOther:\nRETURN\n";
    EXPECT_EQ(Messages(script), std::vector<std::string>{});
}

// Labels that share their flow: each called label is judged by every path from it, and
// a long chain of calls (each label calling the next) is judged label by label.
TEST(AdventureCheck, CalledLabelsSharingTheirFlowAreEachJudged) {
    const std::string shared =
        "\tgosub A\n\tgosub B\n\tgosub C\n\tgosub E\n"
        "A:\n"            // 5: falls into B, which returns
        "B:\n"            // 6
        "RETURN\n"
        "C:\n"            // 8: jumps to D, which runs off the end
        "\tGOTO D\n"
        "E:\n"            // 10: one branch returns, the other runs on into D
        "\tIF 1 THEN\n"
        "RETURN\n"
        "\tENDIF\n"
        "D:\n";
    EXPECT_EQ(Messages(shared),
              (std::vector<std::string>{
                  "8: flow from the called label C can run into the end of the file without RETURN",
                  "10: flow from the called label E can run into the end of the file without RETURN"}));
    std::string chain = "\tgosub L0\n";
    const int labels = 20000;
    for (int i = 0; i < labels; ++i) {
        chain += "L" + std::to_string(i) + ":\n";
        if (i + 1 < labels) chain += "\tgosub L" + std::to_string(i + 1) + "\nRETURN\n";
    }
    // Only the last label has no RETURN: line 1 + 3 * (labels - 1) + 1.
    EXPECT_EQ(Messages(chain),
              (std::vector<std::string>{std::to_string(3 * (labels - 1) + 2) + ": flow from the called label L" +
                                        std::to_string(labels - 1) +
                                        " can run into the end of the file without RETURN"}));
}

// A number as a C runtime in a locale such as French prints it: digits, a comma and
// digits with no blank, where the language reads one value. Commas that separate
// names, arguments, values and labels stay clean, with or without blanks.
TEST(AdventureCheck, NumbersWithADecimalCommaAreReportedOnTheirLine) {
    auto comma = [](const char* number, const char* point) {
        return std::string("number ") + number + " is written with a decimal comma (the language reads only a point: " +
               point + ")";
    };
    const std::string head = "\tDECLARE x, faLat0\n";
    struct Case {
        const char* line;
        std::vector<std::string> expected;
    } cases[] = {
        {"\tfaLat0 = 50,9998", {"2: " + comma("50,9998", "50.9998")}},
        {"\tNAV1_FREQ = 114,20", {"2: variable NAV1_FREQ is not declared", "2: " + comma("114,20", "114.20")}},
        {"\tNAV1FREQ = 114,20", {"2: " + comma("114,20", "114.20")}},
        {"\tx = -8,5000 + faLat0", {"2: " + comma("8,5000", "8.5000")}},
        {"\tx = (1,5) * 2", {"2: " + comma("1,5", "1.5")}},
        {"\tx = FTOM((1,5))", {"2: " + comma("1,5", "1.5")}},
        {"\tIF x > 1,5 THEN\n\tENDIF", {"2: " + comma("1,5", "1.5")}},
        {"\tWAIT 2,5", {"2: " + comma("2,5", "2.5")}},
        {"\tON 0,5 GOTO L", {"2: " + comma("0,5", "0.5")}},
        // Not one number: other faults keep their messages.
        {"\tWAIT 1, 2", {"2: unexpected , after the expression"}},
        {"\tx = 1 ,2", {"2: unexpected , after the expression"}},
        {"\tx = 1.5,2", {"2: unexpected , after the expression"}},
        {"\tx = FTOM(1,5)", {"2: FTOM takes 1 arguments"}},
        // Clean.
        {"\tDECLARE a, b", {}},
        {"\tDECLARE a,b", {}},
        {"\tx = GROUND_DISTANCE(50,8)", {}},
        {"\tx = GROUND_DISTANCE(50,8) - FTOM(100)", {}},
        {"\tWEATHER \"area\", 50,8, 51,9", {}},
        {"\tCLOUDS 1,2000,3000,cumulus,overcast,0,0,0", {}},
        {"\tPRINT \"1,5 miles\", 1,5", {}},
        {"\tON x GOTO L,L", {}},
        {"\tx = 51.4773 ; was 50,9998", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Messages(head + c.line + "\n\tRETURN\nL:\nRETURN\n"), c.expected) << c.line;
}
