// Building, walking and freeing cell lists, against std::vector for scale.
#include "foundation/CellList.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_CellListAppendAndFree(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state)
    {
        // The list is made inside the loop body, so its destruction at the closing brace is timed
        // along with the appends.
        CellList list;
        for (int i = 0; i < n; ++i)
            list.Append(uint32_t(i));
        benchmark::DoNotOptimize(list.LastCell());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CellListAppendAndFree)->Arg(8)->Arg(64)->Arg(1024);

static void BM_VectorPushBackAndFree(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state)
    {
        // No reserve call, so the cost of regrowing the storage counts too.
        std::vector<uint32_t> values;
        for (int i = 0; i < n; ++i)
            values.push_back(uint32_t(i));
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VectorPushBackAndFree)->Arg(8)->Arg(64)->Arg(1024);

static void BM_CellListMembership(benchmark::State& state)
{
    const int n = int(state.range(0));
    CellList list;
    for (int i = 0; i < n; ++i)
        list.Append(uint32_t(i * 3));
    uint32_t probe = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(list.ContainsNonEmpty(probe));
        // Since 7 shares no factor with 3n for the sizes run (24 and 192), the probe visits every
        // value below 3n before repeating; one in three is a multiple of 3 and so a hit.
        probe = (probe + 7) % uint32_t(3 * n);
    }
}
BENCHMARK(BM_CellListMembership)->Arg(8)->Arg(64);

static void BM_CellListInsertSorted(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state)
    {
        CellList list;
        // Values climb by 37 and wrap at 381: 0, 37, up to 370, then 26, so later inserts land
        // between earlier ones. None repeats within 64 inserts.
        for (int i = 0; i < n; ++i)
            list.InsertSorted(uint32_t((i * 37) % 381));
        benchmark::DoNotOptimize(list.LastCell());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CellListInsertSorted)->Arg(16)->Arg(64);
