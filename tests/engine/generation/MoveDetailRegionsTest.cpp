// The detail fillers as pictures: which points of a position go to the detail's first,
// second and third sets, shifted and not, and the flags that double a detail's value.
#include <gtest/gtest.h>

#include <memory>

#include "BoardSetUp.h"
#include "GenerationTestSupport.h"
#include "engine/analysis/GroupRecord.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/SharedGenerator.h"
#include "engine/tactics/MivoBoard.h"

using namespace gentest;

namespace {

class MoveDetailRegionsTest : public ::testing::Test
{
protected:
    void SetUp() override { StartGenerationModules(); }
    void TearDown() override { DropReports(); }
};

// 1, 2 or 3 for the first set holding the point, '.' for none.
std::string DetailGrid(int size, const MoveDetail& detail)
{
    return Grid(size, [&](int p) {
        return detail.first.Contains(p) ? '1' : detail.second.Contains(p) ? '2' : detail.third.Contains(p) ? '3' : '.';
    });
}

const char* AREA = R"(
    . . . . . . .
    . . . . . . .
    . . . . . . .
    . . . . . O .
    . . . . . . .
    . . . . . . .
    X X . . . . .)";

TEST_F(MoveDetailRegionsTest, PointAreaReachesOneStepBeyondItsSquareAwayFromTheOpponent)
{
    auto context = ContextOn(AREA);
    MoveList list;
    SharedGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
    MoveDetail detail;
    generator.AddPointAreaToDetail(Pt(4, 4), detail, false);
    EXPECT_EQ(DetailGrid(7, detail), CompactDiagram(R"(
        . . . . . . .
        . . 2 2 2 . .
        . 2 1 1 1 . .
        . 2 1 1 1 . .
        . 2 1 1 1 . .
        . . 2 2 2 . .
        . . . . . . .)"));
    MoveDetail shifted;
    generator.AddPointAreaToDetail(Pt(4, 4), shifted, true);
    EXPECT_TRUE(shifted.first.IsEmpty());
    EXPECT_EQ(shifted.second, detail.first);
    EXPECT_EQ(shifted.third, detail.second);
}

TEST_F(MoveDetailRegionsTest, PointWithoutEmptyNeighboursAddsNothing)
{
    auto context = ContextOn(R"(
        . X . . .
        X . X . .
        . X . . .
        . . . . .
        . . . . .)");
    MoveList list;
    SharedGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
    MoveDetail detail;
    generator.AddPointAreaToDetail(Pt(2, 2), detail, false);
    EXPECT_TRUE(detail.first.IsEmpty() && detail.second.IsEmpty() && detail.third.IsEmpty());
}

// Black's three stones are important: the detail is flagged for Black and takes in the
// White stone in atari beside them, whose own block is flagged unsafe by the pre-pass.
TEST_F(MoveDetailRegionsTest, ImportantBlockFlagsTheDetailAndTakesItsWeakNeighbours)
{
    auto context = ContextOn(R"(
        . . . . . . .
        . . . . . . .
        . X X X O . .
        . . . X . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)");
    MivoBoard& board = context->Board();
    ASSERT_TRUE(board.Play(Pt(5, 2), BLACK));
    ASSERT_TRUE(board.Play(Pt(6, 4), WHITE));
    ASSERT_TRUE(board.Play(Pt(6, 3), BLACK)); // the White stone at E3 is in atari at E4
    board.SetBlockFlags(Pt(5, 3), 0x2);
    MoveList list;
    SharedGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
    MoveDetail detail;
    generator.AddBlockToDetail(Pt(2, 3), detail, false);
    EXPECT_EQ(DetailGrid(7, detail), CompactDiagram(R"(
        . . . . . . .
        . 1 1 1 . . .
        1 1 1 1 1 . .
        . 1 1 1 1 . .
        . . . 1 . . .
        . . . . . . .
        . . . . . . .)"));
    EXPECT_EQ(detail.blackFlag, 1);
    EXPECT_EQ(detail.whiteFlag, 0);
    MoveDetail plain(detail);
    EXPECT_DOUBLE_EQ(detail.Value(), 2 * plain.Value());
}

// Black's generator around the empty point E5. The liberties of the blocks beside it that
// are no protected liberties go to first, or to second when the block has four liberties or
// E5 has fewer than three empty neighbours; the open points beside such a liberty one set
// further. A lone White stone beside the point flags the detail for Black.
TEST_F(MoveDetailRegionsTest, NearbyBlocksGiveTheirLibertiesNearOrDistant)
{
    const struct
    {
        const char* name;
        const char* diagram;
        const char* detail;
    } cases[] = {
        {"a lone stone with three liberties", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . X O . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", R"(
            . . . . . . . . .
            . . . . 2 . . . .
            . . . 2 1 2 . . .
            . . . . . 1 2 . .
            . . . 2 1 2 . . .
            . . . . 2 . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)"},
        {"a crowded point", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . X O . . . .
            . . . . . X . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", R"(
            . . . . . . . . .
            . . . . 3 . . . .
            . . . 3 2 3 . . .
            . . . . . 2 3 . .
            . . . . 2 . 2 3 .
            . . . . 3 2 3 . .
            . . . . . 3 . . .
            . . . . . . . . .
            . . . . . . . . .)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto context = ContextOn(c.diagram);
        MoveList list;
        SharedGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
        MoveDetail detail;
        generator.AddNearbyBlocksToDetail(Pt(5, 5), detail);
        EXPECT_EQ(DetailGrid(9, detail), CompactDiagram(c.detail));
        EXPECT_EQ(detail.blackFlag, 1);
        EXPECT_EQ(detail.whiteFlag, 0);
    }
}

// White's C1 in atari at D1, after the pre-pass (no groups yet). The target and its liberty
// and the empty points beyond go to first. Black's capture at D1 settles Black's B1, whose ko
// was open: B1 goes in, shifted because its status was UnsettledKo, and the detail is
// flagged for Black. The opponent blocks beside C1 are separate chains: White's flag, and
// B1's liberty A1 to second. A key move that cannot be played adds no blocks.
TEST_F(MoveDetailRegionsTest, CaptureRegionShowsTheBlocksAKeyMoveSettles)
{
    const char* fight = R"(
        . X O . . . . . .
        X O X . . . . . .
        X . X . . . . . .
        . X . . O . . . .
        . . . O X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    const struct
    {
        const char* name;
        int blackKey;
        bool shifted;
        const char* detail;
        int blackFlag;
    } cases[] = {
        {"Black's capture", Pt(4, 1), false, R"(
            2 2 1 1 1 . . . .
            . . . 1 . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", 1},
        {"Black's capture, shifted", Pt(4, 1), true, R"(
            2 2 2 2 2 . . . .
            . . . 2 . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", 1},
        {"a key move on a stone", Pt(2, 2), false, R"(
            2 . 1 1 1 . . . .
            . . . 1 . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto context = ContextOn(fight);
        MivoBoard& board = context->Board();
        TacticalPrePass(board, context->Evaluator(), 2);
        const int moves = board.MoveNumber();
        MoveList list;
        SharedGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
        MoveDetail detail;
        // White's key move is on Black's B1: it cannot be played.
        const uint32_t keys[2] = {MakeMove(c.blackKey, BLACK), MakeMove(Pt(2, 1), WHITE)};
        generator.AddCaptureToDetail(Pt(3, 1), keys, detail, c.shifted);
        EXPECT_EQ(DetailGrid(9, detail), CompactDiagram(c.detail));
        EXPECT_EQ(detail.blackFlag, c.blackFlag);
        EXPECT_EQ(detail.whiteFlag, 1);
        EXPECT_EQ(board.MoveNumber(), moves);
    }
}

} // namespace

namespace {

// A group record of Black's stones of the position with the status given.
std::unique_ptr<GroupRecord> BlackGroup(MivoBoard& board, int status)
{
    auto group = std::make_unique<GroupRecord>(board, nullptr, nullptr, nullptr, BLACK, 1, 0);
    group->area = board.Stones(BLACK);
    group->boundary = group->area;
    group->status = status;
    return group;
}

const char* LONE = R"(
    . . . . . . . . .
    . X . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .)";

TEST_F(MoveDetailRegionsTest, GroupsGoInByStatus)
{
    auto context = ContextOn(LONE);
    MivoBoard& board = context->Board();
    MoveList list;
    SharedGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
    MoveDetail alive;
    EXPECT_FALSE(generator.AddGroupToDetail(*BlackGroup(board, GroupStatus::Alive), alive, false));
    EXPECT_TRUE(alive.first.IsEmpty() && alive.second.IsEmpty() && alive.third.IsEmpty());
    MoveDetail vulnerable;
    EXPECT_TRUE(generator.AddGroupToDetail(*BlackGroup(board, GroupStatus::Vulnerable), vulnerable, false));
    EXPECT_TRUE(vulnerable.first.IsEmpty() && vulnerable.third.IsEmpty());
    EXPECT_EQ(vulnerable.second, board.Stones(BLACK));
    MoveDetail weak;
    EXPECT_TRUE(generator.AddGroupToDetail(*BlackGroup(board, GroupStatus::Weak), weak, true));
    EXPECT_TRUE(weak.first.IsEmpty());
    EXPECT_TRUE(weak.second.Contains(Pt(2, 2)));
}

TEST_F(MoveDetailRegionsTest, GroupReachStopsAfterFiveSteps)
{
    auto context = ContextOn(LONE);
    MivoBoard& board = context->Board();
    MoveList list;
    SharedGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
    auto group = BlackGroup(board, GroupStatus::Weak);
    for (int target : {Pt(2, 2), Pt(8, 8), Pt(7, 2)})
    {
        MoveDetail detail;
        generator.AddGroupReachToDetail(*group, target, detail);
        const bool reached = target == Pt(7, 2);
        EXPECT_EQ(detail.first.IsEmpty(), !reached) << "target " << target;
        if (reached)
        {
            EXPECT_TRUE(detail.first.Contains(target));
            EXPECT_FALSE(detail.first.Contains(Pt(2, 2)));
        }
    }
}

} // namespace
