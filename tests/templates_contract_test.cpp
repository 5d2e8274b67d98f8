/*
 * Checks that the four script templates and the subroutines the plug-in generates fit together as
 * one script. Facts reduces a script text to sets of lower-case names, and the tests compare the
 * sets of the templates with those of a small generated flight and with the fixed name lists
 * below. Variables must be declared exactly once, subroutines defined on one side only, and jump
 * targets defined in the templates. The last two tests look at the layout of the template files
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "atc/say_checkpoint.h"
#include "atc/say_id.h"
#include "shell/header.h"
#include "tests/support/test_support.h"

namespace {

std::string Lower(std::string text) {
    // tolower is undefined for negative values, which a plain char above 127 can have, hence the
    // cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A line without its comment (";" outside a double-quoted literal).
std::string Code(const std::string& line) {
    // Each double quote flips the state, so PRINT "a;b" ; note keeps "a;b" and loses only the
    // note. Blanks before the comment stay in the result, which matters to callers that compare
    // without Trim.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ';' && !quoted) return line.substr(0, i);
    }
    return line;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline also yields a last line that has no line feed. A carriage return is dropped so that
    // the patterns see the same line from CR LF and LF files.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// What a piece of script defines and uses; names in lower case (the language does not
// tell upper from lower case).
struct ScriptFacts {
    std::set<std::string> labels;
    // A multiset, because its count shows a name declared twice, which a set would hide.
    std::multiset<std::string> declared;
    std::set<std::string> called;  // gosub targets
    std::set<std::string> jumped;  // GOTO and ON ... GOTO targets
};

// Collects the facts line by line after comments are removed. Labels and DECLARE must match the
// whole line, while gosub and GOTO are searched for inside it, since a condition may stand before
// them. Only the first gosub of a line is recorded.
ScriptFacts Facts(const std::string& text) {
    // A label starts in the first column and has only white space after its colon, whereas DECLARE
    // must be indented.
    static const std::regex label("^([A-Za-z_][A-Za-z0-9_]*):\\s*$");
    static const std::regex declare("^\\s+DECLARE\\s+(.*)$", std::regex::icase);
    static const std::regex gosub("\\bgosub\\s+([A-Za-z_][A-Za-z0-9_]*)", std::regex::icase);
    static const std::regex jump("\\bGOTO\\s+(.*)$", std::regex::icase);
    ScriptFacts facts;
    for (const std::string& raw : Lines(text)) {
        std::string line = Code(raw);
        std::smatch m;
        if (std::regex_match(line, m, label)) facts.labels.insert(Lower(m[1]));
        if (std::regex_match(line, m, declare)) {
            // One DECLARE may list several names: "DECLARE Leg, Pilot" is split at the comma and
            // trimmed to "leg" and "pilot".
            std::istringstream names(m[1].str());
            for (std::string name; std::getline(names, name, ',');)
                facts.declared.insert(Lower(Trim(name)));
        }
        if (std::regex_search(line, m, gosub)) facts.called.insert(Lower(m[1]));
        if (std::regex_search(line, m, jump)) {
            // The capture runs to the end of the line, so ON n GOTO First, Second gives both
            // "first" and "second", and a plain GOTO gives its single target.
            std::istringstream names(m[1].str());
            for (std::string name; std::getline(names, name, ',');)
                facts.jumped.insert(Lower(Trim(name)));
        }
    }
    return facts;
}

std::string ReadTemplate(int k) {
    std::string path = std::string(ADVTWK2_SOURCE_DIR) + "/sample-host/system/twk2_" +
                       std::to_string(k) + ".txt";
    // Binary mode keeps carriage returns visible to the line-end test. A missing file reads as
    // empty text, which that test rejects.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string AllTemplates() {
    std::string text;
    // The files are joined without a separator, so each must end with a line feed, or its last
    // line would merge with the first line of the next.
    for (int k = 0; k < 4; ++k) text += ReadTemplate(k);
    return text;
}

// The variables the generated half assigns or reads without declaring them.
const char* const kTemplateVariables[] = {
    "Leg", "Pilot", "Speaker", "centerNum", "center_freq", "a", "b", "c", "d", "n",
    "InitialHdg", "depRunway", "ApproachHdg", "faDist", "IlsFlags", "ArrivalIls", "arrRunway",
    "faLat", "faLon", "faAltitude", "arrRwyLat", "arrRwyLon",
    "AirwayHdg", "LastPosLat", "LastPosLon", "NextPosLat", "NextPosLon", "NextSidStar",
    "NextAltitude", "NextSpeed",
    "chk0Lat", "chk0Lon", "chk0Alt", "chk0Speed", "chk0Sid",
    "chk1Lat", "chk1Lon", "chk1Alt", "chk1Speed", "chk1Sid", "chkArrLat", "chkArrLon",
    "currentVisibility",
    "UsesCopilot", "V1Speed", "V2Speed", "VrSpeed", "CraftType", "AnnounceLanding",
    "CopilotAnnouncesTakeOff", "Japanese",
    "atisdep_freq", "atisarr_freq", "fis_freq", "dep_gnd_freq", "clr_freq", "dep_twr_freq",
    "dep_ctr_freq", "arr_gnd_freq", "arr_twr_freq", "approach_freq",
    "wxUse", "arrElevation", "depElevation", "changeConditions", "filedAltitude",
    "transitionAltitude", "isRadarDeparture", "isRadarApproach", "callRadarAlt", "hasToSimATC",
    "departMinimumAlt", "departMaximumAlt", "starAltitude", "starLat", "starLon", "flySID",
    "flySTAR", "arrMinimumAlt", "arrMaximumAlt", "positionAircraft", "NAV1_FREQ", "ADF_FREQ",
    "missAltitude", "SpeedRestrictAltitude", "nbLegs", "maxHeadingDeviation",
    "maxAltitudeDeviation", "maxSpeedDeviation", "controlerCheck", "emergencyFactor",
    "minSpeed", "maxSpeed",
};

// Declared by InitVars itself: a second DECLARE would clash.
const char* const kGeneratedDeclarations[] = {
    "LastMsg", "vCldBot", "vCldTop", "vCldCvr", "vVis", "vBaro", "vTT1", "vTA1",
    "vTT2", "vTA2", "vTT3", "vTA3", "vTT4", "vTA4",
};

// The generated half's subroutines that only the templates call.
const char* const kEntrySubroutines[] = {
    "DLL_revision", "WelcomeMsg", "InitVars", "SayId", "SayNextCheckpoint", "ChangeCheckpoint",
    "ChooseCenter", "SayCenterId", "SetDepWeather", "SetRouteWeather", "SetArrWeather",
    "ChooseDepRunway", "ChooseArrRunway",
};

// The generated subroutines of a small flight, from the emitters that write them.
std::string GeneratedHalf() {
    StandinFlight flight;
    flight.hasAircraft = true;
    flight.aircraft.flags = 0x01;  // heavy
    // Both scopes must outlive the capture, because the emitters run inside it and the scopes
    // clear the flight and the legs when they end.
    StandinScope host(&flight);
    LegsScope scope({MakeLeg(0, 49.0, 2.5, 400, "LFPG", "PARIS"),
                     MakeLeg(3, 46.0, 4.0, 35000, "abc.1", "VOR"),
                     MakeLeg(0, 43.6, 7.2, 12, "LFMN", "NICE")});
    ParamsRecord params;
    // The identifiers mix letters, digits, dots and a hyphen, so that the spelling code meets
    // different kinds of characters.
    SetText(params->aircraftId, "f-gxyz.0123456789.jklmnopqrst");
    SetText(params->aircraftCallSign, "AFR");
    return CaptureScript([&] {
        WriteHeader("C:\\out\\paris-nice.adv");
        WriteWelcome();
        WriteSayId(params.get());
        WriteSayNextCheckpoint();
    });
}

}  // namespace

TEST(TemplatesContract, DeclaresEveryVariableTheGeneratedHalfLeavesToIt) {
    // A count of 1 rejects both a missing and a repeated declaration, and a count of 0 keeps the
    // templates from declaring what InitVars declares. The last loop extends the check for repeats
    // to names in neither list.
    ScriptFacts templates = Facts(AllTemplates());
    for (const char* name : kTemplateVariables)
        EXPECT_EQ(templates.declared.count(Lower(name)), 1u) << name;
    for (const char* name : kGeneratedDeclarations)
        EXPECT_EQ(templates.declared.count(Lower(name)), 0u) << name;
    for (const std::string& name : templates.declared)
        EXPECT_EQ(templates.declared.count(name), 1u) << name << " declared twice";
}

TEST(TemplatesContract, DefinesEverySubroutineTheGeneratedHalfCalls) {
    ScriptFacts templates = Facts(AllTemplates());
    std::string generatedText = GeneratedHalf();
    ScriptFacts generated = Facts(generatedText);
    // These two names prove that the capture and the patterns found something. With an empty
    // result the loop below would pass without checking a single target.
    ASSERT_TRUE(generated.labels.count("sayid"));
    ASSERT_TRUE(generated.called.count("sayheavy"));
    for (const std::string& target : generated.called) {
        // A target that the generated text defines itself needs no label in the templates.
        if (generated.labels.count(target)) continue;
        EXPECT_TRUE(templates.labels.count(target)) << target;
    }
    // Every character the spelling can call, whatever the flight.
    std::string characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The letter is appended and then lowered: 'A' looks for the label "saya", '7' for "say7".
    for (char c : characters) EXPECT_TRUE(templates.labels.count(Lower(std::string("say") + c))) << c;
    EXPECT_TRUE(templates.labels.count("saypnt"));
    EXPECT_TRUE(templates.labels.count("sayheavy"));
}

TEST(TemplatesContract, CallsEveryEntrySubroutineAndNothingUndefined) {
    ScriptFacts templates = Facts(AllTemplates());
    ScriptFacts generated = Facts(GeneratedHalf());
    std::set<std::string> entries;
    for (const char* name : kEntrySubroutines) entries.insert(Lower(name));
    // Each entry subroutine must be called by the templates but not defined there, since its
    // definition comes from the generated half.
    for (const std::string& name : entries) {
        EXPECT_TRUE(templates.called.count(name)) << name << " is never called";
        EXPECT_FALSE(templates.labels.count(name)) << name << " is defined twice";
    }
    for (const std::string& name : generated.labels)
        EXPECT_FALSE(templates.labels.count(name)) << name << " is defined twice";
    // A gosub may reach either half. The entry list is accepted as well because GeneratedHalf runs
    // only some emitters, so its labels need not include every entry.
    auto known = [&](const std::string& name) {
        return templates.labels.count(name) || entries.count(name) || generated.labels.count(name);
    };
    for (const std::string& name : templates.called) EXPECT_TRUE(known(name)) << "gosub " << name;
    // Jumps are held to a stricter rule than calls: the target must be a label of the templates.
    for (const std::string& name : templates.jumped) {
        EXPECT_TRUE(templates.labels.count(name)) << "GOTO " << name;
    }
}

TEST(TemplatesContract, MainFlowEndsBeforeTheSubroutines) {
    // The declarations run on into the main flow: no RETURN before it ends.
    for (const std::string& line : Lines(ReadTemplate(0)))
        EXPECT_NE(Trim(Code(line)), "RETURN") << "twk2_0.txt: " << line;
    std::string last;
    int returns = 0;
    for (const std::string& line : Lines(ReadTemplate(1))) {
        std::string code = Code(line);
        if (Trim(code).empty()) continue;
        last = code;
        // Only a RETURN in the first column with nothing after it is counted. Together with the
        // check on the last code line this means that the one such RETURN closes the file; an
        // indented RETURN is not counted.
        if (code == "RETURN") ++returns;
    }
    EXPECT_EQ(last, "RETURN");
    EXPECT_EQ(returns, 1);
    // Each subroutine of the other two files ends with its RETURN before the next label.
    static const std::regex label("^[A-Za-z_][A-Za-z0-9_]*:\\s*$");
    for (int k = 2; k <= 3; ++k) {
        // Starting with "RETURN" lets the first label pass. After that, previous holds the last
        // line with code, so a label directly below another label fails, as does one below a
        // statement.
        std::string previous = "RETURN";
        for (const std::string& line : Lines(ReadTemplate(k))) {
            std::string code = Code(line);
            if (Trim(code).empty()) continue;
            if (std::regex_match(code, label)) {
                EXPECT_EQ(previous, "RETURN") << "twk2_" << k << ".txt before " << code;
            }
            previous = code;
        }
        EXPECT_EQ(previous, "RETURN") << "twk2_" << k << ".txt ends";
    }
}

TEST(TemplatesContract, FilesAreTabIndentedWithLfLineEnds) {
    for (int k = 0; k < 4; ++k) {
        std::string text = ReadTemplate(k);
        // Stops before back() is called on an empty text, which would be undefined.
        ASSERT_FALSE(text.empty()) << k;
        EXPECT_EQ(text.find('\r'), std::string::npos) << k;
        EXPECT_EQ(text.back(), '\n') << k;
        // substr(0, 1) of an empty line is an empty string, so blank lines pass without a separate
        // test.
        for (const std::string& line : Lines(text))
            EXPECT_NE(line.substr(0, 1), " ") << "twk2_" << k << ".txt: " << line;
    }
}
