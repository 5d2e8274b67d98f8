// Every allocation a run makes, made to fail in turn: through the plug-in's own
// allocation seam and through operator new. A run that fails keeps the earlier script
// and briefing and leaves no temporary file; a failure the run is told to report gives
// its message and result.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "flightdata/alloc_seam.h"
#include "shell/run_state.h"
#include "shell/write_adv.h"
#include "standin/standin_run.h"
#include "tests/support/failing_new.h"
#include "tests/support/test_support.h"

namespace {

const char kEarlierScript[] = "earlier script\r\n";
const char kEarlierBriefing[] = "earlier briefing\r\n";

CenterEntry MakeCenter(const char* name, double latitude, double longitude) {
    CenterEntry center{};
    center.latitude = latitude;
    center.longitude = longitude;
    center.range = 100.0;
    center.frequency = 132.2;
    center.centerType = 1;
    SetText(center.name, name);
    return center;
}

// Where two texts part, for a short failure message.
std::string FirstDifference(const std::string& got, const std::string& wanted) {
    size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(wanted.size()) +
           ", first difference at byte " + std::to_string(at) + ": \"" + got.substr(at, 40) +
           "\" instead of \"" + wanted.substr(at, 40) + "\"";
}

// What one run gave: its result, what it showed, the files it left.
struct Outcome {
    int32_t result;
    std::string errors;
    std::string script;
    std::string briefing;
    std::vector<std::string> files;
};

struct FaultAllocFixture : ::testing::Test {
    TempDir dir;
    TempDir hostDir;
    StandinFlight flight;
    ParamsRecord params;
    StandinRun run;
    std::optional<StandinRunScope> installed;
    std::string out;
    std::string savedEpoch;
    bool hadEpoch = false;

    void SetUp() override {
        PosixPlatformConfig& config = run.platform.config;
        config.hostDir = hostDir.path;
        config.interactive = false;
        config.takeoffAnswer = config.landingAnswer = 1;
        config.haveSeed = true;
        config.seed = 7;
        // Ten legs (the leg list grows past its first eight slots) along 50 N, 60 km
        // apart, and nine centres on the first leg: the centre list grows too.
        for (int i = 0; i < 10; ++i) {
            std::string ident = "WP" + std::to_string(i);
            flight.legs.push_back(MakeLeg(0, 50.0, 8.0 + 0.84 * i, 5000, ident.c_str(), "POINT"));
        }
        for (int i = 0; i < 9; ++i) {
            std::string name = "CTR" + std::to_string(i);
            flight.centers.push_back(MakeCenter(name.c_str(), 50.0 + 0.1 * i, 8.0));
        }
        run.flight = &flight;
        installed.emplace(&run);
        // Three departure runways (the table grows past its first two slots), one arrival.
        WriteFileBytes(dir.file("flight.ini"),
                       "[DEPARTURE_RWY]\nR1=25C 249\nR2=07L 069\nR3=18 180\n"
                       "[ARRIVAL_RWY]\nR1=27 266 0 10 3000 50.0 15.56 110.35 ILS\n");
        SetText(params->iniFileName, dir.file("flight.ini").c_str());
        out = dir.file("plan.adv");
        const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
        savedEpoch = epoch ? epoch : "";
        hadEpoch = epoch != nullptr;
        setenv("SOURCE_DATE_EPOCH", "86400", 1);  // every run writes the same date
    }
    void TearDown() override {
        FailingNewDisarm();
        PlugAllocFailAfter(0);
        installed.reset();
        if (hadEpoch) setenv("SOURCE_DATE_EPOCH", savedEpoch.c_str(), 1);
        else unsetenv("SOURCE_DATE_EPOCH");
    }

    // One run over an earlier script and briefing; arm is called right before it.
    template <typename Arm>
    Outcome Run(Arm&& arm) {
        WriteFileBytes(out, kEarlierScript);
        WriteFileBytes(dir.file("plan.brf"), kEarlierBriefing);
        testing::internal::CaptureStderr();
        // As in a fresh process: the run's own strings have no room left from earlier runs.
        std::string().swap(run.platform.report.placedBriefingPath);
        arm();
        int32_t result = WriteAdv(out.c_str(), params.get());
        FailingNewDisarm();
        PlugAllocFailAfter(0);
        Outcome outcome{result, testing::internal::GetCapturedStderr(), ReadFileBytes(out),
                        ReadFileBytes(dir.file("plan.brf")), FilesIn(dir.path)};
        return outcome;
    }

    // A run that did not succeed left the earlier files as they were, and nothing else.
    void ExpectEarlierFilesKept(const Outcome& outcome, const std::string& label) {
        EXPECT_TRUE(outcome.script == kEarlierScript)
            << label << ": " << FirstDifference(outcome.script, kEarlierScript);
        EXPECT_TRUE(outcome.briefing == kEarlierBriefing)
            << label << ": " << FirstDifference(outcome.briefing, kEarlierBriefing);
        EXPECT_EQ(outcome.files, (std::vector<std::string>{"flight.ini", "plan.adv", "plan.brf"}))
            << label;
    }
};

// The plug-in's own allocations of this flight, in the order the run makes them, and
// what the failure of each one must give.
struct SeamCase {
    const char* allocation;
    int32_t result;
    const char* errors;        // everything the run shows
    const char* missingText;   // for a run that goes on: what the script then lacks
    const char* keptText;      // and what it still has
};

const SeamCase kSeamCases[] = {
    {"leg list header", 7, "", nullptr, nullptr},
    {"leg list storage", 7, "", nullptr, nullptr},
    {"leg list growth at the ninth leg", 7, "", nullptr, nullptr},
    {"departure table header", 1, "advtwk2: Not enough memory to collect departure runways data\n",
     "depRunway0", "arrRunway0 = 270"},
    {"departure table storage", 1, "advtwk2: Not enough memory to collect departure runways data\n",
     "depRunway0", "arrRunway0 = 270"},
    {"departure key-name buffer", 1,
     "advtwk2: Not enough memory to allocate buffer for departure runways data\n", "depRunway0",
     "arrRunway0 = 270"},
    {"departure table growth at the third runway", 7, "", nullptr, nullptr},
    {"arrival table header", 1, "advtwk2: Not enough memory to collect arrival runways data\n",
     "arrRunway0", "depRunway2 = 180"},
    {"arrival table storage", 1, "advtwk2: Not enough memory to collect arrival runways data\n",
     "arrRunway0", "depRunway2 = 180"},
    {"arrival key-name buffer", 1,
     "advtwk2: Not enough memory to allocate buffer for arrival runways data\n", "arrRunway0",
     "depRunway2 = 180"},
    {"centre list header", 1, "", "Center1Lat", "arrRunway0 = 270"},
    {"centre list storage", 1, "", "Center1Lat", "arrRunway0 = 270"},
    {"centre list growth at the ninth centre", 7, "", nullptr, nullptr},
};

}  // namespace

TEST_F(FaultAllocFixture, EachOwnAllocationThatFailsGivesItsResult) {
    long before = PlugAllocCalls();
    Outcome clean = Run([] {});
    const long made = PlugAllocCalls() - before;
    ASSERT_EQ(clean.result, 1) << clean.errors;
    ASSERT_NE(clean.script.find("\tCenter9Lat = "), std::string::npos);
    ASSERT_NE(clean.script.find("\tdepRunway2 = 180"), std::string::npos);
    ASSERT_EQ(made, static_cast<long>(std::size(kSeamCases)))
        << "the run makes allocations this table does not name";

    for (long k = 1; k <= made; ++k) {
        const SeamCase& expected = kSeamCases[k - 1];
        Outcome outcome = Run([k] { PlugAllocFailAfter(k); });
        EXPECT_EQ(outcome.result, expected.result) << expected.allocation;
        EXPECT_EQ(outcome.errors, expected.errors) << expected.allocation;
        if (expected.result != 1) {
            ExpectEarlierFilesKept(outcome, expected.allocation);
            continue;
        }
        EXPECT_EQ(outcome.script.find(expected.missingText), std::string::npos)
            << expected.allocation;
        EXPECT_NE(outcome.script.find(expected.keptText), std::string::npos) << expected.allocation;
        EXPECT_EQ(outcome.files, clean.files) << expected.allocation;
    }
}

TEST_F(FaultAllocFixture, EachOperatorNewThatFailsGivesTwoOrTheWholeScript) {
    Outcome clean = Run([] { FailingNewArm(0); });
    const long made = FailingNewCalls();
    ASSERT_EQ(clean.result, 1);
    ASSERT_GT(made, 0);
    const std::string cannotWrite = "advtwk2: Can't write " + out + "\n";
    const std::string cannotOpen = "advtwk2: Can't open " + out + "\n";

    for (long k = 1; k <= made; ++k) {
        const std::string label = "allocation " + std::to_string(k) + " of " + std::to_string(made);
        Outcome outcome = Run([k] { FailingNewArm(k); });
        EXPECT_EQ(legs, nullptr) << label;
        EXPECT_EQ(centers, nullptr) << label;
        if (outcome.result == 1) {
            // A way round the failure was found: nothing of the script may be missing,
            // and the briefing is whole or, when its temporary file could not be made,
            // left out with the earlier one kept (never written in place, cut off).
            EXPECT_EQ(outcome.errors, "") << label;
            EXPECT_TRUE(outcome.script == clean.script)
                << label << ": " << FirstDifference(outcome.script, clean.script);
            EXPECT_TRUE(outcome.briefing == clean.briefing || outcome.briefing == kEarlierBriefing)
                << label << ": " << FirstDifference(outcome.briefing, clean.briefing);
            EXPECT_EQ(outcome.files, clean.files) << label;
            continue;
        }
        EXPECT_EQ(outcome.result, 2) << label;
        EXPECT_TRUE(outcome.errors == cannotWrite || outcome.errors == cannotOpen)
            << label << ": " << outcome.errors;
        ExpectEarlierFilesKept(outcome, label);
    }
}
