// The life-and-death solver on the suite of enclosed corner and side problems of the bridge
// tests, each with either side to play: problems solved correctly, problems and search nodes
// per CPU-second of the solving thread; beside it GNU Go's owl reading (owl_attack for the
// attacker to play, owl_defend for the defender) on the same problems, measured by the CPU
// time GNU Go reports and its owl node counter.
#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>
#include <mutex>
#include <string>

#include "BoardSetUp.h"
#include "GtpTestEngine.h"
#include "LifeProblems.h"
#include "board/GameSettings.h"
#include "engine/players/SolverBridge.h"
#include "engine/tactics/LifeProblem.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PatternObserver.h"
#include "engine/tactics/SearchStatistics.h"

namespace {

// Both benchmarks call this, and the once_flag lets the pattern tables and the solver's parameters
// be set up a single time per process, whichever benchmark runs first.
void StartEngine()
{
    StartBoardModules();
    static std::once_flag once;
    std::call_once(once, [] {
        InitPatternTables();
        RegisterSolverParams();
    });
}

// CPU time used so far by the calling thread alone, so only the difference of two readings on the
// same thread means anything. Time spent waiting, or work done by another thread, does not show in
// it.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Columns count from 1 and the letter table leaves out I; rows count from the top while GTP counts
// from the bottom. On 9 x 9, column 4 and row 4 give D6 (9 - 4 + 1), and column 9 gives J.
std::string Vertex(int p, int size)
{
    const char* columns = "ABCDEFGHJKLMNOPQRST";
    return std::string(1, columns[PointColumn(p) - 1]) + std::to_string(size - PointRow(p) + 1);
}

// The side to move is set after the stones, so the caller's choice holds whatever the set-up
// leaves behind.
std::unique_ptr<MivoBoard> BoardOf(const LifeProblemFixture& f, int toPlay)
{
    auto board = std::make_unique<MivoBoard>(GameSettings(DiagramSize(f.diagram), 0, 6.5, 0), true);
    SetUpDiagram(*board, f.diagram);
    board->SetToPlay(toPlay);
    return board;
}

// Takes sums over the whole run, not averages. Both rates fall back to 0 when no CPU time was
// measured, which avoids a division by zero.
void Report(benchmark::State& state, double problems, double solved, double nodes, double seconds)
{
    state.counters["problems"] = problems;
    state.counters["solved"] = solved;
    state.counters["nodes"] = nodes;
    state.counters["cpu_s"] = seconds;
    state.counters["problems_per_cpu_s"] = seconds > 0 ? problems / seconds : 0;
    state.counters["nodes_per_cpu_s"] = seconds > 0 ? nodes / seconds : 0;
}

void BM_SolverOnTheProblemSuite(benchmark::State& state)
{
    StartEngine();
    double problems = 0;
    double solved = 0;
    double nodes = 0;
    double seconds = 0;
    for (auto _ : state)
        for (const LifeProblemFixture& f : LifeProblemFixtures())
            for (int toPlay : {1, 2})
            {
                // A new board for each problem and side, so no stones carry over from the solve
                // before.
                auto board = BoardOf(f, toPlay);
                LifeProblem problem = FixtureProblem(*board, f.target);
                SearchValue value = 0;
                CellList moves;
                SearchStatistics statistics;
                // The clock is read directly around the solver call: building the board and the
                // problem stays out of cpu_s, though the benchmark's own time includes it.
                const double start = ThreadCpuSeconds();
                SolveLifeProblem(problem, value, *board, nullptr, moves, statistics, 0, false, false, nullptr);
                seconds += ThreadCpuSeconds() - start;
                // The value's sign is tied to colour, not to the defender: above zero favours
                // colour 2. With defender 2, a value of 5 gives 'd' and -5 gives 'l'; with
                // defender 1 the two swap. Zero means undecided and gives '?'.
                const char result = value == 0 ? '?' : (value > 0) == (problem.defenderColour == 2) ? 'd' : 'l';
                ++problems;
                solved += result == f.Answer(toPlay).result ? 1 : 0;
                nodes += statistics.nodes;
            }
    Report(state, problems, solved, nodes, seconds);
}
// The counters are totals, so a single iteration keeps "problems" equal to the size of the suite
// times two sides.
BENCHMARK(BM_SolverOnTheProblemSuite)->Unit(benchmark::kMillisecond)->Iterations(1);

// GNU Go 3.8's owl reading on the same problems, one engine for the whole suite.
void BM_GnuGoOwlOnTheProblemSuite(benchmark::State& state)
{
    if (!GtpTestEngine::IsAvailable())
    {
        state.SkipWithError("GNU Go is not installed");
        return;
    }
    // Needed here too, because the stones sent to GNU Go are read off a board of our own.
    StartEngine();
    GtpTestEngine engine;
    if (!engine.Start())
    {
        state.SkipWithError("GNU Go does not start");
        return;
    }
    double problems = 0;
    double solved = 0;
    double nodes = 0;
    double seconds = 0;
    bool ok = false;
    for (auto _ : state)
        for (const LifeProblemFixture& f : LifeProblemFixtures())
            for (int toPlay : {1, 2})
            {
                const int size = DiagramSize(f.diagram);
                engine.Send("boardsize " + std::to_string(size), ok);
                engine.Send("clear_board", ok);
                auto board = BoardOf(f, toPlay);
                // Stones go over in point order, not alternating; GTP's play command accepts
                // several moves of one colour in a row.
                for (int p = 1; p <= MAX_POINT; ++p)
                    if (board->IsOnBoard(p) && board->IsOccupied(p))
                        engine.Send(std::string("play ") + (board->GetColour(p) == BLACK ? "black " : "white ") +
                                        Vertex(p, size),
                                    ok);
                // Reset once the stones are down, so the count read after the question belongs to
                // this problem alone.
                engine.Send("reset_owl_node_counter", ok);
                // GNU Go works in its own process, where ThreadCpuSeconds cannot see it. Its
                // cputime is a running total, hence the subtraction after the reply.
                const double start = std::stod(engine.Send("cputime", ok));
                const std::string reply =
                    engine.Send(std::string(toPlay == 1 ? "owl_attack " : "owl_defend ") + Vertex(f.target, size), ok);
                seconds += std::stod(engine.Send("cputime", ok)) - start;
                nodes += std::stod(engine.Send("get_owl_node_counter", ok));
                // The reply is turned into the same result letters the fixtures use, so both
                // benchmarks count "solved" by the same comparison.
                const char result = ReadOwlReply(reply, toPlay).result;
                ++problems;
                solved += result == f.Answer(toPlay).result ? 1 : 0;
            }
    engine.Stop();
    Report(state, problems, solved, nodes, seconds);
}
BENCHMARK(BM_GnuGoOwlOnTheProblemSuite)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
