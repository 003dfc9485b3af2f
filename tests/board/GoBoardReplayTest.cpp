// Random play, setup and undo on every size under every rules kind: each undo must give back
// exactly the position recorded when that point of the game was first reached, blocks and
// liberties must always match a flood fill of the stones, and a fresh replay of the moves
// must reach the same final position.
#include <gtest/gtest.h>

#include <vector>

#include "BoardTestSupport.h"
#include "foundation/Random.h"

namespace {

struct Step
{
    enum Kind { MOVE, SETUP, ERASE } kind;
    int point;
    int colour;
};

void Apply(GoBoard& board, const Step& step)
{
    switch (step.kind)
    {
    case Step::MOVE: board.Play(step.point, step.colour); break;
    case Step::SETUP: board.SetupStone(step.colour, step.point); break;
    case Step::ERASE: board.EraseStone(step.point); break;
    }
}

int RandomOnBoardPoint(RandomGenerator& random, int n)
{
    return MakePoint(random.RandomBelow(n) + 1, random.RandomBelow(n) + 1);
}

// A random step: mostly legal moves, sometimes a pass, a setup stone or an erased point.
Step RandomStep(GoBoard& board, RandomGenerator& random)
{
    const int n = board.Size();
    const int roll = random.RandomBelow(100);
    if (roll < 3)
        return Step{Step::MOVE, PASS_MOVE, board.GetToPlay()};
    if (roll < 6)
        return Step{Step::SETUP, RandomOnBoardPoint(random, n), 1 + random.RandomBelow(2)};
    if (roll < 8)
        return Step{Step::ERASE, RandomOnBoardPoint(random, n), BLACK};
    const int colour = roll < 12 ? Opponent(board.GetToPlay()) : board.GetToPlay();
    std::vector<int> legal;
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            if (board.IsLegal(MakePoint(c, r), colour))
                legal.push_back(MakePoint(c, r));
    if (legal.empty())
        return Step{Step::MOVE, PASS_MOVE, colour};
    return Step{Step::MOVE, legal[static_cast<size_t>(random.RandomBelow(static_cast<int>(legal.size())))], colour};
}

// The line replayed on a fresh board must reach the board's position; then the board takes
// the line back step by step, and every undo must give back the fingerprint recorded there.
void CheckReplayAndUndo(GoBoard& board, const GameSettings& settings, std::vector<Step>& line,
                        std::vector<std::string>& fingerprints)
{
    GoBoard fresh(settings);
    for (const Step& step : line)
        Apply(fresh, step);
    EXPECT_EQ(BoardFingerprint(fresh), BoardFingerprint(board));
    while (!line.empty())
    {
        board.Undo();
        line.pop_back();
        fingerprints.pop_back();
        ASSERT_EQ(BoardFingerprint(board), fingerprints.back()) << "after undo to " << board.MoveNumber();
    }
}

class GoBoardReplayTest : public ::testing::TestWithParam<int>
{
};

TEST_P(GoBoardReplayTest, UndoRestoresEveryEarlierPosition)
{
    const int n = GetParam();
    for (int kind = 0; kind < 8; ++kind)
    {
        SCOPED_TRACE("size " + std::to_string(n) + " rules " + std::to_string(kind));
        GameSettings settings(n, 0, 6.5, kind);
        GoBoard board(settings);
        RandomGenerator random(static_cast<uint32_t>(1000 * n + kind));
        std::vector<Step> line;
        std::vector<std::string> fingerprints{BoardFingerprint(board)};
        const int steps = 2 * n * n + 40;
        for (int i = 0; i < steps; ++i)
        {
            if (!line.empty() && random.RandomBelow(5) == 0)
            {
                board.Undo();
                line.pop_back();
                fingerprints.pop_back();
                ASSERT_EQ(BoardFingerprint(board), fingerprints.back()) << "after undo at step " << i;
                continue;
            }
            Step step = RandomStep(board, random);
            const std::string before = BoardFingerprint(board);
            const int moveNumber = board.MoveNumber();
            Apply(board, step);
            if (board.MoveNumber() == moveNumber)
            {
                // Only a refused move records nothing, and it must leave no trace.
                ASSERT_EQ(step.kind, Step::MOVE);
                ASSERT_EQ(BoardFingerprint(board), before) << "refused move " << step.point;
                continue;
            }
            line.push_back(step);
            fingerprints.push_back(BoardFingerprint(board));
            std::string problem = CheckBlocks(board);
            ASSERT_EQ(problem, "") << "after step " << i << " kind " << step.kind << " at " << step.point << "\n" << BoardDiagram(board);
        }
        ASSERT_NO_FATAL_FAILURE(CheckReplayAndUndo(board, settings, line, fingerprints));
        EXPECT_EQ(board.MoveNumber(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySize, GoBoardReplayTest, ::testing::Range(2, 20));

// A game line far past 500 moves: more moves and more blocks than the first records hold.
TEST(GoBoardLongGameTest, PositionAndLegalityHoldPastFiveHundredMoves)
{
    for (int kind : {RULES_SIMPLE, RULES_JAPANESE})
    {
        GameSettings settings(9, 0, 0.0, kind);
        GoBoard board(settings);
        RandomGenerator random(77 + static_cast<uint32_t>(kind));
        std::vector<Step> line;
        std::vector<std::string> fingerprints{BoardFingerprint(board)};
        while (board.MoveNumber() < 1500)
        {
            Step step = RandomStep(board, random);
            if (step.kind != Step::MOVE)
                continue;
            Apply(board, step);
            line.push_back(step);
            fingerprints.push_back(BoardFingerprint(board));
            ASSERT_EQ(CheckBlocks(board), "") << "move " << board.MoveNumber();
        }
        EXPECT_EQ(board.GetLastMove(1), MakeMove(line.back().point, line.back().colour));
        ASSERT_NO_FATAL_FAILURE(CheckReplayAndUndo(board, settings, line, fingerprints));
    }
}

} // namespace
