// How many of GNU Go's top moves the shape generator proposes: on positions of GNU Go
// self-play (level 1, seed 1; 19 x 19 openings after 4 to 40 moves and 9 x 9 after 10 and 20),
// the share of the moves of top_moves_black or top_moves_white that are among the shape
// generator's candidates at level 1, with the library off. A figure of the shape steps alone:
// the group and tactics generators add their own moves.
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GenerationTestSupport.h"
#include "GtpTestEngine.h"
#include "board/BoardContext.h"
#include "board/Point.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"

namespace {

int VertexPoint(const std::string& vertex, int size)
{
    return TextToPoint(NarrowString(vertex.c_str()), size, nullptr, true);
}

struct Recall
{
    int asked = 0;
    int found = 0;
};

// Plays the self-play game to each length in turn and compares the candidates there.
Recall MeasureRecall(int size, const std::vector<int>& lengths)
{
    Recall recall;
    GtpTestEngine engine;
    if (!engine.Start(GtpTestEngine::GnuGoPath, {"--mode", "gtp", "--level", "1", "--seed", "1"}))
        return recall;
    bool ok = false;
    engine.Send("boardsize " + std::to_string(size), ok);
    engine.Send("clear_board", ok);
    int played = 0;
    for (int length : lengths)
    {
        for (; played < length; ++played)
            engine.Send(played % 2 == 0 ? "genmove black" : "genmove white", ok);
        const int toPlay = length % 2 == 0 ? BLACK : WHITE;
        SetCurrentBoardSize(size);
        PlayerContext context(GameSettings(size, 0, 6.5, 0));
        for (int colour : {BLACK, WHITE})
            for (const std::string& v :
                 GtpTestEngine::Words(engine.Send(colour == BLACK ? "list_stones black" : "list_stones white", ok)))
                context.Board().SetupStone(colour, VertexPoint(v, size));
        context.Board().SetToPlay(toPlay);
        context.EvaluateForSearch(20, 2, 0);
        MoveList list;
        ShapeGenerator generator(context, toPlay, list, PointSet(), false, 1.0, PointSet(), false);
        generator.GenAllMoves(1);
        std::set<int> ours;
        for (int i = 0; i < list.Count(); ++i)
            ours.insert(MovePoint(list.Move(i)));
        const std::vector<std::string> top =
            GtpTestEngine::Words(engine.Send(toPlay == BLACK ? "top_moves_black" : "top_moves_white", ok));
        // The reply alternates vertices and values.
        for (size_t i = 0; i + 1 < top.size(); i += 2)
        {
            ++recall.asked;
            recall.found += ours.count(VertexPoint(top[i], size)) ? 1 : 0;
        }
    }
    engine.Stop();
    return recall;
}

void BM_ShapeRecallAgainstGnuGo(benchmark::State& state)
{
    gentest::StartGenerationModules();
    if (!GtpTestEngine::IsAvailable())
    {
        state.SkipWithError("GNU Go is not installed");
        return;
    }
    const int saved = GetOption(Opt::PlayerUsesLibrary);
    SetOption(Opt::PlayerUsesLibrary, 0);
    const int size = static_cast<int>(state.range(0));
    const std::vector<int> lengths = size == 19 ? std::vector<int>{4, 8, 12, 20, 30, 40} : std::vector<int>{10, 20};
    Recall recall;
    for (auto _ : state)
        recall = MeasureRecall(size, lengths);
    state.counters["top_moves"] = recall.asked;
    state.counters["recall"] = recall.asked ? static_cast<double>(recall.found) / recall.asked : 0.0;
    SetOption(Opt::PlayerUsesLibrary, saved);
}
BENCHMARK(BM_ShapeRecallAgainstGnuGo)->Arg(9)->Arg(19)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
