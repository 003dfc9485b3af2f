// Milliseconds per evaluation driver run (GenerateCandidates through the player's context) on
// mid-game 9 x 9, 13 x 13 and 19 x 19 positions, with the number of tactical questions the
// searches answered, and per full-board generation after it (MivorelGenerator::GenAllMoves,
// with the candidates it proposed), beside GNU Go's level-1 genmove on the same positions in
// the same run.
// The positions come from GNU Go self-play with a fixed seed (30, 60 and 100 moves), so each
// run measures the same ones. Every driver run starts on a fresh context: no answer comes
// from an earlier run's cache.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GenerationTestSupport.h"
#include "GtpTestEngine.h"
#include "SgfPositions.h"
#include "board/BoardContext.h"
#include "board/Point.h"
#include "foundation/NarrowString.h"
#include "engine/generation/MivorelGenerator.h"
#include "engine/tactics/MivoBoard.h"

namespace {

struct MidGame
{
    int size = 0;
    std::vector<int> black;
    std::vector<int> white;
    int toPlay = BLACK;
};

int VertexToPoint(const std::string& vertex, int size)
{
    return TextToPoint(NarrowString(vertex.c_str()), size, nullptr, true);
}

std::vector<std::string> AskWords(GtpTestEngine& engine, const std::string& command)
{
    bool ok = false;
    return GtpTestEngine::Words(engine.Send(command, ok));
}

// GNU Go at level 1 with seed 1 plays moves moves against itself on the size.
MidGame PlaySelf(int size, int moves)
{
    MidGame game;
    game.size = size;
    GtpTestEngine engine;
    if (!engine.Start(GtpTestEngine::GnuGoPath, {"--mode", "gtp", "--level", "1", "--seed", "1"}))
        return game;
    bool ok = false;
    engine.Send("boardsize " + std::to_string(size), ok);
    engine.Send("clear_board", ok);
    for (int i = 0; i < moves; ++i)
        engine.Send(i % 2 == 0 ? "genmove black" : "genmove white", ok);
    for (const std::string& v : AskWords(engine, "list_stones black"))
        game.black.push_back(VertexToPoint(v, size));
    for (const std::string& v : AskWords(engine, "list_stones white"))
        game.white.push_back(VertexToPoint(v, size));
    game.toPlay = moves % 2 == 0 ? BLACK : WHITE;
    engine.Stop();
    return game;
}

const MidGame& Position(int size)
{
    static std::map<int, MidGame> games;
    auto found = games.find(size);
    if (found == games.end())
        found = games.emplace(size, PlaySelf(size, size == 9 ? 30 : size == 13 ? 60 : 100)).first;
    return found->second;
}

std::unique_ptr<PlayerContext> ContextFor(const MidGame& game)
{
    SetCurrentBoardSize(game.size);
    auto context = std::make_unique<PlayerContext>(GameSettings(game.size, 0, 6.5, 0));
    for (int colour : {BLACK, WHITE})
        for (int p : colour == BLACK ? game.black : game.white)
            context->Board().SetupStone(colour, p);
    context->Board().SetToPlay(game.toPlay);
    return context;
}

void BM_GenerateCandidates(benchmark::State& state)
{
    gentest::StartGenerationModules();
    if (!GtpTestEngine::IsAvailable())
    {
        state.SkipWithError("GNU Go is not installed");
        return;
    }
    const MidGame& game = Position(static_cast<int>(state.range(0)));
    double questions = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto context = ContextFor(game);
        state.ResumeTiming();
        context->EvaluateForSearch(20, 2, 0);
        state.PauseTiming();
        questions += context->Board().ResultCache()->Count();
        context.reset();
        state.ResumeTiming();
    }
    state.counters["questions"] = questions / static_cast<double>(state.iterations());
    state.counters["stones"] = static_cast<double>(game.black.size() + game.white.size());
}
BENCHMARK(BM_GenerateCandidates)->Arg(9)->Arg(13)->Arg(19)->Unit(benchmark::kMillisecond);

void BM_GenAllMoves(benchmark::State& state)
{
    gentest::StartGenerationModules();
    if (!GtpTestEngine::IsAvailable())
    {
        state.SkipWithError("GNU Go is not installed");
        return;
    }
    const MidGame& game = Position(static_cast<int>(state.range(0)));
    // The evaluation is the driver's; only the generation is timed, on a fresh list and
    // with the tactical answers the evaluation left in the board's cache.
    auto context = ContextFor(game);
    context->EvaluateForSearch(20, 2, 0);
    double candidates = 0;
    for (auto _ : state)
    {
        MoveList list;
        MivorelGenerator generator(*context, game.toPlay, list, PointSet(), false, 1.0, PointSet(), false);
        generator.GenAllMoves(1);
        candidates += list.Count();
    }
    state.counters["candidates"] = candidates / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GenAllMoves)->Arg(9)->Arg(19)->Unit(benchmark::kMillisecond);

void BM_GnuGoGenmoveLevel1(benchmark::State& state)
{
    if (!GtpTestEngine::IsAvailable())
    {
        state.SkipWithError("GNU Go is not installed");
        return;
    }
    const MidGame& game = Position(static_cast<int>(state.range(0)));
    GtpTestEngine engine;
    engine.Start(GtpTestEngine::GnuGoPath, {"--mode", "gtp", "--level", "1", "--seed", "1"});
    bool ok = false;
    engine.Send("boardsize " + std::to_string(game.size), ok);
    engine.Send("clear_board", ok);
    for (int colour : {BLACK, WHITE})
        for (int p : colour == BLACK ? game.black : game.white)
            engine.Send(std::string("play ") + (colour == BLACK ? "black " : "white ") + GtpVertex(p, game.size), ok);
    const std::string genmove = game.toPlay == BLACK ? "genmove black" : "genmove white";
    for (auto _ : state)
    {
        engine.Send(genmove, ok);
        state.PauseTiming();
        engine.Send("undo", ok);
        state.ResumeTiming();
    }
    engine.Stop();
}
BENCHMARK(BM_GnuGoGenmoveLevel1)->Arg(9)->Arg(13)->Arg(19)->Unit(benchmark::kMillisecond);

} // namespace
