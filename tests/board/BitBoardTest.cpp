// The lean replay board.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/BitBoard.h"

namespace {

// The diagram goes through a GoBoard, the type SetUpDiagram fills, and its stones are then copied
// to the BitBoard as whole sets, black before white.
void PlaceDiagram(BitBoard& board, const char* diagram)
{
    GoBoard reference(GameSettings(board.Size(), 0, 0.0, 0));
    SetUpDiagram(reference, diagram);
    board.AddStones(reference.Stones(BLACK), BLACK);
    board.AddStones(reference.Stones(WHITE), WHITE);
}

TEST(BitBoardTest, KoPointAndRetake)
{
    BitBoard board(5);
    PlaceDiagram(board, R"(
        . X O . .
        X O . O .
        . X O . .
        . . . . .
        . . . . .
    )");
    // Black at 23 is surrounded by white on its four sides and takes the white stone at 22, whose
    // last liberty it fills. One lone stone for one lone stone makes the ko.
    const int capture = MakePoint(3, 2);
    int captured[361];
    int count = 0;
    ASSERT_TRUE(board.Play(MakeMove(capture, BLACK), captured, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(captured[0], MakePoint(2, 2));
    EXPECT_EQ(board.KoPoint(), MakePoint(2, 2));
    EXPECT_EQ(board.ToPlay(), WHITE);
    EXPECT_FALSE(board.Play(MakeMove(MakePoint(2, 2), WHITE)));
    // A white move elsewhere lifts the ban. The refused retake must leave no trace, so the
    // previous move is still the black capture.
    ASSERT_TRUE(board.Play(MakeMove(MakePoint(5, 5), WHITE)));
    EXPECT_EQ(board.KoPoint(), 0);
    EXPECT_EQ(board.LastMove(), MakeMove(MakePoint(5, 5), WHITE));
    EXPECT_EQ(board.PreviousMove(), MakeMove(capture, BLACK));
}

TEST(BitBoardTest, AKoDoesNotOutliveItsGameWhenTheBoardIsReset)
{
    BitBoard board(5);
    PlaceDiagram(board, R"(
        . X O . .
        X O . O .
        . X O . .
        . . . . .
        . . . . .
    )");
    ASSERT_TRUE(board.Play(MakeMove(MakePoint(3, 2), BLACK)));
    ASSERT_EQ(board.KoPoint(), MakePoint(2, 2));
    board.Reset(5);
    EXPECT_EQ(board.KoPoint(), 0);
    // Point 22 held the ko of the earlier game. On the fresh board it is an empty point like its
    // neighbours.
    EXPECT_TRUE(board.Play(MakeMove(MakePoint(2, 2), BLACK)));
}

TEST(BitBoardTest, CapturingTwoStonesSetsNoKo)
{
    BitBoard b2(5);
    PlaceDiagram(b2, R"(
        . O O X .
        . X X . .
        . . . . .
        . . . . .
        . . . . .
    )");
    int captured[361];
    int count = 0;
    // White's stones 2 and 3 have 1 as their last liberty, so the corner move is a capture and not
    // suicide.
    ASSERT_TRUE(b2.Play(MakeMove(1, BLACK), captured, &count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(b2.KoPoint(), 0);
    EXPECT_EQ(b2.StoneCount(WHITE), 0);
    // An empty point on the board reads as 4; the test of the reset below shows 0 for a point off
    // the board.
    EXPECT_EQ(b2.GetColour(2), 4);
}

TEST(BitBoardTest, SuicideIsRefusedAndLeavesCountsAlone)
{
    BitBoard board(5);
    PlaceDiagram(board, R"(
        . O . . .
        O . . . .
        . . . . .
        . . . . .
        . . . . .
    )");
    // Point 1 touches the white stones 2 and 21, which both have other liberties, so a black stone
    // there would be suicide. The refusal must not change their counts.
    const int before = board.PseudoLiberties(2);
    EXPECT_FALSE(board.AddStone(1, BLACK));
    EXPECT_EQ(board.PseudoLiberties(2), before);
    EXPECT_EQ(board.GetColour(1), 4);
    EXPECT_FALSE(board.AddStone(0, BLACK));  // off the board
    EXPECT_FALSE(board.AddStone(2, BLACK));  // occupied
}

TEST(BitBoardTest, PseudoLibertiesAndRemoval)
{
    BitBoard board(5);
    PlaceDiagram(board, R"(
        X X X . .
        . . . . .
        . . . . .
        . . . . .
        . . . . .
    )");
    EXPECT_EQ(board.Leader(1), board.Leader(3));
    EXPECT_EQ(board.PseudoLiberties(2), 4); // 21, 22, 23 and 4
    PointSet middle;
    middle.Add(2);
    board.RemoveStones(middle);
    // Taking the middle stone splits the chain, so its ends need new leaders. Point 2 now counts
    // for both: stone 1 has 2 and 21, stone 3 has 2, 4 and 23.
    EXPECT_NE(board.Leader(1), board.Leader(3));
    EXPECT_EQ(board.PseudoLiberties(1), 2);
    EXPECT_EQ(board.PseudoLiberties(3), 3);
    EXPECT_EQ(board.StoneCount(BLACK), 2);
    EXPECT_FALSE(board.Stones(BLACK).Contains(2));

    board.Reset(7);
    EXPECT_EQ(board.Size(), 7);
    EXPECT_EQ(board.StoneCount(BLACK), 0);
    // The reset must rebuild the neighbour masks for the new size, not just remove the stones.
    EXPECT_EQ(board.Masks().Word(MakePoint(7, 7)), GoBoardConst::Get(7).emptyMasks[MakePoint(7, 7)]);
    EXPECT_EQ(board.GetColour(MakePoint(7, 7)), 4);
    EXPECT_EQ(board.GetColour(MakePoint(8, 1)), 0);
}

} // namespace
