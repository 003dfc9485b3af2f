// Speed of play and undo on the engine board with its observers (square codes, shapes,
// connection states and chains), beside the plain rules board on the same games.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <vector>

#include "BoardSetUp.h"
#include "RandomGames.h"
#include "engine/tactics/ChainObserver.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PatternObserver.h"

namespace {

void StartBoard()
{
    StartBoardModules();
    static std::once_flag once;
    std::call_once(once, [] { InitPatternTables(); });
}

void PlayAndUndo(benchmark::State& state, GoBoard& board)
{
    const std::vector<std::vector<int>> games = RecordGames(board, board.Size());
    int64_t moves = 0;
    for (auto _ : state)
        for (const std::vector<int>& game : games)
        {
            int played = 0;
            for (int p : game)
                if (board.Play(p, board.GetToPlay()))
                    ++played;
            moves += played;
            while (played-- > 0)
                board.Undo();
        }
    state.counters["moves_per_second"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}

// The engine board with every observer told about every move.
void BM_MivoBoardPlayUndo(benchmark::State& state)
{
    StartBoard();
    MivoBoard board(GameSettings(static_cast<int>(state.range(0)), 0, 6.5, 0));
    PlayAndUndo(state, board);
}
BENCHMARK(BM_MivoBoardPlayUndo)->Arg(9)->Arg(19)->Unit(benchmark::kMillisecond);

// The rules board alone, observers silent, on the same games.
void BM_GoBoardPlayUndo(benchmark::State& state)
{
    StartBoard();
    GoBoard board(GameSettings(static_cast<int>(state.range(0)), 0, 6.5, 0));
    board.SetNotifyObservers(false);
    PlayAndUndo(state, board);
}
BENCHMARK(BM_GoBoardPlayUndo)->Arg(9)->Arg(19)->Unit(benchmark::kMillisecond);

// The square codes alone: the engine board's pattern observer on a rules board.
void BM_PatternObserverPlayUndo(benchmark::State& state)
{
    StartBoard();
    GoBoard board(GameSettings(static_cast<int>(state.range(0)), 0, 6.5, 0));
    PatternObserver patterns(board);
    PlayAndUndo(state, board);
}
BENCHMARK(BM_PatternObserverPlayUndo)->Arg(19)->Unit(benchmark::kMillisecond);

} // namespace
