// End to end on the real navigation database (fetched by scripts/navdata.sh, which the
// test command runs first): plan, generate, check and preview EDDF-LFPG and KSFO-KLAX,
// and hold the runway tables, frequencies, localisers and airways against the data's
// own rows, read here with a plain scan of the files and worked out with the test's own
// great-circle geometry.
#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "plan/flight_plan.h"
#include "plan/nav_data.h"
#include "standin/flight_file.h"
#include "tests/support/center_choice.h"
#include "tests/support/plan_fixture.h"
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

// ---- the test's own geometry on a sphere ----

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kMeanEarthMetres = 6371000.0;
constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kFeetPerNm = 1852.0 / 0.3048;
// The documents fix no earth radius for the planner's distances; the spheres in use
// (6366.7 km for a nautical mile per arc minute to 6378.1 km at the equator) lie
// within this fraction of the mean radius.
constexpr double kRadiusSpread = 0.002;

// The initial true course, degrees in [0, 360).
double Course(double lat1, double lon1, double lat2, double lon2) {
    double p1 = lat1 * kRad, p2 = lat2 * kRad, dl = (lon2 - lon1) * kRad;
    double c = std::atan2(std::sin(dl) * std::cos(p2),
                          std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl)) / kRad;
    return c < 0 ? c + 360.0 : c;
}

// The central angle between two positions, radians (haversine).
double Arc(double lat1, double lon1, double lat2, double lon2) {
    double dp = (lat2 - lat1) * kRad, dl = (lon2 - lon1) * kRad;
    double h = std::sin(dp / 2) * std::sin(dp / 2) +
               std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2 * std::asin(std::sqrt(h));
}

// The point an arc of angle radians from the first position towards the second.
void Along(double lat1, double lon1, double lat2, double lon2, double angle, double* lat, double* lon) {
    double total = Arc(lat1, lon1, lat2, lon2);
    double a = std::sin(total - angle) / std::sin(total), b = std::sin(angle) / std::sin(total);
    double p1 = lat1 * kRad, l1 = lon1 * kRad, p2 = lat2 * kRad, l2 = lon2 * kRad;
    double x = a * std::cos(p1) * std::cos(l1) + b * std::cos(p2) * std::cos(l2);
    double y = a * std::cos(p1) * std::sin(l1) + b * std::cos(p2) * std::sin(l2);
    double z = a * std::sin(p1) + b * std::sin(p2);
    *lat = std::atan2(z, std::hypot(x, y)) / kRad;
    *lon = std::atan2(y, x) / kRad;
}

// How far apart two headings are, degrees in [0, 180].
double HeadingGap(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// A heading written as whole degrees is at most half a degree from the exact one.
constexpr double kWholeDegree = 0.5 + 1e-9;

// ---- the data's rows ----

struct RunwayEnd {
    std::string name;
    double lat, lon;       // the end of the runway
    double displacedM;     // its displaced threshold, metres
    double otherLat, otherLon;
};

struct AirportRows {
    double elevation = 0;
    std::vector<RunwayEnd> ends;                          // both ends of each row 100, in order
    std::map<int, std::vector<std::string>> frequencies;  // row -> "127.12", in file order
    std::map<std::string, std::pair<int, std::string>> localisers;  // runway -> row, "110.35"
    std::map<std::string, double> localiserCourses;                  // runway -> true course, degrees
    std::map<std::string, double> glideSlopes;                       // runway -> angle, degrees
};

struct Vor {
    double lat, lon, variation;  // east positive
};

struct DataRows {
    std::map<std::string, AirportRows> airports;
    std::vector<Vor> vors;
};

std::string Mhz(const std::string& tenKhz) {
    int v = std::stoi(tenKhz);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", v / 100, v % 100);
    return text;
}

void AddRunway(AirportRows* airport, const std::vector<std::string>& w) {
    auto d = [&](size_t i) { return std::stod(w[i]); };
    airport->ends.push_back({w[8], d(9), d(10), d(11), d(18), d(19)});
    airport->ends.push_back({w[17], d(18), d(19), d(20), d(9), d(10)});
}

DataRows ScanData(const NavDataFiles& files, const std::vector<std::string>& idents) {
    DataRows data;
    auto& rows = data.airports;
    std::string current;
    ScanLines(files.apt, [&](const std::string& line) {
        std::vector<std::string> w = Words(line);
        if (w.empty()) return;
        if (w[0] == "1" || w[0] == "16" || w[0] == "17") {
            current = w.size() > 4 && std::find(idents.begin(), idents.end(), w[4]) != idents.end() ? w[4] : "";
            if (!current.empty()) rows[current].elevation = std::stod(w[1]);
            return;
        }
        if (current.empty()) return;
        if (w[0] == "100") AddRunway(&rows[current], w);
        if (w[0].size() == 2 && w[0] >= "50" && w[0] <= "56" && w.size() > 1)
            rows[current].frequencies[std::stoi(w[0])].push_back(Mhz(w[1]));
    });
    ScanLines(files.nav, [&](const std::string& line) {
        std::vector<std::string> w = Words(line);
        if (w.size() >= 9 && w[0] == "3") data.vors.push_back({std::stod(w[1]), std::stod(w[2]), std::stod(w[6])});
        if (w.size() < 10 || (w[0] != "4" && w[0] != "5" && w[0] != "6")) return;
        auto it = rows.find(w[8]);
        if (it == rows.end()) return;
        if (w[0] == "6") {
            // The bearing field carries the angle in hundredths of a degree in front of
            // the three integer digits of the bearing (300069.590: 3.00 degrees, 069.590).
            if (w.size() >= 11) it->second.glideSlopes.emplace(w[9], std::floor(std::stod(w[6]) / 1000.0) / 100.0);
            return;
        }
        auto& loc = it->second.localisers[w[9]];
        if (loc.first == 0 || (w[0] == "4" && loc.first == 5)) {
            loc = {std::stoi(w[0]), Mhz(w[4])};
            it->second.localiserCourses[w[9]] = std::stod(w[6]);
        }
    });
    return data;
}

// The airport's position: the middle of its first runway.
void AirportPosition(const AirportRows& a, double* lat, double* lon) {
    Along(a.ends[0].lat, a.ends[0].lon, a.ends[1].lat, a.ends[1].lon,
          Arc(a.ends[0].lat, a.ends[0].lon, a.ends[1].lat, a.ends[1].lon) / 2, lat, lon);
}

// The slaved variation of the VOR nearest the airport.
double NearestVorVariation(const DataRows& data, const AirportRows& a) {
    double lat, lon;
    AirportPosition(a, &lat, &lon);
    const Vor* best = nullptr;
    for (const Vor& v : data.vors)
        if (!best || Arc(lat, lon, v.lat, v.lon) < Arc(lat, lon, best->lat, best->lon)) best = &v;
    return best ? best->variation : 0.0;
}

// ---- running the program ----

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// The folder of the real data, which the program is told through FG_ROOT (the test's
// own cache folder holds no data).
std::string RealDataDir() {
    NavDataFiles files;
    std::string dir;
    return LocateRealNavData(&files, &dir) ? dir : "";
}

int Run(const TempDir& dir, const std::string& args, std::string* out, const std::string& env = "") {
    std::string command = "cd " + Quote(dir.path) + " && SOURCE_DATE_EPOCH=1767225600 FG_ROOT=" +
                          Quote(RealDataDir()) + " " + env + " " + Quote(ADVTWK2_CLI_PATH) + " " + args +
                          " >run.out 2>run.err </dev/null";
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

// Plans route into name.json and name.ini; fails the test when planning fails.
void Plan(const TempDir& dir, const std::string& route, const std::string& name, const std::string& options = "") {
    std::string out;
    std::string args = "plan " + Quote(route) + " -o " + name + ".json --callsign Speedbird --registration GEUUA";
    ASSERT_EQ(Run(dir, args + " " + options, &out), 0) << out;
}

nlohmann::json ReadFlight(const TempDir& dir, const std::string& name) {
    return nlohmann::json::parse(ReadFileBytes(dir.file(name + ".json")));
}

// ---- the checks ----

// The A320's runway lengths (the default aircraft, docs/plan.md): 7000 ft to take off,
// 5000 ft to land.
constexpr double kTakeoffFeet = 7000, kLandingFeet = 5000;

double EndFeet(const RunwayEnd& e) { return Arc(e.lat, e.lon, e.otherLat, e.otherLon) * kMeanEarthMetres * kFeetPerMetre; }

// The departure ends an A320 may use: at least 7000 ft end to end, the longest first
// (ends of one length in file order).
std::vector<RunwayEnd> DepartureEnds(const AirportRows& dep) {
    std::vector<RunwayEnd> ends;
    for (const RunwayEnd& e : dep.ends)
        if (EndFeet(e) >= kTakeoffFeet) ends.push_back(e);
    std::stable_sort(ends.begin(), ends.end(), [](const RunwayEnd& a, const RunwayEnd& b) {
        return std::lround(EndFeet(a)) > std::lround(EndFeet(b));
    });
    return ends;
}

// The arrival ends: 5000 ft from the threshold to the other end, and of the ends whose
// courses lie within 5 degrees, those with an ILS, else a localiser, else all.
std::vector<RunwayEnd> ArrivalEnds(const AirportRows& arr) {
    auto aid = [&](const RunwayEnd& e) {
        auto loc = arr.localisers.find(e.name);
        return loc == arr.localisers.end() ? 0 : loc->second.first == 4 ? 2 : 1;
    };
    std::vector<RunwayEnd> longEnough, ends;
    for (const RunwayEnd& e : arr.ends)
        if (EndFeet(e) - e.displacedM * kFeetPerMetre >= kLandingFeet) longEnough.push_back(e);
    for (const RunwayEnd& e : longEnough) {
        bool outdone = false;
        for (const RunwayEnd& o : longEnough)
            outdone = outdone || (aid(o) > aid(e) && HeadingGap(Course(o.lat, o.lon, o.otherLat, o.otherLon),
                                                                 Course(e.lat, e.lon, e.otherLat, e.otherLon)) <= 5.0);
        if (!outdone) ends.push_back(e);
    }
    return ends;
}

// Every usable runway end (DepartureEnds): the true course from the end to the other
// end plus the correction, as whole degrees 001 to 360, and the length end to end.
void CheckDepartureTable(const std::vector<std::string>& table, const AirportRows& dep, double correction) {
    std::vector<RunwayEnd> ends = DepartureEnds(dep);
    ASSERT_EQ(table.size(), ends.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const RunwayEnd& e = ends[i];
        std::vector<std::string> v = Words(table[i]);
        ASSERT_EQ(v.size(), 3u) << table[i];
        EXPECT_EQ(v[0], e.name);
        ASSERT_EQ(v[1].size(), 3u) << table[i];
        int heading = std::stoi(v[1]);
        EXPECT_GE(heading, 1) << table[i];
        EXPECT_LE(heading, 360) << table[i];
        double magnetic = Course(e.lat, e.lon, e.otherLat, e.otherLon) + correction;
        EXPECT_LE(HeadingGap(heading, magnetic), kWholeDegree) << table[i] << " against " << magnetic;
        double feet = Arc(e.lat, e.lon, e.otherLat, e.otherLon) * kMeanEarthMetres * kFeetPerMetre;
        EXPECT_NEAR(std::stod(v[2]), feet, 0.5 + kRadiusSpread * feet) << table[i];
    }
}

// Each end: the true course, the length, the final-approach fix 10 nm out at the glide
// path's height above the airport, the threshold past its displacement, the localiser.
void CheckArrivalTable(const std::vector<std::string>& table, const AirportRows& arr) {
    std::vector<RunwayEnd> ends = ArrivalEnds(arr);
    ASSERT_EQ(table.size(), ends.size());
    int withIls = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        const RunwayEnd& e = ends[i];
        std::vector<std::string> v = Words(table[i]);
        ASSERT_GE(v.size(), 8u) << table[i];
        EXPECT_EQ(v[0], e.name);
        // The localiser's course where the end has one (within 30 degrees), else the
        // runway's true course.
        double course = Course(e.lat, e.lon, e.otherLat, e.otherLon);
        auto locCourse = arr.localiserCourses.find(e.name);
        if (locCourse != arr.localiserCourses.end() && HeadingGap(locCourse->second, course) <= 30.0)
            course = locCourse->second;
        EXPECT_LE(HeadingGap(std::stod(v[1]), course), kWholeDegree) << table[i] << " against " << course;
        double arc = Arc(e.lat, e.lon, e.otherLat, e.otherLon);
        double feet = arc * kMeanEarthMetres * kFeetPerMetre;
        EXPECT_NEAR(std::stod(v[2]), feet, 0.5 + kRadiusSpread * feet) << table[i];

        EXPECT_EQ(v[3], "10") << table[i];
        auto gs = arr.glideSlopes.find(e.name);
        double angle = gs == arr.glideSlopes.end() ? 3.0 : gs->second;
        double height = arr.elevation + std::tan(angle * kRad) * 10 * kFeetPerNm;
        EXPECT_EQ(std::stoi(v[4]), static_cast<int>(std::lround(height / 100) * 100))
            << table[i] << " against " << height << " (" << angle << " degrees)";

        double moved = e.displacedM / kMeanEarthMetres, lat, lon;
        Along(e.lat, e.lon, e.otherLat, e.otherLon, moved, &lat, &lon);
        // Six decimals written, and the displacement's arc as uncertain as the radius.
        double written = 5e-7 + 1e-9, spread = kRadiusSpread * moved / kRad;
        EXPECT_NEAR(std::stod(v[5]), lat, written + spread) << table[i];
        EXPECT_NEAR(std::stod(v[6]), lon, written + spread / std::cos(lat * kRad)) << table[i];

        auto loc = arr.localisers.find(e.name);
        if (loc == arr.localisers.end()) {
            EXPECT_EQ(v[7], "0") << table[i];
            EXPECT_EQ(v.size(), 8u) << table[i];
            continue;
        }
        ++withIls;
        EXPECT_EQ(v[7], loc->second.second) << table[i];
        ASSERT_EQ(v.size(), 9u);
        EXPECT_EQ(v[8], loc->second.first == 4 ? "ILS" : "LLZ");
    }
    EXPECT_GT(withIls, 0);
}

// The first frequency of the first of these rows the airport has, else "0".
std::string FirstOf(const AirportRows& a, std::initializer_list<int> kinds) {
    for (int row : kinds) {
        auto it = a.frequencies.find(row);
        if (it != a.frequencies.end()) return it->second.front();
    }
    return "0";
}

void CheckFrequencies(const nlohmann::json& p, const AirportRows& dep, const AirportRows& arr) {
    EXPECT_EQ(p["atisDepartureFreq"], FirstOf(dep, {50}));
    EXPECT_EQ(p["clearanceFreq"], FirstOf(dep, {52, 53, 54, 51}));
    EXPECT_EQ(p["groundDepartureFreq"], FirstOf(dep, {53, 54, 51}));
    EXPECT_EQ(p["towerDepartureFreq"], FirstOf(dep, {54, 51}));
    EXPECT_EQ(p["departureFreq"], FirstOf(dep, {56, 55, 54, 51}));
    EXPECT_EQ(p["atisArrivalFreq"], FirstOf(arr, {50}));
    EXPECT_EQ(p["groundArrivalFreq"], FirstOf(arr, {53, 54, 51}));
    EXPECT_EQ(p["towerArrivalFreq"], FirstOf(arr, {54, 51}));
    EXPECT_EQ(p["approachArrivalFreq"], FirstOf(arr, {55, 54, 51}));
    EXPECT_EQ(p["flightServiceFreq"], "0");
    EXPECT_EQ(p["artccFreq"], "");
}

void CheckFlight(const std::string& route, const std::string& dep, const std::string& arr) {
    NavDataFiles files;
    std::string dataDir;
    if (!LocateRealNavData(&files, &dataDir)) GTEST_SKIP() << "no navigation data: run scripts/navdata.sh";
    DataRows data = ScanData(files, {dep, arr});
    ASSERT_EQ(data.airports.count(dep), 1u);
    ASSERT_EQ(data.airports.count(arr), 1u);
    const AirportRows& depRows = data.airports[dep];
    const AirportRows& arrRows = data.airports[arr];

    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(Plan(dir, route, "flight"));
    // The departure's correction is the one the planner gives that airport as an arrival.
    ASSERT_NO_FATAL_FAILURE(Plan(dir, arr + " " + dep, "back"));
    double depCorrection = ReadFlight(dir, "back")["headingCorrection"];
    auto ini = IniSections(ReadFileBytes(dir.file("flight.ini")));
    nlohmann::json flight = ReadFlight(dir, "flight");
    {
        SCOPED_TRACE("departure runways");
        CheckDepartureTable(ini["DEPARTURE_RWY"], depRows, depCorrection);
        // The departures' designators are the magnetic headings in tens of
        // degrees, near enough (KLAX's 06/24 pairs, at 072/252, are not).
        for (const std::string& r : ini["DEPARTURE_RWY"]) {
            std::vector<std::string> v = Words(r);
            EXPECT_LE(HeadingGap(std::stoi(v[1]), std::stoi(v[0]) * 10), 10) << r;
        }
    }
    {
        SCOPED_TRACE("arrival runways");
        CheckArrivalTable(ini["ARRIVAL_RWY"], arrRows);
    }
    CheckFrequencies(flight["params"], depRows, arrRows);
    {
        SCOPED_TRACE("the way back");
        auto back = IniSections(ReadFileBytes(dir.file("back.ini")));
        CheckDepartureTable(back["DEPARTURE_RWY"], arrRows, flight["headingCorrection"].get<double>());
        CheckArrivalTable(back["ARRIVAL_RWY"], depRows);
        CheckFrequencies(ReadFlight(dir, "back")["params"], arrRows, depRows);
    }
    EXPECT_EQ(flight["legs"].front()["ident"], dep);
    EXPECT_EQ(flight["legs"].back()["ident"], arr);
    EXPECT_FALSE(flight["centers"].empty());

    // Before the magnetic model's years, the variation is the nearest VOR's of the data.
    {
        SCOPED_TRACE("variation of the data's cycle");
        ASSERT_NO_FATAL_FAILURE(Plan(dir, route, "old", "--date 2013-10-01"));
        EXPECT_DOUBLE_EQ(ReadFlight(dir, "old")["headingCorrection"].get<double>(),
                         -NearestVorVariation(data, arrRows));
        CheckDepartureTable(IniSections(ReadFileBytes(dir.file("old.ini")))["DEPARTURE_RWY"], depRows,
                            -NearestVorVariation(data, depRows));
    }

    std::string out;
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

// ---- airways ----

struct AwyPoint {
    std::string ident;
    double lat, lon;
    bool operator<(const AwyPoint& o) const {
        return std::tie(ident, lat, lon) < std::tie(o.ident, o.lat, o.lon);
    }
};

// The points of awy.dat from one named point to another along the airway, over the
// fewest segments (breadth first over the airway's segments, either direction).
std::vector<AwyPoint> AirwayChain(const NavDataFiles& files, const std::string& airway, const std::string& from,
                                  const std::string& to) {
    std::map<AwyPoint, std::vector<AwyPoint>> next;
    ScanLines(files.awy, [&](const std::string& line) {
        std::vector<std::string> w = Words(line);
        if (w.size() < 10) return;
        std::istringstream names(w[9]);
        bool on = false;
        for (std::string name; std::getline(names, name, '-');) on = on || name == airway;
        if (!on) return;
        AwyPoint a{w[0], std::stod(w[1]), std::stod(w[2])}, b{w[3], std::stod(w[4]), std::stod(w[5])};
        next[a].push_back(b);
        next[b].push_back(a);
    });
    std::vector<AwyPoint> starts;
    for (const auto& n : next)
        if (n.first.ident == from) starts.push_back(n.first);
    EXPECT_EQ(starts.size(), 1u) << from << " on " << airway;
    if (starts.size() != 1) return {};
    std::map<AwyPoint, AwyPoint> came;
    std::vector<AwyPoint> queue{starts[0]};
    came.emplace(starts[0], starts[0]);
    for (size_t i = 0; i < queue.size(); ++i) {
        if (queue[i].ident == to) {
            std::vector<AwyPoint> chain{queue[i]};
            while (chain.back().ident != from) chain.push_back(came.at(chain.back()));
            std::reverse(chain.begin(), chain.end());
            return chain;
        }
        for (const AwyPoint& n : next[queue[i]])
            if (came.emplace(n, queue[i]).second) queue.push_back(n);
    }
    ADD_FAILURE() << to << " not reached from " << from << " on " << airway;
    return {};
}

struct AirwayCase {
    const char* dep;
    const char* from;
    const char* airway;
    const char* to;
    const char* arr;
};

}  // namespace

TEST(PlanRealData, FrankfurtToParis) { CheckFlight("EDDF SOBRA NTM DIK REM LFPG", "EDDF", "LFPG"); }

TEST(PlanRealData, SanFranciscoToLosAngeles) {
    CheckFlight("KSFO SFO OSI SNS PRB RZS FIM LAX KLAX", "KSFO", "KLAX");
}

TEST(PlanRealData, AirwayExpandsIntoItsPoints) {
    NavDataFiles files;
    std::string dataDir;
    if (!LocateRealNavData(&files, &dataDir)) GTEST_SKIP() << "no navigation data: run scripts/navdata.sh";
    ASSERT_FALSE(files.awy.empty());
    // Frankfurt to Munich along L603, 15 segments, and back the other way.
    const AirwayCase cases[] = {
        {"EDDF", "DEGOM", "L603", "MUN", "EDDM"},
        {"EDDM", "MUN", "L603", "DEGOM", "EDDF"},
    };
    for (const AirwayCase& c : cases) {
        std::string route = std::string(c.dep) + " " + c.from + " " + c.airway + " " + c.to + " " + c.arr;
        SCOPED_TRACE(route);
        std::vector<AwyPoint> chain = AirwayChain(files, c.airway, c.from, c.to);
        ASSERT_GT(chain.size(), 2u);
        TempDir dir;
        ASSERT_NO_FATAL_FAILURE(Plan(dir, route, "flight"));
        nlohmann::json flight = ReadFlight(dir, "flight");
        std::vector<nlohmann::json> points;
        for (const auto& leg : flight["legs"])
            if (leg["type"] != 11 && leg["type"] != 12) points.push_back(leg);
        ASSERT_EQ(points.size(), chain.size() + 2);
        EXPECT_EQ(points.front()["ident"], c.dep);
        EXPECT_EQ(points.back()["ident"], c.arr);
        for (size_t i = 0; i < chain.size(); ++i) {
            const nlohmann::json& leg = points[i + 1];
            EXPECT_EQ(leg["ident"], chain[i].ident) << i;
            EXPECT_DOUBLE_EQ(leg["latitude"].get<double>(), chain[i].lat) << chain[i].ident;
            EXPECT_DOUBLE_EQ(leg["longitude"].get<double>(), chain[i].lon) << chain[i].ident;
        }
    }
}

// Routes of several regions as a dispatcher plans them: no top-of-climb leg, the
// latitude/longitude points in ARINC 424's short forms, the route points overhead the
// airports left out (SFO and LAX lie within 2 nm of their airports), an airway entered
// at its own aid of a shared name (BNO: the VOR on UL726, not the nearer NDB), a cruise
// level of the direction (odd thousands eastbound) whose climb and descent fit, and at
// KBOS only runways an A320 can land on: not 14/32 (4990 ft), 15L/33R (2557 ft), nor
// 04L/22R beside the ILS ends 04R/22L.
TEST(PlanRealData, RoutesADispatcherWouldFile) {
    NavDataFiles files;
    std::string dataDir;
    if (!LocateRealNavData(&files, &dataDir)) GTEST_SKIP() << "no navigation data: run scripts/navdata.sh";
    struct Case {
        const char* route;
        std::vector<std::string> idents;  // the legs but the descent point
        bool eastbound;
        std::vector<std::string> arrivals;  // the arrival table's ends, when given
    } cases[] = {
        {"EINN 53N015W 52N020W 51N030W 50N040W 49N050W CYQX",
         {"EINN", "5315N", "5220N", "5130N", "5040N", "4950N", "CYQX"}, false, {}},
        {"KSFO 37N130W 35N140W PHNL", {"KSFO", "37N30", "35N40", "PHNL"}, false, {}},
        {"YSSY 35S160E NZAA", {"YSSY", "35S60", "NZAA"}, true, {}},
        {"KSFO SFO OSI SNS PRB RZS FIM LAX KLAX", {"KSFO", "OSI", "SNS", "PRB", "RZS", "FIM", "KLAX"}, true, {}},  // south-east
        {"LOWW LEDVA BNO UL726 BODAL LKPR", {"LOWW", "LEDVA", "BNO", "BODAL", "LKPR"}, false, {}},
        {"KJFK MERIT DCT PACER J42 BOS KBOS", {"KJFK", "MERIT", "PACER", "HFD", "PUT", "KBOS"}, true,
         {"15R", "33L", "04R", "22L", "09", "27"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        TempDir dir;
        ASSERT_NO_FATAL_FAILURE(Plan(dir, c.route, "flight"));
        nlohmann::json flight = ReadFlight(dir, "flight");
        std::vector<std::string> idents;
        double cruise = 0, descentAt = 0, total = 0;
        const nlohmann::json* previous = nullptr;
        for (const auto& leg : flight["legs"]) {
            EXPECT_NE(leg["type"].get<int>(), 11);
            if (previous)
                total += Arc((*previous)["latitude"].get<double>(), (*previous)["longitude"].get<double>(),
                             leg["latitude"].get<double>(), leg["longitude"].get<double>()) *
                         kMeanEarthMetres / 1852.0;
            previous = &leg;
            if (leg["type"].get<int>() == 12) {
                cruise = leg["altitude"].get<double>();
                descentAt = total;
                continue;
            }
            std::string ident = leg["ident"].get<std::string>();
            idents.push_back(ident);
            if (ident == "BNO") {
                EXPECT_EQ(leg["type"].get<int>(), 3);
            }
        }
        EXPECT_EQ(idents, c.idents);
        ASSERT_GT(cruise, 0);
        int thousands = static_cast<int>(std::lround(cruise / 1000));
        EXPECT_DOUBLE_EQ(cruise, thousands * 1000.0);
        EXPECT_EQ(thousands % 2 == 1, c.eastbound) << cruise;
        EXPECT_LE(cruise, 35000);  // the A320's own
        // The A320 climbs 517 ft and descends 414 ft a mile: the descent begins after
        // the climb, with room between.
        double climbNm = cruise / (2500 / (290 / 60.0));
        EXPECT_LT(climbNm, descentAt) << cruise;
        if (c.arrivals.empty()) continue;
        std::vector<std::string> ends;
        auto ini = IniSections(ReadFileBytes(dir.file("flight.ini")));
        for (const std::string& v : ini["ARRIVAL_RWY"]) {
            ends.push_back(Words(v)[0]);
            // KBOS 15R's localiser lies on 133.408 (nav.dat), the runway on 135.3: the
            // approach follows the localiser.
            if (Words(v)[0] == "15R" && c.arrivals.front() == "15R") {
                EXPECT_EQ(Words(v)[1], "133") << v;
            }
        }
        EXPECT_EQ(ends, c.arrivals);
    }
}

// The units the plug-in's rule calls along real routes (restated in
// tests/support/centre_choice): the departure's unit first, the arrival's last, each
// once (no flicker), every name at most 5 characters and unique, one unit per frequency
// (but the general entries', on the plug-in's own 133.10), every circle's centre on
// the route, and not the neighbouring fields a pilot is never handed to (Travis KSUU
// out of San Francisco, Lyneham EGDL out of Heathrow).
TEST(PlanRealData, UnitsAPilotIsHandedTo) {
    NavDataFiles files;
    std::string dataDir;
    if (!LocateRealNavData(&files, &dataDir)) GTEST_SKIP() << "no navigation data: run scripts/navdata.sh";
    struct Case {
        const char* route;
        const char *dep, *arr;
        std::vector<std::string> never;
    } cases[] = {
        {"KSFO SFO OSI SNS PRB RZS FIM LAX KLAX", "KSFO", "KLAX", {"KSUU", "KNTD"}},
        {"EGLL CPT EGGD", "EGLL", "EGGD", {"EGDL"}},
        {"KJFK MERIT DCT PACER J42 BOS KBOS", "KJFK", "KBOS", {}},
        {"LOWW LEDVA BNO UL726 BODAL LKPR", "LOWW", "LKPR", {}},
        {"EDDF SOBRA NTM DIK REM LFPG", "EDDF", "LFPG", {}},
        {"RJBB RJTT", "RJBB", "RJTT", {}},
        {"EINN 53N015W 52N020W 51N030W 50N040W 49N050W CYQX", "EINN", "CYQX", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        TempDir dir;
        ASSERT_NO_FATAL_FAILURE(Plan(dir, c.route, "flight"));
        std::string error;
        FlightFile file;
        ASSERT_TRUE(LoadFlightFile(dir.file("flight.json"), &file, &error)) << error;
        PlannedFlight f;
        for (const PlanLeg& leg : file.flight.legs) {
            PlannedLeg l;
            l.latitude = leg.latitude;
            l.longitude = leg.longitude;
            f.legs.push_back(l);
        }
        std::set<std::string> names;
        std::set<long> frequencies;
        for (const CenterEntry& e : file.flight.centers) {
            PlannedCenter center;
            center.name = std::string(e.name, strnlen(e.name, sizeof e.name));
            center.latitude = e.latitude;
            center.longitude = e.longitude;
            center.range = e.range;
            center.frequency = e.frequency;
            center.centerType = e.centerType;
            f.centers.push_back(center);
            EXPECT_LE(center.name.size(), 5u) << center.name;
            EXPECT_TRUE(names.insert(center.name).second) << center.name;
            long khz = std::lround(center.frequency * 1000);
            if (khz != 133100) {
                EXPECT_TRUE(frequencies.insert(khz).second) << center.name << " " << center.frequency;
            }
            for (const std::string& n : c.never) EXPECT_NE(center.name, n);
            // On the route: within 2 nm of one of its legs' great circles.
            double nearest = 1e9;
            for (size_t i = 1; i < f.legs.size(); ++i)
                for (int k = 0; k <= 100; ++k) {
                    double lat = 0, lon = 0;
                    Along(f.legs[i - 1].latitude, f.legs[i - 1].longitude, f.legs[i].latitude, f.legs[i].longitude,
                          Arc(f.legs[i - 1].latitude, f.legs[i - 1].longitude, f.legs[i].latitude,
                              f.legs[i].longitude) * k / 100.0, &lat, &lon);
                    nearest = std::min(nearest, Arc(lat, lon, center.latitude, center.longitude) * kMeanEarthMetres / 1852.0);
                }
            EXPECT_LT(nearest, 2.0) << center.name;
        }
        std::vector<std::string> called = CentersCalledAlong(f);
        ASSERT_FALSE(called.empty());
        EXPECT_EQ(called.front(), c.dep);
        EXPECT_EQ(called.back(), c.arr);
        std::set<std::string> once(called.begin(), called.end());
        EXPECT_EQ(once.size(), called.size()) << ::testing::PrintToString(called);
        EXPECT_EQ(once.count("-"), 0u);
        EXPECT_EQ(called.size(), f.centers.size()) << ::testing::PrintToString(called);
    }
}

TEST(PlanRealData, TheIndexChangesNoByteOfTheFlightFiles) {
    NavDataFiles files;
    std::string dataDir;
    if (!LocateRealNavData(&files, &dataDir)) GTEST_SKIP() << "no navigation data: run scripts/navdata.sh";
    TempDir cache;
    WriteFileBytes(cache.file("a-file"), "");
    struct Step {
        const char* what;
        std::string cacheHome;
        const char* note;
    } steps[] = {
        {"without an index", cache.file("a-file"), "cannot be written"},
        {"building it", cache.path, "built the navigation data index"},
        {"reading it", cache.path, ""},
    };
    for (const char* route : {"EDDF SOBRA NTM DIK REM LFPG", "KSFO SFO OSI SNS PRB RZS FIM LAX KLAX",
                              "EDDF DEGOM L603 MUN EDDM", "EGLL EINN BIKF CYQX CYUL"}) {
        SCOPED_TRACE(route);
        std::string first;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            TempDir dir;
            std::string out;
            ASSERT_EQ(::Run(dir, "plan " + Quote(route) + " -o f.json --callsign Speedbird", &out,
                          "XDG_CACHE_HOME=" + Quote(step.cacheHome)),
                      0)
                << out;
            if (step.note[0])
                EXPECT_NE(out.find(step.note), std::string::npos) << out;
            else
                EXPECT_EQ(out.find("navigation data index"), std::string::npos) << out;
            std::string files = ReadFileBytes(dir.file("f.json")) + ReadFileBytes(dir.file("f.ini"));
            if (first.empty()) first = files;
            EXPECT_EQ(files, first);
        }
        steps[1].note = "";  // built once: the next routes read it
    }
}
