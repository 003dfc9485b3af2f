// Position searches over generated collections (games per second, full board, corner, side
// and free-standing, at two collection sizes), opening a folder of generated game files
// (files per second), and sorting a tab's games list of one collection by its repeating dates.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "GeneratedGames.h"
#include "RecordModules.h"
#include "board/BitBoard.h"
#include "library/FileArray.h"
#include "library/FileGroup.h"
#include "library/GameGroup.h"
#include "library/LibrarySearch.h"

namespace {

// The generated collection of a size, with every game's summary computed ahead, as a loaded
// library has them.
GamesArray& Collection(int count)
{
    // The modules first: their release at exit is then registered before the arrays exist,
    // and so runs after the arrays, which still hold nodes of the pools, are gone.
    StartRecordModules();
    static std::map<int, std::unique_ptr<GamesArray>> arrays;
    auto& array = arrays[count];
    if (!array)
    {
        GeneratedGamesOptions options;
        options.count = count;
        options.seed = 2026;
        options.minMoves = 150;
        options.maxMoves = 250;
        array = std::make_unique<GamesArray>(true);
        for (Node root : GenerateGames(options))
        {
            GetGameMatchData(root);
            array->AddGame(root);
        }
    }
    return *array;
}

// The position of the collection's first game after moves moves, within the area of columns
// left to right and rows top to bottom.
PositionPattern PatternOf(GamesArray& games, int moves, int left, int top, int right, int bottom, int& colourToPlay)
{
    BitBoard board(19);
    Node node = games.At(0);
    for (int i = 0; i < moves; ++i)
    {
        node = node.FirstChild();
        board.Play(node.GetMove());
    }
    colourToPlay = MoveColour(node.FirstChild().GetMove());
    PointSet area;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            area.Add(MakePoint(column, row));
    PointSet empty = PointSet::Minus(PointSet::AllPoints(19), PointSet::Union(board.Stones(1), board.Stones(2)));
    return PositionPattern::FromBoardWithin({board.Stones(1), board.Stones(2), empty}, area);
}

// Counts the results and folds every result row (game, move number, continuation, variant)
// into a digest, so that two builds can be seen to give the same rows.
void RunSearch(benchmark::State& state, int moves, int left, int top, int right, int bottom, bool swap)
{
    GamesArray& games = Collection(static_cast<int>(state.range(0)));
    int colourToPlay = 1;
    PositionPattern pattern = PatternOf(games, moves, left, top, right, bottom, colourToPlay);
    int64_t matches = 0;
    uint32_t digest = 0;
    for (auto _ : state)
    {
        digest = 0;
        LibrarySearch search(games, true, pattern, PointSetPair{}, colourToPlay, swap, false, false, 0);
        for (; search.HasMore(); search.Step())
        {
            ++matches;
            uint32_t word1 = 0;
            uint32_t word2 = 0;
            search.GetResultRecord(word1, word2);
            for (uint32_t value : {static_cast<uint32_t>(search.gameIndex), word1, word2})
                digest = (digest ^ value) * 16777619u;
        }
        benchmark::DoNotOptimize(search.gameIndex);
    }
    state.SetItemsProcessed(state.iterations() * games.Count());
    state.counters["matches"] = static_cast<double>(matches) / static_cast<double>(state.iterations());
    char label[32];
    std::snprintf(label, sizeof label, "rows %08x", digest);
    state.SetLabel(label);
}

void BM_FullBoardSearch(benchmark::State& state)
{
    RunSearch(state, 20, 1, 1, 19, 19, true);
}
BENCHMARK(BM_FullBoardSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CornerSearch(benchmark::State& state)
{
    RunSearch(state, 6, 1, 1, 9, 9, true);
}
BENCHMARK(BM_CornerSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A pattern on the left side, placed along every side in every symmetry.
void BM_SideSearch(benchmark::State& state)
{
    RunSearch(state, 25, 1, 6, 5, 11, true);
}
BENCHMARK(BM_SideSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A free-standing pattern in the centre, placed everywhere away from the edges: thousands
// of placements, tried in batches, each batch over the whole collection.
void BM_FreeStandingSearch(benchmark::State& state)
{
    RunSearch(state, 28, 7, 7, 10, 10, true);
}
BENCHMARK(BM_FreeStandingSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A folder of n files of one game each, made once.
std::string GameFolder(int n)
{
    std::string folder = "/tmp/mivorel-scan-bench-" + std::to_string(getpid()) + "-" + std::to_string(n);
    if (std::filesystem::exists(folder))
        return folder;
    for (int i = 0; i < n; ++i)
    {
        std::string sub = folder + "/d" + std::to_string(i % 100);
        std::filesystem::create_directories(sub);
        std::ofstream(sub + "/g" + std::to_string(i) + ".sgf")
            << "(;GM[1]FF[4]SZ[19]PB[Black " << i % 37 << "]PW[White " << i % 41
            << "]RE[B+R];B[pd];W[dp];B[pp];W[dd];B[fq];W[cn];B[jp])\n";
    }
    return folder;
}

// Opens the folder (with its subfolders when asked) into a tab's games and players lists once
// an iteration; listed checks what the lists hold, given the files added.
template <typename Listed>
void OpenIntoLists(benchmark::State& state, const std::string& folder, bool subfolders, Listed listed)
{
    WideString path(NarrowString(folder.c_str()), 65001);
    for (auto _ : state)
    {
        FileArray files;
        FileGroup group(files);
        GameGroup games(group);
        std::vector<int> added;
        group.OpenFolder(path, subfolders, false, WideString(), 1 << 30, nullptr, added);
        if (!listed(added, games))
            state.SkipWithError("not every game or player was listed");
    }
}

void BM_OpenFolder(benchmark::State& state)
{
    StartRecordModules();
    const int n = static_cast<int>(state.range(0));
    OpenIntoLists(state, GameFolder(n), true, [n](const std::vector<int>& added, GameGroup& games) {
        return static_cast<int>(added.size()) == n && games.Games().Count() == n;
    });
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OpenFolder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One collection file of n short games whose players are many: a third as many names as
// games, each name in about six games.
std::string CollectionFile(int n)
{
    std::string folder = "/tmp/mivorel-collection-bench-" + std::to_string(getpid()) + "-" + std::to_string(n);
    if (std::filesystem::exists(folder))
        return folder;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder + "/collection.sgf");
    const int names = std::max(n / 3, 2);
    for (int i = 0; i < n; ++i)
        out << "(;GM[1]FF[4]SZ[19]GN[Game " << i << "]PB[Player " << (i * 7) % names << "]PW[Player "
            << (i * 13 + 1) % names << "]DT[" << 1950 + i % 70 << "]RE[" << (i % 3 ? "B+R" : "W+2.5")
            << "];B[pd];W[dp];B[pp];W[dd])\n";
    return folder;
}

// Opening a collection into a tab's games and players lists: linear in the games.
void BM_OpenCollectionIntoLists(benchmark::State& state)
{
    StartRecordModules();
    const int n = static_cast<int>(state.range(0));
    OpenIntoLists(state, CollectionFile(n), false, [n](const std::vector<int>&, GameGroup& games) {
        return games.Games().Count() == n && games.Players().Count() == std::max(n / 3, 2);
    });
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OpenCollectionIntoLists)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Sorting a tab's games list of one collection by the date, ascending and then descending: the
// dates repeat, and the games of one date come in their order in the file.
void BM_SortTabGamesByDate(benchmark::State& state)
{
    StartRecordModules();
    const int n = static_cast<int>(state.range(0));
    FileArray files;
    FileGroup group(files);
    GameGroup games(group);
    const std::string path = CollectionFile(n) + "/collection.sgf";
    if (group.OpenFile(WideString(NarrowString(path.c_str()), 65001), false, nullptr, true) < 0)
        state.SkipWithError("the collection did not open");
    GamesArray& list = games.Games();
    const CellList up(static_cast<uint32_t>(Prop::DT));
    const CellList down(static_cast<uint32_t>(-Prop::DT));
    for (auto _ : state)
    {
        list.SetSortKeys(up);
        list.Sort();
        list.SetSortKeys(down);
        list.Sort();
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_SortTabGamesByDate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
