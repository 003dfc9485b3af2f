// Running the real program from a test and finding its window.

#include "ProgramRun.h"

#include "KeyTyping.h"
#include "RealInputLock.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>

// Last: its macros (None, Status, True) would clash with the headers above.
#include <X11/Xlib.h>
// The X test extension types keys as the keyboard does (the toolkit takes no keys sent as
// events to a window).
#include <X11/extensions/XTest.h>

extern char** environ;

namespace {

// This process's environment, with the toolkit told to leave the desktop's accessibility bus
// alone: whether a machine has one (and what it says when it has none) is no part of a test.
std::vector<std::string> QuietToolkitEnvironment()
{
    std::vector<std::string> variables;
    for (char** each = environ; *each; ++each) {
        const std::string variable = *each;
        if (!variable.starts_with("NO_AT_BRIDGE=") && !variable.starts_with("GTK_A11Y="))
            variables.push_back(variable);
    }
    variables.push_back("NO_AT_BRIDGE=1");
    variables.push_back("GTK_A11Y=none");
    return variables;
}

} // namespace

std::string OwnOutput(const std::string& output)
{
    // Only what the toolkit's libraries say of the desktop around the program is set aside:
    // no accessibility bus, no settings service (dconf), a module the desktop asks for and
    // lacks. Their lines start "(program:pid): Domain-LEVEL **:", "** (program:pid): LEVEL **:"
    // or "Domain-Message:". Everything else, the toolkit's criticals and errors about the
    // program's own widgets among it, is the program's.
    static const std::regex environmentLine(
        R"(^(\*\* )?(\([^():]+:[0-9]+\): )?)"
        R"((dbind-WARNING \*\*: .*accessibility bus|WARNING \*\*: .*AT-SPI: |dconf-[A-Z]+ \*\*: |)"
        R"(Gtk-Message: .*Failed to load module ))");
    std::string own;
    std::istringstream lines(output);
    // The toolkit's lines come after a blank line of their own, which says nothing either.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && !std::regex_search(line, environmentLine))
            own += line + "\n";
    return own;
}

ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& folder,
                      const std::function<void(pid_t)>& whileRunning, const std::vector<std::string>& launcher)
{
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> words = launcher;
    words.push_back(MIVOREL_PROGRAM);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = QuietToolkitEnvironment();
    std::vector<char*> environment;
    for (auto& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, words.front().c_str(), &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned == 0 && whileRunning)
        whileRunning(child);
    ProgramRun run;
    pollfd streams[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = spawned == 0 ? 2 : 0;
    while (open > 0 && poll(streams, 2, 20000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(streams[i].fd);
                streams[i].fd = -1;
                --open;
            } else {
                texts[i]->append(buffer, static_cast<size_t>(got));
            }
        }
    }
    for (const auto& stream : streams)
        if (stream.fd >= 0)
            close(stream.fd);
    int status = 0;
    if (spawned == 0 && waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            run.signal = WTERMSIG(status);
    }
    return run;
}


std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

namespace {

// Whether the child pid has ended (it stays a zombie until RunProgram reaps it, and a zombie
// still answers kill 0).
bool HasEnded(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

} // namespace

bool WaitUntilEnded(pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!HasEnded(pid)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

namespace {

enum class WindowKind
{
    Main,
    Dialog,
    PopupMenu
};

// The first shown window of process pid of the kind asked, for a dialog one with the given
// title; see FindProgramWindow for the wait. A dialog is looked for only until the main window
// shows, unless overWindow.
ProgramWindow FindShownWindow(pid_t pid, WindowKind asked, const std::string& title = {}, bool overWindow = false)
{
    // A program that neither shows the window nor ends within a minute is stuck: the caller
    // ends it and the test fails on the missing window instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!HasEnded(pid) && std::chrono::steady_clock::now() < deadline) {
        std::istringstream tree(Output("xwininfo -root -tree 2>/dev/null"));
        std::string line;
        while (std::getline(tree, line)) {
            if (line.find("(\"mivorel\" \"Mivorel\")") == std::string::npos)
                continue;
            std::istringstream words(line);
            ProgramWindow window;
            words >> window.id;
            const std::string props =
                Output("xprop -id " + window.id + " _NET_WM_PID _NET_WM_WINDOW_TYPE 2>/dev/null");
            if (props.find("= " + std::to_string(pid)) == std::string::npos)
                continue;
            const WindowKind kind = props.find("_NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos ? WindowKind::Dialog
                                    : props.find("_NET_WM_WINDOW_TYPE_POPUP_MENU") != std::string::npos
                                        ? WindowKind::PopupMenu
                                        : WindowKind::Main;
            const size_t size = line.find(")  ");
            if (size == std::string::npos || std::sscanf(line.c_str() + size + 3, "%dx%d", &window.width, &window.height) != 2)
                continue;
            // The frame, not a small helper window of it.
            if (kind == WindowKind::Main && window.width < 200)
                continue;
            if (Output("xwininfo -id " + window.id + " 2>/dev/null").find("Map State: IsViewable") == std::string::npos)
                continue;
            // Other dialogs (a progress window) may come and go before the one asked for.
            if (kind == WindowKind::Dialog && asked == WindowKind::Dialog &&
                line.find("\"" + title + "\": (") == std::string::npos)
                continue;
            if (kind == asked)
                return window;
            if (asked == WindowKind::Dialog && kind == WindowKind::Main && !overWindow)
                return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

} // namespace

ProgramWindow FindProgramWindow(pid_t pid)
{
    return FindShownWindow(pid, WindowKind::Main);
}

ProgramWindow FindProgramDialog(pid_t pid, const std::string& title)
{
    return FindShownWindow(pid, WindowKind::Dialog, title);
}

ProgramWindow FindDialogOverWindow(pid_t pid, const std::string& title)
{
    return FindShownWindow(pid, WindowKind::Dialog, title, true);
}

ProgramWindow FindPopupMenu(pid_t pid)
{
    return FindShownWindow(pid, WindowKind::PopupMenu);
}

bool WaitForTitle(const std::string& id, const std::string& title)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Output("xwininfo -id " + id + " 2>/dev/null").find("\"" + title + "\"") == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

namespace {

bool g_closeFailed = false;

int NoteCloseFailure(Display*, XErrorEvent*)
{
    g_closeFailed = true;
    return 0;
}

} // namespace

bool CloseProgramWindow(const std::string& id)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window window = std::strtoul(id.c_str(), nullptr, 16);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // A window that has gone meanwhile is a failed close, not an end of the test run, which
    // is what Xlib's own handler would make of it.
    g_closeFailed = false;
    const auto previous = XSetErrorHandler(&NoteCloseFailure);
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return !g_closeFailed;
}

bool PressControlKey(const std::string& id, char letter)
{
    return PressKeys(id, {"Control_L", std::string(1, letter)});
}

bool PressKeys(const std::string& id, const std::vector<std::string>& keys)
{
    // The keyboard is the whole display's: no other test may take the focus meanwhile.
    RealInputLock lock;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window window = std::strtoul(id.c_str(), nullptr, 16);
    g_closeFailed = false;
    const auto previous = XSetErrorHandler(&NoteCloseFailure);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return !g_closeFailed && TypeKeys(keys);
}

bool ClickProgramWindow(const std::string& id, int x, int y, int button)
{
    RealInputLock lock;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    g_closeFailed = false;
    const auto previous = XSetErrorHandler(&NoteCloseFailure);
    const Window window = std::strtoul(id.c_str(), nullptr, 16);
    int rootX = 0, rootY = 0;
    Window child = 0;
    const bool placed = XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XSync(display, False);
    const bool clicked = placed && !g_closeFailed &&
                         XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, 0) &&
                         XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, 0) &&
                         XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, 0);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return clicked && !g_closeFailed;
}

bool HaveDisplayAndXTools()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display && !Output("command -v xwininfo xprop import").empty();
}

PrivateDisplay::PrivateDisplay()
{
    if (const char* display = std::getenv("DISPLAY")) {
        m_hadDisplay = true;
        m_oldDisplay = display;
    }
    // The server picks a free display itself and writes its number once it takes connections;
    // without -noreset it would start afresh whenever its last client leaves. What it says
    // goes to a file of its own, told when it does not start.
    int numberPipe[2];
    if (pipe2(numberPipe, O_CLOEXEC) != 0)
        return;
    // The write end becomes the server's descriptor 3: a pipe end that already is 3 would keep
    // its close-on-exec flag through that, so it moves first.
    if (numberPipe[1] == 3) {
        numberPipe[1] = fcntl(3, F_DUPFD_CLOEXEC, 4);
        close(3);
    }
    char logPath[] = "/tmp/mivorel-xvfb-XXXXXX";
    const int log = mkstemp(logPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, numberPipe[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (log >= 0)
        posix_spawn_file_actions_adddup2(&actions, log, 2);
    std::vector<std::string> words = {"Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&m_server, "Xvfb", &actions, nullptr, argv.data(), environ) != 0)
        m_server = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(numberPipe[1]);
    std::string number;
    pollfd stream = {numberPipe[0], POLLIN, 0};
    for (;;) {
        if (m_server <= 0 || number.find('\n') != std::string::npos)
            break;
        const int ready = poll(&stream, 1, 30000);
        if (ready < 0 && errno == EINTR)
            continue;
        char buffer[16];
        const ssize_t got = ready > 0 ? read(numberPipe[0], buffer, sizeof buffer) : 0;
        if (got <= 0)
            break;
        number.append(buffer, static_cast<size_t>(got));
    }
    close(numberPipe[0]);
    while (!number.empty() && !std::isdigit(static_cast<unsigned char>(number.back())))
        number.pop_back();
    if (log >= 0) {
        if (number.empty()) {
            char buffer[4096];
            const ssize_t got = pread(log, buffer, sizeof buffer, 0);
            m_error = got > 0 ? std::string(buffer, static_cast<size_t>(got)) : "Xvfb said nothing";
        }
        close(log);
        unlink(logPath);
    }
    if (number.empty())
        return;
    m_name = ":" + number;
    setenv("DISPLAY", m_name.c_str(), 1);
}

PrivateDisplay::~PrivateDisplay()
{
    End();
    if (m_hadDisplay)
        setenv("DISPLAY", m_oldDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

void PrivateDisplay::End()
{
    if (m_server <= 0)
        return;
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
    m_server = -1;
}
