// Speed of the rules board: its own speed test and play with undo of random games.
#include <benchmark/benchmark.h>

#include <vector>

#include "BoardSetUp.h"
#include "RandomGames.h"
#include "board/GoBoard.h"
#include "foundation/Random.h"

namespace {

// The board's own measure, in moves per second, reported as a counter.
void BM_MeasureSpeed(benchmark::State& state)
{
    StartBoardModules();
    GoBoard board(GameSettings(19, 0, 0.0, RULES_JAPANESE));
    int movesPerSecond = 0;
    for (auto _ : state)
        movesPerSecond = board.MeasureSpeed();
    state.counters["moves_per_second"] = movesPerSecond;
}
BENCHMARK(BM_MeasureSpeed)->Unit(benchmark::kMillisecond)->Iterations(1);

// Random games recorded once, then played and taken back move by move.
void BM_PlayUndo(benchmark::State& state)
{
    StartBoardModules();
    const int n = static_cast<int>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    GoBoard board(GameSettings(n, 0, 0.0, kind));
    board.SetNotifyObservers(false);
    const std::vector<std::vector<int>> games = RecordGames(board, n);
    int64_t moves = 0;
    for (auto _ : state)
        for (const std::vector<int>& game : games)
        {
            int played = 0;
            for (int p : game)
                if (board.Play(p, board.GetToPlay()))
                    ++played;
            moves += static_cast<int64_t>(game.size());
            while (played-- > 0)
                board.Undo();
        }
    state.counters["moves_per_second"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayUndo)->Args({19, RULES_JAPANESE})->Args({19, RULES_CHINESE})->Args({9, RULES_GOE})->Unit(benchmark::kMillisecond);

// The legality test of every empty point, as move generators ask it.
void BM_IsLegalEveryPoint(benchmark::State& state)
{
    StartBoardModules();
    GoBoard board(GameSettings(19, 0, 0.0, RULES_CHINESE));
    RandomGenerator random(9);
    for (int i = 0; i < 150; ++i)
    {
        int p = MakePoint(random.RandomBelow(19) + 1, random.RandomBelow(19) + 1);
        if (board.IsEmpty(p))
            board.Play(p, board.GetToPlay());
    }
    for (auto _ : state)
    {
        int legal = 0;
        for (int p = 1; p <= MAX_POINT; ++p)
            legal += board.IsOnBoard(p) && board.IsLegal(p, board.GetToPlay()) ? 1 : 0;
        benchmark::DoNotOptimize(legal);
    }
}
BENCHMARK(BM_IsLegalEveryPoint);

} // namespace
