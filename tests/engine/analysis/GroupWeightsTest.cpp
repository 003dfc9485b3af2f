// The GROUP weights and the values that follow the move number.
#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"


#include "engine/analysis/GroupWeights.h"
#include "engine/tactics/Interpolation.h"
#include "engine/tactics/NamedWeights.h"

namespace {

class GroupWeightsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartAnalysisModules();
    }
};

TEST_F(GroupWeightsTest, TheBlockHoldsItsWeightsInOrderBetweenItsMarkers)
{
    EXPECT_EQ(GroupWeights::END_GROUP - GroupWeights::START_GROUP, 17);
    EXPECT_EQ(GroupWeights::GroupMoyoForceValue, GroupWeights::START_GROUP + 1);
    EXPECT_EQ(GroupWeights::GroupOutsideValue, GroupWeights::START_GROUP + 16);
    EXPECT_EQ(GetParam(GroupWeights::START_GROUP), -1.0);
    EXPECT_EQ(GetParam(GroupWeights::END_GROUP), -1.0);
    EXPECT_EQ(g_namedWeights.Name(GroupWeights::GroupWeakAtMove2), NarrowString("GroupWeakAtMove2"));
    EXPECT_EQ(GetParam(GroupWeights::GroupInflAtMove1), 0.2);
}

TEST_F(GroupWeightsTest, ValuesAreFlatOutsideTheirMovesAndALineBetween)
{
    struct
    {
        int move;
        double moyo, influence, weak;
    } cases[] = {
        {0, 0.3, 0.16, 0.5},
        {20, 0.3, 0.16, 0.5},
        {25, 0.3, 0.16 - 0.16 * 5 / 60, 0.5 - 0.25 * 5 / 80},
        {62, 0.3 - 0.05 * 37 / 75, 0.16 - 0.16 * 42 / 60, 0.5 - 0.25 * 42 / 80},
        {80, 0.3 - 0.05 * 55 / 75, 0.0, 0.5 - 0.25 * 60 / 80},
        {100, 0.25, 0.0, 0.25},
        {300, 0.25, 0.0, 0.25},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(GroupMoyoValue(c.move), c.moyo, 1e-12) << c.move;
        EXPECT_NEAR(GroupInfluenceValue(c.move), c.influence, 1e-12) << c.move;
        EXPECT_NEAR(GroupWeakValue(c.move), c.weak, 1e-12) << c.move;
    }
    // Kept to 1/256 in the search's fixed point: 0.3 x 256 = 76.8.
    EXPECT_EQ(PackedMoyoWeight(0), 76 * 1024);
    EXPECT_EQ(PackedInfluenceWeight(0), 40 * 1024);
    EXPECT_EQ(PackedWeakGroupWeight(200), 64 * 1024);
    EXPECT_EQ(PackedInfluenceWeight(100), 0);

    EXPECT_EQ(InterpolateLinear(5, 0, 10, 100, 200), 150);
    EXPECT_EQ(InterpolateLinear(-1, 0, 10, 100, 200), 100);
    EXPECT_EQ(InterpolateLinear(11, 0, 10, 100, 200), 200);
}

} // namespace
