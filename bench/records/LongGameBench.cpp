// Opening a long game at its end: the record read and its line replayed on the board. Two kinds
// at two sizes: a legal game, and one whose moves fall on occupied points, each stone replacing
// the one there. The second kind should cost no more than a small factor of the first at each
// size, and both should grow linearly with the moves. A third: a legal game that never repeats a
// position, once with its rules named (Japanese) and once without, when every repetition is
// forbidden and each move is checked against all the positions before it; the two should cost
// the same.
#include <benchmark/benchmark.h>

#include <string>

#include "LongGames.h"
#include "RecordModules.h"
#include "board/GoBoard.h"
#include "foundation/CellList.h"
#include "records/GameRecord.h"
#include "records/GamesArray.h"
#include "records/Node.h"
#include "records/SgfReader.h"

namespace {

// Reads the record and replays its line to the end, once per iteration.
void OpenAtEnd(benchmark::State& state, const std::string& text, int moves)
{
    for (auto _ : state)
    {
        CellList games;
        ReadGamesFromText(text.c_str(), games);
        if (games.Length() != 1)
        {
            state.SkipWithError("the game was not read");
            break;
        }
        const Node root(games.First());
        {
            GoBoard board(GameSettings(19, 0, 0.0, RULES_JAPANESE));
            GamesArray array(false);
            GameRecord record(board, array);
            array.AddGame(root);
            record.GoToNode(root.GetNodeInDirection(Direction::EndOfLine));
            if (board.MoveNumber() != moves)
                state.SkipWithError("the line was not replayed to its end");
            state.PauseTiming();
        }
        root.DeleteTree();
        state.ResumeTiming();
    }
    state.counters["moves"] = benchmark::Counter(static_cast<double>(state.iterations()) * moves,
                                                 benchmark::Counter::kIsRate);
}

void BM_OpenLongGame(benchmark::State& state)
{
    StartRecordModules();
    const int moves = static_cast<int>(state.range(0));
    const LongGameKind kind = state.range(1) == 0 ? LongGameKind::Legal : LongGameKind::Occupied;
    state.SetLabel(kind == LongGameKind::Legal ? "legal" : "occupied");
    OpenAtEnd(state, LongGameText(moves, kind), moves);
}
BENCHMARK(BM_OpenLongGame)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"moves", "occupied"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_OpenNeverRepeatingGame(benchmark::State& state)
{
    StartRecordModules();
    const int moves = static_cast<int>(state.range(0));
    std::string text = LongGameText(moves, LongGameKind::Legal, 1, false);
    const bool named = state.range(1) != 0;
    if (named)
        text.insert(text.find("SZ[19]") + 6, "RU[Japanese]");
    state.SetLabel(named ? "RU[Japanese]" : "no RU");
    OpenAtEnd(state, text, moves);
}
BENCHMARK(BM_OpenNeverRepeatingGame)
    ->ArgsProduct({{200000}, {1, 0}})
    ->ArgNames({"moves", "named"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

} // namespace
