#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "initvars/init_vars.h"
#include "platform/posix/posix_config.h"
#include "tests/support/posix_scopes.h"
#include "shell/script_writer.h"
#include "tests/support/test_support.h"

namespace {

// Sets the locale's country code for the scope.
struct CountryCodeScope {
    // The member run is constructed before this body, so the values land in the context it holds.
    // The code is stored even when have is false, which lets a case pair an unreadable setting
    // with a code that would otherwise count.
    CountryCodeScope(bool have, int code) {
        run.config.haveCountryCode = have;
        run.config.countryCode = code;
    }
    PosixContextScope run;
};

// All coordinates are positive, which is why the expected text has NORTH_LATITUDE and
// EAST_LONGITUDE.
std::vector<PlanLeg> TwoLegs() {
    return {MakeLeg(0, 48.0, 2.0, 300.0, "DEP", "Departure"),
            MakeLeg(0, 49.0, 3.0, 500.0, "ARR", "Arrival")};
}

// The speeds and the craft type all differ, so a value written under the wrong name shows up.
StandinFlight FlightWithAircraft(uint8_t flags) {
    StandinFlight flight;
    flight.hasAircraft = true;
    flight.aircraft.flags = flags;
    flight.aircraft.v1 = 120;
    flight.aircraft.v2 = 135;
    flight.aircraft.vr = 125;
    flight.aircraft.craftType = 200;
    return flight;
}

std::string InitVarsText(const AdvParams* params, int takeoff, int landing) {
    return CaptureScript([&] { WriteInitVars(takeoff, landing, params); });
}

// A frequency field holding text (at most seven characters), NUL-padded.
void SetFrequency(char (&field)[7], const char* text) {
    // Clearing first pads a short text: "121.9" leaves two NULs. A seven-character text fills the
    // field and leaves no terminator, and a longer one would overrun it.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text, std::strlen(text));
}

const char kWeatherDeclarations[] =
    "\tDECLARE vCldBot\n\tDECLARE vCldTop\n\tDECLARE vCldCvr\n\tDECLARE vVis\n\tDECLARE vBaro\n"
    "\tDECLARE vTT1\n\tDECLARE vTA1\n\tDECLARE vTT2\n\tDECLARE vTA2\n\tDECLARE vTT3\n"
    "\tDECLARE vTA3\n\tDECLARE vTT4\n\tDECLARE vTA4\n";

TEST(InitVarsBlock, WritesTheHeadAndFirstGroupsInOrder) {
    StandinFlight flight = FlightWithAircraft(0x03);
    StandinScope host(&flight);
    LegsScope route(TwoLegs());
    CountryCodeScope locale(true, 49);
    ParamsRecord params;
    // Each field gets its own value, so a swapped pair fails the comparison. In these samples a
    // text ending in 2 or 7 gains a "5": 128.02 becomes 128.025 and 121.7 becomes 121.75, while
    // 121.9 and 119.25 stay as they are.
    SetFrequency(params->atisDepartureFreq, "128.02");
    SetFrequency(params->atisArrivalFreq, "127.07");
    SetFrequency(params->clearanceFreq, "121.9");
    SetFrequency(params->groundDepartureFreq, "121.7");
    SetFrequency(params->towerDepartureFreq, "118.1");
    SetFrequency(params->departureFreq, "119.25");
    SetFrequency(params->reserved621, "999.99");
    SetFrequency(params->flightServiceFreq, "126.0");
    SetFrequency(params->groundArrivalFreq, "121.8");
    SetFrequency(params->approachArrivalFreq, "120.4");
    SetFrequency(params->towerArrivalFreq, "118.3");

    // Takeoff 1 and landing 0 differ so that exchanged arguments would be noticed.
    std::string text = InitVarsText(params.get(), 1, 0);
    std::string head = std::string("\n") + kSeparatorText + "\nInitVars:\n" +
                       "\tDECLARE LastMsg\n\tLastMsg = 1\n"
                       "\tUsesCopilot = 1\n\tV1Speed = 120\n\tV2Speed = 135\n\tVrSpeed = 125\n"
                       "\tCraftType = 200\n\tAnnounceLanding = 0\n\tCopilotAnnouncesTakeOff = 1\n"
                       "\tNORTH_LATITUDE\n\tEAST_LONGITUDE\n\tJapanese = 0\n" +
                       kWeatherDeclarations +
                       "\tatisdep_freq = 128.025\n\tatisarr_freq = 127.075\n\tfis_freq = 126.0\n"
                       "\tdep_gnd_freq = 121.75\n\tclr_freq = 121.9\n\tdep_twr_freq = 118.1\n"
                       "\tdep_ctr_freq = 119.25\n\tarr_gnd_freq = 121.8\n\tarr_twr_freq = 118.3\n"
                       "\tapproach_freq = 120.4\n";
    ASSERT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.find("999.99"), std::string::npos) << "the spare frequency slot is not written";

    // The profile and the checkpoints follow, and RETURN closes the subroutine.
    size_t profile = text.find("\n\n\twxUse = ", head.size() - 1);
    // The profile search above starts one byte early because the newline that ends head can be the
    // first of the two before wxUse. This search needs no such overlap.
    size_t checkpoints = text.find("\tchk0Lat = ", head.size());
    ASSERT_NE(profile, std::string::npos);
    ASSERT_NE(checkpoints, std::string::npos);
    EXPECT_LT(profile, checkpoints);
    // Without this check a shorter text would make size() - 8 wrap around and substr throw.
    ASSERT_GE(text.size(), 8u);
    EXPECT_EQ(text.substr(text.size() - 8), "\nRETURN\n");
    EXPECT_EQ(StandinCalls().aircraftBegin, 1);
    EXPECT_EQ(StandinCalls().aircraftEnd, 1);
}

// 0x01 alone gives 0, so the low bit does not count, and 0xFF gives 1, so the bit is reduced to 0
// or 1 and the other bits are ignored.
TEST(InitVarsBlock, CopilotIsBitOneOfTheFlagByte) {
    const struct {
        uint8_t flags;
        const char* line;
    } cases[] = {{0x02, "\tUsesCopilot = 1\n"}, {0x01, "\tUsesCopilot = 0\n"},
                 {0x00, "\tUsesCopilot = 0\n"}, {0xFF, "\tUsesCopilot = 1\n"}};
    for (const auto& c : cases) {
        StandinFlight flight = FlightWithAircraft(c.flags);
        StandinScope host(&flight);
        LegsScope route(TwoLegs());
        ParamsRecord params;
        EXPECT_NE(InitVarsText(params.get(), 0, 0).find(c.line), std::string::npos) << int(c.flags);
    }
}

TEST(InitVarsBlock, NoAircraftLeavesOutTheAircraftLinesAndTheDialogChoices) {
    StandinFlight flight;  // no aircraft
    StandinScope host(&flight);
    LegsScope route(TwoLegs());
    ParamsRecord params;
    std::string text = InitVarsText(params.get(), 1, 1);
    // Matching both lines as one string proves that nothing stands between them where the aircraft
    // lines would be.
    EXPECT_NE(text.find("\tLastMsg = 1\n\tNORTH_LATITUDE\n"), std::string::npos);
    const char* const absent[] = {"UsesCopilot", "V1Speed", "V2Speed", "VrSpeed",
                                  "CraftType",   "AnnounceLanding", "CopilotAnnouncesTakeOff"};
    for (const char* name : absent) EXPECT_EQ(text.find(name), std::string::npos) << name;
    // The begin and end calls stay paired even without an aircraft; only the fetch is skipped.
    EXPECT_EQ(StandinCalls().aircraftBegin, 1);
    EXPECT_EQ(StandinCalls().aircraftEnd, 1);
    EXPECT_EQ(StandinCalls().aircraftFetch, 0);
}

// The flag is 1 for 82, 86 and 886 as well as 81. The codes 8 and 8860 rule out a match on leading
// digits alone, and -81 shows that the sign is not dropped.
TEST(InitVarsBlock, JapaneseFlagFollowsTheCountryCode) {
    const struct {
        bool have;
        int code;
        const char* line;
    } cases[] = {
        {true, 81, "\tJapanese = 1\n"},   {true, 82, "\tJapanese = 1\n"},
        {true, 86, "\tJapanese = 1\n"},   {true, 886, "\tJapanese = 1\n"},
        {true, 1, "\tJapanese = 0\n"},    {true, 49, "\tJapanese = 0\n"},
        {true, 8, "\tJapanese = 0\n"},    {true, 8860, "\tJapanese = 0\n"},
        {true, -81, "\tJapanese = 0\n"},  {true, 2147483647, "\tJapanese = 0\n"},
        {false, 81, "\tJapanese = 0\n"},  // the country code cannot be read
    };
    for (const auto& c : cases) {
        // With no flight installed, the flag can depend only on the locale.
        StandinScope host(nullptr);
        LegsScope route(TwoLegs());
        CountryCodeScope locale(c.have, c.code);
        ParamsRecord params;
        EXPECT_NE(InitVarsText(params.get(), 0, 0).find(c.line), std::string::npos) << c.code;
    }
}

// Blank or all-NUL fields give an empty value, but text that is not a plain number gives 0: a
// decimal comma, an inner space, letters, or a newline and quotes that would otherwise break into
// the script.
TEST(InitVarsBlock, FrequencyFieldsAreTrimmedAndRepaired) {
    const struct {
        const char* field;  // all seven bytes of the field
        const char* line;
    } cases[] = {
        {"118.02\0", "\tfis_freq = 118.025\n"},  {"118.07\0", "\tfis_freq = 118.075\n"},
        {"118.0\0\0", "\tfis_freq = 118.0\n"},   {"118.025", "\tfis_freq = 118.025\n"},
        {"118.027", "\tfis_freq = 118.0275\n"},  // a full field still gets its "5"
        {"122.8  ", "\tfis_freq = 122.8\n"},     {"       ", "\tfis_freq = \n"},
        {"\0\0\0\0\0\0\0", "\tfis_freq = \n"},   {"121,5\0\0", "\tfis_freq = 0\n"},
        {"N/A\0\0\0\0", "\tfis_freq = 0\n"},     {"12 1.5\0", "\tfis_freq = 0\n"},
        {"1\n=\"x\"\0", "\tfis_freq = 0\n"},
    };
    for (const auto& c : cases) {
        StandinScope host(nullptr);
        LegsScope route(TwoLegs());
        ParamsRecord params;
        // Copies all seven bytes as they stand, padding included, so "118.025" arrives with no
        // terminator.
        std::memcpy(params->flightServiceFreq, c.field, sizeof params->flightServiceFreq);
        std::memcpy(params->groundDepartureFreq, "121.9\0", 7);
        std::string text = InitVarsText(params.get(), 0, 0);
        // The following line is matched too, so no remnant of a rejected field can slip in
        // between.
        std::string expected = std::string(c.line) + "\tdep_gnd_freq = 121.9\n";
        EXPECT_NE(text.find(expected), std::string::npos) << c.line;
    }
}

}  // namespace
