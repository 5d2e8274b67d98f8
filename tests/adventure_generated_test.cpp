// The project's own scripts (sample templates and generated half) checked and
// previewed. The generated subroutines' behaviour in the interpreter is tested beside
// their emitters (choose_runways_test, choose_center_test, change_checkpoint_test,
// say_checkpoint_test, say_id_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/interpreter.h"
#include "cli/preview_command.h"
#include "tests/support/generated_script.h"
#include "tests/support/test_support.h"

TEST(AdventureGenerated, ExampleFlightScriptHasNoFaults) {
    std::string json = ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json");
    ASSERT_FALSE(json.empty());
    TempDir dir;
    std::string out = dir.file("example.adv");
    std::string command = std::string(ADVTWK2_CLI_PATH) + " generate " + ADVTWK2_SOURCE_DIR +
                          "/examples/eddf-lfpg.json --seed 3 -o " + out + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Faults(ReadFileBytes(out)), std::vector<std::string>{});
}

TEST(AdventureGenerated, TestFlightScriptsHaveNoFaultsAndFlyGateToGate) {
    for (const Variant& v : AllVariants()) {
        SCOPED_TRACE(VariantName(v));
        TestFlight f = MakeFlight(v);
        std::string script = Generate(&f);
        ASSERT_FALSE(script.empty());
        EXPECT_EQ(Faults(script), std::vector<std::string>{});

        std::vector<SimCheckpoint> plan = PreviewCheckpoints(f.flight, f.params.get());
        ASSERT_EQ(plan.size(), static_cast<size_t>(v.dropClimbAndDescent && v.legs >= 5 ? v.legs - 2 : v.legs));
        PreviewSettings settings;
        settings.windDirection = 250;
        settings.windKnots = 10;
        SimFlight sim;
        AdventureMachine m;
        RunEnd end = RunPreview(script, plan, settings, &sim, &m);
        EXPECT_EQ(end, RunEnd::EndOfScript) << m.endMessage;
        EXPECT_TRUE(TranscriptHas(m, "AIRCRAFT", "parked at the gate of ARRB"));
        EXPECT_TRUE(TranscriptHas(m, "PRINT", "End of the flight"));
        EXPECT_TRUE(TranscriptHas(m, "LEG", "leg 0 begins: to checkpoint 1"));
        // The identification: the pilot's recording, then N12.AB spelled, heavy.
        EXPECT_TRUE(TranscriptHas(m, "PLAY", "twk\\id\\P\\Speedbird 12.wav"));
        EXPECT_TRUE(TranscriptHas(m, "SAY", "November One Two Point Alpha Bravo Heavy"));
        EXPECT_EQ(TranscriptHas(m, "RUNWAY", "departure runway 27, initial heading 270"), v.runways);
        EXPECT_EQ(TranscriptHas(m, "RUNWAY", "arrival runway 27R"), v.runways);
        EXPECT_EQ(TranscriptHas(m, "WEATHER", "CLOUDS"), v.weather);
        EXPECT_TRUE(TranscriptHas(m, "CENTRE", v.centres ? "centre " : "general en-route control"));
        for (size_t i = 1; i < m.transcript.lines.size(); ++i)
            EXPECT_LE(m.transcript.lines[i - 1].time, m.transcript.lines[i].time) << i;
    }
}

