// Task-list throughput: every block of the GNU Go mid-game positions asked with each colour to
// move, queued and run as one batch per position, with 0 (the calling thread), 1, 2 and 4
// workers; questions answered per wall-clock second (asking and queueing included). Capture questions of every block, and
// life questions of every block of three stones or more.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BoardSetUp.h"
#include "TacticsBenchSupport.h"
#include "SgfPositions.h"
#include "board/BoardContext.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/EngineRegistration.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/LifeSearch.h"
#include "engine/tactics/PatternObserver.h"
#include "engine/tactics/TaskList.h"
#include "foundation/Options.h"
#include "records/Observer.h"

namespace {

const std::string DATA = std::string(MIVOREL_SOURCE_DIR) + "/tests/engine/tactics/data/gnugo-midgame.sgf";

void InitWorker()
{
    InitBoardThreadModules();
}

void ExitWorker()
{
    FreeBlockAnalysisContext();
    ExitBoardThreadModules();
}

void StartEngine()
{
    StartTacticsBenchEngine();
    SetWorkerThreadHooks(&InitWorker, &ExitWorker);
}

// Sets the position up on the board as a new game: its result cache empties, and its task
// list takes the position as the base its workers start from.
void SetUpPosition(MivoBoard& board, const SgfPosition& position)
{
    board.Init(GameSettings(position.size, 0, 6.5, 0));
    for (int colour : {BLACK, WHITE})
        for (int p : colour == BLACK ? position.black : position.white)
            board.SetupStone(colour, p);
    board.SetToPlay(position.toPlay);
    board.Tasks()->Reset();
}

// Queues the questions of every block of the board's position; the number queued.
int QueueQuestions(MivoBoard& board, bool life)
{
    CellList blocks;
    board.AllBlocks(blocks);
    SearchBase& search = life ? static_cast<SearchBase&>(board.GetLifeSearch()) : board.GetCaptureSearch();
    for (uint32_t block : blocks)
    {
        if (life)
        {
            CellList stones;
            board.GetStones(static_cast<int>(block), stones);
            if (stones.Length() < 3)
                continue;
        }
        for (int colour : {BLACK, WHITE})
            board.RunTactics(search, CellList(block), colour, 3, nullptr, nullptr, nullptr, nullptr, nullptr, true,
                             true);
    }
    return board.Tasks()->TaskCount();
}

// Arguments: the worker count, then the questions (0 capture, 1 life). One board serves every
// position, as the engine's board serves a whole game: its workers and their board copies are
// made once, before the clock runs, and follow each new position through their synchronisers.
void BM_TaskListQuestionsPerSecond(benchmark::State& state)
{
    StartEngine();
    const int workers = static_cast<int>(state.range(0));
    const bool life = state.range(1) == 1;
    SetOption(Opt::MultiThreadTactics, workers > 0 ? 1 : 0);
    SetOption(Opt::NumTacticsThreads, workers);
    const std::vector<SgfPosition> positions = ReadSgfPositions(DATA);
    if (positions.empty())
    {
        state.SkipWithError("no positions");
        return;
    }
    MivoBoard board(GameSettings(positions.front().size, 0, 6.5, 0), true);
    // A first batch, not timed, has the workers started and their searches made.
    SetUpPosition(board, positions.front());
    QueueQuestions(board, life);
    board.Tasks()->RunTasks();
    int64_t questions = 0;
    for (auto _ : state)
        for (const SgfPosition& position : positions)
        {
            state.PauseTiming();
            SetUpPosition(board, position);
            state.ResumeTiming();
            questions += QueueQuestions(board, life);
            board.Tasks()->RunTasks();
        }
    state.counters["questions/s"] = benchmark::Counter(static_cast<double>(questions), benchmark::Counter::kIsRate);
    SetOption(Opt::MultiThreadTactics, 0);
}
BENCHMARK(BM_TaskListQuestionsPerSecond)
    ->ArgNames({"workers", "life"})
    ->ArgsProduct({{0, 1, 2, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

} // namespace
