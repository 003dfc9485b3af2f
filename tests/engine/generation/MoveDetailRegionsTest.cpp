// The detail fillers as pictures: which points of a position go to the detail's first,
// second and third sets, shifted and not, and the flags that double a detail's value.
#include <gtest/gtest.h>

#include <memory>

#include "GenerationTestSupport.h"
#include "engine/analysis/GroupRecord.h"
#include "engine/analysis/GroupStatus.h"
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
    EXPECT_EQ(DetailGrid(7, detail), Compact(R"(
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
    EXPECT_EQ(DetailGrid(7, detail), Compact(R"(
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
