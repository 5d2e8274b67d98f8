// The seam a live driver uses: which statements read the world, the radios a statement
// sets, and a run driven statement by statement that matches the preview's run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/interpreter.h"
#include "adventure/world_reads.h"
#include "preview/preview_run.h"
#include "sim/transcript.h"
#include "tests/support/generated_script.h"

TEST(AdventureWorldReads, StatementsThatReadTheAircraftWindOrRadios) {
    struct Case {
        const char* script;
        size_t line;  // index of the statement asked about
        bool reads;
    } cases[] = {
        {"\tx = PLANE_ALT\n", 0, true},
        {"\tx = plane_lat + 1\n", 0, true},
        {"\tx = GROUND_DISTANCE(50, 8)\n", 0, true},
        {"\tIF ON_GROUND THEN\n\tENDIF\n", 0, true},
        {"\tx = RANDOM\n", 0, false},
        {"\tx = FTOM(INRANGE(3, 1, 5))\n", 0, false},
        {"\tPRINT \"PLANE_ALT\"\n", 0, false},  // a text, not the built-in
        {"\tWAIT 5\n", 0, false},
        {"\tNAV1FREQ = 110.5\n", 0, true},
        {"\tx = 1 ; PLANE_ALT in a comment\n", 0, false},
        // A failed condition goes on to the ELSEIF's within the same statement.
        {"\tIF x = 1 THEN\n\ty = 2\n\tELSEIF AIRSPEED > 80 THEN\n\ty = 3\n\tENDIF\n", 0, true},
        {"\tIF x = 1 THEN\n\ty = PLANE_ALT\n\tELSE\n\ty = 3\n\tENDIF\n", 0, false},
        {"\tIF x = 1 THEN\n\ty = PLANE_ALT\n\tELSE\n\ty = 3\n\tENDIF\n", 1, true},
        {"\tIF x = 1 THEN\n\ty = 2\n", 0, false},  // no ENDIF: no links to follow
    };
    for (const Case& c : cases) {
        AdventureMachine m;
        LoadAdventure(c.script, &m);
        EXPECT_EQ(StatementReadsWorld(m.program, c.line), c.reads) << c.script << " line " << c.line;
    }
}

TEST(AdventureWorldReads, RadiosSetAreMarkedForTheDriver) {
    AdventureMachine m;
    LoadAdventure("\tDECLARE x\n\tx = 1\n\tVOR1OBS = 270\n\tADF1FREQ = 350\n\tNAV1FREQ = 113.55\n", &m);
    StepAdventure(&m);
    StepAdventure(&m);
    EXPECT_EQ(m.world.radiosSet, 0u);
    StepAdventure(&m);
    EXPECT_EQ(m.world.radiosSet, kRadioVor1Course);
    m.world.radiosSet = 0;
    StepAdventure(&m);
    StepAdventure(&m);
    EXPECT_EQ(m.world.radiosSet, kRadioAdfFrequency | kRadioNav1Frequency);
    EXPECT_DOUBLE_EQ(m.world.nav1Frequency, 113.55);
}

// A driver that runs the loop itself, with the simulated flight and nothing from
// outside, gives the preview's transcript line for line.
TEST(AdventureWorldReads, ARunDrivenStatementByStatementMatchesThePreview) {
    Variant v{6, true, true, true, false};
    TestFlight f = MakeFlight(v);
    std::string script = Generate(&f);
    ASSERT_FALSE(script.empty());
    std::vector<SimCheckpoint> plan = PreviewCheckpoints(f.flight, f.params.get());
    PreviewSettings settings;
    settings.windDirection = 250;
    settings.windKnots = 10;
    settings.windGiven = true;
    settings.randomSeed = 5;
    SimFlight sim;
    AdventureMachine preview;
    RunPreview(script, plan, settings, &sim, &preview);

    SimFlight sim2 = BuildSimFlight(plan);
    AdventureMachine m;
    LoadAdventure(script, &m);
    m.flight = &sim2;
    m.world.windDirection = 250;
    m.world.windKnots = 10;
    for (const SimCheckpoint& c : plan) m.observed.checkpointIdents.push_back(c.ident);
    SeedRandom(&m, 5);
    AdvanceTime(&m, 0.0);
    while (m.end == RunEnd::Running) StepAdventure(&m);
    FlushSpeech(&m.transcript);
    ASSERT_EQ(m.end, RunEnd::EndOfScript) << m.endMessage;

    // The preview goes on to the gate after the script's end; up to there both agree.
    ASSERT_LE(m.transcript.lines.size(), preview.transcript.lines.size());
    ASSERT_GT(m.transcript.lines.size(), 20u);
    for (size_t i = 0; i < m.transcript.lines.size(); ++i) {
        EXPECT_EQ(m.transcript.lines[i].kind, preview.transcript.lines[i].kind) << i;
        EXPECT_EQ(m.transcript.lines[i].text, preview.transcript.lines[i].text) << i;
        EXPECT_EQ(m.transcript.lines[i].time, preview.transcript.lines[i].time) << i;
    }
}
