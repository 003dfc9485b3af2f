// The stand-in tactics manager answers escape and life questions at once from the board's
// searches, with the key moves filed under their colours.
#include <gtest/gtest.h>

#include <string>

#include "AnalysisTestSupport.h"
#include "BoardSetUp.h"
#include "board/BoardContext.h"
#include "engine/analysis/DirectTactics.h"
#include "engine/analysis/GroupRecord.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/LifeProblem.h"
#include "engine/tactics/MivoBoard.h"

namespace {

class DirectTacticsTest : public ::testing::Test
{
protected:
    void SetUp() override { StartAnalysisModules(); }
    void TearDown() override
    {
        m_board.reset();
        SetCurrentBoardSize(19);
    }

    MivoBoard& Board(const char* diagram)
    {
        const int n = DiagramSize(diagram);
        SetCurrentBoardSize(n);
        m_board = std::make_unique<MivoBoard>(GameSettings(n, 0, 6.5, 0), true);
        SetUpDiagram(*m_board, diagram);
        return *m_board;
    }

    std::unique_ptr<MivoBoard> m_board;
};

TEST_F(DirectTacticsTest, EscapeIsAskedWithEachSideToMoveAndItsMovesKeptByColour)
{
    // The way to the centre is open between two distant stones: the container blocks at the
    // jump point, the runner steps out diagonally.
    std::string diagram;
    for (int row = 1; row <= 19; ++row)
        diagram += row == 15   ? ". . . . . . X . . . . . X . . . . . .\n"
                   : row == 16 ? ". . . . . . . . . O . . . . . . . . .\n"
                               : ". . . . . . . . . . . . . . . . . . .\n";
    MivoBoard& board = Board(diagram.c_str());
    DirectTactics tactics(board);
    int keyMoves[2];
    const int runner = MakePoint(10, 16);
    EXPECT_EQ(tactics.EscapeStatus(runner, keyMoves), STATUS_UNSETTLED);
    EXPECT_EQ(keyMoves[BLACK - 1], MakePoint(10, 14)) << "the container blocks";
    EXPECT_EQ(keyMoves[WHITE - 1], MakePoint(11, 15)) << "the runner steps out";
    EXPECT_EQ(board.GetToPlay(), BLACK) << "the colour to play is restored";
    EXPECT_EQ(tactics.EscapeStatus(MakePoint(1, 1), keyMoves), 0) << "no stone";

    // A group record asks through it and keeps the moves of an unsettled fight.
    GroupRecord group(board, &tactics, nullptr, nullptr, WHITE, 1, -1);
    PointSet stone;
    stone.Add(runner);
    group.SetAreaSets(stone, PointSet(), PointSet(), false, false);
    EXPECT_EQ(group.EscapeResult(), STATUS_UNSETTLED);
    EXPECT_EQ(group.keyMoves.size(), 2u);
}

TEST_F(DirectTacticsTest, AGroupWithTwoEyesLives)
{
    MivoBoard& board = Board(R"(
        . X . X O . . . .
        X X X X O . . . .
        O O O O O . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )");
    DirectTactics tactics(board);
    LifeProblem problem;
    problem.targets.Append(static_cast<uint32_t>(MakePoint(1, 2)));
    problem.defenderColour = BLACK;
    int keyMoves[2];
    bool notFinal = true;
    EXPECT_EQ(tactics.LifeStatus(problem, true, keyMoves, notFinal), STATUS_ESCAPED);
    EXPECT_FALSE(notFinal);
    LifeProblem none;
    EXPECT_EQ(tactics.LifeStatus(none, true, keyMoves, notFinal), 0);
    EXPECT_EQ(keyMoves[0], NO_MOVE);
}

} // namespace
