// Reading and writing generated collections of 10,000 SGF games: bytes and games per second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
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

// Games as servers and today's programs write them: a charset named or not (UTF-8 texts
// without CA, GB 2312 and Latin-1 under their CA), names and comments in several scripts, a
// few variations, and time left (BL, WL) on every move of a quarter of the games.
const std::string& RealisticCollectionText()
{
    static const std::string text = [] {
        struct Script
        {
            const char* charset; // null: no CA
            const char* name;
            const char* comment;
        };
        const Script scripts[] = {
            {"UTF-8", "\xe6\x9d\x8e\xe6\x98\x8c\xe9\x8e\xac", "\xe9\xbb\x91\xe6\x96\xb9\xe5\xa5\xbd\xe6\x89\x8b"},
            {nullptr, "\xe4\xba\x95\xe5\xb1\xb1\xe8\xa3\x95\xe5\xa4\xaa", "\xe3\x81\x93\xe3\x81\xae\xe6\x89\x8b\xe3\x81\x8c\xe6\x82\xaa\xe3\x81\x84"},
            {nullptr, "\xec\x9d\xb4\xec\x84\xb8\xeb\x8f\x8c", "\xec\xa2\x8b\xec\x9d\x80 \xec\x88\x98"},
            {"GB2312", "\xb3\xa3\xe3\xc9", "\xba\xda\xb7\xbd\xba\xc3\xca\xd6"},
            {"ISO-8859-1", "J\xf6rg M\xfcller", "Tr\xe8s bien jou\xe9"},
            {nullptr, "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", "\xd0\xa5\xd0\xbe\xd1\x80\xd0\xbe\xd1\x88\xd0\xb8\xd0\xb9 \xd1\x85\xd0\xbe\xd0\xb4"},
            {nullptr, "Plain Player", "A comment in plain letters."},
        };
        std::mt19937 random(2027);
        std::string all;
        auto point = [&]() {
            std::string p;
            p += static_cast<char>('a' + random() % 19);
            p += static_cast<char>('a' + random() % 19);
            return p;
        };
        for (int g = 0; g < CollectionGames; ++g)
        {
            const Script& script = scripts[random() % std::size(scripts)];
            const bool timed = g % 4 == 0;
            all += "(;GM[1]FF[4]";
            if (script.charset)
                all += std::string("CA[") + script.charset + "]";
            all += "SZ[19]AP[Server:1.0]PB[" + std::string(script.name) + "]PW[Player " + std::to_string(random() % 5000) +
                   "]BR[3d]WR[2d]DT[2024-03-0" + std::to_string(1 + random() % 9) + "]RE[W+" +
                   std::to_string(random() % 30) + ".5]KM[6.5]RU[Japanese]TM[1800]OT[3x30 byo-yomi]\n";
            double left[2] = {1800.0, 1800.0};
            const int moves = 120 + static_cast<int>(random() % 150);
            for (int m = 0; m < moves; ++m)
            {
                const int colour = m % 2;
                all += colour == 0 ? ";B[" : ";W[";
                all += point() + "]";
                if (timed)
                {
                    left[colour] -= static_cast<double>(random() % 300) / 10.0;
                    all += (colour == 0 ? "BL[" : "WL[") + std::to_string(static_cast<int>(left[colour])) + "." +
                           std::to_string(random() % 10) + "]";
                }
                if (m % 37 == 20)
                    all += "C[" + std::string(script.comment) + "]";
                if (m % 10 == 9)
                    all += "\n";
                if (m == 30 || m == 90)
                    all += "(;W[" + point() + "]C[" + std::string(script.comment) + "];B[" + point() + "])\n(";
            }
            all += ")";
            all += ")\n";
            all += ")\n";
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

// The realistic collection on the first read of the process: the node pools and texts grow
// while it is read, as when the program opens its first file.
void BM_ReadRealisticCollectionFirstRead(benchmark::State& state)
{
    StartRecordModules();
    const std::string& text = RealisticCollectionText();
    CellList games;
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
BENCHMARK(BM_ReadRealisticCollectionFirstRead)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// A collection whose games all lost their closing ')': each game is read into the one before
// it as a variation, the trees nest ever deeper and every game's root properties go up to the
// first root. Time per game must not grow with the depth: compare the two sizes.
void BM_ReadCollectionWithoutClosingParentheses(benchmark::State& state)
{
    StartRecordModules();
    const int count = static_cast<int>(state.range(0));
    std::string text;
    for (int g = 0; g < count; ++g)
    {
        text += "(;GM[1]FF[4]SZ[19]PB[Black " + std::to_string(g) + "]PW[White]KM[6.5]RE[B+R]\r\n";
        for (int m = 0; m < 200; ++m)
        {
            text += (m % 2 == 0) ? ";B[" : ";W[";
            text += static_cast<char>('a' + (m * 7 + g) % 19);
            text += static_cast<char>('a' + (m * 11 + g) % 19);
            text += "]";
        }
        text += "\r\n";
    }
    CellList games;
    for (auto _ : state)
    {
        ReadGamesFromText(text.c_str(), games);
        state.PauseTiming();
        if (games.Length() != 1)
            state.SkipWithError("the games did not join into one");
        FreeGames(games);
        state.ResumeTiming();
    }
    state.counters["games"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadCollectionWithoutClosingParentheses)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One node with thousands of variations (a merged opening tree, or a collection wrapped in
// one more pair of parentheses): read and written again. Time per variation must not grow
// with their number: compare the two sizes.
void BM_ReadAndWriteManyVariations(benchmark::State& state)
{
    StartRecordModules();
    const int count = static_cast<int>(state.range(0));
    std::string text = "(;GM[1]FF[4]SZ[19]";
    for (int v = 0; v < count; ++v)
    {
        text += "(;B[";
        text += static_cast<char>('a' + v % 19);
        text += static_cast<char>('a' + (v / 19) % 19);
        text += "];W[dd])";
    }
    text += ")";
    CellList games;
    for (auto _ : state)
    {
        ReadGamesFromText(text.c_str(), games);
        const NarrowString written = WriteGamesToText(games, 4, false, true);
        benchmark::DoNotOptimize(written.Length());
        state.PauseTiming();
        if (games.Length() != 1)
            state.SkipWithError("the game was not read");
        FreeGames(games);
        state.ResumeTiming();
    }
    state.counters["variations"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadAndWriteManyVariations)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
