// Nodes and evaluations per second of the local search on a fixed 9 x 9 and 19 x 19 position,
// three iterations deep, over a search object that scores stones: the tree, the board walk,
// transpositions, ordering and killers, without the cost of the full-board evaluation.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchPositions.h"
#include "LocalSearchSupport.h"
#include "TestOptions.h"
#include "engine/players/LocalSearch.h"
#include "engine/players/LocalSearchController.h"

namespace {

void BM_LocalSearch(benchmark::State& state, const char* diagram)
{
    localtest::StartLocalSearchModules();
    TestOptions options;
    auto board = localtest::BoardFromDiagram(diagram, BLACK);
    localtest::StoneCountSearch search(*board);
    LocalSearchController tree(search);
    int64_t nodes = 0;
    int64_t evaluations = 0;
    for (auto _ : state)
    {
        localtest::CountingControl control(search, 3);
        search.evaluations = 0;
        tree.Reset();
        uint32_t root = 0;
        LocalSearch(tree).DoSearch(root, PointSetPair());
        nodes += tree.NodesInUse() - 1;
        evaluations += search.evaluations;
        benchmark::DoNotOptimize(root);
    }
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    state.counters["evaluations/s"] = benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(BM_LocalSearch, Nine, kBenchNine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LocalSearch, Nineteen, kBenchNineteen)->Unit(benchmark::kMillisecond);

} // namespace
