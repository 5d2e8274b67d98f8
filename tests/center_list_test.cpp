#include "atc/center_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "flightdata/alloc_seam.h"
#include "flightdata/center_entry.h"
#include "flightdata/record_array.h"
#include "geo/spherical.h"
#include "shell/run_state.h"
#include "tests/support/test_support.h"

namespace {

constexpr double kMetresPerMile = 1852.0;

CenterEntry MakeCenter(const char* name, double latitude, double longitude, double range,
                       int32_t type = 1) {
    CenterEntry center{};
    center.latitude = latitude;
    center.longitude = longitude;
    center.range = range;
    center.centerType = type;
    center.frequency = 120.0;
    center.minAltitude = 0;
    center.maxAltitude = 60000;
    SetText(center.name, name);
    return center;
}

// An empty centre list for the scope, freed at its end.
struct CenterListScope {
    CenterListScope() { CreateCenterList(); }
    ~CenterListScope() {
        FreeRecordArray(centers);
        centers = nullptr;
        runRecordLost = false;
        PlugAllocFailAfter(0);
    }
};

struct BuildResult {
    std::string text;
    std::vector<std::string> names;  // centers afterwards, in order
    long getCenterCalls;
    long centerCountCalls;
};

// Builds the list afresh (when there is one) from this route and these host centres;
// failAllocAfter > 0 makes that allocation from the start of the build fail.
BuildResult Build(const std::vector<PlanLeg>& route, const std::vector<CenterEntry>& hostCenters,
                  long failAllocAfter = 0) {
    if (centers) {
        FreeRecordArray(centers);
        CreateCenterList();
    }
    StandinFlight flight;
    flight.centers = hostCenters;
    StandinScope host(&flight);
    LegsScope legScope(route);
    PlugAllocFailAfter(failAllocAfter);
    BuildResult result;
    result.text = CaptureScript([] { BuildCenterList(); });
    for (int32_t i = 0; i < RecordCount(centers); ++i)
        result.names.push_back(static_cast<const CenterEntry*>(RecordAt(centers, i))->name);
    result.getCenterCalls = StandinCalls().getCenter;
    result.centerCountCalls = StandinCalls().centerCount;
    return result;
}

PlanLeg At(double latitude, double longitude) {
    return MakeLeg(0, latitude, longitude, 0, "WPT", "Waypoint");
}

}  // namespace

TEST(CenterList, CreatesAnEmptyList) {
    CenterListScope list;
    ASSERT_NE(centers, nullptr);
    EXPECT_EQ(centers->count, 0);
    EXPECT_EQ(centers->capacity, 8);
    EXPECT_EQ(centers->recordSize, 103);
}

TEST(CenterList, NothingToListWritesNothing) {
    CenterListScope list;
    CenterEntry near = MakeCenter("ZOA", 0, 0, 100);
    struct Case {
        const char* what;
        std::vector<PlanLeg> route;
        std::vector<CenterEntry> host;
    } cases[] = {
        {"one leg", {At(0, 0)}, {near}},
        {"no legs", {}, {near}},
        {"no host centres", {At(0, 0), At(0, 1)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildResult result = Build(c.route, c.host);
        EXPECT_EQ(result.text, "");
        EXPECT_TRUE(result.names.empty());
        EXPECT_EQ(result.centerCountCalls, 1);
    }
}

TEST(CenterList, HostIsAskedForEveryCenterAtEveryPoint) {
    CenterListScope list;
    // A short leg (0.1 degree, 11 km: its start alone) and one of 2 degrees along a
    // meridian, 222 261 m: a step of 30000/222261 = 0.135 gives seven points below 1.
    std::vector<PlanLeg> route = {At(10, 20), At(10.1, 20), At(12.1, 20)};
    std::vector<CenterEntry> far = {MakeCenter("A", -40, 0, 10), MakeCenter("B", -40, 1, 10),
                                    MakeCenter("C", -40, 2, 10)};
    BuildResult result = Build(route, far);
    EXPECT_EQ(result.centerCountCalls, 1);
    EXPECT_EQ(result.getCenterCalls, (1 + 7) * 3);
    EXPECT_TRUE(result.names.empty());
}

TEST(CenterList, LegWithoutALengthIsNotSampled) {
    CenterListScope list;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (PlanLeg end : {At(nan, 0), At(0, inf), At(inf, inf)}) {
        BuildResult result = Build({At(0, 0), end}, {MakeCenter("ZOA", 0, 0, 100)});
        EXPECT_EQ(result.getCenterCalls, 0);
        EXPECT_TRUE(result.names.empty());
    }
}

TEST(CenterList, ShortLegIsTestedAtItsStartAndLongLegNotAtItsStart) {
    CenterListScope list;
    // 6 nm of range: taken only within 1 nm of the centre.
    CenterEntry atStart = MakeCenter("START", 0, 0, 6);
    CenterEntry atEnd20km = MakeCenter("END20", 0, 0.18, 6);  // 0.18 degree: 20 km
    BuildResult shortLeg = Build({At(0, 0), At(0, 0.18)}, {atStart, atEnd20km});
    EXPECT_EQ(shortLeg.names, std::vector<std::string>{"START"});

    // 2.7 degrees along the equator, 300 052 m: ten points, the last 52 m before the end.
    CenterEntry atEnd = MakeCenter("END", 0, 2.7, 5.1);  // 0.1 nm inside: 185 m
    BuildResult longLeg = Build({At(0, 0), At(0, 2.7)}, {atStart, atEnd});
    EXPECT_EQ(longLeg.getCenterCalls, 10 * 2);
    EXPECT_EQ(longLeg.names, std::vector<std::string>{"END"});
}

TEST(CenterList, RangeLessFiveMilesIsStrict) {
    CenterListScope list;
    // A centre due north of the test point, searched until the distance is exactly
    // 95 nm; a range of 100 nm then leaves exactly 95 nm to be inside of.
    const double exact = 95 * kMetresPerMile;
    double latitude = exact / (40007000.0 / 360.0);
    for (int tries = 0; tries < 100000 && GreatCircleDistance(0, 0, latitude, 0) != exact;
         ++tries) {
        latitude = GreatCircleDistance(0, 0, latitude, 0) < exact ? std::nextafter(latitude, 90.0)
                                                                  : std::nextafter(latitude, 0.0);
    }
    ASSERT_EQ(GreatCircleDistance(0, 0, latitude, 0), exact);
    double closer = latitude;
    while (GreatCircleDistance(0, 0, closer, 0) >= exact) closer = std::nextafter(closer, 0.0);

    struct Case {
        const char* what;
        double latitude;
        double range;
        bool taken;
    } cases[] = {
        {"exactly 95 nm from a 100 nm centre", latitude, 100, false},
        {"just inside 95 nm", closer, 100, true},
        {"range of exactly 5 nm, on the point", 0, 5, false},
        {"range below 5 nm, on the point", 0, 4, false},
        {"range just over 5 nm, on the point", 0, 5.001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A leg of 1 km: its start, (0, 0), is the one test point.
        BuildResult result =
            Build({At(0, 0), At(0, 0.009)}, {MakeCenter("ZOA", c.latitude, 0, c.range)});
        EXPECT_EQ(result.names.size(), c.taken ? 1u : 0u);
    }
}

TEST(CenterList, OnlyTypeOneIsTaken) {
    CenterListScope list;
    std::vector<CenterEntry> host = {MakeCenter("T0", 0, 0, 100, 0), MakeCenter("T1", 0, 0, 100, 1),
                                     MakeCenter("T2", 0, 0, 100, 2), MakeCenter("T3", 0, 0, 100, 3),
                                     MakeCenter("TM", 0, 0, 100, -1)};
    BuildResult result = Build({At(0, 0), At(0, 1)}, host);
    EXPECT_EQ(result.names, std::vector<std::string>{"T1"});
}

TEST(CenterList, NamesTellCentersApartCaseCounting) {
    CenterListScope list;
    CenterEntry first = MakeCenter("ZLA", 0, 0, 100);
    first.frequency = 121.1;
    CenterEntry second = MakeCenter("ZLA", 0, 0.5, 100);
    second.frequency = 122.2;
    CenterEntry lower = MakeCenter("zla", 0, 0, 100);
    BuildResult result = Build({At(0, 0), At(0, 1)}, {first, second, lower});
    EXPECT_EQ(result.names, (std::vector<std::string>{"ZLA", "zla"}));
    const double kept = static_cast<const CenterEntry*>(RecordAt(centers, 0))->frequency;
    EXPECT_EQ(kept, 121.1);
}

TEST(CenterList, ManyRepeatedNamesAreListedOnceAtTheirFirstTaking) {
    CenterListScope list;
    // 300 host centres over 70 names, all in range: the list holds each name once, in the
    // order of its first index, with that index's record. A name that fills its whole
    // field is told apart from one that ends a byte earlier.
    std::vector<CenterEntry> host;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "N" + std::to_string((i * 13) % 70);
        host.push_back(MakeCenter(name.c_str(), 0, 0, 100));
        host.back().frequency = 118.0 + i;
        if (i < 70) expected.push_back(name);
    }
    const std::string full(37, 'W');
    for (const std::string& name : {full, full.substr(0, 36), full, full.substr(0, 36)}) {
        host.push_back(MakeCenter("", 0, 0, 100));
        std::memcpy(host.back().name, name.data(), name.size());
    }
    StandinFlight flight;
    flight.centers = host;
    StandinScope hostScope(&flight);
    LegsScope legScope({At(0, 0), At(0, 0.1)});
    CaptureScript([] { BuildCenterList(); });
    ASSERT_EQ(RecordCount(centers), 72);
    for (int32_t i = 0; i < 70; ++i) {
        const auto* entry = static_cast<const CenterEntry*>(RecordAt(centers, i));
        EXPECT_EQ(std::string(entry->name), expected[i]);
        EXPECT_EQ(+entry->frequency, 118.0 + i);
    }
    EXPECT_EQ(std::string(static_cast<const CenterEntry*>(RecordAt(centers, 70))->name, 37), full);
    EXPECT_EQ(std::string(static_cast<const CenterEntry*>(RecordAt(centers, 71))->name),
              full.substr(0, 36));
}

TEST(CenterList, CentersAreListedInTheOrderFirstTakenAndWrittenSo) {
    CenterListScope list;
    // Two legs along the equator: 0 to 1 degree, 1 to 3 degrees. Host index order is not
    // route order; a far centre and a wrong-type one are in the way.
    CenterEntry last = MakeCenter("LAST", -1.5, 2.75, 100);
    last.minAltitude = 1500.4;
    last.maxAltitude = 45000.6;
    CenterEntry first = MakeCenter("FIRST", 0.123456, 0.2, 30);
    first.minAltitude = 0;
    first.maxAltitude = 24500;
    CenterEntry middle = MakeCenter("MID", 0.0, 1.5, 10.25);
    middle.minAltitude = -0.4;
    middle.maxAltitude = 99999.5;
    std::vector<CenterEntry> host = {last, MakeCenter("FAR", 50, 50, 100), middle,
                                     MakeCenter("WRONG", 0, 0, 100, 2), first};
    BuildResult result = Build({At(0, 0), At(0, 1), At(0, 3)}, host);
    ASSERT_EQ(result.names, (std::vector<std::string>{"FIRST", "MID", "LAST"}));
    EXPECT_EQ(result.text,
              "\tDECLARE Center1Lat, Center1Lon, Center1Range, Center1MinAlt, Center1MaxAlt\n"
              "\tCenter1Lat = 0.1235\n\tCenter1Lon = 0.2000\n\tCenter1Range = 30.0000\n"
              "\tCenter1MinAlt = 0\n\tCenter1MaxAlt = 24500\n"
              "\tDECLARE Center2Lat, Center2Lon, Center2Range, Center2MinAlt, Center2MaxAlt\n"
              "\tCenter2Lat = 0.0000\n\tCenter2Lon = 1.5000\n\tCenter2Range = 10.2500\n"
              "\tCenter2MinAlt = -0\n\tCenter2MaxAlt = 100000\n"
              "\tDECLARE Center3Lat, Center3Lon, Center3Range, Center3MinAlt, Center3MaxAlt\n"
              "\tCenter3Lat = -1.5000\n\tCenter3Lon = 2.7500\n\tCenter3Range = 100.0000\n"
              "\tCenter3MinAlt = 1500\n\tCenter3MaxAlt = 45001\n");
}

TEST(CenterList, KeepsTheWholeRecordAsReceived) {
    CenterListScope list;
    CenterEntry center = MakeCenter("ZOA", 0, 0, 100);
    std::memset(center.reserved0, 0xA5, sizeof center.reserved0);
    std::memset(center.reserved91, 0x5A, sizeof center.reserved91);
    std::memset(center.reserved99, 0x3C, sizeof center.reserved99);
    Build({At(0, 0), At(0, 0.1)}, {center});
    ASSERT_EQ(RecordCount(centers), 1);
    EXPECT_EQ(std::memcmp(RecordAt(centers, 0), &center, sizeof center), 0);
}

TEST(CenterList, WithoutAListTheRouteHasNoCenters) {
    CenterListScope list;
    FreeRecordArray(centers);
    centers = nullptr;
    BuildResult result = Build({At(0, 0), At(0, 1)}, {MakeCenter("ZOA", 0, 0, 100)});
    EXPECT_EQ(result.text, "");
    EXPECT_FALSE(runRecordLost);
}

TEST(CenterList, ACenterThatCannotBeKeptFailsTheRun) {
    CenterListScope list;
    std::vector<CenterEntry> host;
    for (int i = 0; i < 9; ++i)
        host.push_back(MakeCenter(("C" + std::to_string(i)).c_str(), 0, 0, 100));
    // The first allocation of the build is the growth at the ninth centre.
    BuildResult result = Build({At(0, 0), At(0, 0.1)}, host, 1);
    EXPECT_TRUE(runRecordLost);
    EXPECT_EQ(result.names.size(), 8u);
    EXPECT_EQ(result.text, "");
}

// A listed centre whose position, range or altitudes are not finite: each such value is
// written as 0, so that no "inf" or "nan" stands in the script; a huge finite value is
// written in full, as any finite value is. (A centre at a position that is not finite
// is never within range of a test point; the list is filled directly here to reach the
// writing all the same.)
TEST(CenterList, ValuesThatAreNotFiniteAreWrittenAsZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        const char* real4;  // as %0.4f
        const char* real0;  // as %0.0f
    } cases[] = {
        {inf, "0.0000", "0"},
        {-inf, "0.0000", "0"},
        {nan, "0.0000", "0"},
        {-nan, "0.0000", "0"},
        {-2.5, "-2.5000", "-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CenterListScope list;
        CenterEntry center = MakeCenter("ZOA", c.value, c.value, c.value);
        center.minAltitude = c.value;
        center.maxAltitude = c.value;
        ASSERT_EQ(AppendRecord(centers, &center), 1);
        std::string text = CaptureScript([] { WriteCenterVars(); });
        EXPECT_EQ(text, std::string("\tDECLARE Center1Lat, Center1Lon, Center1Range, Center1MinAlt, Center1MaxAlt\n") +
                            "\tCenter1Lat = " + c.real4 + "\n\tCenter1Lon = " + c.real4 + "\n\tCenter1Range = " +
                            c.real4 + "\n\tCenter1MinAlt = " + c.real0 + "\n\tCenter1MaxAlt = " + c.real0 + "\n");
    }
    // 1e308 in full: 309 digits.
    CenterListScope list;
    CenterEntry center = MakeCenter("ZOA", 0, 0, 1e308);
    ASSERT_EQ(AppendRecord(centers, &center), 1);
    std::string text = CaptureScript([] { WriteCenterVars(); });
    char expected[400];
    std::snprintf(expected, sizeof expected, "\tCenter1Range = %0.4f\n", 1e308);
    EXPECT_NE(text.find(expected), std::string::npos);
    EXPECT_EQ(std::string(expected).size(), std::string("\tCenter1Range = .0000\n").size() + 309);
}
