// Points, move words and their texts.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/GoBoard.h"

TEST(PointTest, Placeholder)
{
    GoBoard board(GameSettings(19, 0, 0.0, 0));
    EXPECT_TRUE(board.Play(1, BLACK));
}
