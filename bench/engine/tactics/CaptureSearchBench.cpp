// Capture-search speed on the blocks of GNU Go self-play positions (the GNU Go comparison's
// data): search nodes per CPU-second of the searching thread, and beside it GNU Go's own
// tactical reading rate on the same questions, measured the same way: its reading-node
// counter over the CPU time it reports for answering every "attack" and "defend". Also the
// cost of the reading question set's capture questions.
#include <benchmark/benchmark.h>

#include <time.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "BoardSetUp.h"
#include "TacticsBenchSupport.h"
#include "GtpTestEngine.h"
#include "SgfPositions.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/EngineRegistration.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PatternObserver.h"
#include "engine/tactics/TaskList.h"
#include "foundation/Options.h"

namespace {

const std::string DATA = std::string(MIVOREL_SOURCE_DIR) + "/tests/engine/tactics/data/gnugo-midgame.sgf";

std::string ColourWord(int colour)
{
    return colour == BLACK ? "black" : "white";
}

// Every block of every position, asked with the attacker and then the owner moving first.
void BM_CaptureSearchNodesPerCpuSecond(benchmark::State& state)
{
    StartTacticsBenchEngine();
    const std::vector<SgfPosition> positions = ReadSgfPositions(DATA);
    const int effort = static_cast<int>(state.range(0));
    double nodes = 0;
    double seconds = 0;
    for (auto _ : state)
        for (const SgfPosition& position : positions)
        {
            MivoBoard board(GameSettings(position.size, 0, 6.5, 0));
            for (int p : position.black)
                board.SetupStone(BLACK, p);
            for (int p : position.white)
                board.SetupStone(WHITE, p);
            CellList blocks;
            board.AllBlocks(blocks);
            // The search itself on every block: the board's query would settle some blocks
            // statically without a search.
            TaskListRecord record;
            record.kind = CAPTURE_SEARCH;
            record.effort = effort;
            TaskListResult result;
            for (uint32_t block : blocks)
                for (int mover : {BLACK, WHITE})
                {
                    record.targets.SetSingle(block);
                    record.colour = mover;
                    const double start = ThreadCpuSeconds();
                    TaskList::RunRecord(board, board.GetCaptureSearch(), record, record.targets, result);
                    seconds += ThreadCpuSeconds() - start;
                    nodes += result.nodes;
                }
        }
    state.counters["nodes"] = nodes;
    state.counters["nodes_per_cpu_s"] = seconds > 0 ? nodes / seconds : 0;
}
BENCHMARK(BM_CaptureSearchNodesPerCpuSecond)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

// The capture questions of the reading question set (GNU Go's self-play on 9x9, 13x13 and
// 19x19: blocks of at most three liberties, attacker first and owner first) as the engine
// and the Capture Tactics command ask them: search nodes and CPU time over the whole set.
void BM_ReadingQuestionsCaptureCost(benchmark::State& state)
{
    StartTacticsBenchEngine();
    const std::string data = std::string(MIVOREL_SOURCE_DIR) + "/tests/engine/tactics/data/";
    const std::vector<SgfPosition> positions = ReadSgfPositions(data + "reading-games.sgf");
    const int effort = static_cast<int>(state.range(0));
    double nodes = 0;
    double seconds = 0;
    double questions = 0;
    for (auto _ : state)
    {
        std::ifstream in(data + "reading-games-answers.txt");
        std::string line;
        int current = 0;
        std::unique_ptr<MivoBoard> board;
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            int index = 0;
            std::string command;
            std::string vertex;
            if (!(words >> index >> command >> vertex) || command.rfind("owl_", 0) == 0)
                continue;
            const SgfPosition& position = positions[static_cast<size_t>(index - 1)];
            if (index != current)
            {
                current = index;
                board = std::make_unique<MivoBoard>(GameSettings(position.size, 0, 6.5, 0));
                SetUpPosition(*board, position);
            }
            const int block = GtpPoint(vertex, position.size);
            const int owner = board->GetColour(block);
            TaskListRecord record;
            record.kind = CAPTURE_SEARCH;
            record.effort = effort;
            record.targets.SetSingle(static_cast<uint32_t>(block));
            record.colour = command == "attack" ? Opponent(owner) : owner;
            TaskListResult result;
            const double start = ThreadCpuSeconds();
            TaskList::RunRecord(*board, board->GetCaptureSearch(), record, record.targets, result);
            seconds += ThreadCpuSeconds() - start;
            nodes += result.nodes;
            ++questions;
        }
    }
    state.counters["questions"] = questions;
    state.counters["nodes"] = nodes;
    state.counters["cpu_ms"] = seconds * 1000;
}
BENCHMARK(BM_ReadingQuestionsCaptureCost)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

// GNU Go 3.8's tactical reading on the same questions.
void BM_GnuGoReadingNodesPerCpuSecond(benchmark::State& state)
{
    if (!GtpTestEngine::IsAvailable())
    {
        state.SkipWithError("GNU Go is not installed");
        return;
    }
    StartTacticsBenchEngine();
    const std::vector<SgfPosition> positions = ReadSgfPositions(DATA);
    double nodes = 0;
    double seconds = 0;
    for (auto _ : state)
        for (const SgfPosition& position : positions)
        {
            GtpTestEngine engine;
            if (!engine.Start())
            {
                state.SkipWithError("GNU Go does not start");
                return;
            }
            bool ok = false;
            engine.Send("boardsize " + std::to_string(position.size), ok);
            engine.Send("clear_board", ok);
            MivoBoard board(GameSettings(position.size, 0, 6.5, 0));
            for (int colour : {BLACK, WHITE})
                for (int p : colour == BLACK ? position.black : position.white)
                {
                    board.SetupStone(colour, p);
                    engine.Send("play " + ColourWord(colour) + " " + GtpVertex(p, position.size), ok);
                }
            CellList blocks;
            board.AllBlocks(blocks);
            engine.Send("reset_reading_node_counter", ok);
            const double start = std::stod(engine.Send("cputime", ok));
            for (uint32_t block : blocks)
            {
                engine.Send("attack " + GtpVertex(static_cast<int>(block), position.size), ok);
                engine.Send("defend " + GtpVertex(static_cast<int>(block), position.size), ok);
            }
            seconds += std::stod(engine.Send("cputime", ok)) - start;
            nodes += std::stod(engine.Send("get_reading_node_counter", ok));
            engine.Stop();
        }
    state.counters["nodes"] = nodes;
    state.counters["nodes_per_cpu_s"] = seconds > 0 ? nodes / seconds : 0;
}
BENCHMARK(BM_GnuGoReadingNodesPerCpuSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
