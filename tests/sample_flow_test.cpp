// The sample templates' flow on the example flight, previewed: every call at the moment
// a pilot expects it, on flights that once got it wrong.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "adventure/builtins.h"
#include "adventure/lines.h"
#include "adventure/statement_table.h"
#include "cli/preview_command.h"
#include "geo/spherical.h"
#include "standin/flight_file.h"
#include "tests/support/generated_script.h"
#include "tests/support/test_support.h"

namespace {

const std::string kExampleDir = std::string(ADVTWK2_SOURCE_DIR) + "/examples";

struct Line {
    int seconds;
    std::string kind, text;
};

std::vector<Line> ParseTranscript(const std::string& out) {
    std::vector<Line> lines;
    std::istringstream in(out);
    for (std::string s; std::getline(in, s);) {
        if (s.size() < 20 || s[0] != '[') continue;
        int h = std::stoi(s.substr(1, 2)), m = std::stoi(s.substr(4, 2)), sec = std::stoi(s.substr(7, 2));
        std::string rest = s.substr(11);
        size_t blank = rest.find(' ');
        std::string kind = rest.substr(0, blank);
        size_t text = rest.find_first_not_of(' ', blank);
        lines.push_back({h * 3600 + m * 60 + sec, kind, text == std::string::npos ? "" : rest.substr(text)});
    }
    return lines;
}

struct Flown {
    std::vector<Line> lines;
    std::string out;
    // The time of the first line of that kind whose text begins with start; -1 if none.
    int At(const std::string& kind, const std::string& start) const {
        for (const Line& l : lines)
            if (l.kind == kind && l.text.compare(0, start.size(), start) == 0) return l.seconds;
        return -1;
    }
    int Count(const std::string& kind, const std::string& start) const {
        int n = 0;
        for (const Line& l : lines) n += l.kind == kind && l.text.compare(0, start.size(), start) == 0;
        return n;
    }
};

// Writes the flight (the example, changed by edit) beside a copy of its INI file and
// previews it.
template <typename Edit>
Flown Preview(const TempDir& dir, Edit edit, const std::string& options) {
    nlohmann::json flight = nlohmann::json::parse(ReadFileBytes(kExampleDir + "/eddf-lfpg.json"));
    edit(flight);
    WriteFileBytes(dir.file("flight.json"), flight.dump(2));
    WriteFileBytes(dir.file("eddf-lfpg.ini"), ReadFileBytes(kExampleDir + "/eddf-lfpg.ini"));
    std::string command = "cd '" + dir.path + "' && SOURCE_DATE_EPOCH=0 '" + ADVTWK2_CLI_PATH +
                          "' preview flight.json --seed 1 --takeoff-announce --landing-announce " + options +
                          " >transcript.txt 2>err.txt </dev/null";
    int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFileBytes(dir.file("err.txt"));
    Flown f;
    f.out = ReadFileBytes(dir.file("transcript.txt"));
    f.lines = ParseTranscript(f.out);
    return f;
}

void Unchanged(nlohmann::json&) {}

// The checkpoints the script sequences for the flight file in dir.
size_t PlanSize(const TempDir& dir) {
    FlightFile file;
    std::string error;
    EXPECT_TRUE(LoadFlightFile(dir.file("flight.json"), &file, &error)) << error;
    return PreviewCheckpoints(file.flight, reinterpret_cast<const AdvParams*>(file.params.data())).size();
}

// The departure runway the wind picks, from the INI file: the initial heading closest to
// the wind's direction, the first one on a tie ("25C, initial heading 249").
std::string RunwayForWind(double direction) {
    std::istringstream in(ReadFileBytes(kExampleDir + "/eddf-lfpg.ini"));
    bool departure = false;
    double best = 1e9;
    std::string chosen;
    for (std::string s; std::getline(in, s);) {
        if (!s.empty() && s[0] == '[') departure = s.find("DEPARTURE_RWY") != std::string::npos;
        if (!departure || s.size() < 3 || s[0] != 'R' || s.find('=') == std::string::npos) continue;
        std::istringstream fields(s.substr(s.find('=') + 1));
        std::string name, heading;
        fields >> name >> heading;
        double off = std::fabs(std::stod(heading) - direction);
        if (off > 180) off = 360 - off;
        if (off < best) {
            best = off;
            // The preview reads headings as pilots do, in three digits.
            char digits[16];
            std::snprintf(digits, sizeof digits, "%03d", std::stoi(heading));
            chosen = name + ", initial heading " + digits;
        }
    }
    return "departure runway " + chosen;
}

}  // namespace

TEST(SampleFlow, ExampleFlightCallsComeInFlightOrder) {
    TempDir dir;
    Flown f = Preview(dir, Unchanged, "");
    EXPECT_EQ(f.At("END", "the adventure ended"), f.lines.back().seconds) << f.out;

    // Take-off: the tower calls once the aircraft has taxied, the crew on the roll.
    int taxiing = f.At("AIRCRAFT", "taxiing out to the runway");
    int roll = f.At("AIRCRAFT", "take-off roll");
    int airborne = f.At("AIRCRAFT", "airborne from EDDF");
    int ready = f.At("PRINT", "Tower, holding point, ready for departure");
    int cleared = f.At("PRINT", "Wind checked, cleared for take-off");
    ASSERT_GT(taxiing, 0);
    EXPECT_GT(ready, taxiing);
    EXPECT_GE(cleared, ready);
    EXPECT_LE(cleared, roll + 5);
    int v1 = f.At("PLAY", "twk\\crew\\v1.wav"), rotate = f.At("PLAY", "twk\\crew\\rotate.wav"),
        v2 = f.At("PLAY", "twk\\crew\\v2.wav");
    EXPECT_GT(v1, roll);
    EXPECT_LE(v1, airborne);
    EXPECT_GE(rotate, v1);
    EXPECT_LE(rotate, airborne + 1);
    EXPECT_GE(v2, rotate);
    EXPECT_GT(f.At("PRINT", "Radar contact, proceed direct"), airborne);

    // Every leg is begun, the arrival fixes too: the descent comes before them.
    size_t plan = PlanSize(dir);
    ASSERT_GE(plan, 4u);
    EXPECT_EQ(f.Count("LEG", "leg "), static_cast<int>(plan - 1));
    EXPECT_EQ(f.Count("PRINT", "Checkpoint passed"), static_cast<int>(plan - 2));
    int lastLeg = f.At("LEG", "leg " + std::to_string(plan - 2) + " begins");
    int descent = f.At("PRINT", "Descend to the arrival altitude");
    EXPECT_GT(descent, 0);
    EXPECT_LT(descent, f.At("LEG", "leg " + std::to_string(plan - 3) + " begins"));
    EXPECT_GE(f.At("RUNWAY", "arrival runway"), lastLeg);

    // Approach, final and landing.
    int established = f.At("AIRCRAFT", "established on the final approach");
    int touchdown = f.At("AIRCRAFT", "touchdown at LFPG");
    EXPECT_GT(f.At("PRINT", "Cleared for the approach"), f.At("RUNWAY", "arrival runway"));
    EXPECT_GE(f.At("PRINT", "Tower, established on final"), established);
    EXPECT_LT(f.At("PRINT", "Wind checked, cleared to land"), touchdown);
    EXPECT_GT(f.At("PRINT", "Welcome, vacate the runway"), touchdown);
    EXPECT_GT(f.At("PLAY", "twk\\crew\\landing.wav"), touchdown);
    EXPECT_GE(f.At("PRINT", "End of the flight"), f.At("AIRCRAFT", "parked at the gate of LFPG"));
}

TEST(SampleFlow, CheckpointsSequencedWhenTheRouteIsJoinedBeyondTheFirstFix) {
    // The first fix close to the airport, and over the airport itself: the aircraft
    // passes it on the climb-out and may fly away from it, more than 2 nm beyond, by
    // the time the first leg begins.
    struct Case {
        double lat, lon;
    } cases[] = {{50.0333, 8.64}, {50.0333, 8.5706}};
    for (const Case& c : cases) {
        TempDir dir;
        Flown f = Preview(dir, [&](nlohmann::json& j) {
            j["legs"][1]["latitude"] = c.lat;
            j["legs"][1]["longitude"] = c.lon;
        }, "");
        size_t plan = PlanSize(dir);
        EXPECT_EQ(f.Count("PRINT", "Checkpoint passed"), static_cast<int>(plan - 2)) << c.lon << "\n" << f.out;
        EXPECT_EQ(f.Count("LEG", "leg "), static_cast<int>(plan - 1)) << c.lon;
        EXPECT_GT(f.At("PRINT", "End of the flight"), 0) << c.lon;
    }
}

TEST(SampleFlow, SurfaceWindComesFromTheDepartureWeather) {
    // The preview reads WINDS as speed, then direction: winds5 is the speed, winds6 the
    // direction of the example's layers.
    nlohmann::json example = nlohmann::json::parse(ReadFileBytes(kExampleDir + "/eddf-lfpg.json"));
    const nlohmann::json& wind1 = example["params"]["departureWeather"]["wind1"];
    ASSERT_LT(wind1["winds5"].get<int>(), 100);  // a plausible surface wind in knots
    std::string expected = RunwayForWind(wind1["winds6"].get<double>());
    TempDir a, b, c, d;
    // Whatever the script's RANDOM draws: the runway of that wind.
    EXPECT_EQ(Preview(a, Unchanged, "--random-seed 1").Count("RUNWAY", expected), 1) << expected;
    EXPECT_EQ(Preview(b, Unchanged, "--random-seed 2").Count("RUNWAY", expected), 1) << expected;
    // Another departure wind, another runway; --wind still rules.
    auto easterly = [](nlohmann::json& j) { j["params"]["departureWeather"]["wind1"]["winds6"] = 70; };
    EXPECT_EQ(Preview(c, easterly, "").Count("RUNWAY", RunwayForWind(70)), 1);
    EXPECT_EQ(Preview(d, easterly, "--wind 180/10").Count("RUNWAY", RunwayForWind(180)), 1);
    ASSERT_NE(RunwayForWind(70), expected);
    ASSERT_NE(RunwayForWind(180), RunwayForWind(70));
}

namespace {

bool HasWord(const std::string& text, const std::string& word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        bool before = at == 0 || !isName(text[at - 1]);
        bool after = at + word.size() >= text.size() || !isName(text[at + word.size()]);
        if (before && after) return true;
    }
    return false;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The table row of docs/adventure-language.md that lists name in its first cell
// (letter case aside), or "".
std::string DocRow(const std::string& doc, const std::string& name) {
    std::istringstream in(doc);
    for (std::string line; std::getline(in, line);) {
        std::string upper = Upper(line);
        if (line.compare(0, 2, "| ") != 0) continue;
        for (size_t at = upper.find("`" + name); at != std::string::npos && at < line.find(" | ");
             at = upper.find("`" + name, at + 1)) {
            char next = at + 1 + name.size() < line.size() ? line[at + 1 + name.size()] : ' ';
            if (!std::isalnum(static_cast<unsigned char>(next)) && next != '_') return line;
        }
    }
    return "";
}

// Whether a line of the text opens with the statement word.
bool UsesStatement(const std::string& text, const std::string& word) {
    for (const AdventureLine& line : SplitAdventure(text))
        if (!line.tokens.empty() && line.tokens[0].kind == TokenKind::Word && Upper(line.tokens[0].text) == word)
            return true;
    return false;
}

// The generated half and the table cells of a row: | name | generated half | templates | meaning |
void ExpectColumns(const std::string& row, const std::string& name, bool byGenerated, bool byTemplates) {
    std::vector<std::string> cells;
    std::istringstream cellsIn(row);
    for (std::string cell; std::getline(cellsIn, cell, '|');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 5u) << row;
    EXPECT_EQ(cells[2], byGenerated ? " yes " : " no ") << name;
    EXPECT_EQ(cells[3], byTemplates ? " yes " : " no ") << name;
}

}  // namespace

TEST(SampleFlow, LanguagePageListsEveryBuiltInTheSamplesUse) {
    // The generated half: the example's script without the template text in it.
    TempDir dir;
    std::string command = "cd '" + dir.path + "' && '" + ADVTWK2_CLI_PATH + "' generate '" + kExampleDir +
                          "/eddf-lfpg.json' -o s.adv --seed 1 --takeoff-announce --landing-announce >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string generated = ReadFileBytes(dir.file("s.adv")), templates;
    for (size_t at; (at = generated.find("\r\n")) != std::string::npos;) generated.erase(at, 1);
    for (int k = 0; k < 4; ++k) {
        std::string text = ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/sample-host/system/twk2_" +
                                         std::to_string(k) + ".txt");
        templates += text;
        size_t at = generated.find(text);
        ASSERT_NE(at, std::string::npos) << k;
        generated.erase(at, text.size());
    }
    std::string doc = ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/docs/adventure-language.md");
    int listed = 0;
    for (int i = 0; i < kAdventureBuiltinCount; ++i) {
        std::string name = kAdventureBuiltins[i].name;
        bool byGenerated = HasWord(generated, name), byTemplates = HasWord(templates, name);
        if (!byGenerated && !byTemplates) continue;
        std::string row = DocRow(doc, name);
        ASSERT_FALSE(row.empty()) << name << " is used but not listed";
        ++listed;
        ExpectColumns(row, name, byGenerated, byTemplates);
        if (!byGenerated) {
            EXPECT_NE(row.find("*assumed name"), std::string::npos) << name;
        }
    }
    EXPECT_GE(listed, 14);
    // The statements, by the word a line opens with.
    for (int i = 0; i < kAdventureStatementCount; ++i) {
        std::string word = kAdventureStatements[i].word;
        bool byGenerated = UsesStatement(generated, word), byTemplates = UsesStatement(templates, word);
        if (!byGenerated && !byTemplates) continue;
        std::string row = DocRow(doc, word);
        ASSERT_FALSE(row.empty()) << word << " is used but not listed";
        // A row that lists several statements says yes where any of them is used.
        if (row.find("` / `") == std::string::npos && row.find("`, `") == std::string::npos)
            ExpectColumns(row, word, byGenerated, byTemplates);
    }
}

TEST(SampleFlow, FinalCourseSeenInsideTheFixFromEitherSideOfNorth) {
    // The sample flow clears the approach near the final approach fix or once the
    // aircraft is on the final course: a pilot who joins the localiser inside the fix
    // is cleared too. The runway at 50 N 7.2 E, final approach fix 10 nm out.
    TestFlight f = MakeFlight({3, false, false, false, false});
    Loaded run(&f);
    SetVariable(&run.m, "arrRwyLat", 50.0);
    SetVariable(&run.m, "arrRwyLon", 7.2);
    SetVariable(&run.m, "faDist", 10);
    struct Case {
        double approachHeading, radial, nm;
        int onFinal;
    } cases[] = {
        {270, 90, 5, 1},     // inside the fix, on the course
        {270, 97, 5, 1},     // 7 degrees off: still on it
        {270, 105, 5, 0},    // 15 degrees off
        {270, 90, 11.5, 1},  // just beyond the fix
        {270, 90, 13, 0},    // too far out
        {270, 270, 5, 0},    // beyond the runway's far end
        {355, 175, 5, 1},    // across north: radial 175 is the reciprocal of 355
        {5, 185, 5, 1},
        {5, 355, 5, 0},
    };
    for (const Case& c : cases) {
        double lat = 0, lon = 0;
        // DestinationPoint turns its bearing counter-clockwise.
        DestinationPoint(50.0, 7.2, 360 - c.radial, c.nm, lat, lon);
        run.m.world.planeLat = lat;
        run.m.world.planeLon = lon;
        SetVariable(&run.m, "ApproachHdg", c.approachHeading);
        run.Call("WatchFinalCourse");
        EXPECT_EQ(run.Get("onFinal"), c.onFinal) << c.approachHeading << " " << c.radial << " " << c.nm;
        EXPECT_GE(run.Get("finalOffset"), -180);
        EXPECT_LE(run.Get("finalOffset"), 180);
    }
}

TEST(SampleFlow, NoDescentClearanceBeforeCruiseWhenTheDepartureStepsDown) {
    // The departure's second fix planned below its first: the aircraft steps down on
    // the climb-out, which is no top of descent.
    TempDir dir;
    int highest = 0;
    Flown f = Preview(dir, [&](nlohmann::json& j) {
        j["legs"][1]["altitude"] = 8000;
        j["legs"][2]["altitude"] = 4000;
        for (const auto& leg : j["legs"]) highest = std::max(highest, leg["altitude"].get<int>());
    }, "");
    // The first moment at the highest planned altitude: levelling off, or passing a
    // checkpoint there.
    int cruise = -1;
    std::string at = "at " + std::to_string(highest) + " ft";
    for (const Line& l : f.lines)
        if (cruise < 0 && l.kind == "AIRCRAFT" && l.text.size() >= at.size() &&
            l.text.compare(l.text.size() - at.size(), at.size(), at) == 0)
            cruise = l.seconds;
    ASSERT_GT(cruise, 0) << f.out;
    EXPECT_GT(f.At("PRINT", "Descend to the arrival altitude"), cruise) << f.out;
}
