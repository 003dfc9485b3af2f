// The status classes, the ko-favoured colour and the names of the group codes, and the
// statuses that plain positions force.
#include <gtest/gtest.h>

#include <string>

#include "AnalysisTestSupport.h"
#include "board/Point.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/PositionEvaluator.h"

namespace {

TEST(GroupStatusTest, ClassesFollowTheOrderOfTheCodes)
{
    struct
    {
        int status;
        bool safe, unsettled, undecided, dead;
        int koBlack, koWhite; // the favoured colour for a black and for a white group
    } cases[] = {
        {GroupStatus::Unknown, false, false, false, false, 0, 0},
        {GroupStatus::Dead, false, false, false, true, 0, 0},
        {GroupStatus::Weak, false, false, true, false, 0, 0},
        {GroupStatus::Quarter, false, false, true, false, 0, 0},
        {GroupStatus::KoOrDead, false, true, true, false, WHITE, BLACK},
        {GroupStatus::Unsettled, false, true, true, false, 0, 0},
        {GroupStatus::Ko, false, true, true, false, 0, 0},
        {GroupStatus::KoOrAlive, false, true, true, false, BLACK, WHITE},
        {GroupStatus::Vulnerable, true, false, false, false, 0, 0},
        {GroupStatus::Alive, true, false, false, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(GroupStatusName(c.status));
        EXPECT_EQ(IsSafeStatus(c.status), c.safe);
        EXPECT_EQ(IsUnsettledStatus(c.status), c.unsettled);
        EXPECT_EQ(IsUndecidedStatus(c.status), c.undecided);
        EXPECT_EQ(IsDeadStatus(c.status), c.dead);
        EXPECT_EQ(KoFavouredColour(c.status, BLACK), c.koBlack);
        EXPECT_EQ(KoFavouredColour(c.status, WHITE), c.koWhite);
    }
}

TEST(GroupStatusTest, CodesWithoutANameAreTheJoinTestFloorsAndTheUnassignedMerge)
{
    for (int reason = -1; reason <= StatusReason::Count; ++reason)
    {
        const bool named = reason >= 0 && reason <= 67 && reason != 60;
        EXPECT_EQ(StatusReasonName(reason) != nullptr, named) << reason;
    }
    EXPECT_EQ(MergeReasonName(MergeReason::OnlyNearbyGroup), nullptr);
    EXPECT_EQ(MergeReasonName(12), nullptr);
    EXPECT_EQ(GroupStatusName(10), nullptr);
}

using GroupStatusPositionTest = EvaluatorFixture;

TEST_F(GroupStatusPositionTest, PositionsForceTheirStatusClasses)
{
    // Two real eyes inside a wall: alive, and safe.
    Start(TwoEyesInAWall);
    Evaluate();
    const GroupRecord* living = m_evaluator->Groups().GroupAt(MakePoint(3, 3));
    ASSERT_NE(living, nullptr);
    EXPECT_STREQ(GroupStatusName(living->status), "Alive");
    EXPECT_TRUE(IsSafeStatus(living->status));
    EXPECT_FALSE(IsUndecidedStatus(living->status));

    // One eye of two points inside the same wall: the black stones are dead, and their group
    // is joined to the wall that kills them.
    Start(OneEyeInAWall);
    Evaluate();
    const GroupRecord* wall = m_evaluator->Groups().GroupAt(MakePoint(3, 3));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->colour, WHITE);
    EXPECT_STREQ(MergeReasonName(wall->mergeReason), "Adj to Dead Group");
    const GroupRecord* dead = nullptr;
    for (const auto& member : wall->members)
        if (member->colour == BLACK)
            dead = member.get();
    ASSERT_NE(dead, nullptr);
    EXPECT_STREQ(GroupStatusName(dead->status), "Dead");
    EXPECT_TRUE(IsDeadStatus(dead->status));
    EXPECT_FALSE(IsSafeStatus(dead->status));
}

} // namespace
