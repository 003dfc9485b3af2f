// The real main window: from making the frame to the first paint of the board inside one
// process, the redraw of the board after one move, the command-state update of the idle
// phase, and the processor time of a window that stands idle, also with a server connection
// open. Needs a display (Xvfb); without one the benchmarks say so.

#include "LongGames.h"
#include "NngsServer.h"
#include "WindowBench.h"

#include "app/GoInit.h"
#include "app/window/MainFrame.h"
#include "board/GoBoard.h"
#include "records/GameContest.h"
#include "display/window/BoardPane.h"
#include "foundation/Options.h"
#include "library/GamesTab.h"
#include "net/IGSConnection.h"
#include "platform/SettingsStore.h"
#include "platform/gui/LoopWake.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <time.h>
#include <unistd.h>

namespace {

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

void RegisterOptionsOnce()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mivorel-bench-window";
    std::filesystem::create_directories(folder);
    static SettingsStore store((folder / "Registry").string());
    static MivorelOptions options(store);
    options.RegisterAll();
}

namespace {

// wx, the modules and options in a scratch folder, once per process; false without a display.
bool StartOnce()
{
    static int started = -1;
    if (started >= 0)
        return started == 1;
    started = 0;
    if (!HaveDisplay())
        return false;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mivorel-bench-window";
    std::filesystem::create_directories(folder);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        setenv(name, folder.c_str(), 1);
    RegisterOptionsOnce();
    GoInit(WideString(u"/nonexistent/Language.tmx"), WideString(u"/nonexistent/GameInfo.tmx"), 9);
    wxApp::SetInstance(new BenchApp);
    static int argc = 1;
    static char name[] = "bench_window";
    static char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return false;
    std::ofstream(folder / "game.sgf") << kBenchGame;
    started = 1;
    return true;
}

} // namespace

bool StartWindowBenchOnce()
{
    return StartOnce();
}

namespace {

std::string GamePath()
{
    return (std::filesystem::temp_directory_path() / "mivorel-bench-window" / "game.sgf").string();
}

void RunPending()
{
    wxTheApp->ProcessPendingEvents();
    while (wxEventLoopBase::GetActive() && wxEventLoopBase::GetActive()->Pending())
        wxEventLoopBase::GetActive()->Dispatch();
    wxTheApp->Yield(true);
}

// A window showing the bench game at move 5, once its board is painted.
MainFrame* ShowGameAtMoveFive()
{
    auto* frame = new MainFrame(wxRect(0, 0, 1024, 768), false);
    frame->OpenCommandLineFile(GamePath(), 5);
    frame->Show();
    while (frame->Board()->PaintCount() == 0)
        RunPending();
    return frame;
}

void BM_StartToFirstPaint(benchmark::State& state)
{
    if (!StartOnce()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        auto* frame = new MainFrame(wxRect(0, 0, 1024, 768), false);
        frame->OpenCommandLineFile(GamePath(), 0);
        frame->Show();
        frame->Ui().RefreshViews();
        while (frame->Board()->PaintCount() == 0)
            RunPending();
        state.PauseTiming();
        frame->Destroy();
        RunPending();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OneMoveRedraw(benchmark::State& state)
{
    if (!StartOnce()) {
        state.SkipWithError("no display");
        return;
    }
    MainFrame* frame = ShowGameAtMoveFive();
    bool back = true;
    for (auto _ : state) {
        // One move through the command, the redraw of the changed points and their paint.
        const int paints = frame->Board()->PaintCount();
        frame->RunCommand(back ? 4089 : 4090, false);
        frame->Board()->wxWindow::Update();
        while (frame->Board()->PaintCount() == paints)
            RunPending();
        back = !back;
    }
    frame->Destroy();
    RunPending();
}
BENCHMARK(BM_OneMoveRedraw)->Unit(benchmark::kMillisecond);

void BM_IdleStateUpdate(benchmark::State& state)
{
    if (!StartOnce()) {
        state.SkipWithError("no display");
        return;
    }
    MainFrame* frame = ShowGameAtMoveFive();
    // What the idle phase does after each event.
    for (auto _ : state)
        frame->UpdateUIState();
    frame->Destroy();
    RunPending();
}
BENCHMARK(BM_IdleStateUpdate)->Unit(benchmark::kMillisecond);

// A game of the given length whose moves after the first 361 fall on occupied points, each
// stone replacing the one there; the players named at the root.
std::string LongGamePath(int moves)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "mivorel-bench-window" / ("long" + std::to_string(moves) + ".sgf");
    std::ofstream(path) << WithPlayersNamed(LongGameText(moves, LongGameKind::Occupied));
    return path.string();
}

// The idle update with a long game open at its end: the cost of one pass, which follows every
// event. It should not grow with the game.
void BM_IdleStateUpdateOnLongGame(benchmark::State& state)
{
    if (!StartOnce()) {
        state.SkipWithError("no display");
        return;
    }
    const int moves = static_cast<int>(state.range(0));
    auto* frame = new MainFrame(wxRect(0, 0, 1024, 768), false);
    frame->OpenCommandLineFile(LongGamePath(moves), 0);
    frame->Show();
    while (frame->Board()->PaintCount() == 0)
        RunPending();
    GameContest& record = frame->Ui().Record();
    record.GoToNode(record.GetCurrentNode().GetNodeInDirection(Direction::EndOfLine));
    RunPending();
    if (record.GetBoard().MoveNumber() != moves)
        state.SkipWithError("the game was not replayed to its end");
    for (auto _ : state)
        frame->UpdateUIState();
    frame->Destroy();
    RunPending();
}
BENCHMARK(BM_IdleStateUpdateOnLongGame)->Arg(290)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A collection of games games of a few moves each, with names, players, dates and results.
std::string CollectionPath(int games)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "mivorel-bench-window" /
                                       ("collection" + std::to_string(games) + ".sgf");
    if (std::filesystem::exists(path))
        return path.string();
    std::mt19937 random(12345);
    std::ofstream out(path);
    for (int i = 0; i < games; ++i)
        out << "(;GM[1]FF[4]SZ[19]GN[Game " << i << "]PB[Player " << random() % 3000 << "]PW[Player "
            << random() % 3000 << "]DT[" << 1900 + random() % 120 << "-0" << 1 + random() % 9 << "-01]RE["
            << (random() % 2 ? "B+R" : "W+3.5") << "];B[pd];W[dp];B[qp])\n";
    return path.string();
}

double ProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A real IGS-protocol server (NNGS, as the server tests run it) for the window to connect
// to, started once per process in a scratch folder; null when it cannot run here.
NngsServer* TestServer()
{
    static std::unique_ptr<NngsServer> server;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::string error;
        auto started = std::make_unique<NngsServer>();
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mivorel-bench-window";
        if (NngsServer::MissingTools().empty() && started->Start(folder.string(), error))
            server = std::move(started);
    }
    return server.get();
}

// Connects the window's server tab to the test server as a guest; false when the login and
// the lists that follow it do not come.
bool ConnectToTestServer(MainFrame& frame, NngsServer& server)
{
    const int tab = frame.Tabs().FindTabOfKind(TabKind::Server);
    if (tab < 0 || !frame.Ui().SwitchGamesTab(tab))
        return false;
    auto* serverTab = dynamic_cast<ServerGamesTab*>(frame.Tabs().Tab(tab));
    const auto wide = [](const std::string& text) { return WideString(NarrowString(text.c_str()), 65001); };
    SetServerEntry(serverTab->serverEntry, wide("NNGS"), wide("127.0.0.1"), wide(server.PortText()), wide("guest"),
                   WideString(), wide("iso-8859-1"), WideString(), false);
    if (!frame.Ui().SetConnected(true))
        return false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto* connection = dynamic_cast<IGSConnection*>(frame.Ui().GetServerLink());
    while (!(connection && connection->IsReady() && serverTab->Games().Players().Count() > 0)) {
        if (std::chrono::steady_clock::now() >= limit)
            return false;
        RunPending();
    }
    return true;
}

// A window that stands idle, its last events' idle passes over (its idle timer does not poll;
// it may wait for work due later), or null when it does not come to stand. kind 0: no file;
// 1: a game of 100,000 moves at its end; 2: a collection of 100,000 games; 4: no file, and a
// connection to a test server open (its lists refreshed every 60 s, as by default).
MainFrame* StandingWindow(int kind)
{
    auto* frame = new MainFrame(wxRect(0, 0, 1024, 768), false);
    if (kind == 1)
        frame->OpenCommandLineFile(LongGamePath(100000), 0);
    else if (kind == 2)
        frame->OpenCommandLineFile(CollectionPath(100000), 0);
    frame->Show();
    frame->Ui().RefreshViews();
    while (frame->Board()->PaintCount() == 0)
        RunPending();
    if (kind == 1) {
        GameContest& record = frame->Ui().Record();
        record.GoToNode(record.GetCurrentNode().GetNodeInDirection(Direction::EndOfLine));
    }
    NngsServer* server = kind == 4 ? TestServer() : nullptr;
    bool stands = kind != 4 || (server && ConnectToTestServer(*frame, *server));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do
        RunPending();
    while (stands && frame->IdleTimerPolls() && std::chrono::steady_clock::now() < limit);
    if (stands && !frame->IdleTimerPolls())
        return frame;
    if (frame->Ui().IsConnected())
        frame->Ui().SetConnected(false);
    frame->Destroy();
    RunPending();
    return nullptr;
}

// The processor time of a window that stands idle: the event loop runs for five seconds with
// nothing happening; the time shown is the process's processor time in them, and
// cpu_ms_per_s that time per second. An alarm signal pokes the loop to end it, so that the
// end brings no event to the window and starts no thread; one round runs unmeasured first.
// Arg 0 to 2 and 4: the window of StandingWindow; 3: no window, the cost of the loop's own
// start and end. The server of arg 4 runs in processes of its own, outside the time measured.
void BM_StandingWindow(benchmark::State& state)
{
    if (!StartOnce()) {
        state.SkipWithError("no display");
        return;
    }
    const int kind = static_cast<int>(state.range(0));
    MainFrame* frame = kind != 3 ? StandingWindow(kind) : nullptr;
    if (kind != 3 && !frame) {
        state.SkipWithError(kind == 4 && !TestServer() ? "no test server" : "the idle timer still polls");
        return;
    }
    constexpr int seconds = 5;
    wxEventLoop loop;
    LoopWake end([&loop] { loop.Exit(); });
    const auto previous = std::signal(SIGALRM, [](int) { LoopWake::Poke(); });
    // A first round, not measured, lets the toolkit's own animations after the last events
    // end (a view that has just taken many lines animates its scroll bars for a second or two).
    alarm(seconds);
    loop.Run();
    double cpuMilliseconds = 0;
    for (auto _ : state) {
        const double before = ProcessCpuMilliseconds();
        alarm(seconds);
        loop.Run();
        cpuMilliseconds += ProcessCpuMilliseconds() - before;
    }
    std::signal(SIGALRM, previous);
    state.counters["cpu_ms_per_s"] = cpuMilliseconds / (seconds * static_cast<double>(state.iterations()));
    if (frame) {
        if (frame->Ui().IsConnected())
            frame->Ui().SetConnected(false);
        frame->Destroy();
        RunPending();
    }
}
BENCHMARK(BM_StandingWindow)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(4);

} // namespace
