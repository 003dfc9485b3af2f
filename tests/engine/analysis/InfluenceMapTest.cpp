// Influence maps of small positions: values of single sweeps and of whole maps worked out by
// hand from the weights, the same map under every symmetry of the board, and the queries on
// top.
#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"

#include <string>

#include "BoardSetUp.h"
#include "board/BoardContext.h"
#include "board/GoBoard.h"
#include "board/Symmetry.h"
#include "engine/analysis/InfluenceMap.h"
#include "engine/tactics/NamedWeights.h"

namespace {

class InfluenceMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartAnalysisModules();
    }
    void TearDown() override { SetCurrentBoardSize(19); }

    std::unique_ptr<GoBoard> Board(const char* diagram)
    {
        const int n = DiagramSize(diagram);
        SetCurrentBoardSize(n);
        auto board = std::make_unique<GoBoard>(GameSettings(n, 0, 0.0, RULES_SIMPLE));
        SetUpDiagram(*board, diagram);
        return board;
    }
};

constexpr const char* LoneStone = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . X . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
)";

TEST_F(InfluenceMapTest, ASweepCarriesInfluenceStraightAndDiagonally)
{
    auto board = Board(LoneStone);
    const InfluenceMap map(*board);
    // One point east: straight only, 0.91 x 0.4; nothing comes from the other sweeps.
    EXPECT_NEAR(map.Directional(MakePoint(6, 5), 0, BLACK), 0.364, 1e-12);
    EXPECT_NEAR(map.Influence(MakePoint(6, 5), BLACK), 0.364, 1e-12);
    // North-east: one diagonal source, 0.32 x 1/2 x 2 x 0.95, along the fourth line (x 2 x 0.5).
    EXPECT_NEAR(map.Directional(MakePoint(6, 4), 0, BLACK), 0.304, 1e-12);
    // Two points east: all three sources.
    EXPECT_NEAR(map.Directional(MakePoint(7, 5), 0, BLACK), (0.91 * 0.364 + 0.32 * 0.304) * 0.62, 1e-12);
    EXPECT_EQ(map.Influence(MakePoint(6, 5), WHITE), 0.0);
    // The stone itself, four liberties.
    EXPECT_EQ(map.Influence(MakePoint(5, 5), BLACK), 1.0);
    // Whole maps: north of the stone only the sweep from the south carries it, straight.
    EXPECT_NEAR(map.Influence(MakePoint(5, 4), BLACK), 0.364, 1e-12);
    // North-east: the sweeps from the west and from the south each bring 0.304, which combine
    // as 1 - (1 - 0.304)^2; no axis gets influence from both of its ends.
    EXPECT_NEAR(map.Influence(MakePoint(6, 4), BLACK), 1 - (1 - 0.304) * (1 - 0.304), 1e-12);
    // Two points east: the sweep from the west alone, off the line of its source.
    EXPECT_NEAR(map.Influence(MakePoint(7, 5), BLACK), (0.91 * 0.364 + 0.32 * 0.304) * 0.62, 1e-12);
}

TEST_F(InfluenceMapTest, TheMapIsTheSameUnderEverySymmetry)
{
    const char* position = R"(
        . . . . . . . . .
        . . X . . . O . .
        . . . X . . . . .
        . . O . . . X . .
        . . . . X O . . .
        . X . . . . . . .
        . . . O O . X . .
        . . . . X . . . .
        . . . . . . . . .
    )";
    auto board = Board(position);
    const InfluenceMap map(*board);
    for (int s = 1; s < 8; ++s)
    {
        SCOPED_TRACE(s);
        const PointTransform transform(s, 9);
        GoBoard image(GameSettings(9, 0, 0.0, RULES_SIMPLE));
        for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
            if (PointSet::AllPoints(9).Contains(p) && board->IsOccupied(p))
                image.SetupStone(board->GetColour(p), transform.Apply(p));
        const InfluenceMap imageMap(image);
        for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
        {
            if (!PointSet::AllPoints(9).Contains(p))
                continue;
            for (int colour = BLACK; colour <= WHITE; ++colour)
                ASSERT_NEAR(imageMap.Influence(transform.Apply(p), colour), map.Influence(p, colour), 1e-9)
                    << "point " << p << " colour " << colour;
        }
    }
}

TEST_F(InfluenceMapTest, OpponentsCutAndWeakenAndDeadBlocksRadiateNothing)
{
    auto board = Board(R"(
        . . . . . . .
        . . . . . . .
        . . X O . . .
        . . X O . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    InfluenceMap map(*board);
    // West of the black pair: from the east the straight stone and one diagonal stone,
    // (0.91 + 0.32 / 2) x 0.65; from the south one diagonal stone along the second line,
    // 0.32 / 2 x 2 x 0.95 x 2 x 0.52.
    EXPECT_NEAR(map.Influence(MakePoint(2, 3), BLACK), 1 - (1 - 1.07 * 0.65) * (1 - 0.16 * 1.9 * 1.04), 1e-12);
    // Above the white stone: one diagonal black stone from the west (along the second line)
    // and one from the south, each then weakened by the touching white stone (x 0.38).
    EXPECT_NEAR(map.Influence(MakePoint(4, 2), BLACK),
                1 - (1 - 0.16 * 1.9 * 1.04 * 0.38) * (1 - 0.16 * 1.9 * 0.38), 1e-12);
    // Behind the white wall Black's influence is cut: one weakened diagonal source falls below
    // the least value carried on.
    EXPECT_EQ(map.Influence(MakePoint(5, 3), BLACK), 0.0);
    EXPECT_EQ(map.Influence(MakePoint(5, 4), BLACK), 0.0);
    // And the other way round for White west of the black pair.
    EXPECT_EQ(map.Influence(MakePoint(2, 3), WHITE), 0.0);
    board->SetBlockFlags(MakePoint(4, 3), 0x4);
    map.Compute();
    EXPECT_EQ(map.Influence(MakePoint(4, 3), WHITE), 0.0);
    EXPECT_EQ(map.Influence(MakePoint(6, 3), WHITE), 0.0);
}

TEST_F(InfluenceMapTest, NetInfluenceAndAreaQueries)
{
    auto board = Board(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . X . . . . . .
        . . . . . . . . .
        . . X . . . O . .
        . . . . . . . . .
        . . X . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )");
    const InfluenceMap map(*board);
    const int between = MakePoint(3, 4);
    EXPECT_GT(map.NetInfluence(between), 0.0);
    EXPECT_TRUE(map.HasNetInfluence(between, BLACK));
    EXPECT_FALSE(map.HasNetInfluence(between, WHITE));
    EXPECT_FALSE(map.HasNetInfluence(between, 0));
    int colour = 0;
    bool strong = false;
    EXPECT_TRUE(map.IsInfluenceArea(between, colour, strong));
    EXPECT_EQ(colour, BLACK);
    EXPECT_TRUE(map.HasEnoughInfluence(between, BLACK));
    EXPECT_FALSE(map.HasEnoughInfluence(between, WHITE));
    // Far corner: nobody's area.
    colour = 0;
    EXPECT_FALSE(map.IsInfluenceArea(MakePoint(9, 9), colour, strong));
    EXPECT_EQ(colour, 0);
    // A copy keeps its own board when assigned.
    auto other = Board(LoneStone);
    InfluenceMap copy(*other);
    copy = map;
    EXPECT_EQ(copy.Influence(between, BLACK), map.Influence(between, BLACK));
    SetCurrentBoardSize(9);
}

} // namespace
