// Speed of the capture reading on a long ladder and of the set-up of a side problem.
#include "engine/solver/Solver.h"
#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverBoard.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverSearch.h"

#include <benchmark/benchmark.h>

namespace {

void UseSize19()
{
    InitialiseSolverModule();
    if (SolverSize != 19)
    {
        SetSolverBoardSize(19);
        InitSolverSizeTables();
        ClearSolverState(*SolverPositionTemplate);
    }
}

SolverPosition Load(std::initializer_list<std::pair<SolverPoint, int>> stones)
{
    int16_t cells[kSolverCells];
    InitSolverBoard(cells);
    for (const auto& [p, colour] : stones)
        cells[SolverCell(p.x, p.y)] = static_cast<int16_t>(colour);
    SolverPosition position{};
    LoadSolverPosition(cells, position);
    return position;
}

SolverPoint P(int x, int y) { return SolverPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// A white stone in a ladder that runs across the whole board to the far corner.
void BM_ReadLadder(benchmark::State& state)
{
    UseSize19();
    SolverPosition position = Load({{P(3, 16), 1}, {P(4, 17), 1}, {P(5, 17), 1}, {P(4, 16), -1}});
    int target = position.chainOf[SolverCell(4, 16)];
    SolverMoveList moves;
    int captured = 0;
    for (auto _ : state)
    {
        int lineLength, escapeLength, status;
        captured += ReadCapture(target, position, moves, nullptr, 10000, 5, lineLength, escapeLength, status, false,
                                false, false);
    }
    benchmark::DoNotOptimize(captured);
}
BENCHMARK(BM_ReadLadder);

// Region builder, wall marking and region scan of a side problem on the full board.
void BM_PrepareSideProblem(benchmark::State& state)
{
    UseSize19();
    SolverPosition position = Load({{P(3, 17), 1}, {P(3, 16), 1}, {P(4, 16), 1}, {P(5, 16), 1}, {P(6, 16), 1},
                                    {P(7, 16), 1}, {P(8, 17), 1}, {P(4, 17), -1}, {P(5, 17), -1}, {P(6, 17), -1},
                                    {P(7, 17), -1}, {P(4, 18), -1}, {P(7, 18), -1}});
    int target = position.chainOf[SolverCell(4, 17)];
    for (auto _ : state)
    {
        SolverProblem problem;
        AddToByteSet(problem.targets, target, 8);
        SolverWallList walls = nullptr;
        uint32_t status = 0;
        SolverChainSet<> none;
        PrepareSolverProblem(position, problem, walls, status, 0, none);
        benchmark::DoNotOptimize(status);
        FreeSolverList(walls);
    }
}
BENCHMARK(BM_PrepareSideProblem);

} // namespace
