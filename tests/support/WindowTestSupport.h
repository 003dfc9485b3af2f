// What the window tests share: one wx application for the test process on the X display
// (the tests run under Xvfb), a fixture that skips a window test without a display (and fails
// it when CI is set), fails it for every wx assertion, and screenshots of windows taken from
// the X server with ImageMagick's import.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/TemporaryFolders.h"

class BoardPane;
class PixelImage;
class MainFrame;
class MivorelOptions;
class SettingsStore;
class wxWindow;

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the event loop until nothing is pending (paints, sizes, idle events).
    static void Settle();
    // Saves the window's screen rectangle as a PNG file; false when that failed. A test that
    // reads the picture back to check it runs alone on the display: its fixture's name ends in
    // ScreenTest (scripts/run-tests).
    static bool Screenshot(wxWindow& window, const std::string& path);
    // Gives window the keyboard: its top-level window top comes to the top and window takes
    // the focus. Another test program's window may take the keyboard for a moment, so this is
    // tried again a bounded number of times; the caller holds the display's RealInputLock.
    static bool GiveFocus(wxWindow& top, wxWindow& window);
    // Clicks the middle of point on the board as a user does, a press and a release, then
    // settles. The point's place is read just before and the two events go together: a layout
    // that moves the board while events wait (a pane shown, a band sized) cannot put the
    // release on another point. False when the point is not shown.
    static bool ClickBoardPoint(BoardPane& board, int point);
    // Runs the event loop until condition holds, for a bounded number of rounds (about five
    // seconds at the least); answers whether it holds.
    static bool WaitFor(const std::function<bool()>& condition);
    // How many pixels of the board pane, as the X server shows it after a paint (of the whole
    // pane when repaint), differ from expected(), the picture at the pane's size of that moment;
    // -1 when no picture could be taken. The screenshot goes to path. Other tests' windows on
    // the display may lie over it for a moment, and on a busy machine the server may expose or
    // resize the window some time after the program asked for it, so top comes to the top and
    // the pane is taken again until it matches or twenty tries have passed. A test that uses it
    // runs alone on the display: its fixture's name ends in ScreenTest (scripts/run-tests).
    static int ShownDifferences(wxWindow& top, BoardPane& board, const std::string& path,
                                const std::function<PixelImage()>& expected, bool repaint);
};

// A window test of the main window: the program's modules started, the options in a settings
// store of scratch XDG folders, no failure queued from earlier tests, and the window a test
// makes in m_frame destroyed at its end.
class MainWindowTest : public WindowTest
{
protected:
    MainWindowTest();
    ~MainWindowTest() override;
    void SetUp() override;
    void TearDown() override;

    // Writes text as the file name in the scratch folder and answers its path.
    std::string WriteScratchFile(const std::string& name, const std::string& text);
    // File > Open Folder with folder typed into its dialog, as a user fills it in: that folder
    // alone, nothing found, limited or saved. Answers the command's own answer.
    bool RunOpenFolder(const std::string& folder);

    TemporaryXdgFolders m_xdg;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<MivorelOptions> m_options;
    MainFrame* m_frame = nullptr;

private:
    class FailureReportsFail;
    std::unique_ptr<FailureReportsFail> m_failureReports;
};

// Starts the program's modules (GoInit) once per process, as the program does before its
// first window, and registers their release (GoExit) for the process's exit, so that what they
// hold at the end is not taken for a leak. False when start-up failed.
bool StartProgramModules();

// The wx assertions seen since the last call.
std::vector<std::string> TakeWxAssertions();
