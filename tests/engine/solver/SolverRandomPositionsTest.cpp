// Random positions through the attack tests, the set-up and the side preparation: every trial
// move is taken back, and positions changed for good stay consistent.
#include "SolverTestUtil.h"

#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverSearch.h"
#include "foundation/Random.h"

#include <gtest/gtest.h>

namespace {

// Sets the global solver size and fills a board with random stones. Points may be drawn twice and
// an occupied one is skipped, so the result has at most the requested number of stones. They are
// placed, not played, so nothing is captured and a chain may have no liberty in the cells handed
// to the loader.
SolverPosition RandomPosition(RandomGenerator& random, int size, int stones)
{
    UseSolverSize(size);
    int16_t cells[kSolverCells];
    InitSolverBoard(cells);
    for (int i = 0; i < stones; ++i)
    {
        int x = 1 + random.RandomBelow(size), y = 1 + random.RandomBelow(size);
        if (cells[SolverCell(x, y)] == 0)
            cells[SolverCell(x, y)] = static_cast<int16_t>(random.RandomBelow(2) == 0 ? 1 : -1);
    }
    SolverPosition position{};
    LoadSolverPosition(cells, position);
    return position;
}

} // namespace

TEST(SolverRandomPositions, AttackTestsRestoreThePosition)
{
    RandomGenerator random(11);
    uint8_t status[kSolverChainSlots] = {};
    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE(round);
        int size = round % 2 == 0 ? 9 : 13;
        // Half as many draws as points: 40 on the 9 board and 84 on the 13 board.
        SolverPosition position = RandomPosition(random, size, size * size / 2);
        SolverPosition before = position;
        SolverChainSet<> whites;
        for (int id = 1; id <= kSolverMaxChainId; ++id)
        {
            // An id without stones is unused and names no chain.
            if (position.chainStones[id] == 0)
                continue;
            SolverChainSet<> one;
            AddToByteSet(one, id, 166);
            SolverMoveList moves, liberties;
            for (bool giveKo : {false, true})
            {
                FindCaptureMoves(one, position, status, moves, &liberties, true, true, giveKo, true, 0);
                ASSERT_LE(moves.count, 10);
                // Checked after each call, so a trial move left on the board is caught at the
                // chain that caused it.
                ExpectSamePosition(before, position);
                // Every listed move is a legal point for the attacker.
                for (int i = 1; i <= moves.count; ++i)
                    EXPECT_EQ(0, position.cells[SolverCell(moves[i].x, moves[i].y)]);
            }
            // The colour is read from the board at the chain's origin. White chains are gathered
            // for one joint attack after the loop.
            if (position.cells[SolverCell(position.chainOrigin[id].x, position.chainOrigin[id].y)] == -1)
                AddToByteSet(whites, id, 166);
        }
        SolverMoveList moves;
        FindCaptureMoves(whites, position, status, moves, nullptr, true, false, false, true, 0);
        ExpectSamePosition(before, position);
    }
}

TEST(SolverRandomPositions, SetUpAndSidePreparationKeepPositionsConsistent)
{
    RandomGenerator random(5);
    int searchable = 0;
    for (int round = 0; round < 30; ++round)
    {
        SCOPED_TRACE(round);
        int size = round % 3 == 0 ? 13 : 9;
        SolverPosition position = RandomPosition(random, size, size * size / 3);
        int target = 0;
        // Picks the lowest id in use, whichever colour it has.
        for (int id = 1; id <= kSolverMaxChainId && target == 0; ++id)
            if (position.chainStones[id] != 0)
                target = id;
        if (target == 0)
            continue;
        SolverPosition before = position;
        SolverProblem problem;
        AddToByteSet(problem.targets, target, 8);
        // The set-up fills this list and the test owns it, so it has to be freed at the end of the
        // round, also when the problem cannot be searched.
        SolverWallList walls = nullptr;
        uint32_t status = 0;
        SolverChainSet<> none;
        PrepareSolverProblem(position, problem, walls, status, 0, none);
        ExpectSamePosition(before, position);
        // Only these two statuses leave a problem that can be worked on further.
        if (status == 1 || status == 2)
        {
            ++searchable;
            ASSERT_NE(nullptr, walls);
            EXPECT_LE(problem.candidates.count, 140);
            for (int i = 1; i <= problem.candidates.count; ++i)
                EXPECT_EQ(0, position.cells[SolverCell(problem.candidates[i].x, problem.candidates[i].y)]);
            uint8_t ok = 0;
            PrepareSolverSide(position, problem, walls, ok, round % 3);
            // Preparing a side may change the position for good, so the test asks for consistent
            // bookkeeping here, not for the old position.
            ExpectConsistent(position);
            if (ok)
            {
                EXPECT_NE(nullptr, walls);
            }
        }
        FreeSolverList(walls);
    }
    // Without this lower bound the test would pass even if every set-up were refused and the
    // checks above never ran.
    EXPECT_GE(searchable, 10) << "most random problems can be set up";
}
