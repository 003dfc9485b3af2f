// The shape generator's share of a generation on a mid-game 19 x 19 position (beside the
// whole full-board generation and the evaluation driver run that comes before it), and the opening-library step's time against
// the size of the library (1,000, 10,000 and 100,000 generated games), which its time share
// bounds: with the default share of a second the step never takes much longer, however large
// the library.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "GenerationTestSupport.h"
#include "board/BoardContext.h"
#include "engine/generation/MivorelGenerator.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"
#include "foundation/Options.h"
#include "foundation/Random.h"
#include "library/LibrarySearch.h"
#include "records/GamesArray.h"
#include "records/Node.h"
#include "records/Property.h"

namespace {

// A 19 x 19 position of 120 random legal moves from a fixed seed.
std::unique_ptr<PlayerContext> MidGame19()
{
    SetCurrentBoardSize(19);
    auto context = std::make_unique<PlayerContext>(GameSettings(19, 0, 6.5, 0));
    RandomGenerator random(11);
    MivoBoard& board = context->Board();
    for (int tries = 0; tries < 4000 && board.MoveNumber() < 120; ++tries)
        board.Play(MakePoint(random.RandomBelow(19) + 1, random.RandomBelow(19) + 1), board.GetToPlay());
    return context;
}

void BM_EvaluationBeforeShapes(benchmark::State& state)
{
    gentest::StartGenerationModules();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto context = MidGame19();
        state.ResumeTiming();
        context->EvaluateForSearch(20, 2, 0);
    }
}
BENCHMARK(BM_EvaluationBeforeShapes)->Unit(benchmark::kMillisecond);

// The shape generation alone, after the evaluation; level 1 adds the centre step.
void BM_ShapeGeneration(benchmark::State& state)
{
    gentest::StartGenerationModules();
    auto context = MidGame19();
    context->EvaluateForSearch(20, 2, 0);
    const int level = static_cast<int>(state.range(0));
    double moves = 0;
    for (auto _ : state)
    {
        MoveList list;
        ShapeGenerator generator(*context, context->Board().GetToPlay(), list, PointSet(), false, 1.0, PointSet(),
                                 false);
        generator.GenAllMoves(level);
        moves += list.Count();
    }
    state.counters["moves"] = moves / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShapeGeneration)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The whole full-board generation on the same position, of which the shape generation is a part.
void BM_FullBoardGeneration(benchmark::State& state)
{
    gentest::StartGenerationModules();
    auto context = MidGame19();
    context->EvaluateForSearch(20, 2, 0);
    const int level = static_cast<int>(state.range(0));
    double moves = 0;
    for (auto _ : state)
    {
        MoveList list;
        MivorelGenerator generator(*context, context->Board().GetToPlay(), list, PointSet(), false, 1.0, PointSet(),
                                   false);
        generator.GenAllMoves(level);
        moves += list.Count();
    }
    state.counters["moves"] = moves / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullBoardGeneration)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// count generated games of 40 random moves, each after the same two opening moves, so that
// the whole-board search of a board after those moves reads every game.
class GeneratedLibrary : public LibraryGamesSource
{
public:
    explicit GeneratedLibrary(int count) : m_games(true)
    {
        RandomGenerator random(static_cast<uint32_t>(count));
        for (int g = 0; g < count; ++g)
        {
            Node root = Node::NewRoot();
            root.SetRootIntField(Prop::SZ, 19);
            Node node = root;
            PointSet used;
            int colour = BLACK;
            auto add = [&](int p) {
                node = node.NewFirstChild(true);
                node.SetMove(MakeMove(p, colour), false);
                used.Add(p);
                colour = Opponent(colour);
            };
            add(MakePoint(16, 4));
            add(MakePoint(4, 4));
            while (used.Count() < 42)
            {
                const int p = MakePoint(random.RandomBelow(19) + 1, random.RandomBelow(19) + 1);
                if (!used.Contains(p))
                    add(p);
            }
            m_games.AddGame(root);
            // Each game's match summary is made once, as a loaded library keeps it.
            GetGameMatchData(root);
        }
    }
    GamesArray* LoadedGames(int) override { return &m_games; }

private:
    GamesArray m_games;
};

GeneratedLibrary& LibraryOf(int count)
{
    static std::map<int, std::unique_ptr<GeneratedLibrary>> libraries;
    auto found = libraries.find(count);
    if (found == libraries.end())
        found = libraries.emplace(count, std::make_unique<GeneratedLibrary>(count)).first;
    return *found->second;
}

void BM_LibraryStep(benchmark::State& state)
{
    gentest::StartGenerationModules();
    SetOption(Opt::PlayerUsesLibrary, 1);
    GeneratedLibrary& library = LibraryOf(static_cast<int>(state.range(0)));
    SetCurrentBoardSize(19);
    PlayerContext context(GameSettings(19, 0, 6.5, 0));
    context.Board().Play(MakePoint(16, 4), BLACK);
    context.Board().Play(MakePoint(4, 4), WHITE);
    context.SetLibrarySource(&library);
    double settled = 0;
    for (auto _ : state)
    {
        MoveList list;
        ShapeGenerator generator(context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
        settled += generator.GenAllMoves(1) ? 1 : 0;
    }
    state.counters["settled"] = settled / static_cast<double>(state.iterations());
    state.counters["budget_ms"] = context.LibraryTimeLimitMs();
    SetOption(Opt::PlayerUsesLibrary, 0);
}
BENCHMARK(BM_LibraryStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
