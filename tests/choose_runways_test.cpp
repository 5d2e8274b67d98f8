#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "atc/choose_runways.h"
#include "flightdata/record_array.h"
#include "flightdata/runway_entry.h"
#include "shell/run_state.h"
#include "tests/support/test_support.h"

namespace {

RecordArray* TableOf(int count) {
    RecordArray* table = CreateRecordArray(kRunwayRecords);
    RunwayEntry entry{};
    for (int i = 0; i < count; ++i) AppendRecord(table, &entry);
    return table;
}

// Makes the run's runway tables hold this many entries for the scope; -1: absent.
struct RunwayCountScope {
    RunwayCountScope(int departures, int arrivals) {
        departureRunways = departures < 0 ? nullptr : TableOf(departures);
        arrivalRunways = arrivals < 0 ? nullptr : TableOf(arrivals);
    }
    ~RunwayCountScope() {
        FreeRecordArray(departureRunways);
        FreeRecordArray(arrivalRunways);
        departureRunways = nullptr;
        arrivalRunways = nullptr;
    }
};

std::string WriteFor(int departures, int arrivals) {
    RunwayCountScope tables(departures, arrivals);
    return CaptureScript([] { WriteChooseRunways(); });
}

const std::string kSectionStart = "\n;" + std::string(83, '=') + "\n";

const std::string kDepartureHead = kSectionStart +
                                   "ChooseDepRunway:\n"
                                   "\ta = 9999\n"
                                   "\tIF WIND_SURF_VEL = 0 THEN\n"
                                   "\t\tc = RANDOM * 360\n"
                                   "\tELSE\n\t\tc = WIND_SURF_DIR\n\tENDIF\n";

const std::string kArrivalHead = kSectionStart +
                                 "ChooseArrRunway:\n"
                                 "\ta = 9999\n"
                                 "\tIF WIND_SURF_VEL = 0 THEN\n"
                                 "\t\tc = RADIAL(chkArrLat, chkArrLon) + 180\n"
                                 "\t\tIF c > 360 THEN\n"
                                 "\t\t\tc = c - 360\n"
                                 "\t\tENDIF\n"
                                 "\tELSE\n\t\tc = WIND_SURF_DIR\n\tENDIF\n";

std::string DepartureBlock(int i) {
    std::string n = std::to_string(i);
    return "\tb = InitialHdg" + n + " - c\n" +
           "\tIF b < 0 THEN\n"
           "\t\tb = -b\n\tENDIF\n"
           "\tIF b > 180 THEN\n"
           "\t\tb = 360-b\n\tENDIF\n"
           "\tIF a > b THEN\n"
           "\t\ta = b\n"
           "\t\tInitialHdg = InitialHdg" + n + "\n" +
           "\t\tdepRunway = depRunway" + n + "\n\tENDIF\n";
}

std::string ArrivalBlock(int i) {
    std::string n = std::to_string(i);
    return "\tb = ApproachHdg" + n + " - c\n" +
           "\tIF b < 0 THEN\n"
           "\t\tb = -b\n\tENDIF\n"
           "\tIF b > 180 THEN\n"
           "\t\tb = 360-b\n\tENDIF\n"
           "\tIF (a > b) OR (INRANGE(b, a-5, a+5) AND (RANDOM <= 0.5)) THEN\n"
           "\t\ta = b\n"
           "\t\tApproachHdg = ApproachHdg" + n + "\n" +
           "\t\tfaDist = faDist" + n + "\n" +
           "\t\tIlsFlags = IlsFlags" + n + "\n" +
           "\t\tArrivalIls = ArrIls" + n + "\n\t\tarrRunway = arrRunway" + n +
           "\n\t\tfaLat = faLat" + n + "\n\t\tfaLon = faLon" + n +
           "\n\t\tfaAltitude = faAltitude" + n + "\n\t\tarrRwyLat = arrRwyLat" + n +
           "\n\t\tarrRwyLon = arrRwyLon" + n + "\n\tENDIF\n";
}

std::string Expected(int departures, int arrivals) {
    std::string text = kDepartureHead;
    for (int i = 0; i < departures; ++i) text += DepartureBlock(i);
    text += "RETURN\n" + kArrivalHead;
    for (int i = 0; i < arrivals; ++i) text += ArrivalBlock(i);
    return text + "RETURN\n";
}

TEST(ChooseRunwaysOutput, NoRunwaysSetOnlyTheWorkVariables) {
    struct Case {
        int departures, arrivals;
    } cases[] = {{0, 0}, {-1, -1}, {-1, 0}, {0, -1}};
    for (const Case& c : cases) {
        std::string text = WriteFor(c.departures, c.arrivals);
        EXPECT_EQ(text, Expected(0, 0)) << c.departures << " " << c.arrivals;
        EXPECT_EQ(text.find("InitialHdg"), std::string::npos);
        EXPECT_EQ(text.find("depRunway"), std::string::npos);
        EXPECT_EQ(text.find("ApproachHdg"), std::string::npos);
    }
}

TEST(ChooseRunwaysOutput, OneBlockPerRunwayInIndexOrder) {
    struct Case {
        int departures, arrivals;
    } cases[] = {{1, 1}, {3, 0}, {0, 2}, {3, 2}, {2, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(WriteFor(c.departures, c.arrivals), Expected(c.departures, c.arrivals))
            << c.departures << " " << c.arrivals;
    }
}

TEST(ChooseRunwaysOutput, ThreeDepartureBlocksOfTwelveLines) {
    std::string text = WriteFor(3, 0);
    size_t start = text.find("\tb = InitialHdg0 - c\n");
    size_t end = text.find("RETURN\n");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::string blocks = text.substr(start, end - start);
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), '\n'), 36);
    size_t first = blocks.find("depRunway = depRunway0\n");
    size_t second = blocks.find("depRunway = depRunway1\n");
    size_t third = blocks.find("depRunway = depRunway2\n");
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_NE(third, std::string::npos);
}

TEST(ChooseRunwaysOutput, DepartureSectionComesFirst) {
    std::string text = WriteFor(1, 1);
    EXPECT_LT(text.find("ChooseDepRunway:\n"), text.find("ChooseArrRunway:\n"));
    EXPECT_EQ(text.rfind("RETURN\n"), text.size() - 7);
}

}  // namespace
