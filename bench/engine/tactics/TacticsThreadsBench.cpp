// Life tasks of the tactics manager answered by the solver on 1, 2 and 3 tactics threads at
// once: both questions of every life problem fixture (each on its own board and manager),
// handed to idle workers while fewer than that many run. The solver's one lock lets only one
// solve run at a time, so more threads mostly wait. Tasks answered per wall-clock second.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <vector>

#include "BoardSetUp.h"
#include "LifeProblems.h"
#include "board/BoardContext.h"
#include "board/GameSettings.h"
#include "engine/players/LifeTacticsTask.h"
#include "engine/players/SolverBridge.h"
#include "engine/players/TacticsManager.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PatternObserver.h"
#include "foundation/Options.h"
#include "platform/Event.h"
#include "records/Observer.h"

namespace {

void InitLifeWorker()
{
    InitBoardThreadModules();
}

void ExitLifeWorker()
{
    FreeBlockAnalysisContext();
    ExitBoardThreadModules();
}

void StartSolver()
{
    StartBoardModules();
    static std::once_flag once;
    std::call_once(once, [] {
        InitPatternTables();
        RegisterSolverParams();
        SetOption(Opt::MultiThreadTactics, 0);
        SetOption(Opt::UseVeRadiz, 1);
        SetWorkerThreadHooks(&InitLifeWorker, &ExitLifeWorker);
    });
}

// One fixture: its board, its manager and its two questions.
struct LifeFixtureRun
{
    std::unique_ptr<MivoBoard> board;
    Event abort{true, false};
    std::unique_ptr<TacticsManager> manager;
    std::vector<std::unique_ptr<LifeTacticsTask>> tasks;
};

// A task on a worker: the fixture and the worker index.
struct RunningLifeTask
{
    LifeFixtureRun* run;
    int worker;
};

void BM_LifeTasksPerSecond(benchmark::State& state)
{
    StartSolver();
    const int threads = static_cast<int>(state.range(0));
    int64_t answered = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<std::unique_ptr<LifeFixtureRun>> runs;
        for (const LifeProblemFixture& fixture : LifeProblemFixtures())
        {
            auto run = std::make_unique<LifeFixtureRun>();
            run->board = std::make_unique<MivoBoard>(GameSettings(DiagramSize(fixture.diagram), 0, 6.5, 0), true);
            SetUpDiagram(*run->board, fixture.diagram);
            run->board->SetToPlay(BLACK);
            run->manager = std::make_unique<TacticsManager>(*run->board, run->abort);
            const LifeProblem problem = FixtureProblem(*run->board, fixture.target);
            for (int colour : {BLACK, WHITE})
                run->tasks.push_back(std::make_unique<LifeTacticsTask>(*run->board, problem, colour, CellList()));
            runs.push_back(std::move(run));
        }
        state.ResumeTiming();

        std::vector<std::pair<LifeFixtureRun*, LifeTacticsTask*>> waiting;
        for (auto& run : runs)
            for (auto& task : run->tasks)
                waiting.emplace_back(run.get(), task.get());
        std::vector<RunningLifeTask> running;
        while (!waiting.empty() || !running.empty())
        {
            while (static_cast<int>(running.size()) < threads && !waiting.empty())
            {
                auto [run, task] = waiting.front();
                int worker = 0;
                if (!run->manager->FindIdleThread(worker) || !run->manager->StartTask(*task, worker, 60000, 3))
                    break;
                waiting.erase(waiting.begin());
                running.push_back({run, worker});
            }
            std::vector<Event*> done;
            for (const RunningLifeTask& r : running)
                done.push_back(&r.run->manager->Worker(r.worker)->DoneEvent());
            const int i = Event::WaitAny(done, 120000);
            if (i < 0)
            {
                state.SkipWithError("a life task did not finish within two minutes");
                return;
            }
            std::unique_ptr<Task> result = running[i].run->manager->Worker(running[i].worker)->TakeResult();
            if (auto* life = dynamic_cast<LifeTacticsTask*>(result.get()); life && life->State() == TacticsTask::ANSWERED)
                ++answered;
            running.erase(running.begin() + i);
        }

        state.PauseTiming();
        runs.clear();
        state.ResumeTiming();
    }
    state.counters["tasks/s"] = benchmark::Counter(static_cast<double>(answered), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LifeTasksPerSecond)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
