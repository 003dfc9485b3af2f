// The engine board against itself: random games played and taken back must leave every
// derived table exactly as it was, and equal to tables rebuilt from the stones alone.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MivoBoardTestSupport.h"
#include "engine/tactics/ChainObserver.h"
#include "engine/tactics/PatternObserver.h"

using namespace mivotest;

namespace {

class MivoBoardTest : public ::testing::Test
{
protected:
    void SetUp() override { StartEngineBoard(); }
    void TearDown() override { DropFailureReports(); }
};

// Plays a random legal move (a pass now and then); false when none was found.
bool PlayRandomMove(MivoBoard& board, std::mt19937& rng)
{
    const int n = board.Size();
    const int colour = board.GetToPlay();
    if (rng() % 20 == 0)
        return board.Play(PASS_MOVE, colour);
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        const int p = Pt(1 + static_cast<int>(rng() % n), 1 + static_cast<int>(rng() % n));
        if (board.IsEmpty(p) && board.Play(p, colour))
            return true;
    }
    return board.Play(PASS_MOVE, colour);
}

// Random walk of play and undo. Before each move the derived state is recorded; every undo
// must bring it back word for word and must match a board rebuilt from the stones.
void RandomPlayAndUndo(int size, int steps, unsigned seed)
{
    MivoBoard board(GameSettings(size, 0, 6.5, 0));
    std::mt19937 rng(seed);
    std::vector<std::string> before;
    int undos = 0;
    for (int step = 0; step < steps; ++step)
    {
        CanonicalState(board); // builds the chains the next move will dissolve
        before.push_back(ExactState(board));
        ASSERT_TRUE(PlayRandomMove(board, rng));
        // Block flags written during a move go back with it.
        if (rng() % 3 == 0)
        {
            const int p = Pt(1 + static_cast<int>(rng() % size), 1 + static_cast<int>(rng() % size));
            if (board.IsOccupied(p))
                board.SetBlockFlags(p, 1u << (rng() % 11));
        }
        const int back = rng() % 4 == 0 ? 1 + static_cast<int>(rng() % 3) : 0;
        for (int i = 0; i < back && !before.empty(); ++i)
        {
            board.Undo();
            ++undos;
            ASSERT_EQ(before.back(), ExactState(board)) << "step " << step << " undo " << i;
            before.pop_back();
            ASSERT_EQ(RebuiltCanonicalState(board), CanonicalState(board)) << "step " << step << " undo " << i;
        }
    }
    EXPECT_GT(undos, steps / 10);
    EXPECT_EQ(0, DropFailureReports());
}

} // namespace

TEST_F(MivoBoardTest, RandomPlayAndUndoKeepsDerivedState9x9)
{
    for (unsigned seed : {1u, 2u, 3u})
        RandomPlayAndUndo(9, 250, seed);
}

TEST_F(MivoBoardTest, RandomPlayAndUndoKeepsDerivedState19x19)
{
    for (unsigned seed : {7u, 12u})
        RandomPlayAndUndo(19, 600, seed);
}
