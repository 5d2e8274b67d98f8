#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "flightdata/alloc_seam.h"
#include "flightdata/checkpoint_leg.h"
#include "flightdata/collect_legs.h"
#include "shell/run_state.h"
#include "shell/script_text.h"
#include "tests/support/test_support.h"

namespace {

struct CollectedLegs {
    bool ok;
    std::vector<std::string> idents;
};

// The flight is declared before the scope that points at it, so it is destroyed after it. The
// idents are copied as strings because the records they come from are freed before the return.
CollectedLegs Collect(const std::vector<PlanLeg>& hostLegs, uint32_t flags) {
    StandinFlight flight;
    flight.legs = hostLegs;
    StandinScope host(&flight);
    ParamsRecord params;
    params->flags = flags;
    CollectedLegs result{CollectLegs(params.get()), {}};
    for (int32_t i = 0; i < LegCount(); ++i) result.idents.push_back(HOST_TEXT(LegAt(i)->ident));
    FreeRecordArray(legs);
    // The list pointer is shared state: cleared here, it does not dangle into the next call or
    // test.
    legs = nullptr;
    return result;
}

// Types 11 and 12 carry an empty ident and "XX", so a result of "TOC" or "BOD" can only come from
// the renaming and not from the host's text.
std::vector<PlanLeg> ClimbAndDescentPlan() {
    return {MakeLeg(0, 50, 8, 364, "EDDF", "FRANKFURT MAIN"),
            MakeLeg(11, 50.1, 7.5, 31000, "", "TOP OF CLIMB"),
            MakeLeg(3, 50, 7, 31000, "NTM", "NATTENHEIM"),
            MakeLeg(0, 49.5, 5, 31000, "RESMI", "RESMI"),
            MakeLeg(12, 49.2, 3.5, 31000, "XX", "BOTTOM OF DESCENT"),
            MakeLeg(0, 49, 2.5, 392, "LFPG", "CHARLES DE GAULLE")};
}

}  // namespace

TEST(CollectLegs, IdentFromNameWhenBlank) {
    struct Case {
        const char* ident;
        const char* name;
        // A blank ident takes the first five characters of the name, then loses trailing blanks:
        // "AB CD EF" is cut to "AB CD", while "A    B" is cut to "A" and four spaces and ends as
        // "A".
        const char* stored;
    } cases[] = {{"   ", "KENNEDY INTL", "KENNE"}, {"   ", "AB", "AB"}, {"", "", ""},
                 {"JFK  ", "KENNEDY", "JFK"}, {"", "AB CD EF", "AB CD"}, {"", "A    B", "A"}};
    for (const Case& c : cases) {
        CollectedLegs got = Collect({MakeLeg(0, 0, 0, 0, c.ident, c.name)}, 0);
        ASSERT_TRUE(got.ok);
        ASSERT_EQ(got.idents.size(), 1u);
        EXPECT_EQ(got.idents[0], c.stored) << "'" << c.ident << "' / '" << c.name << "'";
    }
}

TEST(CollectLegs, ClearBitKeepsAndNamesClimbAndDescent) {
    CollectedLegs got = Collect(ClimbAndDescentPlan(), 0);
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.idents, (std::vector<std::string>{"EDDF", "TOC", "NTM", "RESMI", "BOD", "LFPG"}));
}

TEST(CollectLegs, SetBitDropsClimbAndDescent) {
    // The set bit leaves out types 11 and 12, so six legs become four and the others keep their
    // order.
    CollectedLegs got = Collect(ClimbAndDescentPlan(), ADVF_USE_TOC_AND_BOD);
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.idents, (std::vector<std::string>{"EDDF", "NTM", "RESMI", "LFPG"}));
}

TEST(CollectLegs, IdentFillingItsFieldStaysWithinIt) {
    PlanLeg leg = MakeLeg(0, 0, 0, 0, "", "NAME");
    std::memcpy(leg.ident, "ABCDEF", 6);  // no NUL in the field
    CollectedLegs got = Collect({leg}, 0);
    ASSERT_EQ(got.idents.size(), 1u);
    // An ident of its own may use all six bytes; the cut to five applies to idents made from the
    // name.
    EXPECT_EQ(got.idents[0], "ABCDEF");
}

TEST(CollectLegs, FailsWhenTheListCannotBeCreated) {
    PlugAllocFailAfter(1);
    CollectedLegs got = Collect(ClimbAndDescentPlan(), 0);
    // Disarmed before any check, so that the armed failure cannot reach a later test.
    PlugAllocFailAfter(0);
    EXPECT_FALSE(got.ok);
}

TEST(CollectLegs, FailsRatherThanDropAWaypoint) {
    // The list starts with room for eight legs, so nine is the smallest plan that makes it grow.
    std::vector<PlanLeg> many(9, MakeLeg(0, 0, 0, 0, "WPT", "WAYPOINT"));
    PlugAllocFailAfter(3);  // header, storage, then the growth for the ninth leg
    CollectedLegs got = Collect(many, 0);
    PlugAllocFailAfter(0);
    EXPECT_FALSE(got.ok);
}

// The preview flies the stand-in host's reading of the legs; it must number and name
// the checkpoints as the plug-in's run does.
TEST(CollectLegs, TheStandinHostReadsTheCheckpointsAsThePlugInDoes) {
    std::vector<PlanLeg> plan = ClimbAndDescentPlan();
    // Three more legs put the naming from blank, full and spaced texts to both readers. With the
    // bit clear each should give nine idents, with it set seven.
    plan.push_back(MakeLeg(0, 0, 0, 0, "   ", "KENNEDY INTL"));
    plan.push_back(MakeLeg(0, 0, 0, 0, "ABCDEF", "SIX LETTERS"));
    plan.push_back(MakeLeg(0, 0, 0, 0, "", "A    B"));
    for (uint32_t flags : {0u, static_cast<uint32_t>(ADVF_USE_TOC_AND_BOD)}) {
        CollectedLegs plugIn = Collect(plan, flags);
        ASSERT_TRUE(plugIn.ok);
        StandinFlight flight;
        flight.legs = plan;
        std::vector<std::string> standin;
        for (const PlanLeg& leg : StandinCheckpointLegs(flight, flags != 0)) standin.push_back(HOST_TEXT(leg.ident));
        EXPECT_EQ(standin, plugIn.idents) << "flags " << flags;
    }
}

// The rule both readers share, on texts that fill their fields to the end (no NUL) and
// on bytes from 128 on, which the plug-in counts as blanks when trimming.
TEST(CollectLegs, CheckpointRuleReadsTextsWithinTheirFields) {
    struct Case {
        int32_t type;
        std::string ident;  // exactly the field's bytes, padded with NULs
        std::string name;
        bool drop;
        bool kept;
        const char* named;
    } cases[] = {
        {0, "ABCDEF", "SIX", false, true, "ABCDEF"},
        {0, "AB\xE9\xA0", "X", false, true, "AB"},
        {0, "", std::string(127, 'N'), false, true, "NNNNN"},
        {0, "", "AB\xE9  Z", false, true, "AB"},
        {0, "\t\t", "\x01WXYZ", false, true, "\x01WXYZ"},
        {LEG_TOP_OF_CLIMB, "ABCDEF", "TOP", false, true, "TOC"},
        {LEG_BOTTOM_OF_DESCENT, "", "", false, true, "BOD"},
        {LEG_TOP_OF_CLIMB, "ABCDEF", "TOP", true, false, ""},
        {LEG_BOTTOM_OF_DESCENT, "XX", "BOD", true, false, ""},
        {LEG_VOR, "NTM", "NATTENHEIM", true, true, "NTM"},
    };
    for (const Case& c : cases) {
        // Zeroed first, so a text shorter than its field ends in a NUL, while one of full length
        // leaves none.
        PlanLeg leg{};
        leg.type = c.type;
        std::memcpy(leg.ident, c.ident.data(), c.ident.size());
        std::memcpy(leg.name, c.name.data(), c.name.size());
        // The call both decides whether the leg stays and rewrites its ident in place, so the
        // ident is checked afterwards and just for legs that are kept.
        EXPECT_EQ(MakeCheckpointLeg(&leg, c.drop), c.kept) << c.ident << " / " << c.name;
        if (c.kept) {
            EXPECT_EQ(HOST_TEXT(leg.ident), c.named) << c.ident << " / " << c.name;
        }
    }
}
