#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "initvars/profile_vars.h"
#include "shell/run_state.h"
#include "tests/support/test_support.h"

namespace {

// Sets the global filed altitude for one test. The initializer of saved runs before the
// constructor body, so it catches the earlier value, which the destructor puts back on every way
// out of the test.
struct FiledAltitudeScope {
    int32_t saved = filedAltitude;
    explicit FiledAltitudeScope(int32_t feet) { filedAltitude = feet; }
    ~FiledAltitudeScope() { filedAltitude = saved; }
};

std::string ProfileText(const AdvParams* params) {
    return CaptureScript([&] { WriteProfileVars(params); });
}

// A plain substring search, so callers include the tab and newline where a whole row must match:
// without the newline, "= 1" would also accept "= 10".
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The middle leg, type 21, supplies the star rows: its 8500 feet become starAltitude 850. Its
// position differs from both ends, so a value taken from the wrong leg shows up.
std::vector<PlanLeg> Route(double departureFeet, double arrivalFeet) {
    return {MakeLeg(0, 48.5, 2.25, departureFeet, "DEP", "Departure"),
            MakeLeg(21, 48.7, 2.4, 8500.0, "STAR", "Arrival procedure"),
            MakeLeg(0, 49.0, 3.0, arrivalFeet, "ARR", "Arrival")};
}

TEST(InitVarsProfile, WritesEveryRowInOrder) {
    StandinFlight flight;
    StandinScope host(&flight);
    LegsScope route(Route(1000.0, 1000.0));
    FiledAltitudeScope filed(31000);
    ParamsRecord params;
    params->weatherChangeRate = 2;  // not written without weather export
    params->atcChatterRate = 3;
    params->departureMinAlt = 2999;
    params->departureMaxAlt = 10000;
    params->arrivalMinAlt = 3000;
    params->arrivalMaxAlt = 12000;
    params->missedApproachAlt = 2500;
    params->maxHdgDeviation = 10;
    params->maxAltDeviation = 20;
    params->maxSpdDeviation = 30;
    params->atcRate = 50;
    params->craftReliability = 0;
    params->minApproachSpeed = 120;
    params->maxApproachSpeed = 160;
    // Both elevations start from 1000 feet, 304.8 metres: departure is cut to 304, while arrival
    // goes on up to 400. An atcRate of 50 comes out in thousandths as 0.050.
    EXPECT_EQ(ProfileText(params.get()),
              "\n"
              "\twxUse = 0\n"
              "\tarrElevation = 400\n"
              "\tdepElevation = 304\n"
              "\tchangeConditions = 0\n"
              "\tfiledAltitude = 3100\n"
              "\ttransitionAltitude = 1800\n"
              "\tisRadarDeparture = 0\n"
              "\tisRadarApproach = 0\n"
              "\tcallRadarAlt = 0\n"
              "\thasToSimATC = 3\n"
              "\tdepartMinimumAlt = 299\n"
              "\tdepartMaximumAlt = 1000\n"
              "\tstarAltitude = 850\n\tstarLat = 48.700000\n\tstarLon = 2.400000\n"
              "\tflySID = 0\n"
              "\tflySTAR = 0\n"
              "\tarrMinimumAlt = 300\n"
              "\tarrMaximumAlt = 1200\n"
              "\tpositionAircraft = 0\n"
              "\tmissAltitude = 250\n"
              "\tSpeedRestrictAltitude = 0\n"
              "\tnbLegs = 2\n"
              "\tmaxHeadingDeviation = 10\n\tmaxAltitudeDeviation = 20\n\tmaxSpeedDeviation = 30\n"
              "\tcontrolerCheck = 0.050\n\temergencyFactor = 0.10\n"
              "\tminSpeed = 120\n\tmaxSpeed = 160\n");
}

TEST(InitVarsProfile, FlagRowsCarryTheirBits) {
    // The radar rows are matched as a group, so a flag that switched on a neighbour's row would
    // fail. The ~0u cases set every bit but one, to show that no other bit turns that row on. The
    // positionAircraft fragment runs on into missAltitude to prove that nothing is written between
    // them.
    const struct {
        uint32_t flags;
        const char* line;
    } cases[] = {
        {ADVF_EXPORT_WEATHER, "\twxUse = 1\n"},
        {ADVF_EXPORT_WEATHER, "\tchangeConditions = 2\n"},
        {ADVF_RADAR_DEPARTURE, "\tisRadarDeparture = 1\n\tisRadarApproach = 0\n\tcallRadarAlt = 0\n"},
        {ADVF_RADAR_APPROACH, "\tisRadarDeparture = 0\n\tisRadarApproach = 1\n\tcallRadarAlt = 0\n"},
        {ADVF_RADAR_ALTITUDE_CALLS, "\tisRadarDeparture = 0\n\tisRadarApproach = 0\n\tcallRadarAlt = 1\n"},
        {ADVF_FLY_SID, "\tflySID = 1\n"},
        {ADVF_POSITION_AIRCRAFT, "\tpositionAircraft = 1\n\tmissAltitude"},
        {ADVF_ENFORCE_250_KTS, "\tSpeedRestrictAltitude = 1000\n"},
        {~0u & ~ADVF_ENFORCE_250_KTS, "\tSpeedRestrictAltitude = 0\n"},
        {~0u & ~ADVF_EXPORT_WEATHER, "\twxUse = 0\n"},
        {~0u & ~ADVF_EXPORT_WEATHER, "\tchangeConditions = 0\n"},
    };
    for (const auto& c : cases) {
        StandinFlight flight;
        StandinScope host(&flight);
        LegsScope route(Route(0.0, 0.0));
        ParamsRecord params;
        params->flags = c.flags;
        // Set in all cases, so a changeConditions of 0 comes from the missing weather flag and not
        // from a rate of 0.
        params->weatherChangeRate = 2;
        EXPECT_TRUE(Has(ProfileText(params.get()), c.line)) << std::hex << c.flags << " " << c.line;
    }
}

TEST(InitVarsProfile, ElevationsInWholeMetres) {
    const double inf = std::numeric_limits<double>::infinity();
    // Metres are cut toward zero, and the arrival value is then raised to a multiple of 100: -500
    // feet is -152.4 metres, giving -152 for departure and -100 for arrival. NaN gives 0.
    // Infinities stop at the int32_t limits, and the arrival row then settles on the last hundred
    // inside them.
    const struct {
        double departureFeet, arrivalFeet;
        const char* lines;
    } cases[] = {
        {1000.0, 1000.0, "\tarrElevation = 400\n\tdepElevation = 304\n"},
        {0.0, 0.0, "\tarrElevation = 0\n\tdepElevation = 0\n"},
        {-50.0, -50.0, "\tarrElevation = 0\n\tdepElevation = -15\n"},
        {-500.0, -500.0, "\tarrElevation = -100\n\tdepElevation = -152\n"},
        {5000.0, 1312.3, "\tarrElevation = 400\n\tdepElevation = 1524\n"},
        {std::nan(""), std::nan(""), "\tarrElevation = 0\n\tdepElevation = 0\n"},
        {inf, inf, "\tarrElevation = 2147483600\n\tdepElevation = 2147483647\n"},
        {-inf, -inf, "\tarrElevation = -2147483600\n\tdepElevation = -2147483648\n"},
    };
    for (const auto& c : cases) {
        StandinFlight flight;
        StandinScope host(&flight);
        LegsScope route(Route(c.departureFeet, c.arrivalFeet));
        ParamsRecord params;
        EXPECT_TRUE(Has(ProfileText(params.get()), c.lines)) << c.lines;
    }
}

TEST(InitVarsProfile, AltitudesInTensOfFeetTruncatedTowardZero) {
    // Dropping the remainder makes -15 feet give -1, where rounding down would give -2, and -5
    // give a bare 0 without a sign. The int32_t limits show that nothing overflows on the way.
    const struct {
        int32_t feet;
        const char* text;
    } cases[] = {{2999, "299"}, {-5, "0"},  {-15, "-1"},    {1500, "150"},
                 {INT32_MAX, "214748364"}, {INT32_MIN, "-214748364"}};
    for (const auto& c : cases) {
        StandinFlight flight;
        StandinScope host(&flight);
        LegsScope route(Route(0.0, 0.0));
        FiledAltitudeScope filed(c.feet);
        ParamsRecord params;
        params->departureMinAlt = c.feet;
        params->departureMaxAlt = c.feet;
        params->arrivalMinAlt = c.feet;
        params->arrivalMaxAlt = c.feet;
        params->missedApproachAlt = c.feet;
        std::string text = ProfileText(params.get());
        const char* const names[] = {"filedAltitude", "departMinimumAlt", "departMaximumAlt",
                                     "arrMinimumAlt", "arrMaximumAlt",    "missAltitude"};
        for (const char* name : names)
            EXPECT_TRUE(Has(text, std::string("\t") + name + " = " + c.text + "\n")) << name << " " << c.feet;
    }
}

TEST(InitVarsProfile, ArrivalProcedureLinesAndFlyStar) {
    // Expected when no arrival procedure is used. The spelling is part of the check: longitude
    // comes before latitude, and these two rows have no spaces around the equals sign, unlike the
    // rows with real coordinates.
    const char* const fixedText = "\tstarAltitude = 0\n\tstarLon=0.0\n\tstarLat=0.0\n\tflySID = 0\n\tflySTAR = 0\n";
    // Types 20 to 22 count as arrival procedures, with 19 and 23 testing both edges. The
    // ADVF_FLY_STAR bit isn't enough by itself: without a matching leg, or with starEnabled off,
    // flySTAR stays 0.
    const struct {
        bool starEnabled;
        bool flyStar;
        int32_t procedureType;  // type of the middle leg
        const char* lines;
    } cases[] = {
        {true, true, 21, "\tstarAltitude = 850\n\tstarLat = 48.700000\n\tstarLon = 2.400000\n\tflySID = 0\n\tflySTAR = 1\n"},
        {true, true, 20, "\tstarAltitude = 850\n\tstarLat = 48.700000\n\tstarLon = 2.400000\n\tflySID = 0\n\tflySTAR = 1\n"},
        {true, true, 22, "\tstarAltitude = 850\n\tstarLat = 48.700000\n\tstarLon = 2.400000\n\tflySID = 0\n\tflySTAR = 1\n"},
        {true, false, 21, "\tstarAltitude = 850\n\tstarLat = 48.700000\n\tstarLon = 2.400000\n\tflySID = 0\n\tflySTAR = 0\n"},
        {true, true, 19, fixedText},
        {true, true, 23, fixedText},
        {false, true, 21, fixedText},
    };
    for (const auto& c : cases) {
        StandinFlight flight;
        flight.starEnabled = c.starEnabled;
        StandinScope host(&flight);
        std::vector<PlanLeg> legs = Route(0.0, 0.0);
        legs[1].type = c.procedureType;
        LegsScope route(legs);
        ParamsRecord params;
        params->flags = c.flyStar ? static_cast<uint32_t>(ADVF_FLY_STAR) : 0u;
        EXPECT_TRUE(Has(ProfileText(params.get()), c.lines)) << c.procedureType << " " << c.starEnabled;
    }
}

TEST(InitVarsProfile, FirstArrivalProcedureLegIsTaken) {
    StandinFlight flight;
    StandinScope host(&flight);
    std::vector<PlanLeg> legs = Route(0.0, 0.0);
    // Inserted behind the first procedure leg, so both match and only their order decides; taking
    // this one would give 456.
    legs.insert(legs.begin() + 2, MakeLeg(22, 48.9, 2.9, 4569.9, "STAR2", "Second"));
    // A negative altitude shows the direction of the cut: -19.9 feet gives -1, where rounding down
    // would give -2.
    legs[1].altitude = -19.9;
    LegsScope route(legs);
    ParamsRecord params;
    EXPECT_TRUE(Has(ProfileText(params.get()), "\tstarAltitude = -1\n\tstarLat = 48.700000\n\tstarLon = 2.400000\n"));
}

TEST(InitVarsProfile, StartupFlightReplacesThePositioning) {
    StandinFlight flight;
    StandinScope host(&flight);
    LegsScope route(Route(0.0, 0.0));
    ParamsRecord params;
    // Both bits are set to show which one wins: positionAircraft stays 0, and the LOAD_SITUATION
    // and WAIT rows follow it directly.
    params->flags = ADVF_USE_STARTUP_FLIGHT | ADVF_POSITION_AIRCRAFT;
    SetText(params->startupFlightName, "Morning flight");
    EXPECT_TRUE(Has(ProfileText(params.get()),
                    "\tarrMaximumAlt = 0\n\tpositionAircraft = 0\n\tLOAD_SITUATION \"Morning flight\"\n"
                    "\tWAIT 20\n\tmissAltitude = 0\n"));
}

TEST(InitVarsProfile, StartupFlightNameCannotLeaveItsLiteral) {
    StandinFlight flight;
    StandinScope host(&flight);
    LegsScope route(Route(0.0, 0.0));
    ParamsRecord params;
    params->flags = ADVF_USE_STARTUP_FLIGHT;
    // A raw quote or line break would end the literal early. Double quotes turn into apostrophes,
    // and the carriage return, newline and tab into one space each, hence three spaces before
    // GOTO.
    SetText(params->startupFlightName, "My \"best\"\r\n\tGOTO End");
    EXPECT_TRUE(Has(ProfileText(params.get()), "\tLOAD_SITUATION \"My 'best'   GOTO End\"\n\tWAIT 20\n"));
    // A name filling its whole field is read within it.
    std::memset(params->startupFlightName, 'N', sizeof params->startupFlightName);
    // The memset left no terminator, so the read has to stop at the field's size, 256 characters.
    std::string text = ProfileText(params.get());
    EXPECT_TRUE(Has(text, "\tLOAD_SITUATION \"" + std::string(256, 'N') + "\"\n"));
}

TEST(InitVarsProfile, ControllerCheckHasAFloorOfOneThousandth) {
    // The rate is written in thousandths, and anything below 1 is lifted to 0.001, so the row
    // doesn't become zero or negative.
    const struct {
        int32_t atcRate;
        const char* line;
    } cases[] = {{50, "\tcontrolerCheck = 0.050\n"},  {0, "\tcontrolerCheck = 0.001\n"},
                 {-5, "\tcontrolerCheck = 0.001\n"},  {1, "\tcontrolerCheck = 0.001\n"},
                 {2, "\tcontrolerCheck = 0.002\n"},   {1000, "\tcontrolerCheck = 1.000\n"},
                 {INT32_MIN, "\tcontrolerCheck = 0.001\n"}};
    for (const auto& c : cases) {
        StandinFlight flight;
        StandinScope host(&flight);
        LegsScope route(Route(0.0, 0.0));
        ParamsRecord params;
        params->atcRate = c.atcRate;
        EXPECT_TRUE(Has(ProfileText(params.get()), c.line)) << c.atcRate;
    }
}

TEST(InitVarsProfile, EmergencyFactorFallsAsReliabilityRises) {
    // The factor matches (100 - reliability) / 1000, so 90 gives 0.01. Above 100 that would turn
    // negative, 101 giving -0.001, so the result is held at 0.00 with no minus sign.
    const struct {
        uint8_t reliability;
        const char* line;
    } cases[] = {{0, "\temergencyFactor = 0.10\n"},   {50, "\temergencyFactor = 0.05\n"},
                 {90, "\temergencyFactor = 0.01\n"},  {100, "\temergencyFactor = 0.00\n"},
                 {101, "\temergencyFactor = 0.00\n"}, {255, "\temergencyFactor = 0.00\n"}};
    for (const auto& c : cases) {
        StandinFlight flight;
        StandinScope host(&flight);
        LegsScope route(Route(0.0, 0.0));
        ParamsRecord params;
        params->craftReliability = c.reliability;
        EXPECT_TRUE(Has(ProfileText(params.get()), c.line)) << int(c.reliability);
    }
}

// The row holds one less than the number of legs. Each list has its own block, so the first
// LegsScope ends before the second begins.
TEST(InitVarsProfile, LegCountRow) {
    StandinFlight flight;
    StandinScope host(&flight);
    ParamsRecord params;
    {
        LegsScope route({MakeLeg(0, 48.0, 2.0, 0.0, "A", "A"), MakeLeg(0, 49.0, 3.0, 0.0, "B", "B")});
        EXPECT_TRUE(Has(ProfileText(params.get()), "\tnbLegs = 1\n"));
    }
    {
        LegsScope route(Route(0.0, 0.0));
        EXPECT_TRUE(Has(ProfileText(params.get()), "\tnbLegs = 2\n"));
    }
}

TEST(InitVarsProfile, WithoutLegsNothingOfThePlanIsRead) {
    StandinFlight flight;
    // One aid is present so that a lookup would have something to find; a navaidCount of 0 then
    // shows that none was started. nbLegs must be 0 here, not the -1 that one less than the leg
    // count would give.
    flight.vors.push_back(NavaidRecord{});
    StandinScope host(&flight);
    LegsScope route({});
    ParamsRecord params;
    params->flags = ADVF_FLY_STAR;
    std::string text = ProfileText(params.get());
    EXPECT_TRUE(Has(text, "\tarrElevation = 0\n\tdepElevation = 0\n"));
    EXPECT_TRUE(Has(text, "\tstarAltitude = 0\n\tstarLon=0.0\n\tstarLat=0.0\n\tflySID = 0\n\tflySTAR = 0\n"));
    EXPECT_TRUE(Has(text, "\tpositionAircraft = 0\n\tmissAltitude = 0\n"));
    EXPECT_TRUE(Has(text, "\tnbLegs = 0\n"));
    EXPECT_EQ(StandinCalls().navaidCount, 0);
}

TEST(InitVarsProfile, RoundUpToHundred) {
    // Up means toward positive infinity, so -150 becomes -100 and -15 becomes 0. INT32_MAX would
    // need 2147483700, which doesn't fit, so it goes down to 2147483600 instead.
    const struct {
        int32_t value, rounded;
    } cases[] = {{304, 400},       {400, 400},     {-15, 0},          {-150, -100}, {0, 0},
                 {1, 100},         {-100, -100},   {99, 100},         {-199, -100},
                 {INT32_MAX, 2147483600},          {INT32_MIN, -2147483600}};
    for (const auto& c : cases) EXPECT_EQ(RoundUpToHundred(c.value), c.rounded) << c.value;
}

}  // namespace
