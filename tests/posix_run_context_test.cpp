// The run context the command-line program hands the POSIX layer and the stand-in host
// for one call: read while its scope lasts, filled by the run's hooks, and taken back on
// every way out, so that nothing of one call reaches the next.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "host/host_api.h"
#include "platform/platform.h"
#include "platform/posix/posix_config.h"
#include "shell/options_dialog.h"
#include "standin/standin_run.h"
#include "tests/support/posix_scopes.h"
#include "tests/support/test_support.h"

namespace {

std::string HostPath() {
    char buffer[260];
    return PlatformHostExecutablePath(buffer, sizeof buffer) == 0 ? "" : buffer;
}

// What the layer answers with no context in place: no host folder, no dialog.
void ExpectNoContext() {
    EXPECT_EQ(HostPath(), "");
    EXPECT_EQ(PlatformRunOptionsDialog(), -1);
    EXPECT_FALSE(PosixCurrentConfig().haveSeed);
}

PosixRunContext ContextWithHost(const char* hostDir, uint32_t seed) {
    PosixRunContext context;
    context.config.hostDir = hostDir;
    context.config.haveSeed = true;
    context.config.seed = seed;
    return context;
}

}  // namespace

TEST(PosixRunContext, ReadWhileTheScopeLastsAndGoneAfterIt) {
    ExpectNoContext();
    PosixRunContext context = ContextWithHost("/opt/host", 4711);
    {
        PosixRunScope installed(&context);
        EXPECT_EQ(HostPath(), std::string("/opt/host/") + kPosixHostExecutableName);
        EXPECT_EQ(PlatformTickCount(), 4711u);
        // A setting changed during the call is read at once: the layer keeps no copy.
        context.config.seed = 12;
        EXPECT_EQ(PlatformTickCount(), 12u);
    }
    ExpectNoContext();
}

TEST(PosixRunContext, HooksFillTheReportOfTheContextInPlace) {
    PosixRunContext context;
    {
        PosixRunScope installed(&context);
        PlatformBriefingPlaced("/out/plan.brf");
        PlatformBriefingLeftOut("it could not be written");
    }
    EXPECT_EQ(context.report.placedBriefingPath, "/out/plan.brf");
    EXPECT_STREQ(context.report.briefingLeftOut, "it could not be written");

    // Outside every scope the hooks keep nothing, and no later context sees it.
    PlatformBriefingPlaced("/elsewhere/stale.brf");
    PlatformBriefingLeftOut("stale");
    PosixRunContext later;
    PosixRunScope installed(&later);
    EXPECT_EQ(later.report.placedBriefingPath, "");
    EXPECT_EQ(later.report.briefingLeftOut, nullptr);
}

TEST(PosixRunContext, AReusedContextStartsWithAnEmptyReport) {
    PosixRunContext context;
    context.report.placedBriefingPath = "/earlier/plan.brf";
    context.report.briefingLeftOut = "earlier";
    PosixRunScope installed(&context);
    EXPECT_EQ(context.report.placedBriefingPath, "");
    EXPECT_EQ(context.report.briefingLeftOut, nullptr);
}

TEST(PosixRunContext, AnInnerScopeGivesTheOuterContextBack) {
    PosixRunContext outer = ContextWithHost("/outer", 1);
    PosixRunContext inner = ContextWithHost("/inner", 2);
    PosixRunScope outerScope(&outer);
    {
        PosixRunScope innerScope(&inner);
        EXPECT_EQ(PlatformTickCount(), 2u);
        PlatformBriefingLeftOut("inner");
    }
    EXPECT_EQ(PlatformTickCount(), 1u);
    EXPECT_EQ(HostPath(), std::string("/outer/") + kPosixHostExecutableName);
    EXPECT_STREQ(inner.report.briefingLeftOut, "inner");
    EXPECT_EQ(outer.report.briefingLeftOut, nullptr);
}

TEST(PosixRunContext, AnExceptionTakesTheContextBack) {
    PosixRunContext context = ContextWithHost("/opt/host", 3);
    StandinFlight flight;
    flight.legs = {MakeLeg(0, 50.0, 8.0, 300, "DEP", "DEPARTURE")};
    StandinRun run{&flight, context};
    try {
        StandinRunScope installed(&run);
        EXPECT_EQ(HostLegCount(), 1);
        throw std::runtime_error("the call failed");
    } catch (const std::runtime_error&) {
    }
    ExpectNoContext();
    EXPECT_EQ(StandinCurrentFlight(), nullptr);
    EXPECT_EQ(HostLegCount(), 0);
}

// One whole call as generate makes it: the flight and the settings go in, the placed
// briefing comes back in the run's report, and nothing is left in place afterwards.
TEST(StandinRun, WriteAdvAnswersFromTheRunAndReportsIntoIt) {
    TempDir dir;
    TempDir hostDir;  // an installation without templates
    StandinFlight flight;
    flight.legs = {MakeLeg(0, 50.0333, 8.5706, 364, "EDDF", "FRANKFURT MAIN"),
                   MakeLeg(0, 49.0097, 2.5479, 392, "LFPG", "CHARLES DE GAULLE")};
    ParamsRecord params;
    StandinRun run;
    run.flight = &flight;
    run.platform.config.hostDir = hostDir.path;
    run.platform.config.takeoffAnswer = run.platform.config.landingAnswer = 1;
    run.platform.report.placedBriefingPath = "/from/an/earlier/run.brf";

    const std::string out = dir.file("plan.adv");
    DialogSwitchesScope restoreSwitches;
    ASSERT_EQ(StandinWriteAdv(&run, out.c_str(), params.get()), 1);
    EXPECT_EQ(takeoffAnnounce, 1);
    EXPECT_EQ(landingAnnounce, 1);
    EXPECT_EQ(run.platform.report.placedBriefingPath, dir.file("plan.brf"));
    EXPECT_EQ(run.platform.report.briefingLeftOut, nullptr);
    EXPECT_NE(ReadFileBytes(out).find("EDDF"), std::string::npos);
    EXPECT_EQ(StandinCurrentFlight(), nullptr);
    ExpectNoContext();

    // The script named as its own briefing would be: the run leaves the briefing out and
    // says why, and the report of the call before is gone.
    const std::string sameName = dir.file("other.brf");
    ASSERT_EQ(StandinWriteAdv(&run, sameName.c_str(), params.get()), 1);
    EXPECT_EQ(run.platform.report.placedBriefingPath, "");
    EXPECT_NE(run.platform.report.briefingLeftOut, nullptr);

    // Without answers the dialog counts as not shown and both switches stay cleared:
    // each call reads the settings it is handed, not those of the call before.
    StandinRun unanswered;
    unanswered.flight = &flight;
    unanswered.platform.config.hostDir = hostDir.path;
    EXPECT_EQ(StandinWriteAdv(&unanswered, dir.file("third.adv").c_str(), params.get()), 1);
    EXPECT_EQ(takeoffAnnounce, 0);
    EXPECT_EQ(landingAnnounce, 0);
}
