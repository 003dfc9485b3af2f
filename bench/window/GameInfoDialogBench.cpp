// Opening the game-information dialog over one and over 500 selected games: gathering their
// information, filling the lists and laying the dialog out (the window made but not shown).
// Needs a display (Xvfb); without one the benchmark says so.

#include "WindowBench.h"

#include "commands/HeadlessUserInterface.h"
#include "dialogs/GameInfoDialog.h"
#include "records/GamesArray.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Selects every game of an array, as a games list with all rows selected does.
class AllSelected : public GamesArrayObserver
{
public:
    explicit AllSelected(GamesArray& games) : GamesArrayObserver(games) {}
    bool IsSelected(int) override { return true; }
    void OnGameChanged(int) override {}
    void OnGamesChanged(int, int) override {}
    void OnCountChanged(int) override {}
    void OnCurrentChanged(int) override {}
    void OnNodeAdded(Node, int) override {}
    void OnGameInfoChanged(Node, int) override {}
    void OnNodeReset(Node, int) override {}
    void OnNodeDeleting(Node, int) override {}
    void OnNodesDeleted() override {}
    void OnNodeChanged(Node) override {}
};

void BM_OpenGameInfo(benchmark::State& state)
{
    if (!StartWindowBenchOnce()) {
        state.SkipWithError("no display");
        return;
    }
    std::string games;
    for (int i = 0; i < state.range(0); ++i)
        games += "(;SZ[19]PB[Black " + std::to_string(i % 7) + "]PW[White]EV[Cup]DT[2001-05-01]KM[6.5]RE[B+R]"
                 "GC[A comment];B[pd];W[dp];B[qp];W[dd])";
    HeadlessUserInterface ui;
    ui.OpenSgf(games);
    AllSelected selection(*ui.GetCurrentTabGames());
    for (auto _ : state) {
        auto* dialog = new GameInfoDialog(ui, 0);
        dialog->CreateDialog(nullptr);
        state.PauseTiming();
        state.counters["games"] = dialog->record.gamesCount;
        dialog->Destroy();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGameInfo)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
