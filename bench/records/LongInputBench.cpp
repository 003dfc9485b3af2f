// Input that is long in one place: one value of megabytes, and one line of ten thousand nodes
// without moves, read and walked. Each at two sizes, so that the times show whether the work
// grows linearly with the input.
#include <benchmark/benchmark.h>

#include <string>

#include "RecordModules.h"
#include "board/GoBoard.h"
#include "foundation/CellList.h"
#include "records/GameRecord.h"
#include "records/GamesArray.h"
#include "records/Node.h"
#include "records/SgfReader.h"

namespace {

void FreeGames(CellList& games)
{
    for (uint32_t handle : games)
        Node(handle).DeleteTree();
    games.Clear();
}

// A game whose comment holds n bytes; past 4 MB the reader cuts it and says so.
void BM_ReadLongValue(benchmark::State& state)
{
    StartRecordModules();
    const std::string text = "(;GM[1]SZ[19]C[" + std::string(static_cast<size_t>(state.range(0)), 'x') + "];B[aa])";
    CellList games;
    for (auto _ : state)
    {
        ReadGamesFromText(text.c_str(), games);
        state.PauseTiming();
        if (games.Length() != 1)
            state.SkipWithError("the game was not read");
        FreeGames(games);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadLongValue)->Arg(2500000)->Arg(5000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A line of n nodes that hold a comment each but no move, below one move.
std::string LongLineText(int n)
{
    std::string text = "(;GM[1]SZ[19];B[dd]";
    for (int i = 0; i < n; ++i)
        text += ";C[" + std::to_string(i) + "]";
    return text + ")";
}

void BM_ReadLongLine(benchmark::State& state)
{
    StartRecordModules();
    const std::string text = LongLineText(static_cast<int>(state.range(0)));
    CellList games;
    for (auto _ : state)
    {
        ReadGamesFromText(text.c_str(), games);
        state.PauseTiming();
        if (games.Length() != 1)
            state.SkipWithError("the game was not read");
        FreeGames(games);
        state.ResumeTiming();
    }
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadLongLine)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The open game goes from the root to the end of the line and back.
void BM_WalkLongLine(benchmark::State& state)
{
    StartRecordModules();
    CellList games;
    ReadGamesFromText(LongLineText(static_cast<int>(state.range(0))).c_str(), games);
    const Node root(games.First());
    {
        GoBoard board(GameSettings(19, 0, 0.0, RULES_SIMPLE));
        GamesArray array(false);
        GameRecord record(board, array);
        array.AddGame(root);
        const Node end = root.GetNodeInDirection(Direction::EndOfLine);
        for (auto _ : state)
        {
            record.GoToNode(end);
            record.GoToNode(root);
        }
    }
    state.counters["nodes"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                                                 benchmark::Counter::kIsRate);
    FreeGames(games);
}
BENCHMARK(BM_WalkLongLine)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
