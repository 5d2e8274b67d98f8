// A process whose C locale writes decimal commas gets the same script and briefing,
// and keeps its locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/adv_params.h"
#include "shell/generation_run.h"
#include "shell/numbers.h"
#include "shell/text_format.h"
#include "standin/flight_file.h"
#include "standin/standin_run.h"
#include "tests/support/test_support.h"

namespace {

constexpr char kFrenchLocale[] = "fr_FR.UTF-8";

struct Outputs {
    int32_t result = 0;
    std::string script;
    std::string briefing;
};

// Generates the flight with a pinned seed, date and country code.
Outputs Generate(const std::string& flightPath) {
    Outputs out;
    FlightFile file;
    std::string error;
    EXPECT_TRUE(LoadFlightFile(flightPath, &file, &error)) << error;
    StandinRun run;
    run.flight = &file.flight;
    run.platform.config.hostDir = std::string(ADVTWK2_SOURCE_DIR) + "/sample-host";
    run.platform.config.haveSeed = true;
    run.platform.config.seed = 4242;
    run.platform.config.haveCountryCode = true;
    run.platform.config.countryCode = 33;
    setenv("SOURCE_DATE_EPOCH", "1766400000", 1);
    TempDir dir;
    const std::string output = dir.file("plan.adv");
    {
        StandinRunScope installed(&run);
        out.result = GenerateAdventure(output.c_str(), reinterpret_cast<AdvParams*>(file.params.data()), 1, 1);
    }
    out.script = ReadFileBytes(output);
    out.briefing = ReadFileBytes(dir.file("plan.brf"));
    unsetenv("SOURCE_DATE_EPOCH");
    return out;
}

// Puts the process in the French locale for the scope and back to "C" after it.
struct FrenchLocale {
    bool active = false;
    FrenchLocale() {
        active = std::setlocale(LC_ALL, kFrenchLocale) != nullptr;
    }
    ~FrenchLocale() { std::setlocale(LC_ALL, "C"); }
};

const std::vector<std::string> kFlights = {
    std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json",
    std::string(ADVTWK2_SOURCE_DIR) + "/tests/flights/printf-ties.json",
};

}  // namespace

TEST(LocaleIndependence, FrenchLocaleChangesNoByteAndStaysSet) {
    std::vector<Outputs> inC;
    for (const std::string& flight : kFlights) inC.push_back(Generate(flight));

    FrenchLocale french;
    if (!french.active)
        GTEST_SKIP() << "the locale " << kFrenchLocale
                     << " is not installed here (scripts/locales.sh makes it)";
    // The locale is in force: the C library now writes and reads decimal commas.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    char printed[32];
    std::snprintf(printed, sizeof printed, "%0.4f", 51.4773);
    ASSERT_STREQ(printed, "51,4773");

    for (size_t i = 0; i < kFlights.size(); ++i) {
        SCOPED_TRACE(kFlights[i]);
        Outputs inFrench = Generate(kFlights[i]);
        EXPECT_EQ(inFrench.result, 1);
        ASSERT_FALSE(inC[i].script.empty());
        EXPECT_TRUE(inFrench.script == inC[i].script) << "the script differs";
        EXPECT_TRUE(inFrench.briefing == inC[i].briefing) << "the briefing differs";
        EXPECT_EQ(inFrench.script.find(" = 51,"), std::string::npos);
        EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), kFrenchLocale);
    }
    // The conversions themselves: printing and reading a number.
    EXPECT_EQ(FormatToBuffer(printed, sizeof printed, "%0.4f|%d", 51.4773, -12), 11u);
    EXPECT_STREQ(printed, "51.4773|-12");
    EXPECT_EQ(RealValue("48.7212"), 48.7212);
    EXPECT_EQ(RealValue("-0.5e1"), -5.0);
}
