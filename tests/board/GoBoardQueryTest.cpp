// GoBoard queries: blocks, neighbours, liberties, ko shapes, recapture traps, touched points.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "foundation/Failure.h"

namespace {

int P(int column, int row)
{
    return MakePoint(column, row);
}

std::vector<uint32_t> Values(const CellList& list)
{
    std::vector<uint32_t> values;
    for (uint32_t v : list)
        values.push_back(v);
    return values;
}

TEST(GoBoardQueryTest, BlocksAndNeighbours)
{
    GoBoard board(GameSettings(7, 0, 0.0, RULES_JAPANESE));
    SetUpDiagram(board, R"(
        . X O . . . .
        X O O X . . .
        . X X . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    const int white = P(3, 1);
    // The white block is 3, 22 and 23; its anchor is its lowest point, whichever stone is asked.
    EXPECT_EQ(board.AnchorQuiet(P(2, 2)), white);
    EXPECT_EQ(board.NumLibertiesQuiet(white), 1); // D7
    EXPECT_EQ(board.TheLiberty(white), P(4, 1));
    // Without D7 the block has no liberty left, which reads as NO_MOVE.
    EXPECT_EQ(board.OtherLiberty(white, P(4, 1)), NO_MOVE);

    NeighbourBlockList adjacent;
    board.AdjacentBlocks(white, adjacent);
    // The black neighbours are B7, A6, D6 and the pair B5-C5. D6 and C5 touch diagonally, which
    // does not join them.
    ASSERT_EQ(adjacent.count, 4);
    EXPECT_EQ(adjacent.anchors[0], P(2, 1));
    EXPECT_EQ(board.FirstAdjacentBlockMaxLib(white, 1), P(2, 1)); // B7 has one liberty
    EXPECT_EQ(board.NumAdjacentBlocksMaxLib(white, 1), 1);
    EXPECT_TRUE(board.AreAdjacentBlocks(white, P(2, 3)));
    EXPECT_FALSE(board.AreAdjacentBlocks(P(2, 1), P(2, 3)));
    EXPECT_TRUE(board.IsAdjacentToBlock(P(4, 1), white));

    // A point has at most four neighbour blocks; the fifth place takes the 0 that ends the list.
    int blocks[5];
    EXPECT_EQ(board.NeighbourBlocks(P(1, 1), BLACK, blocks), 2);
    EXPECT_EQ(blocks[2], 0);
    EXPECT_EQ(board.NumNeighbourBlocksMaxLib(P(4, 1), WHITE, 1), 1);
    EXPECT_EQ(board.NeighbourBlockMaxLib(P(4, 1), WHITE, 1), white);
    // D6 has three liberties, D7, E6 and D5, and is found for 2: the number is a minimum here,
    // while the MaxLib queries take it as a maximum.
    EXPECT_EQ(board.NeighbourBlockWithLiberties(P(4, 1), BLACK, 2), P(4, 2));

    CellList common;
    board.CommonLiberties(P(1, 2), P(2, 1), common);
    EXPECT_EQ(Values(common), (std::vector<uint32_t>{static_cast<uint32_t>(P(1, 1))}));
    EXPECT_TRUE(board.HaveCommonLiberty(P(1, 2), P(2, 1)));
    EXPECT_FALSE(board.HaveTwoCommonLiberties(P(1, 2), P(2, 1)));

    CellList all;
    board.AllBlocks(all);
    EXPECT_EQ(all.Length(), 5);
    CellList weak;
    board.BlocksWithMaxLiberties(1, weak);
    EXPECT_EQ(Values(weak), (std::vector<uint32_t>{static_cast<uint32_t>(P(2, 1)), static_cast<uint32_t>(white)}));

    CellList points(static_cast<uint32_t>(P(1, 1)));
    points.Append(static_cast<uint32_t>(P(1, 3)));
    CellList near;
    board.NeighbourBlocksOfPoints(points, BLACK, near);
    // A6 touches both points of the list but is counted once.
    EXPECT_EQ(near.Length(), 3); // B7, A6 and B5
    board.AdjacentWithStateBits(points, BLACK, near);
    EXPECT_EQ(near.Length(), 3);
    CellList diagonals;
    board.DiagonalsWithStateBits(P(1, 1), WHITE, diagonals);
    EXPECT_EQ(Values(diagonals), (std::vector<uint32_t>{static_cast<uint32_t>(P(2, 2))}));

    // The board has 8 stones, and the empty A7 is cut off by B7 and A6, so 49 - 8 - 1 = 40 points
    // connect to G1.
    EXPECT_EQ(board.ConnectedArea(P(7, 7), GoBoard::STATE_EMPTY, GoBoard::STATE_EMPTY).Count(), 49 - 9);
    EXPECT_EQ(board.StonesWithEmptyNeighbours(P(2, 3), 5), 2);
    StoneIterator stones(board, white);
    int count = 0;
    for (; stones.NotDone(); ++stones)
        ++count;
    EXPECT_EQ(count, 3);
}

TEST(GoBoardQueryTest, KoShape)
{
    GoBoard board(GameSettings(5, 0, 0.0, RULES_JAPANESE));
    SetUpDiagram(board, R"(
        . X O . .
        X O . O .
        . X O . .
        . . . . .
        . . . . .
    )");
    // Before the capture: the empty C4 surrounded by white, the lone white B4 in atari.
    EXPECT_TRUE(board.IsKoShape(P(3, 2), P(2, 2)));
    EXPECT_FALSE(board.IsKoShape(P(3, 2), P(3, 1))); // C5 has two liberties
    ASSERT_TRUE(board.Play(P(3, 2), BLACK));
    EXPECT_TRUE(board.IsKoShape(P(3, 2), P(2, 2)));
    // The shape holds in either order of the two points, before and after the capture.
    EXPECT_TRUE(board.IsKoShape(P(2, 2), P(3, 2)));
    EXPECT_FALSE(board.IsKoShape(P(3, 2), P(4, 4))); // not neighbours
    EXPECT_FALSE(board.IsKoShape(P(3, 2), P(3, 1))); // both occupied
    // Queries mark the points they look at. The marks of the moves and queries above are cleared
    // first, so the area comes from this one call, whose result does not matter.
    board.ClearTouched();
    board.IsKoShape(P(3, 2), P(2, 2));
    PointSet area = board.CollectTouchedArea();
    EXPECT_TRUE(area.Contains(P(2, 2)));
    EXPECT_TRUE(area.Contains(P(1, 2))); // a neighbour of a touched point
    EXPECT_FALSE(area.Contains(P(5, 5)));
}

TEST(GoBoardQueryTest, RecaptureTrap)
{
    GoBoard board(GameSettings(5, 0, 0.0, RULES_JAPANESE));
    SetUpDiagram(board, R"(
        X O . O X
        X O X O X
        X X O X X
        . . . . .
        . . . . .
    )");
    // White may take C4 at C5, but Black takes back the four stones at C4.
    EXPECT_TRUE(board.IsRecaptureTrap(P(3, 2)));
    // Asked for the white block D5-D4. C4 is its one black neighbour in atari; the chain at the
    // right edge has liberties on the second row.
    EXPECT_TRUE(board.OnlyRecaptureTraps(P(4, 1)));
    EXPECT_FALSE(board.IsRecaptureTrap(P(1, 1))); // two liberties
    EXPECT_FALSE(board.IsRecaptureTrap(P(3, 1))); // no stone
    ASSERT_TRUE(board.Play(P(3, 1), WHITE));
    // One stone was taken, but the capturing stone joined its neighbours, so the retake would not
    // repeat the position and there is no ko.
    EXPECT_EQ(board.KoPoint(), NO_MOVE);
    ASSERT_TRUE(board.Play(P(3, 2), BLACK));
    // White's C5 linked B5, B4, D5 and D4 into a block of five with C4 as its last liberty.
    // Black's retake removes all five, and they count for Black.
    EXPECT_EQ(board.Prisoners(BLACK), 5);
}

// Asked at every point: a black stone beside or diagonal to the point counts, one two
// points away does not; the point itself does not matter.
TEST(GoBoardQueryTest, NoNearbyStonePicture)
{
    GoBoard board(GameSettings(5, 0, 0.0, RULES_JAPANESE));
    SetUpDiagram(board, R"(
        . . . . .
        . X . . .
        . . . . O
        . . . . .
        . . . . X
    )");
    std::string picture;
    for (int row = 1; row <= 5; ++row)
    {
        // A "#" means a black stone is near. The stone at B4 gives a ring with a "." in its
        // middle, as its own point does not count, and the white stone at E3 leaves no mark.
        for (int column = 1; column <= 5; ++column)
            picture += board.HasNoNearbyStone(P(column, row), BLACK) ? '.' : '#';
        picture += '\n';
    }
    EXPECT_EQ(picture, "###..\n"
                       "#.#..\n"
                       "###..\n"
                       "...##\n"
                       "...#.\n");
    // This query must mark what it looks at as well, even though it returns just a yes or no.
    board.ClearTouched();
    board.HasNoNearbyStone(P(4, 4), WHITE);
    EXPECT_TRUE(board.CollectTouchedArea().Contains(P(4, 4)));
}

TEST(GoBoardQueryTest, InteriorOfAList)
{
    GoBoard board(GameSettings(5, 0, 0.0, RULES_JAPANESE));
    CellList square;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            square.Append(static_cast<uint32_t>(P(c, r)));
    CellList inside;
    // Point 3 drops out because its neighbour 4 is on the board but not in the list; 41 drops out
    // because of 61.
    board.InteriorOfList(square, inside);
    // The corner's edge points count as inside: their off-board neighbours do not matter.
    EXPECT_EQ(Values(inside), (std::vector<uint32_t>{1, 2, 21, 22}));
}

} // namespace

namespace {

// Empties the queue of pending errors, so that reports from the set-up are not taken for those of
// the call under test.
void DrainFailures()
{
    while (TakePendingError())
    {
    }
}

bool FailureReported(const char* operation)
{
    bool found = false;
    // The loop goes on after a hit and empties the queue, so the next check sees just the errors
    // that came after this one.
    while (std::optional<PendingError> e = TakePendingError())
        found |= NarrowString(e->text, 65001).Find(operation) >= 0;
    return found;
}

// More than 100 opponent blocks around one block: the list stops at its capacity and says so.
TEST(GoBoardCapacityTest, AdjacentBlockListIsBounded)
{
    GoBoard board(GameSettings(19, 0, 0.0, RULES_JAPANESE));
    for (int r = 1; r <= 19; ++r)
        for (int c = 1; c <= 19; ++c)
        {
            // Column 1 joins the six full black rows into one block of 6 * 19 + 13 = 127 stones.
            // White stands in alternating columns, so no two white stones touch. The nine in row
            // 19 have no black row beside them, which leaves 54 + 45 + 9 = 108 single-stone blocks
            // next to the black one.
            const bool blackRow = r % 3 == 2;
            if (blackRow || c == 1)
                board.SetupStone(BLACK, MakePoint(c, r));
            else if ((r % 3 == 0 && c % 2 == 0) || (r % 3 == 1 && r > 1 && c % 2 == 1) || (r == 1 && c % 2 == 0))
                board.SetupStone(WHITE, MakePoint(c, r));
        }
    ASSERT_EQ(board.NumStones(1), 6 * 19 + 13);
    DrainFailures();
    NeighbourBlockList list;
    board.AdjacentBlocks(1, list);
    EXPECT_EQ(list.count, NeighbourBlockList::MAX);
    EXPECT_TRUE(FailureReported("GoBoard::AdjacentBlocks"));
    // The shortened list must still be in rising order and without duplicates.
    for (int i = 1; i < list.count; ++i)
        EXPECT_LT(list.anchors[i - 1], list.anchors[i]);
}

TEST(GoBoardCapacityTest, BadInputIsReported)
{
    GoBoard board(GameSettings(9, 0, 0.0, RULES_JAPANESE));
    DrainFailures();
    // Point 400 lies beyond even the 19 x 19 numbering, which ends at 379.
    board.SetupStone(WHITE, 400);
    EXPECT_TRUE(FailureReported("GoBoard::SetupStone"));
    // No move has been played, so there is nothing to take back; the call must report this and
    // return.
    board.Undo();
    EXPECT_TRUE(FailureReported("GoBoard::Undo"));
    // Size 25 exceeds the largest board, 19. The constructor reports the error under the name Init
    // and does not throw.
    GoBoard tooLarge(GameSettings(25, 0, 0.0, RULES_JAPANESE));
    EXPECT_TRUE(FailureReported("GoBoard::Init"));
}

} // namespace
