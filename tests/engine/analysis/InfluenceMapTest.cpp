// Influence maps of small positions: hand-checked values of single sweeps, whole maps as text
// grids, the same map under every symmetry of the board, and the queries on top.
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

// Tenths of a colour's influence, one digit a point ('9' for 0.9 and above), stones as X and O.
std::string Tenths(const GoBoard& board, const InfluenceMap& map, int colour)
{
    const int n = board.Size();
    std::string out = "\n";
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
        {
            const int p = MakePoint(c, r);
            const int colourAt = board.GetColour(p);
            out += colourAt == BLACK ? 'X' : colourAt == WHITE ? 'O'
                                                               : static_cast<char>('0' + std::min(9, static_cast<int>(map.Influence(p, colour) * 10)));
            out += c < n ? " " : "\n";
        }
    return out;
}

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
    EXPECT_EQ(Tenths(*board, map, BLACK), R"(
0 0 0 1 1 1 0 0 0
0 0 0 1 1 1 0 0 0
0 0 1 2 2 2 1 0 0
1 1 2 5 3 5 2 1 1
1 1 2 3 X 3 2 1 1
1 1 2 5 3 5 2 1 1
0 0 1 2 2 2 1 0 0
0 0 0 1 1 1 0 0 0
0 0 0 1 1 1 0 0 0
)");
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
    EXPECT_EQ(Tenths(*board, map, BLACK), R"(
2 2 1 0 0 0 0
3 5 2 2 0 0 0
4 7 X O 0 0 0
4 7 X O 0 0 0
3 5 2 2 0 0 0
2 2 1 0 0 0 0
1 1 1 0 0 0 0
)");
    EXPECT_EQ(Tenths(*board, map, WHITE), R"(
0 0 0 1 1 1 1
0 0 2 2 5 3 2
0 0 X O 7 4 3
0 0 X O 7 4 3
0 0 2 2 5 3 2
0 0 0 1 1 1 0
0 0 0 1 1 0 0
)");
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
