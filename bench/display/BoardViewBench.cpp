// Drawing a 19 x 19 board at 40-pixel cells through the software drawer: a whole paint, and
// the update after one move (the stone and its shadows).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "display/ImageBoardView.h"
#include "display/ViewData.h"
#include "foundation/Options.h"
#include "platform/SettingsStore.h"

namespace {

// Options over a store in a temporary folder, registered once for the whole run.
void RegisterOptions()
{
    static std::unique_ptr<SettingsStore> store;
    static std::unique_ptr<MivorelOptions> options;
    if (options)
        return;
    std::string pattern = (std::filesystem::temp_directory_path() / "mivorel-bench-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    store = std::make_unique<SettingsStore>(folder + "/Registry");
    options = std::make_unique<MivorelOptions>(*store);
    options->RegisterAll();
}

constexpr int Cell = 40;
constexpr int Window = 19 * Cell + 6; // margins of 3 pixels

// A middle-game position: stones on a third of the points, a few labels.
void FillPosition(ViewData& data)
{
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        if (!IsOnBoardOfSize(p, 19))
            continue;
        const int k = (p * 7919) % 13;
        data.SetFlags(p, k < 2 ? Flag1::Black : k < 4 ? Flag1::White : Flag1::Empty, Flag2::Shown);
    }
    data.SetLabel(MakePoint(10, 10), WideString(u"A"));
    data.SetLabel(MakePoint(4, 4), WideString(u"117"));
}

void FullRedraw(benchmark::State& state)
{
    RegisterOptions();
    ViewData data(19);
    FillPosition(data);
    ImageBoardView view(&data, Window, Window);
    view.PaintAll();
    if (view.GetCell() != Cell)
        state.SkipWithError("unexpected cell size");
    std::unique_ptr<Drawer> drawer(view.GetBitmapDrawer(nullptr));
    for (auto _ : state)
    {
        view.Paint(*drawer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FullRedraw)->Unit(benchmark::kMillisecond);

void OneMoveUpdate(benchmark::State& state)
{
    RegisterOptions();
    ViewData data(19);
    FillPosition(data);
    ImageBoardView view(&data, Window, Window);
    view.PaintAll();
    const int p = MakePoint(16, 4);
    bool placed = false;
    for (auto _ : state)
    {
        // Play the move, or take it back: each round redraws the point and its shadows.
        placed = !placed;
        data.ClearFlags(p, Flag1::Empty | Flag1::Black, 0);
        data.SetFlags(p, placed ? Flag1::Black : Flag1::Empty, 0);
        view.Update();
        view.ClearRecords();
    }
}
BENCHMARK(OneMoveUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
