// End to end on the real navigation database (fetched by scripts/navdata.sh, which the
// test command runs first): plan, generate, check and preview EDDF-LFPG and KSFO-KLAX,
// and hold the runway tables, frequencies and localisers against the data's own rows,
// read here with a plain scan of the files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "plan/nav_data.h"
#include "tests/support/test_support.h"

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// Calls each(line) for every line of a gzipped or plain file.
template <typename Each>
void ScanLines(const std::string& path, Each each) {
    gzFile f = gzopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    std::vector<char> buffer(1 << 16);
    std::string line;
    while (gzgets(f, buffer.data(), static_cast<int>(buffer.size()))) {
        line += buffer.data();
        if (line.empty() || line.back() != '\n') continue;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        each(line);
        line.clear();
    }
    gzclose(f);
}

struct AirportRows {
    std::vector<std::vector<std::string>> runways;      // row 100 words
    std::map<int, std::vector<std::string>> frequencies;  // row -> "127.12", in file order
    std::map<std::string, std::pair<int, std::string>> localisers;  // runway -> row, "110.35"
};

std::string Mhz(const std::string& tenKhz) {
    int v = std::stoi(tenKhz);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", v / 100, v % 100);
    return text;
}

std::map<std::string, AirportRows> ScanData(const NavDataFiles& files, const std::vector<std::string>& idents) {
    std::map<std::string, AirportRows> rows;
    std::string current;
    ScanLines(files.apt, [&](const std::string& line) {
        std::vector<std::string> w = Words(line);
        if (w.empty()) return;
        if (w[0] == "1" || w[0] == "16" || w[0] == "17") {
            current = w.size() > 4 && std::find(idents.begin(), idents.end(), w[4]) != idents.end() ? w[4] : "";
            return;
        }
        if (current.empty()) return;
        if (w[0] == "100") rows[current].runways.push_back(w);
        if (w[0].size() == 2 && w[0] >= "50" && w[0] <= "56" && w.size() > 1)
            rows[current].frequencies[std::stoi(w[0])].push_back(Mhz(w[1]));
    });
    ScanLines(files.nav, [&](const std::string& line) {
        std::vector<std::string> w = Words(line);
        if (w.size() < 10 || (w[0] != "4" && w[0] != "5")) return;
        auto it = rows.find(w[8]);
        if (it == rows.end()) return;
        auto& loc = it->second.localisers[w[9]];
        if (loc.first == 0 || (w[0] == "4" && loc.first == 5)) loc = {std::stoi(w[0]), Mhz(w[4])};
    });
    return rows;
}

std::string Quote(const std::string& text) { return "'" + text + "'"; }

int Run(const TempDir& dir, const std::string& args, std::string* out) {
    std::string command = "cd " + Quote(dir.path) + " && SOURCE_DATE_EPOCH=1767225600 " +
                          Quote(ADVTWK2_CLI_PATH) + " " + args + " >run.out 2>run.err </dev/null";
    int raw = std::system(command.c_str());
    *out = ReadFileBytes(dir.file("run.out")) + ReadFileBytes(dir.file("run.err"));
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::map<std::string, std::vector<std::string>> IniSections(const std::string& text) {
    std::map<std::string, std::vector<std::string>> sections;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        sections[section].push_back(line.substr(line.find('=') + 1));
    }
    return sections;
}

void CheckFlight(const std::string& route, const std::string& dep, const std::string& arr) {
    NavDataFiles files;
    std::string dataDir;
    if (!LocateNavData("", &files, &dataDir)) GTEST_SKIP() << "no navigation data: run scripts/navdata.sh";
    std::map<std::string, AirportRows> rows = ScanData(files, {dep, arr});
    ASSERT_EQ(rows.count(dep), 1u);
    ASSERT_EQ(rows.count(arr), 1u);

    TempDir dir;
    std::string out;
    ASSERT_EQ(Run(dir, "plan " + Quote(route) + " -o flight.json --callsign Speedbird --registration GEUUA", &out), 0)
        << out;
    auto ini = IniSections(ReadFileBytes(dir.file("flight.ini")));
    // Departure: every runway end of the rows 100, in order, with its length.
    std::vector<std::string> depEnds;
    for (const auto& r : rows[dep].runways) {
        depEnds.push_back(r[8]);
        depEnds.push_back(r[17]);
    }
    ASSERT_EQ(ini["DEPARTURE_RWY"].size(), depEnds.size());
    for (size_t i = 0; i < depEnds.size(); ++i) {
        std::vector<std::string> v = Words(ini["DEPARTURE_RWY"][i]);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_EQ(v[0], depEnds[i]);
        int heading = std::stoi(v[1]);
        EXPECT_GE(heading, 1);
        EXPECT_LE(heading, 360);
        // The designator is the magnetic heading in tens of degrees.
        int named = std::stoi(depEnds[i]) * 10;
        int gap = std::abs(heading - named);
        EXPECT_LE(std::min(gap, 360 - gap), 10) << ini["DEPARTURE_RWY"][i];
    }
    // Arrival: each end's threshold, localiser frequency and aid from the data.
    std::vector<std::vector<std::string>> arrEnds;
    for (const auto& r : rows[arr].runways) {
        arrEnds.push_back({r[8], r[9], r[10], r[11]});
        arrEnds.push_back({r[17], r[18], r[19], r[20]});
    }
    ASSERT_EQ(ini["ARRIVAL_RWY"].size(), arrEnds.size());
    int withIls = 0;
    for (size_t i = 0; i < arrEnds.size(); ++i) {
        std::vector<std::string> v = Words(ini["ARRIVAL_RWY"][i]);
        ASSERT_GE(v.size(), 8u) << ini["ARRIVAL_RWY"][i];
        EXPECT_EQ(v[0], arrEnds[i][0]);
        if (std::stod(arrEnds[i][3]) == 0.0) {
            EXPECT_NEAR(std::stod(v[5]), std::stod(arrEnds[i][1]), 1e-6);
            EXPECT_NEAR(std::stod(v[6]), std::stod(arrEnds[i][2]), 1e-6);
        }
        auto loc = rows[arr].localisers.find(arrEnds[i][0]);
        if (loc == rows[arr].localisers.end()) {
            EXPECT_EQ(v[7], "0") << ini["ARRIVAL_RWY"][i];
            continue;
        }
        ++withIls;
        EXPECT_EQ(v[7], loc->second.second) << ini["ARRIVAL_RWY"][i];
        ASSERT_EQ(v.size(), 9u);
        EXPECT_EQ(v[8], loc->second.first == 4 ? "ILS" : "LLZ");
    }
    EXPECT_GT(withIls, 0);

    nlohmann::json flight = nlohmann::json::parse(ReadFileBytes(dir.file("flight.json")));
    const auto& p = flight["params"];
    auto first = [&](const std::string& a, int row) {
        const auto& f = rows[a].frequencies;
        return f.count(row) ? f.at(row).front() : std::string("0");
    };
    EXPECT_EQ(p["atisDepartureFreq"], first(dep, 50));
    EXPECT_EQ(p["groundDepartureFreq"], first(dep, 53));
    EXPECT_EQ(p["towerDepartureFreq"], first(dep, 54));
    EXPECT_EQ(p["atisArrivalFreq"], first(arr, 50));
    EXPECT_EQ(p["groundArrivalFreq"], first(arr, 53));
    EXPECT_EQ(p["towerArrivalFreq"], first(arr, 54));
    EXPECT_EQ(p["approachArrivalFreq"], first(arr, 55));
    EXPECT_EQ(flight["legs"].front()["ident"], dep);
    EXPECT_EQ(flight["legs"].back()["ident"], arr);
    EXPECT_FALSE(flight["centers"].empty());

    ASSERT_EQ(Run(dir, "generate flight.json -o flight.adv --seed 7 --no-takeoff-announce --no-landing-announce", &out),
              0)
        << out;
    EXPECT_EQ(Run(dir, "check flight.adv", &out), 0) << out;
    EXPECT_TRUE(out.empty()) << out;
    ASSERT_EQ(Run(dir, "preview flight.json --seed 7 --wind 250/8", &out), 0) << out;
    EXPECT_NE(out.find("touchdown at " + arr), std::string::npos) << out;
    // The same in one step, from the route.
    ASSERT_EQ(Run(dir, "generate " + Quote(route) + " -o direct.adv --seed 7 --no-takeoff-announce --no-landing-announce",
                  &out),
              0)
        << out;
    EXPECT_EQ(ReadFileBytes(dir.file("direct.ini")), ReadFileBytes(dir.file("flight.ini")));
}

}  // namespace

TEST(PlanRealData, FrankfurtToParis) { CheckFlight("EDDF SOBRA NTM DIK REM LFPG", "EDDF", "LFPG"); }

TEST(PlanRealData, SanFranciscoToLosAngeles) {
    CheckFlight("KSFO SFO OSI SNS PRB RZS FIM LAX KLAX", "KSFO", "KLAX");
}
