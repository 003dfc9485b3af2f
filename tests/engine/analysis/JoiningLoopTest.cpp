// The joining loop's pieces on hand-made groups: the order of the sorted list, the quick
// connection through two separate links, and the last group a handicap game keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnalysisTestSupport.h"
#include "BoardSetUp.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/tactics/BlockStatus.h"

namespace {

class JoiningLoopTest : public EvaluatorFixture
{
protected:
    PositionEvaluator& Start(const char* diagram, int handicap = 0)
    {
        return EvaluatorSetUp::Start(diagram, {.handicap = handicap, .komi = 0.5});
    }

    // A group of the listed points, not classified.
    GroupRecord* Group(int colour, std::initializer_list<int> points)
    {
        PointSet area;
        for (int p : points)
            area.Add(p);
        auto record = std::make_unique<GroupRecord>(*m_board, m_tactics.get(), nullptr, nullptr, colour,
                                                    MergeReason::NotMerged, -1);
        record->SetAreaSets(area, PointSet(), PointSet(), false, false);
        record->status = GroupStatus::Weak;
        return m_evaluator->Groups().Insert(std::move(record));
    }
};

TEST_F(JoiningLoopTest, SortByScorePutsTheHighestFirstAndKeepsTiesInOrder)
{
    // More entries than the old fixed list held.
    std::vector<PositionEvaluator::ScoredGroup> list;
    std::vector<GroupRecord*> tags(400);
    for (int i = 0; i < 400; ++i)
    {
        tags[i] = reinterpret_cast<GroupRecord*>(static_cast<uintptr_t>(i + 1) * 8);
        list.push_back({tags[i], (i * 7919) % 97});
    }
    PositionEvaluator::SortByScore(list);
    ASSERT_EQ(list.size(), 400u);
    for (size_t k = 1; k < list.size(); ++k)
    {
        ASSERT_GE(list[k - 1].score, list[k].score) << k;
        if (list[k - 1].score == list[k].score)
        {
            ASSERT_LT(list[k - 1].group, list[k].group) << k;
        }
    }
    EXPECT_EQ(list.front().score, 96);
    EXPECT_EQ(list.back().score, 0);
}

TEST_F(JoiningLoopTest, TwoLinksToDifferentBlocksConnectWithoutReading)
{
    PositionEvaluator& e = Start(R"(
        X . X . . . . . .
        . X . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )");
    GroupRecord* pair = Group(BLACK, {MakePoint(1, 1), MakePoint(3, 1)});
    GroupRecord* single = Group(BLACK, {MakePoint(2, 2)});
    struct Case
    {
        std::initializer_list<int> shared;
        bool linked;
    };
    const Case cases[] = {
        {{MakePoint(1, 2), MakePoint(3, 2)}, true},  // each point reaches its own block
        {{MakePoint(1, 2), MakePoint(2, 1)}, false}, // the second point reaches the first block again
        {{MakePoint(1, 2)}, false},
    };
    for (const Case& c : cases)
    {
        PointSet shared;
        for (int p : c.shared)
            shared.Add(p);
        EXPECT_EQ(e.HasTwoSeparateLinks(*pair, *single, shared), c.linked);
    }
    PointSet shared;
    shared.Add(MakePoint(1, 2));
    shared.Add(MakePoint(3, 2));
    uint32_t moves[2] = {MakeMove(5, BLACK), MakeMove(6, WHITE)};
    EXPECT_EQ(e.GroupConnection(pair, single, shared, false, moves), static_cast<int>(STATUS_ESCAPED));
    EXPECT_EQ(moves[0], static_cast<uint32_t>(NO_MOVE));
    EXPECT_EQ(moves[1], static_cast<uint32_t>(NO_MOVE));

    // Groups of different colours are never connected.
    GroupRecord* white = Group(WHITE, {});
    EXPECT_EQ(e.GroupConnection(pair, white, shared, false, moves), 0);
}

TEST_F(JoiningLoopTest, JoiningStopsAtItsIterationBoundEvenWhenEveryIterationJoins)
{
    // One-point jumps of lone black stones along six rows: every iteration finds a pair to join
    // (it joins one pair at most), and there are more pairs than iterations.
    std::string diagram;
    for (int row = 1; row <= 19; ++row)
    {
        for (int column = 1; column <= 19; ++column)
            diagram += row % 3 == 0 && column % 2 == 1 ? "X " : ". ";
        diagram += "\n";
    }
    Start(diagram.c_str());
    GroupTable& table = m_evaluator->Groups();
    for (int row = 3; row <= 18; row += 3)
        for (int column = 1; column <= 19; column += 2)
            table.MarkChanged(*Group(BLACK, {MakePoint(column, row)}));
    const size_t stones = table.Groups().size();
    ASSERT_EQ(stones, 60u);

    m_evaluator->JoinUntilStable();
    const size_t afterBound = table.Groups().size();
    EXPECT_GE(afterBound, stones - PositionEvaluator::MaxJoinIterations);
    // The loop stopped at its bound, not because nothing was left to join.
    for (const auto& g : table.Groups())
        table.MarkChanged(*g);
    m_evaluator->JoinUntilStable();
    EXPECT_LT(table.Groups().size(), afterBound);
}

TEST_F(JoiningLoopTest, AHandicapGameKeepsTheGiversLastGroup)
{
    const char* diagram = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . X . . . X . .
        . . . . . . . . .
        . . . . O . . . .
        . . . . . . . . .
        . . X . . . X . .
        . . . . . . . . .
        . . O . . . . . .
    )";
    struct Case
    {
        int handicap;
        bool secondWhiteGroup;
        bool kept;
    };
    for (const Case& c : {Case{4, false, true}, Case{3, false, false}, Case{4, true, false}})
    {
        Start(diagram, c.handicap);
        GroupRecord* centre = Group(WHITE, {MakePoint(5, 5)});
        if (c.secondWhiteGroup)
            Group(WHITE, {MakePoint(3, 9)});
        EXPECT_EQ(m_evaluator->Groups().KeepsLastGroup(centre), c.kept) << c.handicap;
    }
}

TEST_F(JoiningLoopTest, ASekiGroupIsLookedAtAgainOnlyWithoutASekiNeighbour)
{
    Start(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . . X O . . . .
    )");
    GroupRecord* black = Group(BLACK, {MakePoint(4, 8), MakePoint(4, 9)});
    GroupRecord* white = Group(WHITE, {MakePoint(5, 8), MakePoint(5, 9)});
    for (GroupRecord* g : {black, white})
    {
        g->status = GroupStatus::Alive;
        g->reason = StatusReason::Seki;
    }
    GroupTable& table = m_evaluator->Groups();
    EXPECT_FALSE(table.ReviewSekiGroup(black));
    EXPECT_EQ(black->reason, StatusReason::Seki);

    // Alone in seki, the group is classified again: two stones in the open are no seki.
    white->reason = StatusReason::Unknown;
    EXPECT_TRUE(table.ReviewSekiGroup(black));
    EXPECT_NE(black->reason, StatusReason::Seki);
}

TEST_F(JoiningLoopTest, ARaceResultDecidesBothGroups)
{
    const char* diagram = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . X O . . . .
        . . . X O . . . .
    )";
    const int moveOf[2] = {MakePoint(3, 9), MakePoint(6, 9)};
    struct Case
    {
        int result;
        int blackStatus, blackReason, whiteStatus, whiteReason;
        size_t keyMoves;
    };
    using namespace GroupStatus;
    using namespace StatusReason;
    const Case cases[] = {
        {STATUS_ESCAPED, Alive, WinSemeai, GroupStatus::Weak, LoseSemeai, 0},
        {STATUS_CAPTURED, GroupStatus::Weak, LoseSemeai, Alive, WinSemeai, 0},
        {STATUS_SEKI_OR_CAPTURED, Quarter, StatusReason::Unknown, Quarter, StatusReason::Unknown, 2},
        {STATUS_UNSETTLED, Unsettled, UnsettledSemeai, Unsettled, UnsettledSemeai, 2},
        {STATUS_KO_OR_ESCAPED, Ko, UnsettledSemeai, Ko, UnsettledSemeai, 2},
        {STATUS_SEKI, Alive, Seki, Alive, Seki, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.result);
        Start(diagram);
        GroupRecord* black = Group(BLACK, {MakePoint(4, 8), MakePoint(4, 9), MakePoint(5, 7)});
        GroupRecord* white = Group(WHITE, {MakePoint(5, 8), MakePoint(5, 9), MakePoint(4, 7)});
        for (GroupRecord* g : {black, white})
        {
            g->status = Quarter;
            g->reason = StatusReason::Unknown;
            g->statusCap = Quarter;
        }
        // The white group races first: the answer still speaks for Black.
        m_evaluator->Groups().ApplyRaceResult(*white, *black, c.result, moveOf);
        EXPECT_EQ(black->status, c.blackStatus);
        EXPECT_EQ(black->reason, c.blackReason);
        EXPECT_EQ(white->status, c.whiteStatus);
        EXPECT_EQ(white->reason, c.whiteReason);
        ASSERT_EQ(white->keyMoves.size(), c.keyMoves);
        if (c.keyMoves == 2)
        {
            EXPECT_EQ(white->keyMoves[0].move, MakeMove(MakePoint(3, 9), BLACK));
            EXPECT_EQ(white->keyMoves[1].move, MakeMove(MakePoint(6, 9), WHITE));
        }
        if (c.result == STATUS_SEKI)
        {
            // The shared liberties leave both areas.
            EXPECT_FALSE(black->area.Contains(MakePoint(5, 7)));
            EXPECT_FALSE(white->area.Contains(MakePoint(4, 7)));
            EXPECT_TRUE(black->area.Contains(MakePoint(4, 8)));
        }
    }
}

TEST_F(JoiningLoopTest, AnEyeCandidateNeedsRoomAndAFirmDiagonalStone)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        int colour;
        bool candidate;
    };
    const Case cases[] = {
        {"a free diagonal stone", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . X . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )", BLACK, true},
        {"no diagonal stone of the colour", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . X . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )", WHITE, false},
        {"a neighbour is taken", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . X . . . . . .
            . . . . O . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )", BLACK, false},
        {"the diagonal stone is short of liberties", R"(
            . . . . . . . . .
            . . O . . . . . .
            . O X . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )", BLACK, false},
        {"three opponent diagonals", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . X . O . . . .
            . . . . . . . . .
            . . O . O . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )", BLACK, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Start(c.diagram);
        EXPECT_EQ(GroupTable::IsEyeCandidate(*m_board, MakePoint(4, 4), c.colour), c.candidate);
    }
}

} // namespace
