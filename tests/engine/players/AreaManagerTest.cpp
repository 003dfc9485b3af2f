// The area manager: an empty board is one open area; living groups become settled areas with
// their board flags; dame between settled areas of both colours; the best move from the
// search's line, a pass with EndOfGame when there is none, the lowest dame point in its place;
// the territory with the settled points and the score offset; deep copies.
#include <gtest/gtest.h>

#include <string>

#include "BoardSetUp.h"
#include "LocalSearchSupport.h"
#include "TestOptions.h"
#include "board/TerritorySets.h"
#include "engine/players/AreaManager.h"
#include "engine/players/LocalSearchController.h"

namespace {

using localtest::BoardFromDiagram;
using localtest::CountingControl;
using localtest::StoneCountSearch;

// Black lives on the left with two eyes, one of them holding a dead white stone; White lives
// top right; column E runs between them, with a white stone at E6 that belongs to no group.
const char* kSettledBoard = R"(
  X X X X . O O O O
  X . X X . O . O O
  X X X X . O O O O
  X X X X . O O . O
  X . O X . O O O O
  X X X X O . . . .
  X X X X . . . . .
  X X X X . . . . .
  X X X X . . . . .
)";

class AreaManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { localtest::StartLocalSearchModules(); }

    void Use(const char* diagram, int toPlay)
    {
        board = BoardFromDiagram(diagram, toPlay);
        search = std::make_unique<StoneCountSearch>(*board);
        tree = std::make_unique<LocalSearchController>(*search);
        areas = std::make_unique<AreaManager>(*board, cache);
    }
    void Prepare(int offset = 0)
    {
        areas->SetRegion(AreaRegion(), offset);
        areas->MarkSettledAreas();
        areas->BuildLocalArea();
    }
    // Per point: '+' the settled-point flag, '4' a stone whose block has the opponent flag,
    // '#' another stone whose block is settled, '.' the rest.
    std::string FlagPicture() const
    {
        std::string out;
        const int n = board->Settings().size;
        for (int row = 1; row <= n; ++row)
            for (int column = 1; column <= n; ++column)
            {
                const int p = MakePoint(column, row);
                char c = '.';
                if (board->GetStateBits(p, settled::POINT_FLAG))
                    c = '+';
                else if (board->IsOccupied(p) && board->HasBlockFlags(p, settled::OPPONENT_BLOCK_FLAG))
                    c = '4';
                else if (board->IsOccupied(p) && board->HasBlockFlags(p, settled::BLOCK_FLAG))
                    c = '#';
                out += c;
            }
        return out;
    }
    static std::string PointsPicture(const PointSet& set, int n)
    {
        std::string out;
        for (int row = 1; row <= n; ++row)
            for (int column = 1; column <= n; ++column)
                out += set.Contains(MakePoint(column, row)) ? 'x' : '.';
        return out;
    }

    TestOptions options;
    LocalResultCache cache;
    std::unique_ptr<MivoBoard> board;
    std::unique_ptr<StoneCountSearch> search;
    std::unique_ptr<LocalSearchController> tree;
    std::unique_ptr<AreaManager> areas;
};

TEST_F(AreaManagerTest, AnEmptyBoardIsOneOpenAreaWithoutDame)
{
    Use(R"(
      . . . . . . . . .
      . . . . . . . . .
      . . . . . . . . .
      . . . . . . . . .
      . . . . . . . . .
      . . . . . . . . .
      . . . . . . . . .
      . . . . . . . . .
      . . . . . . . . .
    )", BLACK);
    Prepare();
    EXPECT_TRUE(areas->SettledPoints().IsEmpty());
    EXPECT_TRUE(areas->DamePoints().IsEmpty());
    ASSERT_EQ(areas->NumAreas(), 1);
    const LocalArea& area = areas->Area(0);
    EXPECT_EQ(area.region.area, PointSet::OnBoard());
    EXPECT_TRUE(area.region.fixed.IsEmpty());
    EXPECT_FALSE(area.searched);
    EXPECT_FALSE(area.solved);
    EXPECT_EQ(area.root, 0u);
}

TEST_F(AreaManagerTest, LivingGroupsAreSettledWithTheirFlagsAndAnOpponentStoneInsideKeepsItsPointUnmarked)
{
    Use(kSettledBoard, BLACK);
    Prepare();
    // The stones of the settled blocks carry the block flag; the points of the areas (the eyes)
    // carry the point flag, except the dead stone's, whose block gets the opponent flag.
    const std::string expected = CompactDiagram(R"(
      # # # # . # # # #
      # + # # . # + # #
      # # # # . # # # #
      # # # # . # # + #
      # + 4 # . # # # #
      # # # # . . . . .
      # # # # . . . . .
      # # # # . . . . .
      # # # # . . . . .
    )");
    EXPECT_EQ(FlagPicture(), expected);
    EXPECT_TRUE(board->HasBlockFlags(MakePoint(1, 1), settled::BLOCK_FLAG));
    EXPECT_TRUE(board->HasBlockFlags(MakePoint(6, 1), settled::BLOCK_FLAG));
    EXPECT_FALSE(board->HasBlockFlags(MakePoint(5, 6), settled::BLOCK_FLAG)) << "E6 belongs to no settled area";
    EXPECT_TRUE(areas->SettledPoints()[BLACK].Contains(MakePoint(3, 5))) << "the dead stone's point is Black's";

    // A new region clears the point flags and the settled-block flags again.
    areas->SetRegion(AreaRegion(), 0);
    EXPECT_EQ(FlagPicture().find_first_of("+#"), std::string::npos);
    EXPECT_FALSE(board->HasBlockFlags(MakePoint(1, 1), settled::BLOCK_FLAG));
}

TEST_F(AreaManagerTest, DameLiesBetweenSettledAreasAwayFromUnsettledStones)
{
    Use(kSettledBoard, BLACK);
    Prepare();
    // E5 touches the unsettled stone; E4's empty neighbour E5 is no candidate, so E4 is no
    // dame either.
    EXPECT_EQ(PointsPicture(areas->DamePoints(), 9), CompactDiagram(R"(
      . . . . x . . . .
      . . . . x . . . .
      . . . . x . . . .
      . . . . . . . . .
      . . . . . . . . .
      . . . . . . . . .
      . . . . . . . . .
      . . . . . . . . .
      . . . . . . . . .
    )"));
    ASSERT_EQ(areas->NumAreas(), 1);
    const AreaRegion& region = areas->Area(0).region;
    EXPECT_EQ(PointsPicture(region.area, 9), CompactDiagram(R"(
      . . . . . . . . .
      . . . . . . . . .
      . . . . . . . . .
      . . . . x . . . .
      . . . . x . . . .
      . . . . x x x x x
      . . . . x x x x x
      . . . . x x x x x
      . . . . x x x x x
    )"));
    // The first pair holds the settled points and the dame next to the open region, the
    // dame on Black's side.
    EXPECT_EQ(PointsPicture(region.fixed[BLACK], 9), CompactDiagram(R"(
      . . . . . . . . .
      . . . . . . . . .
      . . . . x . . . .
      . . . x . . . . .
      . . . x . . . . .
      . . . x . . . . .
      . . . x . . . . .
      . . . x . . . . .
      . . . x . . . . .
    )"));
    EXPECT_EQ(region.extra, areas->SettledPoints());
}

TEST_F(AreaManagerTest, WithoutAMoveTheBestMoveIsAPassOrTheLowestDamePoint)
{
    struct Row
    {
        const char* diagram;
        int move;
        int motiveId;
    };
    const Row rows[] = {
        {kSettledBoard, MakePoint(5, 1), motive::Dame},
        {R"(
          X X X X X
          X . X . X
          X X X X X
          . . . . .
          . . . . .
        )", PASS_MOVE, motive::EndOfGame},
    };
    for (const Row& row : rows)
    {
        Use(row.diagram, BLACK);
        search->candidates.Add(MakePoint(1, 1)); // occupied: nothing is proposed
        Prepare();
        CountingControl control(*search, 3);
        areas->SearchPendingArea(*tree);
        CellList moves;
        MoveReason reason;
        areas->BestMove(*tree, moves, reason);
        ASSERT_TRUE(moves.IsSingle());
        EXPECT_EQ(moves.First(), uint32_t(row.move));
        EXPECT_EQ(reason.Motive(), row.motiveId);
        EXPECT_TRUE(areas->Area(0).searched);
        EXPECT_TRUE(areas->Area(0).solved) << "a root without moves is terminal";
    }
}

TEST_F(AreaManagerTest, TheSearchedAreaGivesTheMoveTheValueAndTheTerritory)
{
    Use(R"(
      . . . . .
      . . X . .
      . X O X .
      . . . . .
      . . . . .
    )", BLACK);
    Prepare(-104);
    CountingControl control(*search, 2);
    areas->SearchPendingArea(*tree);
    const LocalArea& area = areas->Area(0);
    EXPECT_EQ(area.root, 1u);
    EXPECT_FALSE(area.tree.IsEmpty());
    EXPECT_EQ(area.tree.At(0).move, uint32_t(NO_MOVE));
    EXPECT_EQ(area.tree.At(0).data.reason.Motive(), motive::StoreSearchLevel);

    CellList moves;
    MoveReason reason;
    const int value = areas->BestMove(*tree, moves, reason);
    ASSERT_FALSE(moves.IsEmpty());
    EXPECT_EQ(moves.First(), uint32_t(MakePoint(3, 4)));
    EXPECT_GT(value, 0);

    TerritorySets territory;
    areas->CollectTerritory(territory);
    EXPECT_EQ(territory.Base(), -104);
    EXPECT_EQ(territory.Set(0), area.tree.At(0).data.sets.Set(0));

    // A copy keeps its own areas with their trees.
    const int flattened = area.tree.Count();
    AreaManager copy(*areas);
    areas->ClearAreas();
    ASSERT_EQ(copy.NumAreas(), 1);
    EXPECT_EQ(copy.Area(0).tree.Count(), flattened);
    EXPECT_EQ(copy.Area(0).root, 1u);
    EXPECT_EQ(areas->NumAreas(), 0);
}

} // namespace
