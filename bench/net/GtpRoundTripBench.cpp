// The GTP round trip of a move with GNU Go at level 1 on 9 x 9: the wall time of one genmove
// through our connection, beside GNU Go's own CPU time for the same genmove (its "cputime"
// before and after) and the same genmove through a bare pipe client. The difference is the
// cost of our side. Needs /usr/games/gnugo.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "GtpTestEngine.h"
#include "foundation/Options.h"
#include "net/GTPConnection.h"

namespace {

constexpr int MovesPerGame = 50;

double EngineSeconds(const std::string& reply)
{
    return std::atof(reply.c_str());
}

// Moves of a game, alternating colours, starting again after MovesPerGame moves.
template <class Send>
void PlayMoves(benchmark::State& state, Send send)
{
    int moveNumber = 0;
    double engineSeconds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (moveNumber % MovesPerGame == 0)
            send("clear_board");
        const double before = EngineSeconds(send("cputime"));
        const std::string command = moveNumber % 2 == 0 ? "genmove b" : "genmove w";
        state.ResumeTiming();
        benchmark::DoNotOptimize(send(command));
        state.PauseTiming();
        engineSeconds += EngineSeconds(send("cputime")) - before;
        ++moveNumber;
        state.ResumeTiming();
    }
    state.counters["engine_ms_per_move"] = benchmark::Counter(engineSeconds * 1000 / static_cast<double>(moveNumber));
}

void BM_GtpGenmoveThroughOurConnection(benchmark::State& state)
{
    if (!GtpTestEngine::IsAvailable())
    {
        state.SkipWithError("GNU Go is missing");
        return;
    }
    GTPConnection connection;
    if (!connection.Start(WideString(u"/usr/games/gnugo"), WideString(u"gnugo --mode gtp --level 1")))
    {
        state.SkipWithError("GNU Go did not start");
        return;
    }
    std::string response;
    connection.SendCommand("boardsize 9", response);
    PlayMoves(state, [&](const std::string& command) {
        connection.SendCommand(command, response, 0);
        return response;
    });
    connection.Stop();
}

void BM_GtpGenmoveThroughABarePipe(benchmark::State& state)
{
    GtpTestEngine engine;
    if (!GtpTestEngine::IsAvailable() || !engine.Start(GtpTestEngine::GnuGoPath, {"--mode", "gtp", "--level", "1"}))
    {
        state.SkipWithError("GNU Go is missing");
        return;
    }
    bool ok = false;
    engine.Send("boardsize 9", ok);
    PlayMoves(state, [&](const std::string& command) { return engine.Send(command, ok); });
}

BENCHMARK(BM_GtpGenmoveThroughOurConnection)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_GtpGenmoveThroughABarePipe)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
