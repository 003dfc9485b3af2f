// Starts the real program: alone it shows its main window (the tests find it on the X display,
// take a screenshot and end the run as a session end would); next to an instance that this test
// plays (holding the instance lock and listening) it hands its file over and exits.

#include "foundation/Failure.h"
#include "foundation/SingleInstance.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"
#include "tests/platform/TemporaryFolders.h"
#include "LongGames.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

class StartupTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        EndSingleInstance();
        while (TakePendingError()) {
        }
    }

    // Makes this test process the running instance, listening for hand-overs; its window
    // takes them, or does not answer when takes is false.
    void BecomeTheRunningInstance(bool takes = true)
    {
        std::unique_ptr<InstanceConnection> other;
        ASSERT_FALSE(SingleInstanceCheck(other));
        ASSERT_TRUE(StartInstanceListener([this, takes](const std::string& path) {
            std::lock_guard guard(m_lock);
            m_paths.push_back(path);
            m_changed.notify_all();
            return takes;
        }));
    }

    // The paths delivered, once there are count of them.
    std::vector<std::string> Paths(size_t count = 0)
    {
        std::unique_lock guard(m_lock);
        m_changed.wait_for(guard, std::chrono::seconds(10), [&] { return m_paths.size() >= count; });
        return m_paths;
    }

    TemporaryXdgFolders m_xdg;
    TemporaryFolder m_work;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_paths;
};

// Runs the program alone until its window shows, takes a screenshot of it when shot is given,
// and ends the run.
ProgramRun RunUntilShown(const std::vector<std::string>& arguments, const std::string& folder,
                         ProgramWindow& shown, const std::string& shot = "")
{
    return RunProgram(arguments, folder, [&](pid_t pid) {
        shown = FindProgramWindow(pid);
        if (!shown.id.empty() && !shot.empty())
            Output("import -silent -window " + shown.id + " " + shot);
        kill(pid, SIGTERM);
    });
}

// What a start that could not hand its file over did: it said so in a message box, which is
// closed as the user would close it, and showed a window of its own with title, which is
// then ended as a session end would.
struct OnItsOwn
{
    ProgramRun run;
    bool box = false;
    std::string title;
};

OnItsOwn RunOnItsOwn(const std::vector<std::string>& arguments, const std::string& folder)
{
    OnItsOwn own;
    own.run = RunProgram(arguments, folder, [&](pid_t pid) {
        const ProgramWindow message = FindProgramDialog(pid, "Mivorel");
        own.box = !message.id.empty() && CloseProgramWindow(message.id);
        const ProgramWindow shown = FindProgramWindow(pid);
        if (!shown.id.empty())
            own.title = Output("xwininfo -id " + shown.id + " 2>/dev/null");
        kill(pid, SIGTERM);
        if (!WaitUntilEnded(pid))
            kill(pid, SIGKILL);
    });
    return own;
}

// Runs a start that cannot hand its file over. With a display it says so in a message box,
// which is closed as the user would close it; box tells whether one showed.
ProgramRun RunClosingItsMessage(const std::vector<std::string>& arguments, const std::string& folder, bool& box)
{
    box = false;
    return RunProgram(arguments, folder, [&](pid_t pid) {
        if (!HaveDisplayAndXTools())
            return;
        const ProgramWindow shown = FindProgramDialog(pid, "Mivorel");
        box = !shown.id.empty();
        if (box)
            CloseProgramWindow(shown.id);
        if (!WaitUntilEnded(pid))
            kill(pid, SIGKILL);
    });
}

TEST_F(StartupTest, AloneTheProgramShowsItsWindowAndLeavesTheLockFree)
{
    REQUIRE_DISPLAY();
    std::ofstream(m_work / "game.sgf") << "(;GM[1]SZ[9];B[cc];W[gg])";
    ProgramWindow shown;
    const std::string shot = std::string(MIVOREL_BINARY_DIR) + "/program-window.png";
    const ProgramRun run = RunUntilShown({"game.sgf"}, m_work.Path(), shown, shot);
    EXPECT_FALSE(shown.id.empty()) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(OwnOutput(run.err), "") << "the program itself reports nothing";
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::unique_ptr<InstanceConnection> other;
    EXPECT_FALSE(SingleInstanceCheck(other)) << "the ended program holds no lock";
}

// --help prints how to start the program and exits at once, and an unknown switch is named
// back with an error: with a display (no window shows) and without one (no toolkit abort).
TEST_F(StartupTest, HelpAndUnknownSwitchesAnswerOnTheTerminalWithOrWithoutADisplay)
{
    const char* display = std::getenv("DISPLAY");
    const std::string kept = display ? display : "";
    for (bool withDisplay : {true, false}) {
        if (withDisplay && kept.empty())
            continue;
        if (withDisplay)
            setenv("DISPLAY", kept.c_str(), 1);
        else
            unsetenv("DISPLAY");
        bool windowShown = false;
        // A window that shows is a fault; the run is ended so that the test goes on.
        auto noWindow = [&](pid_t pid) {
            windowShown = !FindProgramWindow(pid).id.empty();
            if (windowShown)
                kill(pid, SIGTERM);
        };
        const ProgramRun help = RunProgram({"--help"}, m_work.Path(), noWindow);
        EXPECT_EQ(help.exitCode, 0) << withDisplay << help.err;
        EXPECT_NE(help.out.find("Usage: mivorel"), std::string::npos) << help.out;
        // Every switch the program takes is listed, -g too, which it accepts and ignores.
        for (const char* known : {"-i", "-n MOVE", "-g NUMBER", "--help"})
            EXPECT_NE(help.out.find(known), std::string::npos) << known << "\n" << help.out;
        EXPECT_EQ(OwnOutput(help.err), "") << withDisplay;
        EXPECT_FALSE(windowShown) << withDisplay;
        const ProgramRun unknown = RunProgram({"--frobnicate", "game.sgf"}, m_work.Path(), noWindow);
        EXPECT_EQ(unknown.exitCode, 2) << withDisplay << unknown.err;
        EXPECT_NE(unknown.err.find("unknown switch \"--frobnicate\""), std::string::npos) << unknown.err;
        EXPECT_EQ(unknown.err.find("Gtk"), std::string::npos) << unknown.err;
        EXPECT_FALSE(windowShown) << withDisplay;
        if (!withDisplay) {
            // An ordinary start without a display says so and ends, without the toolkit's abort.
            const ProgramRun start = RunProgram({"-i"}, m_work.Path());
            EXPECT_EQ(start.exitCode, 1) << start.err;
            EXPECT_EQ(start.signal, 0) << start.err;
            EXPECT_NE(start.err.find("is there a display?"), std::string::npos) << start.err;
            EXPECT_EQ(start.err.find("Gtk-ERROR"), std::string::npos) << start.err;
        }
    }
    if (!kept.empty())
        setenv("DISPLAY", kept.c_str(), 1);
}

// What the toolkit says about the desktop around the program (no accessibility bus, no dconf,
// a module it lacks) is set aside; every line of the program's own stays, and so does what the
// toolkit says of the program's own widgets.
TEST(ProgramOutputTest, TheToolkitsLinesAreNotTheProgramsOwn)
{
    const struct
    {
        const char* line;
        bool own;
    } cases[] = {
        {"(mivorel:4242): dbind-WARNING **: 13:01:02.345: Couldn't connect to accessibility bus: "
         "Failed to connect to socket /run/user/0/at-spi/bus_0: No such file or directory", false},
        {"** (mivorel:4242): WARNING **: 13:01:02.346: AT-SPI: Could not obtain desktop path or name", false},
        {"Gtk-Message: 13:01:02.347: Failed to load module \"canberra-gtk-module\"", false},
        {"(mivorel:4242): dconf-WARNING **: 13:01:02.348: failed to commit changes to dconf: "
         "Could not connect: No such file or directory", false},
        {"(process:4242): dconf-CRITICAL **: 13:01:02.349: unable to create directory '/run/user/0/dconf': "
         "Permission denied.  dconf will not work properly.", false},
        // The blank line that comes before each of the toolkit's lines.
        {"", false},
        {"Mivorel: the settings file could not be saved", true},
        {"records/SgfWriter.cpp(12) WriteGames", true},
        {"(mivorel:4242): Gtk-CRITICAL **: 13:01:02.350: gtk_widget_get_parent: assertion "
         "'GTK_IS_WIDGET (widget)' failed", true},
        {"(mivorel:4242): GLib-GObject-CRITICAL **: 13:01:02.351: g_object_unref: assertion "
         "'G_IS_OBJECT (object)' failed", true},
        {"(mivorel:4242): Gtk-ERROR **: 13:01:02.352: failed to allocate a widget", true},
        {"(mivorel:4242): Gtk-WARNING **: 13:01:02.353: Negative content width -2 for a GtkEntry", true},
        {"(mivorel:4242): GLib-CRITICAL **: 13:01:02.354: g_source_remove: assertion 'tag > 0' failed", true},
    };
    std::string all, own;
    for (const auto& c : cases) {
        const std::string line = std::string(c.line) + "\n";
        EXPECT_EQ(OwnOutput(line), c.own ? line : "") << c.line;
        all += line;
        if (c.own)
            own += line;
    }
    EXPECT_EQ(OwnOutput(all), own);
}

// Holds a running program to a small share of one processor, measured on the program's own
// processor clock: stopped, let run until it has used its budget or the period is over, stopped
// again. A step of a few seconds then lasts minutes, whatever the machine's load. The program
// runs free again when the share ends.
class ProcessorShare
{
public:
    ProcessorShare(pid_t pid, std::chrono::microseconds budget, std::chrono::milliseconds period)
        : m_pid(pid), m_budget(budget), m_period(period)
    {
        if (clock_getcpuclockid(pid, &m_clock) == 0)
            m_thread = std::thread([this] { Run(); });
    }
    ~ProcessorShare()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        kill(m_pid, SIGCONT);
    }
    ProcessorShare(const ProcessorShare&) = delete;
    ProcessorShare& operator=(const ProcessorShare&) = delete;
    bool Holds() const { return m_thread.joinable(); }

private:
    // The program's processor time; false once it has ended.
    bool Used(std::chrono::nanoseconds& used) const
    {
        timespec ts{};
        if (clock_gettime(m_clock, &ts) != 0)
            return false;
        used = std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
        return true;
    }
    void Run()
    {
        std::chrono::nanoseconds start{}, now{};
        while (!m_stop && Used(start)) {
            const auto periodEnd = std::chrono::steady_clock::now() + m_period;
            kill(m_pid, SIGCONT);
            while (!m_stop && Used(now) && now - start < m_budget && std::chrono::steady_clock::now() < periodEnd)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            kill(m_pid, SIGSTOP);
            std::this_thread::sleep_until(periodEnd);
        }
    }

    pid_t m_pid;
    std::chrono::microseconds m_budget;
    std::chrono::milliseconds m_period;
    clockid_t m_clock{};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A long game opened at its end shows how far the replay has come, and a request to end the
// program (a session's end, a kill) stops the replay there and ends the program.
TEST_F(StartupTest, AnEndRequestDuringALongFirstReplayEndsTheProgram)
{
    REQUIRE_DISPLAY();
    // Two hundred thousand moves replay in seconds. Once the progress shows, the program gets
    // two percent of a processor: the rest of the replay would then last minutes, far longer
    // than the program may take to end once asked, while stopping and ending take seconds.
    constexpr int moves = 200000;
    // Under AddressSanitizer the leak check at exit walks the whole heap, the long record
    // included: at two percent of a processor that alone takes half a minute. It is the tool's
    // cost, not the program's ending; the program's leaks are checked in its other runs.
    if (const char* sanitizer = std::getenv("ASAN_OPTIONS"))
        setenv("ASAN_OPTIONS", (std::string(sanitizer) + ":detect_leaks=0").c_str(), 1);
    std::ofstream(m_work / "long.sgf") << LongGameText(moves, LongGameKind::Occupied);
    ProgramWindow progress;
    bool ended = false;
    bool held = false;
    const ProgramRun run = RunProgram({"long.sgf"}, m_work.Path(), [&](pid_t pid) {
        // The request comes while the replay runs: its progress is shown. Until it shows, the
        // program gets a fifth of a processor, so that the replay lasts long enough to be seen
        // however fast the board replays.
        {
            ProcessorShare slow(pid, std::chrono::milliseconds(10), std::chrono::milliseconds(50));
            progress = FindProgramDialog(pid, "Mivorel");
        }
        ProcessorShare share(pid, std::chrono::milliseconds(1), std::chrono::milliseconds(50));
        held = share.Holds();
        kill(pid, SIGTERM);
        ended = WaitUntilEnded(pid);
        if (!ended)
            kill(pid, SIGKILL);
    });
    ASSERT_FALSE(progress.id.empty()) << "the replay shows its progress before the window\n" << run.err;
    ASSERT_TRUE(held) << "the program's processor clock could be read";
    EXPECT_TRUE(ended) << "the program ends within a minute of the request, the replay stopped";
    EXPECT_EQ(run.exitCode, 0) << run.err << (run.signal ? "\nended by signal " + std::to_string(run.signal) : "");
}

TEST_F(StartupTest, TheRunningWindowOpensTheFileOfASecondStart)
{
    REQUIRE_DISPLAY();
    std::ofstream(m_work / "handed.sgf") << "(;GM[1]SZ[9];B[cc];W[gg])";
    ProgramRun second;
    std::string title;
    const ProgramRun first = RunProgram({}, m_work.Path(), [&](pid_t pid) {
        const ProgramWindow shown = FindProgramWindow(pid);
        if (!shown.id.empty()) {
            second = RunProgram({"handed.sgf"}, m_work.Path());
            // The window takes the path on its own time; a bounded number of looks.
            for (int look = 0; look < 100 && title.find("handed.sgf") == std::string::npos; ++look) {
                title = Output("xwininfo -id " + shown.id + " 2>/dev/null");
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        kill(pid, SIGTERM);
    });
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(title.find("\"handed.sgf - Mivorel\""), std::string::npos) << title;
    EXPECT_EQ(first.exitCode, 0) << first.err;
}

TEST_F(StartupTest, ClosingKeepsTheSettingsAndPlacementThatTheNextStartRestores)
{
    REQUIRE_DISPLAY();
    ProgramWindow first;
    ProgramRun run = RunUntilShown({}, m_work.Path(), first);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string settings = DataFolder() + "/Settings.xml";
    EXPECT_TRUE(std::filesystem::exists(settings));
    const char* key = "Software\\Brackwin\\Mivorel2\\Settings";
    {
        SettingsStore store(ConfigFolder() + "/Registry");
        store.SetInt(key, "IsMaximized", 0);
        store.SetInt(key, "WindowX", 20);
        store.SetInt(key, "WindowY", 30);
        store.SetInt(key, "WindowW", 700);
        store.SetInt(key, "WindowH", 500);
        store.Flush();
    }
    // The first tab (the games tab) hides its comment pane.
    std::string text;
    {
        std::ifstream in(settings);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string comment = "<pane type=\"comment\"";
    const size_t pane = text.find(comment);
    ASSERT_NE(pane, std::string::npos) << text;
    text.insert(pane + comment.size(), " visible=\"0\"");
    std::ofstream(settings) << text;

    ProgramWindow second;
    run = RunUntilShown({}, m_work.Path(), second);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(second.width, 700);
    EXPECT_EQ(second.height, 500);
    std::ifstream again(settings);
    const std::string written((std::istreambuf_iterator<char>(again)), {});
    EXPECT_EQ(written.find(comment), written.find(comment + " visible=\"0\"")) << written;
    EXPECT_NE(written.find(comment), std::string::npos) << written;
    SettingsStore store(ConfigFolder() + "/Registry");
    int32_t width = 0;
    store.GetInt(key, "WindowW", width);
    EXPECT_EQ(width, 700);
}

TEST_F(StartupTest, SecondStartHandsItsFileToTheRunningInstanceAndExits)
{
    BecomeTheRunningInstance();
    const struct
    {
        std::vector<std::string> arguments;
        std::string delivered;
    } cases[] = {
        {{"game.sgf"}, m_work / "game.sgf"},
        {{"-n", "3", "../up.sgf"}, m_work.Path().substr(0, m_work.Path().rfind('/')) + "/up.sgf"},
        {{"/images/a b.sgf"}, "/images/a b.sgf"}, // a path, not the switch /i
        {{}, ""},                                 // no file: the instance only comes forward
    };
    for (const auto& c : cases) {
        {
            std::lock_guard guard(m_lock);
            m_paths.clear();
        }
        const ProgramRun run = RunProgram(c.arguments, m_work.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "") << "the second start builds no window";
        EXPECT_EQ(Paths(1), std::vector<std::string>{c.delivered});
    }
}

// A running instance that does not take the file (its window does not answer, here as this
// test's listener says; its queue of connections is full; nobody listens on its socket): the
// second start opens the file in a window of its own, and says so and how to end the other,
// naming its process where the connection tells it.
TEST_F(StartupTest, ASecondStartThatCannotHandItsFileOverOpensItInAWindowOfItsOwn)
{
    REQUIRE_DISPLAY();
    std::ofstream(m_work / "game.sgf") << "(;GM[1]SZ[9];B[cc];W[gg])";
    const auto expectOnItsOwn = [this](const std::string& said) {
        const OnItsOwn own = RunOnItsOwn({"game.sgf"}, m_work.Path());
        EXPECT_TRUE(own.box) << "a user who started it from a desktop sees why\n" << own.run.err;
        EXPECT_NE(own.title.find("\"game.sgf - Mivorel\""), std::string::npos) << own.title;
        EXPECT_EQ(own.run.exitCode, 0) << own.run.err;
        EXPECT_NE(own.run.err.find("opens here, in a window of its own"), std::string::npos) << own.run.err;
        EXPECT_NE(own.run.err.find(said), std::string::npos) << own.run.err;
    };
    {
        SCOPED_TRACE("the window does not answer");
        BecomeTheRunningInstance(false);
        expectOnItsOwn("\"kill " + std::to_string(getpid()) + "\"");
        EXPECT_EQ(Paths(1), std::vector<std::string>{m_work / "game.sgf"}) << "the request came and was not taken";
        EndSingleInstance();
    }
    std::unique_ptr<InstanceConnection> other;
    ASSERT_FALSE(SingleInstanceCheck(other)); // holds the lock but does not listen
    {
        SCOPED_TRACE("its queue is full");
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, InstanceSocketPath().c_str());
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(listener, 0), 0);
        std::vector<int> waiting;
        for (int i = 0; i < 64; ++i) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                close(fd);
                break;
            }
            waiting.push_back(fd);
        }
        expectOnItsOwn("takes no connections");
        for (int fd : waiting)
            close(fd);
        close(listener);
        unlink(InstanceSocketPath().c_str());
    }
    {
        SCOPED_TRACE("nobody listens");
        expectOnItsOwn("task manager");
    }
    EXPECT_EQ(Paths(1).size(), 1u) << "nothing more came";
}

TEST_F(StartupTest, IndependentSwitchStartsAnotherInstance)
{
    REQUIRE_DISPLAY();
    BecomeTheRunningInstance();
    std::ofstream(m_work / "game.sgf") << "(;GM[1]SZ[9];B[cc])";
    const std::vector<std::string> cases[] = {{"-i", "game.sgf"}, {"game.sgf", "/i"}, {"-i"}};
    for (const auto& arguments : cases) {
        ProgramWindow shown;
        const ProgramRun run = RunUntilShown(arguments, m_work.Path(), shown);
        EXPECT_EQ(run.exitCode, 0) << run.err << (run.signal ? "\nended by signal " + std::to_string(run.signal) : "");
        EXPECT_FALSE(shown.id.empty()) << "another instance shows its own window";
    }
    EXPECT_TRUE(Paths().empty());
}

// A request that cannot be made (its path is too long for the running instance): the start
// says so and exits with an error.
TEST_F(StartupTest, FailedHandOverSaysSoAndExitsWithAnError)
{
    const bool display = HaveDisplayAndXTools();
    BecomeTheRunningInstance();
    bool box = false;
    const ProgramRun overlong = RunClosingItsMessage({"/" + std::string(5000, 'x')}, m_work.Path(), box);
    EXPECT_EQ(overlong.exitCode, 1);
    EXPECT_NE(overlong.err.find("too long"), std::string::npos) << overlong.err;
    EXPECT_EQ(overlong.out, "");
    EXPECT_EQ(box, display) << "a user who started it from a desktop sees why nothing opened";
    EXPECT_TRUE(Paths().empty());
}

} // namespace
