// Connection-search speed on pairs of nearby blocks of one colour in GNU Go self-play
// positions (the GNU Go comparison's data): tree nodes per CPU-second of the searching thread,
// with the connector and then the cutter moving first, and the questions answered per second.
// Most questions end in the static decision at the root, so the question rate is the figure
// that the engine's callers see.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "BoardSetUp.h"
#include "TacticsBenchSupport.h"
#include "SgfPositions.h"
#include "engine/tactics/EngineRegistration.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/Search.h"
#include "engine/tactics/PatternObserver.h"
#include "foundation/Options.h"

namespace {

const std::string DATA = std::string(MIVOREL_SOURCE_DIR) + "/tests/engine/tactics/data/gnugo-midgame.sgf";

bool Near(MivoBoard& board, int a, int b)
{
    CellList stonesA;
    CellList stonesB;
    board.GetStones(a, stonesA);
    board.GetStones(b, stonesB);
    for (uint32_t p : stonesA)
        for (uint32_t q : stonesB)
            if (std::abs(PointColumn(static_cast<int>(p)) - PointColumn(static_cast<int>(q)))
                    + std::abs(PointRow(static_cast<int>(p)) - PointRow(static_cast<int>(q)))
                <= 3)
                return true;
    return false;
}

void BM_ConnSearchNodesPerCpuSecond(benchmark::State& state)
{
    StartTacticsBenchEngine();
    const std::vector<SgfPosition> positions = ReadSgfPositions(DATA);
    double nodes = 0;
    double seconds = 0;
    double questions = 0;
    for (auto _ : state)
        for (const SgfPosition& position : positions)
        {
            MivoBoard board(GameSettings(position.size, 0, 6.5, 0));
            for (int p : position.black)
                board.SetupStone(BLACK, p);
            for (int p : position.white)
                board.SetupStone(WHITE, p);
            SearchBase& search = *board.SearchOfKind(CONNECTION_SEARCH);
            CellList blocks;
            board.AllBlocks(blocks);
            for (CellListPairIterator it(blocks); it.Next();)
            {
                const int a = static_cast<int>(it.First());
                const int b = static_cast<int>(it.Second());
                if (board.GetColour(a) != board.GetColour(b) || !Near(board, a, b))
                    continue;
                CellList targets(static_cast<uint32_t>(a));
                targets.Append(static_cast<uint32_t>(b));
                for (int mover : {board.GetColour(a), Opponent(board.GetColour(a))})
                {
                    const double start = ThreadCpuSeconds();
                    board.RunTactics(search, targets, mover, 3);
                    seconds += ThreadCpuSeconds() - start;
                    // The moves the tree played, counted afresh by every search.
                    nodes += search.SearchBase::NumNodes();
                    questions += 1;
                }
            }
        }
    state.counters["nodes"] = nodes;
    state.counters["nodes_per_cpu_s"] = seconds > 0 ? nodes / seconds : 0;
    state.counters["questions_per_cpu_s"] = seconds > 0 ? questions / seconds : 0;
}
BENCHMARK(BM_ConnSearchNodesPerCpuSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
