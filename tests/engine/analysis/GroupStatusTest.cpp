// The status classes, the ko-favoured colour and the names of the group codes.
#include <gtest/gtest.h>

#include <string>

#include "board/Point.h"
#include "engine/analysis/GroupStatus.h"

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
    EXPECT_EQ(std::string(StatusReasonName(StatusReason::LifeDeathIsDead)), "LifeDeathIsDead");
    EXPECT_EQ(StatusReason::LifeDeathIsDead, 45);
    EXPECT_EQ(std::string(StatusReasonName(StatusReason::CanConnectAtPoint)), "CanConnectAtPoint");
    EXPECT_EQ(StatusReason::CanConnectAtPoint, 61);
    EXPECT_EQ(std::string(StatusReasonName(StatusReason::UnsettledSemeai)), "UnsettledSemeai");
    EXPECT_EQ(StatusReason::JoinThroughSafeExtensions, 69);
    EXPECT_EQ(StatusReason::PairJoinFloor73, 73);

    EXPECT_EQ(MergeReasonName(MergeReason::OnlyNearbyGroup), nullptr);
    EXPECT_EQ(std::string(MergeReasonName(MergeReason::NotMerged)), "Not Merged");
    EXPECT_EQ(std::string(MergeReasonName(MergeReason::TwoConnections)), "Two Connections");
    EXPECT_EQ(MergeReasonName(12), nullptr);
    EXPECT_EQ(GroupStatusName(10), nullptr);
    EXPECT_EQ(std::string(GroupStatusName(GroupStatus::KoOrAlive)), "KoOrAlive");
}

} // namespace
