// The real program told to end as a session ends (SIGTERM at a logout, SIGHUP when the
// terminal closes, its display going away with no session manager to tell it) while its game
// has a change and a dialog, a chooser, a message box or a menu may wait for an answer; and a
// second start beside an instance that is stopped or whose window is stuck.

#include "ProgramRun.h"

#include "dialogs/OptionsPropertySheet.h"
#include "display/PixelImage.h"
#include "display/PngFile.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"
#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Types text (lower-case letters and spaces) into the window key by key, as the keyboard would.
bool TypeText(const ProgramWindow& window, const std::string& text)
{
    for (const char letter : text)
        if (!PressKeys(window.id, {letter == ' ' ? std::string("space") : std::string(1, letter)}))
            return false;
    return true;
}

// Whether the window's picture (saved to picture) shows text in area: more dark pixels than a
// text cursor has. The window shows typed keys some time after they came: at most fifty looks.
bool ShowsTextIn(const ProgramWindow& window, const PixelRect& area, const std::string& picture)
{
    constexpr int kMoreThanACursor = 60;
    for (int look = 0; look < 50; ++look) {
        if (look > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Output("import -silent -window " + window.id + " PNG24:" + picture);
        PixelImage image;
        std::string error;
        if (!ReadPng(picture, image, error))
            continue;
        int dark = 0;
        for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.Height()); ++y)
            for (int x = std::max(area.left, 0); x < std::min(area.right, image.Width()); ++x) {
                const uint32_t pixel = image.At(x, y);
                dark += (pixel & 0xFF) + (pixel >> 8 & 0xFF) + (pixel >> 16 & 0xFF) < 3 * 100;
            }
        if (dark > kMoreThanACursor)
            return true;
    }
    return false;
}

// Where a test keeps the picture it looked at, for a failure to show.
std::string PictureFile(const std::string& name)
{
    return (std::filesystem::path(MIVOREL_BINARY_DIR) / name).string();
}

// What a run shows (a chooser, a menu, a comment) before it is told to end; true once it shows.
using BringUp = std::function<bool(pid_t, const ProgramWindow&)>;

// A comment typed into the comment pane (below the board) and shown there, not yet taken into
// the game: its pane keeps the keyboard.
constexpr const char* kTypedComment = "typed before the end";

bool TypeAComment(pid_t, const ProgramWindow& window)
{
    const PixelRect pane{window.width / 2, window.height - 84, window.width, window.height};
    return ClickProgramWindow(window.id, window.width * 3 / 4, window.height - 30, 1) &&
           TypeText(window, kTypedComment) && ShowsTextIn(window, pane, PictureFile("session-end-comment.png"));
}

// The tests that end the real program as a session ends while its game has a change. Each
// runs the program on an X server of its own: the keys it types (Ctrl+W gives the turn to the
// other side, which changes the game) reach no other test's window, so they run beside the
// others, and a test may end that server under the program.
class SessionEndTest : public ::testing::Test
{
protected:
    struct Ended
    {
        ProgramRun run;
        bool changed = false;
        bool broughtUp = true;
        bool ended = false;
        double seconds = 0; // from the end request to the end
    };

    // Runs the program with file (through launcher, confined-run with its words, when given),
    // changes its game, brings up what bringUp shows (when given), and ends the run: with
    // signal, or with 0 by ending its X server.
    Ended RunChangeAndEnd(const std::string& file, int signal, const std::vector<std::string>& launcher = {},
                          const BringUp& bringUp = {})
    {
        Ended result;
        PrivateDisplay display;
        if (!display.IsUp()) {
            ADD_FAILURE() << "no X server of the test's own: " << display.Error();
            return result;
        }
        result.run = RunProgram({file}, m_work.Path(), [&](pid_t pid) {
            const ProgramWindow shown = FindProgramWindow(pid);
            result.changed = !shown.id.empty() && PressControlKey(shown.id, 'w') &&
                             WaitForTitle(shown.id, file + "* - Mivorel");
            if (result.changed && bringUp)
                result.broughtUp = bringUp(pid, shown);
            const auto asked = std::chrono::steady_clock::now();
            if (signal != 0)
                kill(pid, signal);
            else
                display.End();
            result.ended = WaitUntilEnded(pid);
            result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
            if (!result.ended)
                kill(pid, SIGKILL);
        }, launcher);
        return result;
    }

    // The recovery copies in folder (taken away, so that the next case counts its own).
    static std::vector<std::string> TakeCopies(const std::filesystem::path& folder)
    {
        std::vector<std::string> copies;
        if (!std::filesystem::is_directory(folder))
            return copies;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().find(" (recovered ") == std::string::npos)
                continue;
            std::stringstream text;
            text << std::ifstream(entry.path()).rdbuf();
            copies.push_back(entry.path().filename().string() + "\n" + text.str());
            std::filesystem::remove(entry.path());
        }
        return copies;
    }

    // The run changed its game and brought up what it was to, then ended at the request by
    // itself, with exit code 0 and nothing of its own on the terminal.
    static void ExpectEndedAtTheRequest(const Ended& ended, const char* what)
    {
        ASSERT_TRUE(ended.changed) << "the game did not change; " << ended.run.err;
        ASSERT_TRUE(ended.broughtUp) << "it did not show; " << ended.run.err;
        EXPECT_TRUE(ended.ended) << "it kept the program running";
        EXPECT_EQ(ended.run.signal, 0) << ended.run.err;
        EXPECT_EQ(ended.run.exitCode, 0) << ended.run.err;
        EXPECT_EQ(OwnOutput(ended.run.err), "") << "the program itself reports nothing";
        std::printf("%s: ended %.2f s after\n", what, ended.seconds);
    }

    // The next start says what became of the changes in a message box before its window shows;
    // the start after says nothing.
    void ExpectTheNextStartToSaySoOnce()
    {
        for (const bool told : {true, false}) {
            SCOPED_TRACE(told ? "next start" : "the start after");
            ProgramWindow message;
            ProgramWindow window;
            const ProgramRun next = RunProgram({}, m_work.Path(), [&](pid_t pid) {
                message = FindProgramDialog(pid, "Mivorel");
                if (!message.id.empty())
                    CloseProgramWindow(message.id);
                window = FindProgramWindow(pid);
                kill(pid, SIGTERM);
                if (!WaitUntilEnded(pid))
                    kill(pid, SIGKILL);
            });
            EXPECT_EQ(message.id.empty(), !told) << next.err;
            EXPECT_FALSE(window.id.empty()) << next.err;
            EXPECT_EQ(next.exitCode, 0) << next.err;
        }
    }

    std::filesystem::path RecoveredFolder() const
    {
        return std::filesystem::path(m_xdg.Root()) / "data/Mivorel/Recovered";
    }

    // The page that the Options sheet opens on, as the last run left it.
    static void OpenOptionsOn(int page)
    {
        SettingsStore store(ConfigFolder() + "/Registry");
        store.SetInt("Software\\Brackwin\\Mivorel2\\Settings", "ActiveOptionsTab", page);
        store.Flush();
    }

    TemporaryXdgFolders m_xdg;
    TemporaryFolder m_work;
    // The copies that the data folder cannot take go to the home folder, else the temporary
    // folder: these are the test's own.
    TemporaryFolder m_home;
    TemporaryFolder m_temporary;
    EnvironmentVariable m_homeVariable{"HOME", m_home.Path()};
    EnvironmentVariable m_temporaryVariable{"TMPDIR", m_temporary.Path()};
};

// Told to end with a changed game and a comment being typed, as a session's end tells it
// (SIGTERM at a logout, SIGHUP when the terminal closes, or its display going away with no
// session manager to tell it), the program asks nothing and ends at once; the change and the
// comment, which the edit holds in the program's own memory, are written as a recovery copy in
// the data folder, the user's file stays as it was, and the next start says where the copy is,
// once.
TEST_F(SessionEndTest, EveryEndOfTheSessionKeepsTheChangedGameAndTheCommentBeingTypedAsARecoveryCopy)
{
    REQUIRE_DISPLAY();
    const std::string original = "(;GM[1]FF[4]SZ[9];B[ee];W[cc])";
    std::ofstream(m_work / "changed.sgf") << original;
    const struct
    {
        const char* what;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"the display goes away", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ended ended = RunChangeAndEnd("changed.sgf", c.signal, {}, &TypeAComment);
        ASSERT_TRUE(ended.changed) << "the game did not change; " << ended.run.err;
        ASSERT_TRUE(ended.broughtUp) << "the comment did not show in " << PictureFile("session-end-comment.png");
        EXPECT_TRUE(ended.ended) << "the end waited on a question";
        EXPECT_EQ(ended.run.signal, 0) << ended.run.err;
        // The toolkit ends a run whose display has gone with its own exit code.
        if (c.signal != 0) {
            EXPECT_EQ(ended.run.exitCode, 0) << ended.run.err;
        }
        std::printf("%s: ended %.2f s after\n", c.what, ended.seconds);
        std::stringstream kept;
        kept << std::ifstream(m_work / "changed.sgf").rdbuf();
        EXPECT_EQ(kept.str(), original) << "the user's file is not written over";

        const std::vector<std::string> copies = TakeCopies(RecoveredFolder());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(copies[0].starts_with("changed (recovered ")) << copies[0];
        EXPECT_NE(copies[0].find("PL["), std::string::npos) << copies[0];
        EXPECT_NE(copies[0].find(";W[cc]"), std::string::npos) << copies[0];
        EXPECT_NE(copies[0].find(std::string("C[") + kTypedComment + "]"), std::string::npos) << copies[0];
        ExpectTheNextStartToSaySoOnce();
    }
}

// Told to end while the system's file chooser is up (File > Open's, and Save As's, which Save
// opens for a file of a format it does not write) or a popup menu (the board's, from a right
// click), the program answers the chooser as cancelled or closes the menu, ends within seconds
// without a crash and keeps the change as a recovery copy.
TEST_F(SessionEndTest, AnEndRequestWithAChooserOrAMenuUpClosesItAndEnds)
{
    REQUIRE_DISPLAY();
    std::filesystem::copy_file(std::filesystem::path(MIVOREL_SOURCE_DIR) / "tests/records/data/game.ugf",
                               m_work / "changed.ugf");
    std::ofstream(m_work / "changed.sgf") << "(;GM[1]FF[4]SZ[9];B[ee];W[cc])";
    const auto chooser = [](char key, const std::string& title) {
        return [key, title](pid_t pid, const ProgramWindow& window) {
            return PressControlKey(window.id, key) && !FindDialogOverWindow(pid, title).id.empty();
        };
    };
    // The board fills the right of the window.
    const BringUp boardMenu = [](pid_t pid, const ProgramWindow& window) {
        return ClickProgramWindow(window.id, window.width * 3 / 4, window.height / 2, 3) && !FindPopupMenu(pid).id.empty();
    };
    const struct
    {
        const char* what;
        const char* file;
        BringUp bringUp;
    } cases[] = {
        {"File > Open", "changed.sgf", chooser('o', "Open")},
        {"Save As", "changed.ugf", chooser('s', "Save As")},
        {"the board's menu", "changed.sgf", boardMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ended ended = RunChangeAndEnd(c.file, SIGTERM, {}, c.bringUp);
        ASSERT_NO_FATAL_FAILURE(ExpectEndedAtTheRequest(ended, c.what));
        const std::vector<std::string> copies = TakeCopies(RecoveredFolder());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(copies[0].starts_with("changed (recovered ")) << copies[0];
        EXPECT_NE(copies[0].find("PL["), std::string::npos) << copies[0];
        // Noted for the next start (whose message the test above follows): taken away, so
        // that the next case's start shows its window at once.
        EXPECT_TRUE(std::filesystem::remove(RecoveredFolder() / "recovered.txt"));
    }
}

// Opens Tools > Options, which opens on the page the last run left it on, takes the keyboard
// focus from the page's tab with tabs presses of Tab to one of its buttons and presses it;
// true once a dialog with the title shows over the sheet.
BringUp PressInOptions(int tabs, const std::string& title)
{
    return [tabs, title](pid_t pid, const ProgramWindow& window) {
        if (!PressKeys(window.id, {"Alt_L", "t"}) || FindPopupMenu(pid).id.empty() || !PressKeys(window.id, {"o"}))
            return false;
        const ProgramWindow sheet = FindDialogOverWindow(pid, "Options");
        for (int press = 0; !sheet.id.empty() && press < tabs; ++press)
            if (!PressKeys(sheet.id, {"Tab"}))
                return false;
        return !sheet.id.empty() && PressKeys(sheet.id, {"space"}) && !FindDialogOverWindow(pid, title).id.empty();
    };
}

// Told to end while a chooser or a message box waits over one of the program's own dialogs
// (the Options sheet's General page opens the system's chooser for the settings file, its
// Reset page asks whether to restore the factory defaults), the program ends each wait in
// turn, the innermost first, closes its window from the main loop and ends within seconds,
// keeping the change as a recovery copy. The next start is alone again: it opens its file in
// a window of its own.
TEST_F(SessionEndTest, AnEndRequestWithABoxOrAChooserOverAProgramDialogEndsEachWaitAndThenTheProgram)
{
    REQUIRE_DISPLAY();
    std::ofstream(m_work / "changed.sgf") << "(;GM[1]FF[4]SZ[9];B[ee];W[cc])";
    const struct
    {
        const char* what;
        int page;
        int tabs; // from the page's tab to its button
        const char* title;
    } cases[] = {
        {"the settings file's chooser", OptionsPropertySheet::GeneralPage, 3, "Save As"},
        {"the question before the factory defaults", OptionsPropertySheet::ResetPage, 4, "Mivorel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenOptionsOn(c.page);
        const Ended ended = RunChangeAndEnd("changed.sgf", SIGTERM, {}, PressInOptions(c.tabs, c.title));
        ASSERT_NO_FATAL_FAILURE(ExpectEndedAtTheRequest(ended, c.what));
        const std::vector<std::string> copies = TakeCopies(RecoveredFolder());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(copies[0].find("PL["), std::string::npos) << copies[0];

        ProgramWindow message;
        bool titled = false;
        const ProgramRun next = RunProgram({"changed.sgf"}, m_work.Path(), [&](pid_t pid) {
            message = FindProgramDialog(pid, "Mivorel");
            if (!message.id.empty())
                CloseProgramWindow(message.id);
            const ProgramWindow window = FindProgramWindow(pid);
            titled = !window.id.empty() && WaitForTitle(window.id, "changed.sgf - Mivorel");
            kill(pid, SIGTERM);
            if (!WaitUntilEnded(pid))
                kill(pid, SIGKILL);
        });
        EXPECT_FALSE(message.id.empty()) << "the next start says where the copy is; " << next.err;
        EXPECT_TRUE(titled) << "the next start opens its file itself; " << next.err;
        EXPECT_EQ(next.exitCode, 0) << next.err;
    }
}

// A data folder that cannot take the copy: read-only (mounted so, which root cannot write
// either), the copy goes to the home folder; refusing every file of that size (a full disk's
// write error, through a file-size limit on the program), no place takes it. Either way the
// terminal says so at once, and the next start says where the copy is or that the change was
// lost. Never silence.
TEST_F(SessionEndTest, ADataFolderThatRefusesTheCopyIsToldAtOnceAndAtTheNextStart)
{
    REQUIRE_DISPLAY();
    const std::string data = m_xdg.Root() + "/data/Mivorel";
    std::filesystem::create_directories(data);
    std::ofstream(m_work / "changed.sgf") << "(;GM[1]FF[4]SZ[9];B[ee];W[cc])";
    // Larger than the limit below, which the program's own files stay under.
    std::ofstream(m_work / "large.sgf") << "(;GM[1]FF[4]SZ[19]C[" << std::string(64 << 10, 'x') << "];B[pd];W[dd])";
    const struct
    {
        const char* what;
        const char* file;
        std::vector<std::string> confined;
        bool copied;                  // to the home folder; else no place takes it
        const char* reason;           // as the terminal gives it
    } cases[] = {
        {"a read-only data folder", "changed.sgf", {"--read-only", data}, true, "Read-only file system"},
        {"every file of that size refused", "large.sgf", {"--file-size-limit", "16384"}, false, "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> launcher = {MIVOREL_CONFINED_RUN};
        launcher.insert(launcher.end(), c.confined.begin(), c.confined.end());
        const Ended ended = RunChangeAndEnd(c.file, SIGTERM, launcher);
        // Without the right to mount (neither root nor user namespaces) that case cannot run;
        // under CI that is a failure, as a missing display is.
        if (ended.run.exitCode == 125) {
            if (std::getenv("CI"))
                ADD_FAILURE() << "the program cannot be confined here: " << ended.run.err;
            else
                std::printf("%s: not run, the program cannot be confined here: %s", c.what, ended.run.err.c_str());
            continue;
        }
        ASSERT_TRUE(ended.changed) << "the game did not change; " << ended.run.err;
        EXPECT_TRUE(ended.ended);
        EXPECT_EQ(ended.run.signal, 0) << ended.run.err;
        EXPECT_EQ(ended.run.exitCode, 0) << ended.run.err;
        EXPECT_TRUE(TakeCopies(RecoveredFolder()).empty());
        const std::vector<std::string> copies = TakeCopies(m_home.Path());
        EXPECT_EQ(copies.size(), c.copied ? 1u : 0u) << ended.run.err;
        EXPECT_TRUE(TakeCopies(m_temporary.Path()).empty());
        // The terminal names the data folder's reason, and the copy or the loss.
        const std::string& told = ended.run.err;
        EXPECT_NE(told.find("Mivorel: " + data + "/Recovered"), std::string::npos) << told;
        EXPECT_NE(told.find(c.reason), std::string::npos) << told;
        if (c.copied && !copies.empty()) {
            EXPECT_NE(told.find(m_home.Path() + "/" + copies[0].substr(0, copies[0].find('\n'))), std::string::npos)
                << told;
        }
        EXPECT_EQ(told.find("changes to these files are lost") != std::string::npos, !c.copied) << told;
        ExpectTheNextStartToSaySoOnce();
    }
}

// How a test freezes a running program.
enum class Freeze
{
    Stopped,    // the whole process, as SIGSTOP (a suspended job) stops it
    WindowStuck // its window's thread alone, as a long wait there would: its listener goes on
};

// Freezes the program pid (a child of this process) and waits until it is frozen; false when
// it cannot, with notAllowed set when the machine withholds the right to trace a thread.
bool FreezeProgram(pid_t pid, Freeze how, bool& notAllowed)
{
    if (how == Freeze::Stopped) {
        siginfo_t info{};
        return kill(pid, SIGSTOP) == 0 && waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WNOWAIT) == 0;
    }
    // The window's thread is the process's first; tracing it holds that thread alone.
    if (ptrace(PTRACE_SEIZE, pid, nullptr, nullptr) != 0) {
        notAllowed = errno == EPERM;
        return false;
    }
    int status = 0;
    return ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) == 0 && waitpid(pid, &status, __WALL) == pid;
}

void ThawProgram(pid_t pid, Freeze how)
{
    if (how == Freeze::Stopped)
        kill(pid, SIGCONT);
    else
        ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
}

// The tests of a start beside a running instance that does not answer: they type nothing, so
// they run on the shared display.
class StuckInstanceTest : public SessionEndTest
{
};

// A second start with a file beside a running instance that is stopped, or whose window is
// stuck while the rest of it still takes connections, does not hand its file to a window that
// would never open it, and does not end silently: within seconds it says that the running
// window does not answer and how to end it (naming its process), and opens the file in a
// window of its own.
TEST_F(StuckInstanceTest, ASecondStartBesideAFrozenInstanceOpensItsFileItselfAndSaysHowToEndTheOther)
{
    REQUIRE_DISPLAY();
    std::ofstream(m_work / "game.sgf") << "(;GM[1]FF[4]SZ[9];B[ee])";
    std::ofstream(m_work / "other.sgf") << "(;GM[1]FF[4]SZ[9];B[cc])";
    const struct
    {
        const char* what;
        Freeze how;
    } cases[] = {{"stopped", Freeze::Stopped}, {"its window stuck", Freeze::WindowStuck}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool frozen = false;
        bool notAllowed = false;
        pid_t running = 0;
        ProgramRun second;
        bool told = false;
        bool titled = false;
        const ProgramRun first = RunProgram({"game.sgf"}, m_work.Path(), [&](pid_t pid) {
            running = pid;
            frozen = !FindProgramWindow(pid).id.empty() && FreezeProgram(pid, c.how, notAllowed);
            if (frozen) {
                second = RunProgram({"other.sgf"}, m_work.Path(), [&](pid_t own) {
                    const ProgramWindow message = FindProgramDialog(own, "Mivorel");
                    told = !message.id.empty() && CloseProgramWindow(message.id);
                    const ProgramWindow window = FindProgramWindow(own);
                    titled = !window.id.empty() && WaitForTitle(window.id, "other.sgf - Mivorel");
                    kill(own, SIGTERM);
                    if (!WaitUntilEnded(own))
                        kill(own, SIGKILL);
                });
                ThawProgram(pid, c.how);
            }
            kill(pid, SIGTERM);
            if (!WaitUntilEnded(pid))
                kill(pid, SIGKILL);
        });
        // Under CI a machine that withholds the right is a failure, as a missing display is.
        if (notAllowed && !std::getenv("CI")) {
            std::printf("%s: not run, this machine does not let a test trace a thread\n", c.what);
            continue;
        }
        ASSERT_TRUE(frozen) << (notAllowed ? "tracing a thread is not allowed here; " : "") << first.err;
        EXPECT_TRUE(told) << "the second start says why it opens a window of its own; " << second.err;
        EXPECT_TRUE(titled) << "the second start opens its file itself; " << second.err;
        EXPECT_EQ(second.exitCode, 0) << second.err;
        EXPECT_NE(second.err.find("\"kill " + std::to_string(running) + "\""), std::string::npos) << second.err;
        EXPECT_EQ(first.exitCode, 0) << first.err;
    }
}

} // namespace
