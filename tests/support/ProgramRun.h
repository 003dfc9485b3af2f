// Running the real program from a test: start it with arguments in a folder, collect its
// output, and find its main window on the X display with the X tools (xwininfo, xprop).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct ProgramRun
{
    int exitCode = -1;  // -1 when it did not exit by itself
    int signal = 0;     // the signal that ended it, if one did
    std::string out;
    std::string err;
};

// Runs the program (MIVOREL_PROGRAM) with arguments in folder and collects its output. The
// program runs with the toolkit's accessibility bridge off (NO_AT_BRIDGE), as on a machine
// without a desktop around it.
// whileRunning (when given) is called with the program's process id once it has started.
// launcher (when given) is a command that starts the program in its own process after it has
// set it up (confined-run), followed by the words it takes before the program's path.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& folder,
                      const std::function<void(pid_t)>& whileRunning = {},
                      const std::vector<std::string>& launcher = {});

// The lines of output that concern the program: without those in which the toolkit's libraries
// speak of the desktop around it (the accessibility bus, dconf, a missing desktop module).
std::string OwnOutput(const std::string& output);

// The output of a command line of X tools; empty when it could not run.
std::string Output(const std::string& command);

struct ProgramWindow
{
    std::string id;
    int width = 0;
    int height = 0;
};

// The main window of process pid on the display, once it is shown; an empty id when the
// process ended first or showed no window within a minute.
ProgramWindow FindProgramWindow(pid_t pid);

// A dialog (a message box too) of process pid with the given title, once it is shown; an empty
// id as above, and when the main window shows first.
ProgramWindow FindProgramDialog(pid_t pid, const std::string& title);

// A dialog of process pid with the given title (a file chooser too) once it is shown over the
// main window; an empty id when the process ended first or showed none within a minute.
ProgramWindow FindDialogOverWindow(pid_t pid, const std::string& title);

// A popup menu of process pid once it is shown; an empty id as for FindDialogOverWindow.
ProgramWindow FindPopupMenu(pid_t pid);

// Waits until the window's title is title, at most half a minute; false when it is not.
bool WaitForTitle(const std::string& id, const std::string& title);

// Asks the window to close as its title bar's close button does (the WM_DELETE_WINDOW
// message); false when the display could not be reached or the window is gone.
bool CloseProgramWindow(const std::string& id);

// Waits for process pid (a child of this one) to end, at most a minute; false when it still runs.
bool WaitUntilEnded(pid_t pid);

// Types Ctrl and a lower-case letter into the window, as the keyboard would (the window gets
// the keyboard focus first); false when the display could not be reached or the window is gone.
// A test that types so runs alone on the display (its fixture's name ends in InputTest, see
// scripts/run-tests) or on a display of its own (PrivateDisplay).
bool PressControlKey(const std::string& id, char letter);

// Types the keys into the window as one chord, as the keyboard would: each pressed in turn
// ({"Alt_L", "t"}), then released in reverse; the keys are X key names. As PressControlKey.
bool PressKeys(const std::string& id, const std::vector<std::string>& keys);

// Clicks the mouse button (1 left, 3 right) at x, y in the window, as the mouse would; false
// when the display could not be reached or the window is gone. A test that clicks so runs
// alone on the display or on a display of its own.
bool ClickProgramWindow(const std::string& id, int x, int y, int button);

// Whether there is a display and the X tools that find and picture the program's window.
bool HaveDisplayAndXTools();

// An X server of the test's own (Xvfb), this process's display while the object lives: the
// programs the test starts show their windows there, keys typed there reach no other test's
// window (so such a test runs beside the others), and the test may end the server under them.
class PrivateDisplay
{
public:
    PrivateDisplay();
    // Ends the server when it still runs, and gives this process its display back.
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Whether the server started and takes connections; when not, what it said.
    bool IsUp() const { return !m_name.empty(); }
    const std::string& Error() const { return m_error; }
    // Ends the server, as a lost connection to the display or a logout without a session
    // manager would; its clients lose their connection.
    void End();

private:
    pid_t m_server = -1;
    std::string m_name;
    std::string m_error;
    std::string m_oldDisplay;
    bool m_hadDisplay = false;
};

// Skips the test without a display; under CI its absence is a failure.
#define REQUIRE_DISPLAY()                                                           \
    do {                                                                            \
        if (!HaveDisplayAndXTools()) {                                              \
            if (std::getenv("CI"))                                                  \
                FAIL() << "the program's window needs a display and the X tools";  \
            GTEST_SKIP() << "no display";                                           \
        }                                                                           \
    } while (false)
