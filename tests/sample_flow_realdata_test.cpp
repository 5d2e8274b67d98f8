// The sample flow on planned real flights in several regions, checked and previewed:
// every call of the flight in its order with its values, at the moment a pilot expects
// it. Skipped without the navigation data (scripts/navdata.sh).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plan/nav_data.h"
#include "tests/support/program_run.h"
#include "tests/support/plan_fixture.h"
#include "tests/support/test_support.h"

namespace {

struct Line {
    int seconds;
    std::string kind, text;
};

struct Heard {
    int seconds;
    std::string speaker, words;
};

struct Flight {
    std::vector<Line> lines;
    std::vector<Heard> heard;
    std::string out;
    int At(const std::string& kind, const std::string& start) const {
        for (const Line& l : lines)
            if (l.kind == kind && l.text.compare(0, start.size(), start) == 0) return l.seconds;
        return -1;
    }
    // The first HEARD line of a controller (or the pilot) whose words hold part.
    const Heard* First(const std::string& part, bool pilot = false) const {
        for (const Heard& h : heard)
            if ((h.speaker == "pilot") == pilot && h.words.find(part) != std::string::npos) return &h;
        return nullptr;
    }
    const Heard* First(const std::regex& pattern, bool pilot) const {
        for (const Heard& h : heard)
            if ((h.speaker == "pilot") == pilot && std::regex_search(h.words, pattern)) return &h;
        return nullptr;
    }
};

Flight Parse(const std::string& out) {
    Flight f;
    f.out = out;
    std::istringstream in(out);
    for (std::string s; std::getline(in, s);) {
        if (s.size() < 20 || s[0] != '[') continue;
        int seconds = std::stoi(s.substr(1, 2)) * 3600 + std::stoi(s.substr(4, 2)) * 60 + std::stoi(s.substr(7, 2));
        std::string rest = s.substr(11);
        size_t blank = rest.find(' ');
        std::string kind = rest.substr(0, blank);
        size_t text = rest.find_first_not_of(' ', blank);
        f.lines.push_back({seconds, kind, text == std::string::npos ? "" : rest.substr(text)});
        const std::string& t = f.lines.back().text;
        size_t colon = t.find(": ");
        if (kind == "HEARD" && colon != std::string::npos)
            f.heard.push_back({seconds, t.substr(0, colon), t.substr(colon + 2)});
    }
    return f;
}

const std::map<std::string, int> kDigits = {{"Zero", 0}, {"One", 1},   {"Two", 2},   {"Tree", 3}, {"Fower", 4},
                                            {"Fife", 5}, {"Six", 6},   {"Seven", 7}, {"Eight", 8}, {"Niner", 9}};

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        while (!w.empty() && w.back() == ',') w.pop_back();
        words.push_back(w);
    }
    return words;
}

// The number said by the digit words from words[at] on; -1 if none.
int DigitsAt(const std::vector<std::string>& words, size_t at) {
    int n = -1;
    for (; at < words.size() && kDigits.count(words[at]); ++at) n = (n < 0 ? 0 : n * 10) + kDigits.at(words[at]);
    return n;
}

// The tail wind component in knots of a clearance's wind on a runway heading; 0 calm.
double TailWind(const std::string& clearance, double heading) {
    std::vector<std::string> w = Words(clearance);
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        if (w[i] != "wind") continue;
        if (w[i + 1] == "calm") return 0;
        int direction = DigitsAt(w, i + 1);
        size_t k = i + 1;
        while (k < w.size() && kDigits.count(w[k])) ++k;
        int knots = DigitsAt(w, k + 1);  // after "degrees" or "at"
        if (direction < 0 || knots < 0) return 1e9;
        return -knots * std::cos((direction - heading) * M_PI / 180.0);
    }
    return 1e9;
}

// The heading the RUNWAY line gives after `which` ("initial heading", "approach heading").
double RunwayHeading(const Flight& f, const std::string& line, const std::string& which) {
    for (const Line& l : f.lines) {
        if (l.kind != "RUNWAY" || l.text.compare(0, line.size(), line) != 0) continue;
        size_t at = l.text.find(which);
        if (at != std::string::npos) return std::stod(l.text.substr(at + which.size() + 1));
    }
    return -1;
}

// The frequency words closing a hand-off: the digit words and decimal or point.
std::string FrequencyWords(const std::string& words) {
    std::vector<std::string> w = Words(words);
    size_t from = w.size();
    while (from > 0 && (kDigits.count(w[from - 1]) || w[from - 1] == "decimal" || w[from - 1] == "point")) --from;
    std::string text;
    for (size_t i = from; i < w.size(); ++i) text += w[i] + " ";
    return text;
}

struct Case {
    const char* name;
    const char* route;
    const char* options;
};

void CheckFlight(const Case& c, const std::string& dataDir) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ProgramResult r = RunAdvtwk2(dir.path, std::string("preview ") + ShellQuote(c.route) + " " + c.options +
                                               " --navdata " + ShellQuote(dataDir) + " --seed 1");
    ASSERT_EQ(r.status, 0) << r.err;
    Flight f = Parse(r.out);
    ASSERT_FALSE(f.heard.empty()) << r.out;
    // The script the preview ran, written as generate writes it, has no fault.
    ProgramResult generated =
        RunAdvtwk2(dir.path, std::string("generate ") + ShellQuote(c.route) + " -o f.adv " + c.options +
                                   " --navdata " + ShellQuote(dataDir) + " --seed 1");
    ASSERT_EQ(generated.status, 0) << generated.err;
    ProgramResult checked = RunAdvtwk2(dir.path, "check f.adv");
    EXPECT_EQ(checked.status, 0) << checked.out;
    for (const Heard& h : f.heard) {
        EXPECT_EQ(h.words.find('['), std::string::npos) << "a sound without a phrase: " << h.words;
        EXPECT_TRUE(h.speaker == "pilot" || std::regex_match(h.speaker, std::regex("controller[0-7]"))) << h.speaker;
        // The top of climb and the descent point are never named.
        EXPECT_FALSE(std::regex_search(h.words, std::regex("(Tango Oscar Charlie|Bravo Oscar Delta)(,|$)")))
            << h.words;
    }

    // Every call of the phase table, in its order.
    const char* calls[] = {", cleared to ",  ", taxi to",   ", cleared for take-off", "radar contact",
                           ", descend",      ", cleared (ILS|localiser|localizer|VOR|visual)", "established",
                           ", cleared to land", ", taxi to the gate"};
    int last = -1;
    for (const char* call : calls) {
        const Heard* h = f.First(std::regex(call), std::string(call) == "established");
        ASSERT_NE(h, nullptr) << call << "\n" << r.out;
        EXPECT_GE(h->seconds, last) << call;
        last = h->seconds;
    }
    // The clearance gives runway, level and squawk; the descent a level.
    const Heard* clearance = f.First(", cleared to ");
    EXPECT_TRUE(std::regex_search(clearance->words, std::regex(", runway [A-Z][a-z]+ [A-Z][a-z]+")));
    EXPECT_TRUE(std::regex_search(clearance->words, std::regex("(flight level|thousand feet)")));
    EXPECT_TRUE(std::regex_search(clearance->words, std::regex(", squawk( [A-Z][a-z]+){4}$")));
    EXPECT_TRUE(std::regex_search(f.First(", descend")->words, std::regex("(flight level|thousand feet)")));

    // The take-off roll after its clearance; no tail wind above 5 knots either end.
    const Heard* takeOff = f.First(", cleared for take-off");
    EXPECT_GT(f.At("AIRCRAFT", "take-off roll"), takeOff->seconds);
    EXPECT_LE(TailWind(takeOff->words, RunwayHeading(f, "departure runway", "initial heading")), 5.0) << takeOff->words;
    const Heard* landing = f.First(", cleared to land");
    EXPECT_LE(TailWind(landing->words, RunwayHeading(f, "arrival runway", "approach heading")), 5.0) << landing->words;

    // "Established" within 30 s of the aircraft being established.
    int established = f.At("AIRCRAFT", "established on the final approach");
    ASSERT_GT(established, 0);
    EXPECT_GE(f.First("established", true)->seconds, established);
    EXPECT_LE(f.First("established", true)->seconds, established + 30);

    // No hand-off within 2 minutes of radar contact or of the last, none to the
    // frequency in use.
    int previous = f.First("radar contact")->seconds;
    std::string inUse = FrequencyWords(f.First(", contact departure") ? f.First(", contact departure")->words : "");
    for (const Heard& h : f.heard) {
        if (h.speaker == "pilot" || h.words.find(", contact ") == std::string::npos) continue;
        if (h.words.find("contact departure") != std::string::npos || h.words.find("contact tower") != std::string::npos ||
            h.words.find("contact ground") != std::string::npos)
            continue;
        EXPECT_GE(h.seconds, previous + 120) << h.words;
        EXPECT_NE(FrequencyWords(h.words), inUse) << h.words;
        previous = h.seconds;
        inUse = FrequencyWords(h.words);
    }

    // The descent at the descent point (passed within 30 s, the checkpoint counting as
    // passed 2 nm before it), never before the top of climb.
    int descent = f.First(", descend")->seconds;
    int toc = -1, bod = -1;
    for (const Line& l : f.lines) {
        if (l.kind != "AIRCRAFT") continue;
        if (std::regex_search(l.text, std::regex("^passing checkpoint [0-9]+ TOC "))) toc = l.seconds;
        if (std::regex_search(l.text, std::regex("^passing checkpoint [0-9]+ BOD "))) bod = l.seconds;
    }
    if (toc > 0) {
        EXPECT_GE(descent, toc - 30) << r.out;
    }
    if (bod > 0) {
        EXPECT_GE(descent, bod - 30) << r.out;
        EXPECT_LE(descent, bod + 30) << r.out;
    }
}

}  // namespace

TEST(SampleFlowRealData, EveryCallInOrderWithItsValuesOnFlightsOfSeveralRegions) {
    NavDataFiles files;
    std::string dataDir;
    if (!LocateRealNavData(&files, &dataDir)) GTEST_SKIP() << "no navigation data: run scripts/navdata.sh";
    const Case cases[] = {
        {"README", "KSFO SFO OSI SNS PRB RZS FIM LAX KLAX", "--aircraft A320 --callsign United --flight-number 1234"},
        {"YMML", "YSSY SY H65 CB J42 AY DCT MNG H50 ML YMML",
         "--aircraft B738 --callsign Qantas --flight-number 401 --metar-dep 'YSSY 011200Z 16015KT 9999 Q1015' "
         "--metar-arr 'YMML 011300Z 27018G28KT 9999 Q1012'"},
        {"RJBB", "RJTT XAC V17 SKE RJBB",
         "--aircraft B738 --callsign Nippon --flight-number 21 --metar-dep 'RJTT 011200Z 34012KT 9999 Q1020' "
         "--metar-arr 'RJBB 011300Z 24010KT 9999 Q1018'"},
        {"OOMS", "OMDB DUB DCT TAPRA M762 ALMOG L764 MCT OOMS", "--aircraft B77W --callsign Emirates --flight-number 863"},
        {"KJFK", "KBOS KJFK", "--aircraft A320 --callsign JetBlue --flight-number 1000"},
        {"KBOS", "KJFK KBOS", "--aircraft A320 --callsign JetBlue --flight-number 1001"},
        {"EGLL-EIDW", "EGLL CPT UL9 STU DCT LIFFY UL975 DUB EIDW",
         "--aircraft A320 --callsign Shamrock --flight-number 155 --metar-dep 'EGLL 011200Z 24012KT 9999 Q1010' "
         "--metar-arr 'EIDW 011300Z 28015KT 9999 Q1008'"},
    };
    for (const Case& c : cases) CheckFlight(c, dataDir);
}
