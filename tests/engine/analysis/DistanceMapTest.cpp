// Distance maps of small positions, asked at every point and compared as text grids.
#include <gtest/gtest.h>

#include <string>

#include "BoardSetUp.h"
#include "board/BoardContext.h"
#include "board/GoBoard.h"
#include "engine/analysis/DistanceMap.h"
#include "engine/analysis/EvaluationMarks.h"

namespace {

// Each test owns its boards as locals, so they are gone before TearDown puts the thread's size
// back to 19.
class DistanceMapTest : public ::testing::Test
{
protected:
    void SetUp() override { StartBoardModules(); }
    void TearDown() override { SetCurrentBoardSize(19); }

    // A board of the diagram's size with its stones; the thread works at that size.
    std::unique_ptr<GoBoard> Board(const char* diagram)
    {
        const int n = DiagramSize(diagram);
        // Set before the board is built, and it holds for the whole thread: boards alive together
        // in one test should share a size.
        SetCurrentBoardSize(n);
        auto board = std::make_unique<GoBoard>(GameSettings(n, 0, 0.0, RULES_SIMPLE));
        SetUpDiagram(*board, diagram);
        return board;
    }
};

// One character per point, rows top to bottom, separated by blanks.
template <class F>
std::string Grid(int n, F at)
{
    // The leading line break matches the one after R"( in the expected grids, so both texts
    // compare exactly.
    std::string out = "\n";
    for (int r = 1; r <= n; ++r)
    {
        for (int c = 1; c <= n; ++c)
        {
            out += at(MakePoint(c, r));
            out += c < n ? " " : "\n";
        }
    }
    return out;
}

// One digit per point. In the grids below, 1 to 4 is the ring that reaches a point and 5 means no
// ring does, which is also what a stone's own point shows.
std::string Levels(const DistanceMap& map, int n, int colour)
{
    return Grid(n, [&](int p) { return static_cast<char>('0' + map.DistanceLevel(p, colour)); });
}

// '#' contested, 'n' neutral, 'f' far from both, 'b' / 'w' own level of Black / White.
std::string Zones(const DistanceMap& map, int n)
{
    return Grid(n, [&](int p) {
        // The order of the questions decides the letter, since the sets overlap: a contested point
        // shows '#' whatever else holds. A neutral point is 'n' only if it is also far from both,
        // otherwise 'm'. What is left over, such as the stones, shows '.'.
        if (map.Contested().Contains(p))
            return '#';
        if (map.Neutral().Contains(p))
            return map.FarFromBoth().Contains(p) ? 'n' : 'm';
        if (map.FarFromBoth().Contains(p))
            return 'f';
        if (map.Get(DistanceMap::Own, BLACK).Contains(p))
            return 'b';
        if (map.Get(DistanceMap::Own, WHITE).Contains(p))
            return 'w';
        return '.';
    });
}

TEST_F(DistanceMapTest, AnEmptyBoardIsFarFromBothAndNeutralOffTheFirstLine)
{
    auto board = Board(R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    const DistanceMap map(*board);
    EXPECT_EQ(Zones(map, 7), R"(
f f f f f f f
f n n n n n f
f n n n n n f
f n n n n n f
f n n n n n f
f n n n n n f
f f f f f f f
)");
    // Without stones there is nothing for a ring to start from, so all four stay empty for both
    // colours.
    for (int level = DistanceMap::Ring1; level <= DistanceMap::Ring4; ++level)
        EXPECT_TRUE(map.Get(level, BLACK).IsEmpty() && map.Get(level, WHITE).IsEmpty()) << level;
    EXPECT_TRUE(map.Contested().IsEmpty());
}

TEST_F(DistanceMapTest, RingsGrowFromLivingStonesAndMeetInTheMiddle)
{
    auto board = Board(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . X . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . O . .
        . . . . . . . . .
        . . . . . . . . .
    )");
    const DistanceMap map(*board);
    // The level is the number of steps along the lines: (1, 1) is two columns and two rows from
    // the stone at (3, 3), so 4, while (5, 6) would need 5 and is out of reach.
    EXPECT_EQ(Levels(map, 9, BLACK), R"(
4 3 2 3 4 5 5 5 5
3 2 1 2 3 4 5 5 5
2 1 5 1 2 3 4 5 5
3 2 1 2 3 4 5 5 5
4 3 2 3 4 5 5 5 5
5 4 3 4 5 5 5 5 5
5 5 4 5 5 5 5 5 5
5 5 5 5 5 5 5 5 5
5 5 5 5 5 5 5 5 5
)");
    // The point (5, 5) is four steps from either stone and so contested. Black reaches (2, 6) at
    // level 4 and White not at all, yet it counts as neutral and shows 'm'.
    EXPECT_EQ(Zones(map, 9), R"(
b b b b b f f f f
b b b b b m n n f
b b . b b b # n f
b b b b b # w m f
b b b b # w w w w
f m b # w w w w w
f n # w w w . w w
f n n m w w w w w
f f f f w w w w w
)");
}

TEST_F(DistanceMapTest, DeadStonesSeedNothingAndClaimsStopTheOpponent)
{
    auto board = Board(R"(
        . . . . . . .
        . X . . . . .
        . . . . . . .
        . . . O . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    board->SetBlockFlags(MakePoint(4, 4), EvalBlockFlag::Dead);
    // White claims the point right of the black stone: Black's rings go round it.
    board->SetStateBits(MakePoint(3, 2), ClaimMarks(WHITE));
    // A black claim does not stop Black.
    board->SetStateBits(MakePoint(2, 3), ClaimMarks(BLACK));
    const DistanceMap map(*board);
    // With (3, 2) closed, Black gets to (4, 2) over (2, 1), (3, 1) and (4, 1), at level 4 instead
    // of 2. The dead stone's own point stays at 5, although it is only four steps away.
    EXPECT_EQ(Levels(map, 7, BLACK), R"(
2 1 2 3 4 5 5
1 5 5 4 5 5 5
2 1 2 3 4 5 5
3 2 3 5 5 5 5
4 3 4 5 5 5 5
5 4 5 5 5 5 5
5 5 5 5 5 5 5
)");
    // White's only stone is dead, so no White ring starts anywhere.
    EXPECT_EQ(Levels(map, 7, WHITE), R"(
5 5 5 5 5 5 5
5 5 5 5 5 5 5
5 5 5 5 5 5 5
5 5 5 5 5 5 5
5 5 5 5 5 5 5
5 5 5 5 5 5 5
5 5 5 5 5 5 5
)");
}

TEST_F(DistanceMapTest, CopiesKeepTheirOwnBoard)
{
    auto first = Board(R"(
        . . . . .
        . X . . .
        . . . . .
        . . . . .
        . . . . .
    )");
    auto second = Board(R"(
        . . . . .
        . . . . .
        . . . . .
        . . . O .
        . . . . .
    )");
    // Both boards must outlive the maps, as computing again reads them.
    DistanceMap a(*first);
    DistanceMap b(*second);
    const std::string levelsOfA = Levels(a, 5, BLACK);
    b = a;
    EXPECT_EQ(Levels(b, 5, BLACK), levelsOfA);
    // b still reads the second board.
    b.Compute();
    // White's levels tell the boards apart: only the second has a white stone, so levels left over
    // from the copy would fail here.
    EXPECT_EQ(Levels(b, 5, WHITE), Levels(DistanceMap(*second), 5, WHITE));
    a.Swap(b);
    // The maps differed before the swap, so Black's levels in the second map can only have come
    // from the first.
    EXPECT_EQ(Levels(b, 5, BLACK), levelsOfA);
}

} // namespace
