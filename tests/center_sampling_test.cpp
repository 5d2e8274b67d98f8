#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "atc/center_list.h"
#include "geo/spherical.h"

namespace {

// The test points worked out afresh: one 30 km step is 1/(d/30000) of the leg, and t
// grows by adding the step while it stays below 1.
std::vector<double> ExpectedFractions(double distance) {
    const double step = 1.0 / (distance * (1.0 / 30000.0));
    std::vector<double> fractions;
    for (double t = step; t < 1.0; t += step) fractions.push_back(t);
    return fractions;
}

}  // namespace

TEST(CenterSampling, ShortLegIsTestedAtItsStartOnly) {
    for (double distance : {0.0, 1.0, 29999.999, 30000.0}) {
        SCOPED_TRACE(distance);
        EXPECT_EQ(LegTestFractions(distance), std::vector<double>{0.0});
    }
}

TEST(CenterSampling, LongLegIsSampledByRepeatedAddition) {
    for (double distance : {30000.001, 60000.0, 90000.0, 300000.0, 1234567.0, 20003500.0}) {
        SCOPED_TRACE(distance);
        EXPECT_EQ(LegTestFractions(distance), ExpectedFractions(distance));
    }
}

TEST(CenterSampling, KnownLegLengths) {
    EXPECT_EQ(LegTestFractions(60000.0), std::vector<double>{0.5});

    std::vector<double> ninety = LegTestFractions(90000.0);
    ASSERT_EQ(ninety.size(), 2u);
    EXPECT_EQ(ninety[0], 1.0 / 3.0);
    EXPECT_NEAR(ninety[1], 2.0 / 3.0, 1e-15);

    // Ten points: 0.1 ... 0.9 and, through rounding, a tenth just short of the end.
    std::vector<double> threeHundred = LegTestFractions(300000.0);
    ASSERT_EQ(threeHundred.size(), 10u);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(threeHundred[i], (i + 1) / 10.0, 1e-15) << i;
    EXPECT_LT(threeHundred[9], 1.0);
    EXPECT_GT(threeHundred[9], 1.0 - 1e-15);
    // Just over 30 km: a single point, near the end, and never the start.
    std::vector<double> justOver = LegTestFractions(30000.001);
    ASSERT_EQ(justOver.size(), 1u);
    EXPECT_GT(justOver[0], 0.9999);
}

TEST(CenterSampling, LongestGreatCircleLegStaysBounded) {
    const double antipodal = GreatCircleDistance(0, 0, 0, 180);
    std::vector<double> fractions = LegTestFractions(antipodal);
    // About one point per 30 km of 20 003.5 km.
    EXPECT_EQ(fractions.size(), 666u);
    EXPECT_EQ(fractions, ExpectedFractions(antipodal));
}

TEST(CenterSampling, ImpossibleLengthsGiveNoPoints) {
    // An infinite length makes the step 0 and one beyond half the circumference makes it
    // ever smaller: neither may keep the sampling going.
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(),
                            inf,
                            1e300,
                            1e12,
                            20003502.0,
                            -1.0,
                            -20003500.0,
                            -inf};
    for (double distance : cases) {
        SCOPED_TRACE(distance);
        EXPECT_TRUE(LegTestFractions(distance).empty());
    }
}
