// Sorting a large games list by two keys (player name, then date descending) and by the date
// alone.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "records/GamesArray.h"

namespace {

WideString Ascii(const std::string& text)
{
    // The length is passed explicitly, so AssignBytes does not have to look for a terminator.
    WideString wide;
    wide.AssignBytes(text.c_str(), static_cast<int>(text.size()));
    return wide;
}

struct GameList
{
    GamesArray array{true};
    std::vector<Node> order;

    explicit GameList(int n)
    {
        // The fixed seed gives both benchmarks the same games.
        std::mt19937 random(12345);
        // A collection repeats its players: a few thousand names over the games.
        std::vector<WideString> players;
        // With 100000 games over at most 3000 names, a name has about 33 games or more on average,
        // so the two-key sort often falls through to the date.
        for (int i = 0; i < 3000; ++i)
            players.push_back(Ascii("Player " + std::to_string(random() % 100000)));
        std::vector<Node> games;
        for (int i = 0; i < n; ++i)
        {
            Node root = Node::NewRoot();
            root.SetTextProp(Prop::PB, players[random() % players.size()]);
            // The month stays within 1 to 9, so the literal 0 always makes two digits: 25 and 4
            // give 1925-05.
            std::string date = std::to_string(1900 + random() % 120) + "-0" + std::to_string(1 + random() % 9);
            root.SetTextProp(Prop::DT, Ascii(date));
            games.push_back(root);
        }
        array.SetUpdatesSuspended(true);
        array.AppendGames(games);
        array.SetUpdatesSuspended(false);
        array.ApplyFilterAndSort();
        // Keeps the order from before the benchmark's keys are set; RunSort puts it back ahead of
        // each sort.
        for (int i = 0; i < n; ++i)
            order.push_back(array.At(i));
    }
};

void RunSort(benchmark::State& state, const CellList& keys)
{
    // The static initializer registers once per process, before GameList sets its first property.
    static bool registered = RegisterProperties();
    benchmark::DoNotOptimize(registered);
    const int n = static_cast<int>(state.range(0));
    GameList list(n);
    list.array.SetSortKeys(keys);
    for (auto _ : state)
    {
        // Without this untimed restore, every iteration after the first would sort an already
        // sorted list.
        state.PauseTiming();
        for (int i = 0; i < n; ++i)
            list.array.SetAt(i, list.order[static_cast<size_t>(i)]);
        state.ResumeTiming();
        list.array.Sort();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SortGamesByTwoKeys(benchmark::State& state)
{
    CellList keys;
    keys.Append(static_cast<uint32_t>(Prop::PB));
    // The negated property asks for descending order.
    keys.Append(static_cast<uint32_t>(-Prop::DT));
    RunSort(state, keys);
}

void BM_SortGamesByDate(benchmark::State& state)
{
    CellList keys;
    keys.Append(static_cast<uint32_t>(Prop::DT));
    RunSort(state, keys);
}

} // namespace

BENCHMARK(BM_SortGamesByTwoKeys)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortGamesByDate)->Arg(100000)->Unit(benchmark::kMillisecond);
