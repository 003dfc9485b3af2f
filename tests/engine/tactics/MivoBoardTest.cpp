// The engine board against itself: random games played and taken back must leave every
// derived table exactly as it was, and equal to tables rebuilt from the stones alone.
#include <algorithm>
#include <cstdlib>
#include <functional>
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
        ASSERT_EQ(RebuiltCanonicalState(board), CanonicalState(board)) << "seed " << seed << " step " << step;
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

// The seeds of the random walks: the given ones, or seeds first..last when the environment
// sets MIVOREL_BOARD_SEEDS to "last" or "first-last", for a long run by hand.
std::vector<unsigned> Seeds(std::vector<unsigned> usual)
{
    const char* text = std::getenv("MIVOREL_BOARD_SEEDS");
    if (!text || !*text)
        return usual;
    char* rest = nullptr;
    unsigned first = 1;
    unsigned last = static_cast<unsigned>(std::strtoul(text, &rest, 10));
    if (*rest == '-')
    {
        first = last;
        last = static_cast<unsigned>(std::strtoul(rest + 1, nullptr, 10));
    }
    std::vector<unsigned> seeds;
    for (unsigned seed = first; seed <= last; ++seed)
        seeds.push_back(seed);
    return seeds;
}

// Random play with stones now and then placed over stones of either colour, by free placement
// or, with setUp, by set-up stones and erased points, as a game record's set-up does: the
// blocks split and merge without the board naming every block that changed, and the tables
// must still match a rebuild after every move and every undo.
void PlacementOverStones(int size, int steps, unsigned seed, bool setUp = false)
{
    MivoBoard board(GameSettings(size, 0, 6.5, 0));
    std::mt19937 rng(seed);
    int depth = 0;
    int overStones = 0;
    for (int step = 0; step < steps; ++step)
    {
        const int p = Pt(1 + static_cast<int>(rng() % size), 1 + static_cast<int>(rng() % size));
        const int colour = 1 + static_cast<int>(rng() % 2);
        const bool overStone = rng() % 4 == 0;
        if (overStone && setUp)
        {
            overStones += board.IsOccupied(p);
            if (step % 3 == 0)
                board.EraseStone(p);
            else
                board.SetupStone(colour, p);
            ++depth;
        }
        else if (overStone)
        {
            FreePlacementGuard placement(board, true);
            const bool occupied = board.IsOccupied(p);
            if (board.Play(p, colour))
            {
                ++depth;
                overStones += occupied;
            }
        }
        else if (PlayRandomMove(board, rng))
            ++depth;
        ASSERT_EQ(RebuiltCanonicalState(board), CanonicalState(board)) << "seed " << seed << " step " << step;
        if (depth > 0 && rng() % 5 == 0)
        {
            board.Undo();
            --depth;
            ASSERT_EQ(RebuiltCanonicalState(board), CanonicalState(board)) << "seed " << seed << " undo at " << step;
        }
    }
    EXPECT_GE(overStones, 5);
    EXPECT_EQ(0, DropFailureReports());
}

// The points one move reads, as its touched marks, are the same whether the board reached its
// position through moves played and taken back or through the same moves played straight from
// the start: an undo leaves nothing behind (a shape's point skipped by the retest, say) that
// changes what a later move tests and reads.
void MoveReadsMatchStraightReplay(int size, int steps, unsigned seed)
{
    MivoBoard board(GameSettings(size, 0, 6.5, 0));
    std::mt19937 rng(seed);
    int depth = 0;
    int compared = 0;
    for (int step = 0; step < steps; ++step)
    {
        if (PlayRandomMove(board, rng))
            ++depth;
        for (int back = rng() % 3 == 0 ? 1 + static_cast<int>(rng() % 3) : 0; back > 0 && depth > 0; --back, --depth)
            board.Undo();
        MivoBoard replayed(board.Settings());
        for (int n = board.MoveNumber(); n >= 1; --n)
        {
            const uint32_t move = board.GetLastMove(n);
            ASSERT_TRUE(replayed.Play(MovePoint(move), MoveColour(move))) << "seed " << seed << " step " << step;
        }
        const int p = Pt(1 + static_cast<int>(rng() % size), 1 + static_cast<int>(rng() % size));
        const int colour = board.GetToPlay();
        if (!board.IsEmpty(p))
            continue;
        board.ClearTouched();
        replayed.ClearTouched();
        const bool played = board.Play(p, colour);
        ASSERT_EQ(played, replayed.Play(p, colour)) << "seed " << seed << " step " << step;
        if (!played)
            continue;
        ++compared;
        for (int q = 1; q < POINT_ARRAY_SIZE; ++q)
            ASSERT_EQ(replayed.Touched()[q], board.Touched()[q]) << "seed " << seed << " step " << step << " point " << q;
        board.Undo();
    }
    EXPECT_GT(compared, steps / 4);
    EXPECT_EQ(0, DropFailureReports());
}

size_t StateHash(MivoBoard& board)
{
    return std::hash<std::string>()(ExactState(board));
}

// A random game played, taken back whole and played again: every move must give the same
// state word for word as the first time (ids, list order, free lists), so nothing an undo
// leaves behind steers a later move; at the end the tables must match a rebuild.
void ReplayMatchesFirstPlay(int size, int moves, unsigned seed)
{
    MivoBoard board(GameSettings(size, 0, 6.5, 0));
    std::mt19937 rng(seed);
    std::vector<int> played;
    std::vector<size_t> hashes;
    for (int i = 0; i < moves; ++i)
    {
        CanonicalState(board); // builds the chains the next move will dissolve
        ASSERT_TRUE(PlayRandomMove(board, rng));
        played.push_back(MovePoint(board.GetLastMove(1)));
        hashes.push_back(StateHash(board));
    }
    while (board.MoveNumber() > 0)
        board.Undo();
    for (int i = 0; i < moves; ++i)
    {
        CanonicalState(board);
        ASSERT_TRUE(board.Play(played[i], board.GetToPlay())) << "move " << i;
        ASSERT_EQ(hashes[i], StateHash(board)) << "size " << size << " seed " << seed << " move " << i;
    }
    EXPECT_EQ(RebuiltCanonicalState(board), CanonicalState(board));
    EXPECT_EQ(0, DropFailureReports());
}

// A shape's blocks in the order of its members, each once: the anchors of its occupied
// members, all of them, or the first eight (the most a refresh lists).
std::vector<uint32_t> BlocksByMembers(MivoBoard& board, int id, size_t most)
{
    ChainObserver& shapes = board.Chains();
    const PoolListData& members = shapes.ShapeList(ShapeObserver::MEMBERS, id);
    std::vector<uint32_t> blocks;
    for (int i = 0; i < members.count; ++i)
    {
        const int r = static_cast<int>(shapes.ListEntry(members, i));
        if (!board.IsOccupied(r))
            continue;
        const uint32_t anchor = static_cast<uint32_t>(board.Anchor(r));
        if (blocks.size() < most && std::find(blocks.begin(), blocks.end(), anchor) == blocks.end())
            blocks.push_back(anchor);
    }
    return blocks;
}

struct ListedBlocks
{
    int variant = 0;
    int anchor = 0;
    std::vector<uint32_t> blocks;
};

std::vector<ListedBlocks> AllListedBlocks(MivoBoard& board)
{
    ChainObserver& shapes = board.Chains();
    std::vector<ListedBlocks> all(static_cast<size_t>(shapes.ShapeCount()) + 1);
    for (int id = 1; id <= shapes.ShapeCount(); ++id)
    {
        if (!shapes.Exists(id))
            continue;
        const PoolListData& list = shapes.ShapeList(ShapeObserver::BLOCKS, id);
        all[id].variant = shapes.VariantOf(id);
        all[id].anchor = shapes.AnchorOf(id);
        for (int i = 0; i < list.count; ++i)
            all[id].blocks.push_back(shapes.ListEntry(list, i));
    }
    return all;
}

bool SameSet(std::vector<uint32_t> a, std::vector<uint32_t> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// A shape's blocks list keeps its order while its blocks stay the same set, and otherwise
// lists its members' blocks in the order of its members; a new shape lists them all. Checked
// for every shape after every move of a random walk of play and undo, whichever way the move
// changed the blocks (a stone on a member, blocks joined, an anchor taken by a new stone,
// blocks captured).
void BlocksFollowMembers(int size, int steps, unsigned seed)
{
    MivoBoard board(GameSettings(size, 0, 6.5, 0));
    std::mt19937 rng(seed);
    std::vector<std::vector<ListedBlocks>> history{AllListedBlocks(board)};
    for (int step = 0; step < steps; ++step)
    {
        if (history.size() > 1 && rng() % 8 == 0)
        {
            board.Undo();
            history.pop_back();
            continue;
        }
        if (!PlayRandomMove(board, rng))
            continue;
        const std::vector<ListedBlocks>& before = history.back();
        std::vector<ListedBlocks> after = AllListedBlocks(board);
        for (size_t id = 1; id < after.size(); ++id)
        {
            const ListedBlocks& now = after[id];
            if (now.variant == 0)
                continue;
            const int shape = static_cast<int>(id);
            const std::vector<uint32_t> all = BlocksByMembers(board, shape, 12);
            const std::vector<uint32_t> first = BlocksByMembers(board, shape, 8);
            std::vector<uint32_t> expected = all;
            if (id < before.size() && before[id].variant == now.variant && before[id].anchor == now.anchor)
            {
                const std::vector<uint32_t>& old = before[id].blocks;
                expected = SameSet(old, all) || SameSet(old, first) ? old : first;
            }
            ASSERT_EQ(expected, now.blocks) << "seed " << seed << " step " << step << " shape " << id;
        }
        history.push_back(std::move(after));
    }
    EXPECT_EQ(0, DropFailureReports());
}

} // namespace

TEST_F(MivoBoardTest, BlocksListsFollowTheMembers)
{
    for (unsigned seed : Seeds({2u, 9u}))
        for (int size : {9, 19})
            BlocksFollowMembers(size, 800, seed);
}

TEST_F(MivoBoardTest, RandomPlayAndUndoKeepsDerivedState9x9)
{
    for (unsigned seed : Seeds({1u, 2u, 3u}))
        RandomPlayAndUndo(9, 250, seed);
}

TEST_F(MivoBoardTest, RandomPlayAndUndoKeepsDerivedState19x19)
{
    for (unsigned seed : Seeds({7u, 12u}))
        RandomPlayAndUndo(19, 600, seed);
}

TEST_F(MivoBoardTest, StonesPlacedOverStonesKeepDerivedState)
{
    // Seed 5 places a stone over a stone where it is taken at once, around step 177.
    for (unsigned seed : Seeds({5u, 6u}))
        PlacementOverStones(9, 200, seed);
}

TEST_F(MivoBoardTest, StonesSetUpOverStonesKeepDerivedState)
{
    for (unsigned seed : Seeds({1u, 2u}))
        PlacementOverStones(9, 150, seed, true);
}

TEST_F(MivoBoardTest, MoveReadsWhatAStraightReplayReads)
{
    for (unsigned seed : Seeds({3u, 8u}))
        for (int size : {9, 19})
            MoveReadsMatchStraightReplay(size, 200, seed);
}

TEST_F(MivoBoardTest, ReplayAfterUndoRepeatsEveryState)
{
    for (unsigned seed : Seeds({4u}))
        for (int size : {9, 13, 19})
            ReplayMatchesFirstPlay(size, size * size, seed);
}
