// Speed of the escape, life-and-death and capturing-race searches on GNU Go self-play
// positions (the GNU Go comparisons' data): search nodes per CPU-second of the searching
// thread. Escape: every block, each colour moving first, within 2,000 nodes. Life: every
// block of two or more stones, each colour first, at effort 3. Race: every pair of adjacent
// blocks with at most four liberties each, with the blocks of five or more liberties marked
// settled, each colour first, at effort 3.
#include <benchmark/benchmark.h>

#include <time.h>

#include <mutex>
#include <string>
#include <vector>

#include "BoardSetUp.h"
#include "TacticsBenchSupport.h"
#include "SgfPositions.h"
#include "engine/tactics/EngineRegistration.h"
#include "engine/tactics/EscapeSearch.h"
#include "engine/tactics/LifeSearch.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PatternObserver.h"
#include "engine/tactics/SemeaiSearch.h"
#include "foundation/Options.h"

namespace {

const std::string DATA_DIR = std::string(MIVOREL_SOURCE_DIR) + "/tests/engine/tactics/data/";

// The midgame positions come first and the endgame ones are appended, so all three benchmarks walk
// the same positions in the same order.
std::vector<SgfPosition> Positions()
{
    std::vector<SgfPosition> positions = ReadSgfPositions(DATA_DIR + "gnugo-midgame.sgf");
    const std::vector<SgfPosition> later = ReadSgfPositions(DATA_DIR + "gnugo-endgame.sgf");
    positions.insert(positions.end(), later.begin(), later.end());
    return positions;
}

// Puts the stones down as a set-up, not as played moves, on a new board for each call. The caller
// owns the board, and a search built on it or fetched from it must not be used after the board is
// gone.
std::unique_ptr<MivoBoard> SetUp(const SgfPosition& position)
{
    auto board = std::make_unique<MivoBoard>(GameSettings(position.size, 0, 6.5, 0));
    for (int p : position.black)
        board->SetupStone(BLACK, p);
    for (int p : position.white)
        board->SetupStone(WHITE, p);
    return board;
}

// Totals over all the questions of one benchmark. The rate is total nodes over total seconds, so
// long searches weigh more: 100 nodes in 0.01 s and 900 nodes in 0.03 s give 1000 / 0.04 = 25,000,
// not the mean of 10,000 and 30,000.
struct Rate
{
    double nodes = 0;
    double seconds = 0;
    int questions = 0;

    // The question in ask must run on the same search that is passed in, because the node count is
    // read from that object afterwards. The count is added whole, which is right only if each
    // question starts it from zero. It is read after the clock has stopped.
    template <typename Ask>
    void Measure(SearchBase& search, Ask ask)
    {
        const double start = ThreadCpuSeconds();
        ask();
        seconds += ThreadCpuSeconds() - start;
        nodes += search.NumNodes();
        ++questions;
    }
    // The sums run over all iterations, and each benchmark here fixes one iteration, so they stand
    // for a single pass. The rate leaves out board set-up, which the library's own timing
    // includes.
    void Report(benchmark::State& state) const
    {
        state.counters["questions"] = questions;
        state.counters["nodes"] = nodes;
        state.counters["nodes_per_cpu_s"] = seconds > 0 ? nodes / seconds : 0;
    }
};

void BM_EscapeSearchNodesPerCpuSecond(benchmark::State& state)
{
    StartTacticsBenchEngine();
    const std::vector<SgfPosition> positions = Positions();
    Rate rate;
    for (auto _ : state)
        for (const SgfPosition& position : positions)
        {
            auto board = SetUp(position);
            EscapeSearch search(*board);
            CellList blocks;
            board->AllBlocks(blocks);
            for (uint32_t block : blocks)
                for (int mover : {BLACK, WHITE})
                {
                    // SearchEscape is given no mover, so the side to move is set on the board; the
                    // other two benchmarks pass it to RunTactics.
                    board->SetToPlay(mover);
                    // Made anew for each question and kept in scope until the search returns.
                    TimeNodeSearchControl control(search, 0, 2000);
                    rate.Measure(search, [&] { search.SearchEscape(static_cast<int>(block), nullptr, nullptr); });
                }
        }
    rate.Report(state);
}
BENCHMARK(BM_EscapeSearchNodesPerCpuSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LifeSearchNodesPerCpuSecond(benchmark::State& state)
{
    StartTacticsBenchEngine();
    const std::vector<SgfPosition> positions = Positions();
    Rate rate;
    for (auto _ : state)
        for (const SgfPosition& position : positions)
        {
            auto board = SetUp(position);
            // Fetched again for each position, since it comes from that position's board.
            PNLifeSearch& search = board->GetLifeSearch();
            CellList blocks;
            board->AllBlocks(blocks);
            for (uint32_t block : blocks)
            {
                if (board->IsSingleStoneQuiet(static_cast<int>(block)))
                    continue;
                for (int mover : {BLACK, WHITE})
                    rate.Measure(search, [&] { board->RunTactics(search, CellList(block), mover, 3); });
            }
        }
    rate.Report(state);
}
BENCHMARK(BM_LifeSearchNodesPerCpuSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SemeaiSearchNodesPerCpuSecond(benchmark::State& state)
{
    StartTacticsBenchEngine();
    const std::vector<SgfPosition> positions = Positions();
    Rate rate;
    for (auto _ : state)
        for (const SgfPosition& position : positions)
        {
            auto board = SetUp(position);
            SemeaiSearch& search = board->GetSemeaiSearch();
            CellList blocks;
            board->AllBlocks(blocks);
            // Marks all blocks before the first race is asked, so that every race of the position
            // runs with the same flags.
            for (uint32_t block : blocks)
                if (board->NumLibertiesQuiet(static_cast<int>(block)) >= 5)
                    board->SetBlockFlags(static_cast<int>(block), SemeaiSearch::SETTLED_FLAG);
            for (uint32_t block : blocks)
            {
                const int b = static_cast<int>(block);
                // Starting only from Black's blocks takes each pair once; starting from White's
                // too would ask every race twice.
                if (board->GetColour(b) != BLACK || board->NumLibertiesQuiet(b) > 4)
                    continue;
                NeighbourBlockList adjacent;
                board->AdjacentBlocks(b, adjacent);
                for (int i = 0; i < adjacent.count; ++i)
                {
                    // A black block with 3 liberties beside a white one with 4 gives two
                    // questions; with 5 the white block was marked settled above and is passed
                    // over.
                    if (board->NumLibertiesQuiet(adjacent.anchors[i]) > 4)
                        continue;
                    CellList pair;
                    pair.Append(block);
                    pair.Append(static_cast<uint32_t>(adjacent.anchors[i]));
                    for (int mover : {BLACK, WHITE})
                        rate.Measure(search, [&] { board->RunTactics(search, pair, mover, 3); });
                }
            }
        }
    rate.Report(state);
}
BENCHMARK(BM_SemeaiSearchNodesPerCpuSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
