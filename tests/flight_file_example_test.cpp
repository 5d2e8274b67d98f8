/*
 * Checks that the example flight in the source tree loads and stays a useful, realistic sample.
 * Each test builds its own ExampleFlight, which loads the JSON file in its constructor, and
 * asserts that loading worked before it looks at the records. The route, the settings with centres
 * and radio aids, and the runway file are then checked in separate tests. The runway file is found
 * through the path the loader stored in the parameters, and it is read by a small parser here and
 * compared with the last leg of the route.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "standin/flight_file.h"
#include "tests/support/test_support.h"

// Packed record fields are compared as values (+field): a reference to one may be
// misaligned.
namespace {

const std::string kExample = std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json";

struct ExampleFlight {
    FlightFile file;
    std::string error;
    bool loaded = false;
    // The outcome is kept in loaded instead of being asserted here, so that each test can stop
    // itself with ASSERT_TRUE and print the error.
    ExampleFlight() { loaded = LoadFlightFile(kExample, &file, &error); }
    // Views the raw parameter bytes as the packed record. The reference points into file.params,
    // so it is good only as long as this object lives and the file is not loaded again.
    const AdvParams& params() const { return *reinterpret_cast<const AdvParams*>(file.params.data()); }
};

// Section name -> the values of its keys, in file order (comments and blanks skipped).
std::map<std::string, std::vector<std::string>> ReadIniValues(const std::string& text) {
    // Key names are dropped and the values kept in order, which suits sections whose entries are a
    // plain list. A section header that comes twice adds to the same list.
    std::map<std::string, std::vector<std::string>> sections;
    std::istringstream lines(text);
    std::string line, section;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // For "[ARRIVAL_RWY]" the bracket is found at 12, so 11 characters from position 1 are
            // the name.
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        size_t equals = line.find('=');
        // The split is at the first equals sign, so a value may hold further ones. A line without
        // one is skipped.
        if (equals != std::string::npos) sections[section].push_back(line.substr(equals + 1));
    }
    return sections;
}

std::vector<std::string> Words(const std::string& value) {
    std::istringstream in(value);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A runway designator: 01 to 36 with an optional side letter.
bool IsDesignator(const std::string& text) {
    // The length is checked first because the digits and the side letter are read by index below.
    // "07L" passes as 7 with L; "7L", "00" and "37" are refused.
    if (text.size() < 2 || text.size() > 3) return false;
    if (!std::isdigit(static_cast<unsigned char>(text[0])) || !std::isdigit(static_cast<unsigned char>(text[1])))
        return false;
    int number = std::atoi(text.substr(0, 2).c_str());
    if (number < 1 || number > 36) return false;
    return text.size() == 2 || text[2] == 'L' || text[2] == 'C' || text[2] == 'R';
}

// Compares latitude and longitude separately, so the area is a box in degrees and not a circle.
// Around 50.0, 8.5 with 0.5 degrees it spans 49.5 to 50.5 and 8.0 to 9.0, edges included.
// Longitudes on either side of 180 degrees do not count as near.
bool Near(double lat1, double lon1, double lat2, double lon2, double degrees) {
    return std::fabs(lat1 - lat2) <= degrees && std::fabs(lon1 - lon2) <= degrees;
}

bool HasLegOfType(const std::vector<PlanLeg>& legs, int32_t type) {
    for (const PlanLeg& leg : legs) {
        if (leg.type == type) return true;
    }
    return false;
}

TEST(FlightFileExample, IsAcceptedWithAFullRoute) {
    ExampleFlight example;
    ASSERT_TRUE(example.loaded) << example.error;
    const std::vector<PlanLeg>& legs = example.file.flight.legs;
    // An ASSERT, because front(), back() and the fixed indexes further down need a route that is
    // not empty.
    ASSERT_GE(legs.size(), 12u);
    EXPECT_STRNE(legs.front().ident, "");
    EXPECT_STRNE(legs.back().ident, "");
    EXPECT_STRNE(legs.front().ident, legs.back().ident);
    for (int32_t type : {1, 3, 11, 12, 15, 16, 17, 20, 21, 22}) {
        EXPECT_TRUE(HasLegOfType(legs, type)) << "no leg of type " << type;
    }
    for (size_t i = 0; i < legs.size(); ++i) {
        const PlanLeg& leg = legs[i];
        // Legs of types 11 and 12 must carry no ident, unlike the two ends of the route.
        if (leg.type == 11 || leg.type == 12) {
            EXPECT_STREQ(leg.ident, "") << "leg " << i;
        }
        if (leg.type == 3) {
            // 108 to 117.95 MHz is the VOR band; the range for type 1 below is that of NDBs in
            // kHz.
            EXPECT_GE(+leg.frequency, 108.0) << "leg " << i;
            EXPECT_LE(+leg.frequency, 117.95) << "leg " << i;
            EXPECT_GT(+leg.course, 0.0) << "leg " << i;
        }
        if (leg.type == 1) {
            EXPECT_GE(+leg.frequency, 190.0) << "leg " << i;
            EXPECT_LE(+leg.frequency, 1750.0) << "leg " << i;
        }
    }
    // The procedures stand in flight order: SID, then the climb's top, descent, STAR.
    size_t toc = 0, bod = 0;
    // With several legs of a type the last one counts. If both types were absent, both indexes
    // would stay 0 and the strict comparison below would fail.
    for (size_t i = 0; i < legs.size(); ++i) {
        if (legs[i].type == 11) toc = i;
        if (legs[i].type == 12) bod = i;
    }
    EXPECT_LT(toc, bod);
    // The leg right after the departure is of type 15 and the one right before the arrival of type
    // 22, so the procedures join the airports directly.
    EXPECT_EQ(+legs[1].type, 15);
    EXPECT_EQ(+legs[legs.size() - 2].type, 22);
}

TEST(FlightFileExample, SettingsAircraftCentersAndAids) {
    ExampleFlight example;
    ASSERT_TRUE(example.loaded) << example.error;
    const AdvParams& p = example.params();
    const uint32_t wanted = ADVF_DEBUG_STRINGS | ADVF_EXPORT_WEATHER | ADVF_FLY_SID |
                            ADVF_FLY_STAR | ADVF_POSITION_AIRCRAFT;
    // All five wanted bits must be set, while other bits are free, apart from
    // ADVF_USE_TOC_AND_BOD, which must be off.
    EXPECT_EQ(p.flags & wanted, wanted);
    EXPECT_EQ(p.flags & ADVF_USE_TOC_AND_BOD, 0u);
    EXPECT_EQ(+p.adventureFormat, 2);
    EXPECT_STRNE(p.aircraftId, "");
    EXPECT_STRNE(p.aircraftCallSign, "");
    EXPECT_STRNE(p.artccFreq, "");
    EXPECT_STRNE(p.artccId, "");
    for (const char* frequency : {p.atisDepartureFreq, p.atisArrivalFreq, p.clearanceFreq,
                                  p.groundDepartureFreq, p.towerDepartureFreq, p.departureFreq,
                                  p.flightServiceFreq, p.groundArrivalFreq, p.approachArrivalFreq,
                                  p.towerArrivalFreq}) {
        // Each frequency is a text of three digits, a point and two decimals, such as "118.02".
        EXPECT_EQ(std::strlen(frequency), 6u) << frequency;
    }
    // The sum is a number of blocks as long as each present field is 0 or 1.
    int presentBlocks = p.departureWeather.present + p.routeWeather.present + p.arrivalWeather.present;
    EXPECT_GE(presentBlocks, 2);
    EXPECT_EQ(+p.departureWeather.pressure, 2992);

    const StandinFlight& flight = example.file.flight;
    ASSERT_TRUE(flight.hasAircraft);
    EXPECT_STRNE(flight.aircraft.name, "");
    EXPECT_TRUE(flight.aircraft.flags & kAircraftUsesCopilot);
    EXPECT_GT(+flight.aircraft.v1, 0);

    int enRoute = 0, otherKind = 0;
    for (const CenterEntry& center : flight.centers) {
        if (center.centerType == 1) {
            ++enRoute;
            EXPECT_GE(+center.range, 100.0) << center.name;
            EXPECT_LE(+center.range, 250.0) << center.name;
        } else {
            ++otherKind;
        }
    }
    EXPECT_GE(enRoute, 3);
    EXPECT_GE(otherKind, 1);

    const PlanLeg& departure = flight.legs.front();
    // With near true this counts the aids inside the box around the departure, with false those
    // outside it, so the two counts add up to the whole list. The example needs both sorts in each
    // list.
    auto countNear = [&](const std::vector<NavaidRecord>& aids, bool near) {
        int count = 0;
        for (const NavaidRecord& aid : aids) {
            if (Near(aid.latitude, aid.longitude, departure.latitude, departure.longitude, 0.5) == near) ++count;
        }
        return count;
    };
    EXPECT_GE(countNear(flight.vors, true), 2);
    EXPECT_GE(countNear(flight.vors, false), 1);
    EXPECT_GE(countNear(flight.ndbs, true), 2);
    EXPECT_GE(countNear(flight.ndbs, false), 1);
}

TEST(FlightFileExample, RunwayFileSitsBesideIt) {
    ExampleFlight example;
    ASSERT_TRUE(example.loaded) << example.error;
    std::string iniPath = example.params().iniFileName;
    ASSERT_EQ(iniPath, std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.ini");
    std::string text = ReadFileBytes(iniPath);
    ASSERT_FALSE(text.empty());
    auto sections = ReadIniValues(text);

    // operator[] creates an empty list for a missing section, so the size check reports it.
    // Looking up the second section later does not invalidate this reference, as map insertions
    // leave other elements in place.
    const std::vector<std::string>& departures = sections["DEPARTURE_RWY"];
    EXPECT_GE(departures.size(), 3u);
    for (const std::string& value : departures) {
        std::vector<std::string> words = Words(value);
        // Stops the test before words is indexed on a value with too few fields.
        ASSERT_EQ(words.size(), 3u) << value;
        EXPECT_TRUE(IsDesignator(words[0])) << value;
    }

    const std::vector<std::string>& arrivals = sections["ARRIVAL_RWY"];
    EXPECT_GE(arrivals.size(), 3u);
    const PlanLeg& arrival = example.file.flight.legs.back();
    for (const std::string& value : arrivals) {
        std::vector<std::string> words = Words(value);
        ASSERT_EQ(words.size(), 9u) << value;
        EXPECT_TRUE(IsDesignator(words[0])) << value;
        double heading = std::atof(words[1].c_str());
        // The heading agrees with the designator within a few degrees.
        double named = std::atoi(words[0].substr(0, 2).c_str()) * 10.0;
        // remainder brings the difference into -180 to 180, so north works: runway 36 with a
        // heading of 2 gives 2 - 360 = -358, which becomes 2.
        EXPECT_LT(std::fabs(std::remainder(heading - named, 360.0)), 15.0) << value;
        // Fields 6 and 7 are a latitude and a longitude, which must lie within 0.1 degree of the
        // route's last leg.
        EXPECT_TRUE(Near(std::atof(words[5].c_str()), std::atof(words[6].c_str()), arrival.latitude,
                         arrival.longitude, 0.1))
            << value;
        // 108 to 111.95 MHz is the band of ILS localizers.
        EXPECT_GE(std::atof(words[7].c_str()), 108.0) << value;
        EXPECT_LE(std::atof(words[7].c_str()), 111.95) << value;
        EXPECT_LE(value.size(), 79u) << value;
    }
}

}  // namespace
