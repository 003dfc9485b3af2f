// The wx application and screenshots of the window tests.

#include "WindowTestSupport.h"

#include "app/CommandIds.h"
#include "app/GoInit.h"
#include "app/HandlerDialogs.h"
#include "app/window/MainFrame.h"
#include "dialogs/AboutDialog.h"
#include "display/PngFile.h"
#include "display/window/BoardPane.h"
#include "RealInputLock.h"
#include "Utf8Text.h"
#include "foundation/Failure.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "platform/SettingsStore.h"
#include "engine/tactics/LifeArea.h"
#include "platform/gui/AssertHook.h"
#include "records/Node.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <mutex>

extern char** environ;

namespace {

// Guards g_assertions, which the assert hook fills and TakeWxAssertions empties.
std::mutex g_lock;
std::vector<std::string> g_assertions;
bool g_started = false;
// Remembers a failed start, so that later tests do not try to start wx again.
bool g_failed = false;

// Opens no window and runs no main loop; the tests handle events themselves through Settle and
// WaitFor.
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

bool StartWx()
{
    if (g_started || g_failed)
        return g_started;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        g_failed = true;
        return false;
    }
    // Installed before wx starts, so that assertions during the start are collected too.
    InstallWxAssertHook([](const std::string& text) {
        std::lock_guard guard(g_lock);
        g_assertions.push_back(text);
    });
    // The application object must be in place before wxEntryStart, which would otherwise have to
    // create one.
    wxApp::SetInstance(new TestApp);
    static int argc = 1;
    static char name[] = "test_window";
    static char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        g_failed = true;
        return false;
    }
    g_started = true;
    return true;
}

} // namespace

bool StartProgramModules()
{
    // The static's initializer runs once per process; later calls return the first result.
    static const bool started = [] {
        const bool ok = GoInit(WideString(u"/nonexistent/Language.tmx"), WideString(u"/nonexistent/GameInfo.tmx"), 9);
        // The pools that GoExit empties are made before it is registered, so that they are
        // destroyed only after it has run.
        GetNodePoolStats();
        FreeLifeAreaPools();
        std::atexit(&GoExit);
        return ok;
    }();
    return started;
}

std::vector<std::string> TakeWxAssertions()
{
    std::lock_guard guard(g_lock);
    std::vector<std::string> out;
    out.swap(g_assertions);
    return out;
}

void WindowTest::SetUp()
{
    if (!StartWx()) {
        if (std::getenv("CI"))
            FAIL() << "a window test needs a display (DISPLAY is not set or refused)";
        GTEST_SKIP() << "no display";
    }
    // Drops what was collected before this test, the start of wx included, so that TearDown blames
    // the test only for its own assertions.
    TakeWxAssertions();
}

void WindowTest::TearDown()
{
    for (const std::string& text : TakeWxAssertions())
        ADD_FAILURE() << "wx assertion: " << text;
}

// Counts the pixels whose colour on the screen differs from the expected picture, trying up to 20
// times until none does. The result is -1 when no attempt gave a screenshot of the expected size,
// otherwise the count of the last picture compared.
int WindowTest::ShownDifferences(wxWindow& top, BoardPane& board, const std::string& path,
                                 const std::function<PixelImage()>& expected, bool repaint)
{
    int different = -1;
    const RealInputLock raising; // a raised window takes the keyboard
    for (int attempt = 0; attempt < 20 && different != 0; ++attempt) {
        if (attempt > 0)
            wxMilliSleep(100);
        top.Raise();
        if (repaint)
            board.Refresh();
        // The qualified call runs wxWindow's own Update, whatever BoardPane declares under that
        // name.
        board.wxWindow::Update();
        // Asked for again at each attempt, after the painting, so that it follows the board's
        // present state.
        const PixelImage wanted = expected();
        PixelImage screen;
        std::string error;
        if (!Screenshot(board, path) || !ReadPng(path, screen, error) || screen.Width() != wanted.Width() ||
            screen.Height() != wanted.Height())
            continue;
        different = 0;
        for (int y = 0; y < screen.Height(); ++y)
            for (int x = 0; x < screen.Width(); ++x)
                different += (screen.At(x, y) & 0xFFFFFF) != (wanted.At(x, y) & 0xFFFFFF) ? 1 : 0;
    }
    return different;
}

// Handles events until the condition holds, for about five seconds of pauses (500 rounds of 10
// ms). The condition is asked again after it has held, so it must bear repeated calls.
bool WindowTest::WaitFor(const std::function<bool()>& condition)
{
    for (int round = 0; round < 500 && !condition(); ++round) {
        wxTheApp->Yield(true);
        if (!condition())
            wxMilliSleep(10);
    }
    return condition();
}

// Hands the press and release straight to the board's event handler at the middle of the point's
// rectangle (left 40 and right 60 give x 50). The real pointer does not move, so this needs no
// RealInputLock.
bool WindowTest::ClickBoardPoint(BoardPane& board, int point)
{
    PixelRect rect;
    if (!board.GetPointRect(point, rect))
        return false;
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        event.SetEventObject(&board);
        // The button counts as held during the press and as free during the release.
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        board.GetEventHandler()->ProcessEvent(event);
    }
    Settle();
    return true;
}

// Handling one event may queue others, so the queues are worked through 20 times. The active loop
// is looked up anew each time, since there may be none.
void WindowTest::Settle()
{
    for (int round = 0; round < 20; ++round) {
        wxTheApp->ProcessPendingEvents();
        while (wxEventLoopBase::GetActive() && wxEventLoopBase::GetActive()->Pending())
            wxEventLoopBase::GetActive()->Dispatch();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
}

// Tries up to 20 times, with 50 ms between tries, because the focus arrives through the display
// and another window may take it. False when the window never had it.
bool WindowTest::GiveFocus(wxWindow& top, wxWindow& window)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt > 0)
            wxMilliSleep(50);
        top.Raise();
        window.SetFocus();
        Settle();
        if (wxWindow::FindFocus() == &window)
            return true;
    }
    return false;
}

// A failure the program reports during a window test is the test's failure: the bug-report
// dialog is not shown (nobody would close it) and the report's text is the failure message.
class MainWindowTest::FailureReportsFail : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        auto* report = dynamic_cast<ReportBugDialog*>(dialog);
        // wxID_NONE lets any other dialog open as usual; another id, as below, becomes the
        // dialog's answer without its being shown.
        if (!report)
            return wxID_NONE;
        ADD_FAILURE() << "the program reported a failure: " << U8(report->errorCondition);
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

MainWindowTest::MainWindowTest() = default;

// Defined here, after FailureReportsFail is complete, because destroying m_failureReports needs
// the whole class.
MainWindowTest::~MainWindowTest() = default;

void MainWindowTest::SetUp()
{
    WindowTest::SetUp();
    // A skip or failure in the base's SetUp returns only from that function, so it has to be
    // checked here.
    if (IsSkipped() || HasFatalFailure())
        return;
    StartProgramModules();
    m_store = std::make_unique<SettingsStore>(m_xdg.Root() + "/Registry");
    m_options = std::make_unique<MivorelOptions>(*m_store);
    m_options->RegisterAll();
    // Empties the errors left from registering the options, so that the test does not meet them
    // later.
    while (TakePendingError()) {
    }
    m_failureReports = std::make_unique<FailureReportsFail>();
    m_failureReports->Register();
}

void MainWindowTest::TearDown()
{
    // Destroy may put off deleting a top-level window until idle time; Settle lets that happen
    // while the options still exist.
    if (m_frame) {
        m_frame->Destroy();
        Settle();
        m_frame = nullptr;
    }
    m_options.reset();
    // Null when SetUp returned early.
    if (m_failureReports)
        m_failureReports->Unregister();
    m_failureReports.reset();
    WindowTest::TearDown();
}

std::string MainWindowTest::WriteScratchFile(const std::string& name, const std::string& text)
{
    const std::string path = m_xdg.Root() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Runs the open-folder command with a script answering its dialog: the folder is filled in with
// every extra choice off, and a dialog of another kind is cancelled.
bool MainWindowTest::RunOpenFolder(const std::string& folder)
{
    m_frame->Ui().SetDialogScript([&folder](DialogData& data) {
        auto* open = DialogDataAs<OpenFolderData>(data);
        if (!open)
            return static_cast<int>(DialogAnswer::Cancel);
        open->folderPath = WideString(NarrowString(folder.c_str()), 65001);
        open->recurse = open->doFind = open->doLimit = open->doSave = false;
        return static_cast<int>(DialogAnswer::Ok);
    });
    const bool ran = m_frame->RunCommand(CommandId::OpenFolder, false);
    // The script refers to the caller's folder, so it must be gone before this returns.
    m_frame->Ui().SetDialogScript(nullptr);
    return ran;
}

// Cuts the window's rectangle out of a picture of the whole screen, so anything lying over the
// window is in it too.
bool WindowTest::Screenshot(wxWindow& window, const std::string& path)
{
    Settle();
    // The toolkit paints at its next frame, which the rounds above need not reach: what is
    // still to be painted is painted now.
    window.Refresh();
    window.Update();
    Settle();
    const wxRect rect = window.GetScreenRect();
    // A 400 x 300 window at 10, 20 gives "400x300+10+20".
    const std::string crop = std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" +
                             std::to_string(rect.x) + "+" + std::to_string(rect.y);
    // Always 8-bit RGB: left to itself, import writes a palette or grey PNG when the picture has
    // few colours (a pane not yet drawn, say), which the program's own PNG reader does not read.
    std::vector<std::string> words = {"import", "-silent", "-window", "root", "-crop", crop, "+repage", "PNG24:" + path};
    // The pointers lead into words, which must stay unchanged until the last spawn; the null ends
    // the list.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Another test's window may come and go on the shared display while the picture is taken,
    // which import reports as a failure: it is taken again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        pid_t child = -1;
        // A command that cannot be started is not tried again, unlike one that ran and failed.
        if (posix_spawnp(&child, "import", nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        int status = 0;
        if (waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return true;
        Settle();
    }
    return false;
}
