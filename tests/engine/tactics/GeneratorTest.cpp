// The generators' shared shape test: a move on the edge line that would only start a ko, and
// the point towards the centre offered instead, asked at every point of small positions.
#include <gtest/gtest.h>

#include <string>

#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "engine/tactics/Generator.h"

using namespace mivotest;

namespace {

struct FirstLineCase
{
    const char* name;
    const char* diagram;
    // Black to play: 'K' where the move is a first-line ko shape, 'a' at its alternative.
    const char* expected;
};

// The answers at every point as a grid: 'K' for a shape, 'a' for the alternatives given.
std::string ShapeGrid(MivoBoard& board, int colour)
{
    const int size = board.Size();
    std::string grid(static_cast<size_t>(size * size), '.');
    for (int row = 1; row <= size; ++row)
        for (int column = 1; column <= size; ++column)
        {
            int alternative = NO_MOVE;
            if (!IsKoOnFirstLineMove(board, colour, Pt(column, row), &alternative))
                continue;
            grid[static_cast<size_t>((row - 1) * size + column - 1)] = 'K';
            EXPECT_TRUE(board.IsOnBoard(alternative));
            if (board.IsOnBoard(alternative))
                grid[static_cast<size_t>((alternative / 20) * size + alternative % 20 - 1)] = 'a';
        }
    return grid;
}

const FirstLineCase FIRST_LINE_CASES[] = {
    // The walled-in corner point makes the shape on both edges: each White stone next to it
    // has it as its second liberty, so Black's move beside that stone on the edge only starts
    // a ko, and the point above or beside it takes the same liberty without one. The cases
    // after this one each break the shape along the bottom edge and keep the one on the left.
    {"ko shapes around the corner", R"(
        . . . . .
        . . . . .
        . . . . .
        O X . . .
        . O . . .)", R"(
        . . . . .
        . . . . .
        K a . . .
        . . a . .
        . . K . .)"},
    {"a Black stone towards the centre", R"(
        . . . . .
        . . . . .
        . . . . .
        O X X . .
        . O . . .)", R"(
        . . . . .
        . . . . .
        K a . . .
        . . . . .
        . . . . .)"},
    {"the other liberty has an empty neighbour", R"(
        . . . . .
        . . . . .
        . . . . .
        . X . . .
        . O . . .)", R"(
        . . . . .
        . . . . .
        . . . . .
        . . . . .
        . . . . .)"},
    {"the other liberty touches Black", R"(
        . . . . .
        . . . . .
        . . . . .
        X X . . .
        . O . . .)", R"(
        . . . . .
        . . . . .
        . . . . .
        . . . . .
        . . . . .)"},
    {"two stones on the edge", R"(
        . . . . .
        . . . . .
        . . . . .
        O X X . .
        . O O . .)", R"(
        . . . . .
        . . . . .
        K a . . .
        . . . . .
        . . . . .)"},
    {"a Black stone next to the point", R"(
        . . . . .
        . . . . .
        . . . . .
        O X . . .
        . O . X .)", R"(
        . . . . .
        . . . . .
        K a . . .
        . . . . .
        . . . . .)"},
};

TEST(FirstLineShapeTest, KoShapesOnTheEdgeLineAndTheirAlternatives)
{
    StartEngineBoard();
    ASSERT_TRUE(StartTestRegistrations());
    for (const FirstLineCase& c : FIRST_LINE_CASES)
    {
        SCOPED_TRACE(c.name);
        MivoBoard board(GameSettings(DiagramSize(c.diagram), 0, 6.5, 0));
        SetUpDiagram(board, c.diagram);
        EXPECT_EQ(ShapeGrid(board, BLACK), CompactDiagram(c.expected));
        // White has no such shape in any of them: the stones next to the points are its own.
        EXPECT_EQ(ShapeGrid(board, WHITE).find('K'), std::string::npos);
    }
}

TEST(FirstLineShapeTest, TheGeneratorsAskTheTestForTheirColour)
{
    StartEngineBoard();
    ASSERT_TRUE(StartTestRegistrations());
    MivoBoard board(GameSettings(5, 0, 6.5, 0));
    SetUpDiagram(board, FIRST_LINE_CASES[0].diagram);
    MoveList out;
    Generator black(board, BLACK, out);
    int answer = NO_MOVE;
    EXPECT_TRUE(black.TestFirstLineShape(Pt(3, 5), answer));
    EXPECT_EQ(answer, Pt(3, 4));
    Generator white(board, WHITE, out);
    answer = Pt(1, 1);
    EXPECT_FALSE(white.TestFirstLineShape(Pt(3, 5), answer));
    EXPECT_EQ(answer, NO_MOVE);
}

} // namespace
