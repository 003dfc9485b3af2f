// The program's start as a user sees it: a fresh process started with a game on its command
// line, timed from its start to the moment the X server shows the board's wood in its main
// window. Each run finds the settings the runs before it left, as a user's start does. The
// counter window_shown_ms is the time until the main window was mapped, main_thread_cpu_ms the
// processor time of the program's main thread until its board showed (less swayed by the
// machine's load than the time). Needs a display (Xvfb); pin the benchmark to one quiet core
// (taskset) for figures to compare.

#include "WindowBench.h"

#include "display/Colors.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Last: their macros (None, Status, True) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The board covers at least this many pixels of the window once it is painted.
constexpr long kBoardPixels = 100 * 100;

// A run that takes longer than this failed.
constexpr auto kLongestRun = std::chrono::seconds(60);

// Windows can go while they are looked at; such errors are answered by the failed call.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

bool BelongsTo(Display* display, Window window, pid_t pid)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool ours = XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                         &count, &after, &data) == Success &&
                      data && format == 32 && count == 1 &&
                      *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
    if (data)
        XFree(data);
    return ours;
}

// How many pixels of the window's rectangle show colour (0xRRGGBB), as the server has them now.
long PixelsOf(Display* display, Window window, const XRectangle& rect, uint32_t colour)
{
    XImage* image = XGetImage(display, window, rect.x, rect.y, rect.width, rect.height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    long count = 0;
    for (int y = 0; y < image->height; ++y) {
        if (image->bits_per_pixel == 32) {
            for (int x = 0; x < image->width; ++x) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, image->data + static_cast<long>(y) * image->bytes_per_line + x * 4, 4);
                count += (pixel & 0xFFFFFF) == colour;
            }
        } else {
            for (int x = 0; x < image->width; ++x)
                count += (XGetPixel(image, x, y) & 0xFFFFFF) == colour;
        }
    }
    XDestroyImage(image);
    return count;
}

XRectangle Union(const XRectangle& a, const XRectangle& b)
{
    if (a.width == 0 || a.height == 0)
        return b;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return XRectangle{static_cast<short>(left), static_cast<short>(top), static_cast<unsigned short>(right - left),
                      static_cast<unsigned short>(bottom - top)};
}

// The processor time the main thread of process pid has used, in seconds; 0 when unknown.
double MainThreadTime(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long nanoseconds = 0;
    return stat >> nanoseconds ? static_cast<double>(nanoseconds) / 1e9 : 0;
}

struct StartTimes
{
    bool painted = false;
    double shown = 0;    // seconds from the start until the main window was mapped
    double paint = 0;    // seconds from the start until the board showed
    double mainThread = 0; // processor seconds of the main thread until then
    std::string failure;
};

class ProgramStarter
{
public:
    explicit ProgramStarter(Display* display) : m_display(display)
    {
        m_folder = std::filesystem::temp_directory_path() / "mivorel-bench-program";
        std::filesystem::create_directories(m_folder / "config");
        std::filesystem::create_directories(m_folder / "data");
        std::filesystem::create_directories(m_folder / "run");
        std::filesystem::permissions(m_folder / "run", std::filesystem::perms::owner_all);
        std::ofstream(m_folder / "game.sgf") << kBenchGame;
        for (char** variable = environ; *variable; ++variable)
            if (std::strncmp(*variable, "XDG_", 4) != 0)
                m_environment.emplace_back(*variable);
        m_environment.push_back("XDG_CONFIG_HOME=" + (m_folder / "config").string());
        m_environment.push_back("XDG_DATA_HOME=" + (m_folder / "data").string());
        m_environment.push_back("XDG_RUNTIME_DIR=" + (m_folder / "run").string());
        RegisterOptionsOnce();
        const RGBValue wood = ColorCodeToRGB(ColorCode::Board, false, false);
        m_wood = static_cast<uint32_t>(RedOf(wood)) << 16 | static_cast<uint32_t>(GreenOf(wood)) << 8 |
                 static_cast<uint32_t>(BlueOf(wood));
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    }

    // Starts the program with the game, waits for its board and ends it.
    StartTimes Run()
    {
        StartTimes times;
        std::vector<char*> environment;
        for (auto& variable : m_environment)
            environment.push_back(variable.data());
        environment.push_back(nullptr);
        std::string program = MIVOREL_PROGRAM, game = "game.sgf";
        char* argv[] = {program.data(), game.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
        XSync(m_display, False);
        const auto start = Clock::now();
        pid_t child = -1;
        const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environment.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            times.failure = "the program could not start";
            return times;
        }
        const auto since = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
        Window window = 0;
        Damage damage = 0;
        XRectangle drawn{};
        int status = 0;
        bool ended = false;
        while (!times.painted) {
            while (!times.painted && XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == MapNotify && !window && !event.xmap.override_redirect &&
                    BelongsTo(m_display, event.xmap.window, child)) {
                    window = event.xmap.window;
                    times.shown = since();
                    // Each part drawn from now on is reported once, until it is taken off the damage.
                    damage = XDamageCreate(m_display, window, XDamageReportDeltaRectangles);
                    // What was drawn before the damage was made is looked at once.
                    XWindowAttributes attributes;
                    if (XGetWindowAttributes(m_display, window, &attributes) &&
                        PixelsOf(m_display, window,
                                 XRectangle{0, 0, static_cast<unsigned short>(attributes.width),
                                            static_cast<unsigned short>(attributes.height)},
                                 m_wood) >= kBoardPixels) {
                        times.painted = true;
                        times.paint = since();
                        times.mainThread = MainThreadTime(child);
                    }
                    continue;
                }
                if (!window || event.type != m_damageEvents + XDamageNotify)
                    continue;
                // The parts of one drawing come as a run of events; the board's wood is looked
                // for once the run is complete, and only when it is large enough to hold it.
                const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
                drawn = Union(drawn, notify.area);
                if (notify.more)
                    continue;
                const double now = since();
                XDamageSubtract(m_display, damage, 0, 0);
                if (static_cast<long>(drawn.width) * drawn.height >= kBoardPixels &&
                    PixelsOf(m_display, window, drawn, m_wood) >= kBoardPixels) {
                    times.painted = true;
                    times.paint = now;
                    times.mainThread = MainThreadTime(child);
                }
                drawn = XRectangle{};
            }
            if (times.painted)
                break;
            if (waitpid(child, &status, WNOHANG) == child) {
                ended = true;
                times.failure = "the program ended before its board showed";
                break;
            }
            if (Clock::now() - start > kLongestRun) {
                times.failure = "the board did not show within a minute";
                break;
            }
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            poll(&connection, 1, 20);
        }
        if (damage)
            XDamageDestroy(m_display, damage);
        XSync(m_display, False);
        if (!ended) {
            // The program ends as a closed window does, which keeps its settings for the next run.
            kill(child, times.painted ? SIGTERM : SIGKILL);
            waitpid(child, &status, 0);
        }
        // Drop what the ended program's windows still sent.
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
        return times;
    }

    bool HaveDamage()
    {
        int errors = 0;
        return XDamageQueryExtension(m_display, &m_damageEvents, &errors);
    }

private:
    Display* m_display;
    std::filesystem::path m_folder;
    std::vector<std::string> m_environment;
    uint32_t m_wood = 0;
    int m_damageEvents = 0;
};

void BM_ProgramStartToFirstPaint(benchmark::State& state)
{
    Display* display = HaveDisplay() ? XOpenDisplay(nullptr) : nullptr;
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    XSetErrorHandler(&IgnoreXError);
    ProgramStarter starter(display);
    if (!starter.HaveDamage()) {
        XCloseDisplay(display);
        state.SkipWithError("the display has no damage extension");
        return;
    }
    // A first run, not timed, fills the settings and the page cache.
    if (const StartTimes first = starter.Run(); !first.painted) {
        XCloseDisplay(display);
        state.SkipWithError(first.failure.c_str());
        return;
    }
    double shown = 0;
    double mainThread = 0;
    for (auto _ : state) {
        const StartTimes times = starter.Run();
        if (!times.painted) {
            state.SkipWithError(times.failure.c_str());
            break;
        }
        state.SetIterationTime(times.paint);
        shown += times.shown;
        mainThread += times.mainThread;
    }
    state.counters["window_shown_ms"] = benchmark::Counter(shown * 1000, benchmark::Counter::kAvgIterations);
    state.counters["main_thread_cpu_ms"] =
        benchmark::Counter(mainThread * 1000, benchmark::Counter::kAvgIterations);
    XCloseDisplay(display);
}
BENCHMARK(BM_ProgramStartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
