// Speed of play and undo on the engine board with its observers (square codes, shapes,
// connection states and chains), beside the plain rules board on the same games.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <vector>

#include "BoardSetUp.h"
#include "RandomGames.h"
#include "engine/tactics/ChainObserver.h"
#include "engine/tactics/ConnectionObserver.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PatternObserver.h"
#include "engine/tactics/ShapeObserver.h"

namespace {

void StartBoard()
{
    StartBoardModules();
    static std::once_flag once;
    std::call_once(once, [] { InitPatternTables(); });
}

// Plays every recorded game and takes it back; afterMove runs after each move played.
template <typename AfterMove>
void PlayAndUndo(benchmark::State& state, GoBoard& board, AfterMove afterMove)
{
    const std::vector<std::vector<int>> games = RecordGames(board, board.Size());
    int64_t moves = 0;
    for (auto _ : state)
        for (const std::vector<int>& game : games)
        {
            int played = 0;
            for (int p : game)
                if (board.Play(p, board.GetToPlay()))
                {
                    ++played;
                    afterMove(p);
                }
            moves += played;
            while (played-- > 0)
                board.Undo();
        }
    state.counters["moves_per_second"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}

void PlayAndUndo(benchmark::State& state, GoBoard& board)
{
    PlayAndUndo(state, board, [](int) {});
}

// The shape store alone (the connection shapes, no connection states).
class ShapeStoreOnly : public ShapeObserver
{
public:
    using ShapeObserver::ShapeObserver;

protected:
    void DefineShapes(ShapeTable& matcher) override { DefineConnectionShapes(matcher); }
};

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

// Each observer on a rules board with the square codes it stands on, one layer more each.
template <typename Observer>
void ObserverPlayUndo(benchmark::State& state)
{
    StartBoard();
    GoBoard board(GameSettings(static_cast<int>(state.range(0)), 0, 6.5, 0));
    PatternObserver patterns(board);
    Observer observer(board, patterns);
    observer.Reset();
    PlayAndUndo(state, board);
}

// The shapes of the connection kinds: found, listed and tested for activity.
void BM_ShapeObserverPlayUndo(benchmark::State& state) { ObserverPlayUndo<ShapeStoreOnly>(state); }
BENCHMARK(BM_ShapeObserverPlayUndo)->Arg(9)->Arg(19)->Unit(benchmark::kMillisecond);

// The shapes with their joined blocks and connection states.
void BM_ConnectionObserverPlayUndo(benchmark::State& state) { ObserverPlayUndo<ConnShapeObserver>(state); }
BENCHMARK(BM_ConnectionObserverPlayUndo)->Arg(9)->Arg(19)->Unit(benchmark::kMillisecond);

// The chains on top, asked for the chain of every stone played, so that every move builds a
// chain and later moves dissolve it.
void BM_ChainObserverPlayUndo(benchmark::State& state)
{
    StartBoard();
    GoBoard board(GameSettings(static_cast<int>(state.range(0)), 0, 6.5, 0));
    PatternObserver patterns(board);
    ChainObserver chains(board, patterns);
    chains.Reset();
    PlayAndUndo(state, board, [&](int p) {
        if (board.IsOccupied(p))
            benchmark::DoNotOptimize(chains.ChainOf(p));
    });
}
BENCHMARK(BM_ChainObserverPlayUndo)->Arg(9)->Arg(19)->Unit(benchmark::kMillisecond);

// The tactical move memory: after every move, the move stored for the block just played and
// looked up again, as the capture searches do at every node.
void BM_MoveCacheStoreLookup(benchmark::State& state)
{
    StartBoard();
    MivoBoard board(GameSettings(static_cast<int>(state.range(0)), 0, 6.5, 0));
    MoveCache& cache = board.GetMoveCache();
    PlayAndUndo(state, board, [&](int p) {
        if (!board.IsOccupied(p))
            return;
        CellList target(static_cast<uint32_t>(p));
        const uint32_t move = MakeMove(p, board.GetToPlay());
        cache.Store(board, target, 1, move);
        benchmark::DoNotOptimize(cache.Lookup(board, target, 1, board.GetToPlay()));
    });
}
BENCHMARK(BM_MoveCacheStoreLookup)->Arg(19)->Unit(benchmark::kMillisecond);

// The generators' per-point lists: a few entries at every point, then the reset that empties
// them with the board.
void BM_PointListsFillAndReset(benchmark::State& state)
{
    StartBoard();
    const GameSettings settings(static_cast<int>(state.range(0)), 0, 6.5, 0);
    MivoBoard board(settings);
    for (auto _ : state)
    {
        for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
            for (uint32_t k = 0; k < 4; ++k)
                board.PointList(p).Append(k);
        board.Init(settings);
    }
}
BENCHMARK(BM_PointListsFillAndReset)->Arg(19)->Unit(benchmark::kMicrosecond);

} // namespace
