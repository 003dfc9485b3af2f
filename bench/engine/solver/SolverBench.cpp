// Speed of the solver's hot paths: logged stone play with undo, and the transposition table.
#include "engine/solver/Solver.h"
#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverHash.h"
#include "engine/solver/SolverPlay.h"
#include "foundation/Random.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The board size is state shared by the whole solver, so each benchmark sets it before touching a
// position. The tables are rebuilt only when the size changes, and after the new size is set; in
// registered order the sizes are 9, 19 and 19, and the last call rebuilds nothing.
void UseSize(int n)
{
    InitialiseSolverModule();
    if (SolverSize != n)
    {
        SetSolverBoardSize(n);
        InitSolverSizeTables();
        ClearSolverState(*SolverPositionTemplate);
    }
}

// A game of random legal moves on an empty board, played logged and taken back again.
void BM_PlayAndUndo(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    UseSize(size);
    int16_t cells[kSolverCells];
    InitSolverBoard(cells);
    SolverPosition p{};
    LoadSolverPosition(cells, p);
    // The fixed seed gives the same game on every run, which keeps timings comparable.
    RandomGenerator random(7);
    std::vector<SolverPoint> moves;
    {
        // The game is found on a copy, so p is still the empty board when the timed loop starts.
        SolverPosition game = p;
        SolverMoveEffects e;
        int colour = 1;
        // There are size * size tries, not moves: an illegal point is dropped without passing the
        // turn. The recorded moves therefore alternate strictly from colour 1, and the replay can
        // work out colours by flipping the sign.
        for (int i = 0; i < size * size; ++i)
        {
            int x = 1 + random.RandomBelow(size), y = 1 + random.RandomBelow(size);
            char reason;
            if (!IsLegalSolverMove(colour, x, y, game, reason))
                continue;
            PlaySolverStone(colour, x, y, game, 0, e);
            moves.push_back(SolverPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)});
            colour = -colour;
        }
    }
    SolverMoveEffects e;
    for (auto _ : state)
    {
        int colour = 1;
        for (SolverPoint m : moves)
        {
            PlaySolverStoneLogged(colour, m.x, m.y, p, 0, e);
            colour = -colour;
        }
        // One undo for each logged move brings p back to the empty board, which the next iteration
        // needs in order to replay the same moves.
        for (size_t i = 0; i < moves.size(); ++i)
            UndoSolverMove(p);
    }
    // A move played and taken back counts as one item.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * moves.size()));
}
BENCHMARK(BM_PlayAndUndo)->Arg(9)->Arg(19);

void BM_TableStoreAndProbe(benchmark::State& state)
{
    UseSize(19);
    ResetSolverSearch();
    RandomGenerator random(3);
    std::vector<uint32_t> keys(4096);
    for (uint32_t& k : keys)
        k = random.Random32();
    SolverTableProbe probe;
    int hits = 0;
    for (auto _ : state)
    {
        // The stored fields derive from the key: k = 35 gives the value 3 - 7 = -4, the flag true
        // and 35 for k % 40. The cast comes before the subtraction, which would wrap round in
        // unsigned arithmetic.
        for (uint32_t k : keys)
            StoreSolverResult(1, static_cast<int>(k % 16) - 7, false, (k & 1) != 0, static_cast<int>(k % 40), false,
                              SolverPoint{3, 4}, k);
        for (uint32_t k : keys)
            hits += ProbeSolverTable(1, k, 0, probe);
    }
    benchmark::DoNotOptimize(hits);
    // Each key counts twice, once stored and once probed: 8192 items an iteration.
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_TableStoreAndProbe);

} // namespace
