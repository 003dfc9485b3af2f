// Reading and writing a generated collection of 10,000 SGF games: bytes and games per second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>

#include "RecordModules.h"
#include "board/BoardContext.h"
#include "board/PointSet.h"
#include "foundation/CellList.h"
#include "foundation/Random.h"
#include "records/Node.h"
#include "records/SgfReader.h"
#include "records/SgfWriter.h"

namespace {

constexpr int CollectionGames = 10000;


// Games like those of a real collection: game information, about 200 moves, a few comments
// and a short variation.
const std::string& CollectionText()
{
    static const std::string text = [] {
        std::mt19937 random(2026);
        std::string all;
        auto point = [&]() {
            std::string p;
            p += static_cast<char>('a' + random() % 19);
            p += static_cast<char>('a' + random() % 19);
            return p;
        };
        for (int g = 0; g < CollectionGames; ++g)
        {
            all += "(;GM[1]FF[4]SZ[19]PB[Black " + std::to_string(random() % 5000) + "]BR[" +
                   std::to_string(1 + random() % 9) + "d]PW[White " + std::to_string(random() % 5000) +
                   "]WR[5d]DT[" + std::to_string(1950 + random() % 70) + "-05-01]EV[Some Cup]RE[B+R]KM[6.5]\r\n";
            const int moves = 150 + static_cast<int>(random() % 100);
            for (int m = 0; m < moves; ++m)
            {
                all += (m % 2 == 0) ? ";B[" : ";W[";
                all += point() + "]";
                if (m % 60 == 30)
                    all += "C[A comment on this move, with a few words in it.]";
                if (m % 10 == 9)
                    all += "\r\n";
                if (m == 40)
                    all += "(;W[" + point() + "];B[" + point() + "])\r\n(";
            }
            all += "))\r\n\r\n";
        }
        return all;
    }();
    return text;
}

void FreeGames(CellList& games)
{
    for (uint32_t handle : games)
        Node(handle).DeleteTree();
    games.Clear();
}

void BM_ReadCollection(benchmark::State& state)
{
    StartRecordModules();
    const std::string& text = CollectionText();
    CellList games;
    // The node pools grow once; the read itself is what is measured.
    ReadGamesFromText(text.c_str(), games);
    FreeGames(games);
    for (auto _ : state)
    {
        ReadGamesFromText(text.c_str(), games);
        state.PauseTiming();
        if (games.Length() != CollectionGames)
            state.SkipWithError("not every game was read");
        FreeGames(games);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["games"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * CollectionGames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadCollection)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saving to a file, the way the program saves a collection.
void WriteCollection(benchmark::State& state, bool compressed)
{
    StartRecordModules();
    CellList games;
    ReadGamesFromText(CollectionText().c_str(), games);
    char folder[] = "/tmp/mivorel-sgf-bench-XXXXXX";
    if (!mkdtemp(folder))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/collection.sgf";
    const WideString name(NarrowString(path.c_str()), 65001);
    for (auto _ : state)
    {
        if (!SaveGameFile(name, games, 4, false, true, compressed))
            state.SkipWithError("the save failed");
    }
    // Throughput of the SGF text, whatever its size on disk.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(CollectionText().size()));
    state.counters["games"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * games.Length(), benchmark::Counter::kIsRate);
    FreeGames(games);
    std::remove(path.c_str());
    rmdir(folder);
}

void BM_WriteCollection(benchmark::State& state) { WriteCollection(state, false); }
BENCHMARK(BM_WriteCollection)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteCompressedCollection(benchmark::State& state) { WriteCollection(state, true); }
BENCHMARK(BM_WriteCompressedCollection)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading a collection file saved compressed: inflating on the fly and parsing.
void BM_ReadCompressedCollection(benchmark::State& state)
{
    StartRecordModules();
    CellList games;
    ReadGamesFromText(CollectionText().c_str(), games);
    char folder[] = "/tmp/mivorel-sgf-bench-XXXXXX";
    if (!mkdtemp(folder))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/collection.sgf";
    const WideString name(NarrowString(path.c_str()), 65001);
    const bool saved = SaveGameFile(name, games, 4, false, true, true);
    FreeGames(games);
    if (!saved)
        state.SkipWithError("the save failed");
    for (auto _ : state)
    {
        GameFileReader reader(name, GameFileStream::Read, true);
        bool legacy = false;
        ReadGameFile(reader, games, legacy, nullptr, false, nullptr);
        state.PauseTiming();
        if (games.Length() != CollectionGames)
            state.SkipWithError("not every game was read");
        FreeGames(games);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(CollectionText().size()));
    state.counters["games"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * CollectionGames, benchmark::Counter::kIsRate);
    std::remove(path.c_str());
    rmdir(folder);
}
BENCHMARK(BM_ReadCompressedCollection)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
