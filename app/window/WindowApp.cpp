// The wx application of the main window.

#include "app/window/WindowApp.h"

#include <wx/log.h>

#include "app/RecoveryCopies.h"
#include "app/window/MainFrame.h"
#include "app/window/WindowBusyCursor.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "foundation/SingleInstance.h"
#include "library/FileArray.h"
#include "platform/gui/AssertHook.h"
#include "platform/gui/LoopWake.h"
#include "platform/gui/SessionEnd.h"
#include "platform/gui/WxText.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// A request to end that the window has still to act on, and whether one ever came. The window
// may close while long work in its thread is under way (the check runs from the work's own
// progress dialog): that work still has to stop, so the second stays set.
volatile std::sig_atomic_t g_terminate = 0;
volatile std::sig_atomic_t g_terminateAsked = 0;

// A request to end (the session ends, the terminal closes, a kill): the window closes as if the
// user closed it, so that nothing of the run is lost.
void OnTerminate(int)
{
    g_terminateAsked = 1;
    g_terminate = 1;
    LoopWake::Poke();
}

// Whether the changes of this run have been kept as recovery copies already: an end request
// and the loss of the display may both come.
bool g_changesKept = false;

void KeepChanges()
{
    if (g_changesKept)
        return;
    g_changesKept = true;
    if (FileArray* files = FileArray::Get())
        WriteRecoveryCopies(*files, std::cerr);
}

// Ends open message boxes, dialogs and choosers (as cancelled) and closes the main window.
// Nobody may be there to answer "Save changes?" (the session ends, the machine shuts down): the
// changed files are written as recovery copies instead, at once, and the window closes without
// asking. It closes only from the main loop itself: a dialog's loop returns to the handler
// that opened it, which still holds the window and the dialog (on its stack, a child of the
// window); until those handlers have returned, each check answers what they open next.
void CloseOnTermination()
{
    if (!g_terminate || !wxTheApp->GetTopWindow())
        return;
    if (!g_changesKept) {
        if (auto* frame = dynamic_cast<MainFrame*>(wxTheApp->GetTopWindow()))
            frame->TakeCommentEdit();
        KeepChanges();
    }
    CancelToolkitWaits();
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    }
    if (InNestedEventLoop())
        return;
    g_terminate = 0;
    wxTheApp->GetTopWindow()->Close(true);
}

// Takes the signal as an end request, unless the program was started to ignore it (nohup
// keeps a run going when its terminal closes).
void EndOnSignal(int signal)
{
    struct sigaction current = {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
        return;
    std::signal(signal, &OnTerminate);
}

} // namespace

bool TerminationRequested()
{
    return g_terminateAsked != 0;
}

namespace {

std::mutex g_handOverLock;
std::vector<std::string> g_handedOver;

bool HandOversWait()
{
    std::lock_guard guard(g_handOverLock);
    return !g_handedOver.empty();
}

bool ModalDialogRuns()
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal())
            return true;
    }
    return false;
}

// The paths from later starts, in the order they came: opened like the command line's, and
// the window comes forward. They wait while a message or dialog is open, so that opening one
// never runs inside another's wait for an answer.
void OpenHandedOver(MainFrame& frame)
{
    if (ModalDialogRuns())
        return;
    std::vector<std::string> paths;
    {
        std::lock_guard guard(g_handOverLock);
        paths.swap(g_handedOver);
    }
    for (const std::string& path : paths) {
        if (!path.empty())
            frame.OpenCommandLineFile(path, 0);
        frame.Raise();
    }
}

// The windows draw through cairo alone, so the toolkit need not load the OpenGL driver when
// it opens the display: with a software renderer that is a third of the start's work. Set only
// while the toolkit starts (a user's own setting stays), so that the programs this one starts
// (an engine, a viewer for an exported file) do not inherit it.
constexpr const char* kToolkitGl = "GDK_GL";

bool KeepToolkitFromOpenGl()
{
    if (std::getenv(kToolkitGl))
        return false;
    return setenv(kToolkitGl, "disable", 0) == 0;
}

class MivorelApp : public wxApp
{
public:
    MivorelApp(const WindowRunOptions& options, bool glSettingIsOurs)
        : m_options(options), m_glSettingIsOurs(glSettingIsOurs)
    {
    }

    bool OnInit() override
    {
        if (m_glSettingIsOurs)
            unsetenv(kToolkitGl);
        // A wx assertion is a fault of the program: it is reported, never a dialog.
        InstallWxAssertHook([](const std::string& text) {
            ReportFailure(false, text.c_str(), __FILE__, __LINE__);
        });
        // The display is there: the toolkit's messages show in the window's way again.
        delete wxLog::SetActiveTarget(nullptr);
        wxInitAllImageHandlers();
        SetBusyCursorDisplay(&m_busyCursor);
        const wxRect screen = wxDisplay(0u).GetGeometry();
        wxRect placement(GetOption(Opt::WindowX), GetOption(Opt::WindowY), GetOption(Opt::WindowW),
                         GetOption(Opt::WindowH));
        if (placement.width < 200 || placement.height < 150 || !screen.Intersects(placement))
            placement = wxRect(screen.x + 40, screen.y + 40, screen.width * 4 / 5, screen.height * 4 / 5);
        auto* frame = new MainFrame(placement, GetOption(Opt::IsMaximized) != 0);
        SetTopWindow(frame);
        // The check runs when a request to end or a handed-over path wakes the loop; while a
        // request to end waits for the dialogs' loops to return, or a message or dialog keeps
        // paths waiting, the timer looks again ten times a second. An idle phase follows, as
        // after any event: a window closed is deleted there, and the loop ends with the last one.
        const auto check = [this, frame] {
            CloseOnTermination();
            if (m_opensHandOvers && wxTheApp->GetTopWindow() == frame && !frame->IsBeingDeleted())
                OpenHandedOver(*frame);
            if (!g_terminate && (!m_opensHandOvers || !HandOversWait()))
                m_terminateCheck.Stop();
            else if (!m_terminateCheck.IsRunning())
                m_terminateCheck.Start(100);
            wxWakeUpIdle();
        };
        m_wake = std::make_unique<LoopWake>(check);
        m_terminateCheck.Bind(wxEVT_TIMER, [check](wxTimerEvent&) { check(); });
        std::signal(SIGTERM, &OnTerminate);
        EndOnSignal(SIGINT);
        EndOnSignal(SIGHUP);
        // With the display gone nothing can be closed or asked: the changes are kept from the
        // records alone before the toolkit ends the process.
        CallWhenDisplayLost(&KeepChanges);
        if (!m_options.filePath.empty())
            frame->OpenCommandLineFile(m_options.filePath, m_options.moveNumber);
        // Changes that the last run wrote as recovery copies when it had to end: the user
        // hears where they are, as of a damaged file, before the window shows.
        if (const std::vector<RecoveryCopy> recovered = TakeRecoveryNotes(); !recovered.empty())
            frame->Ui().ShowMessageText(RecoveryMessage(recovered), MsgBox::InformationIcon);
        frame->Show();
        frame->Ui().RefreshViews();
        frame->Raise();
        m_opensHandOvers = m_options.takeHandOvers;
        // Paths handed over while the window was being made.
        LoopWake::Poke();
        return true;
    }

    int OnExit() override
    {
        m_terminateCheck.Stop();
        m_wake.reset();
        if (m_options.takeHandOvers)
            EndSingleInstance();
        SetBusyCursorDisplay(nullptr);
        return wxApp::OnExit();
    }

private:
    WindowRunOptions m_options;
    bool m_glSettingIsOurs;
    // Runs the check of requests to end and of the paths handed over, once the window shows.
    std::unique_ptr<LoopWake> m_wake;
    wxTimer m_terminateCheck;
    bool m_opensHandOvers = false;
    WindowBusyCursor m_busyCursor;
};

} // namespace

void QueueHandedOverPath(const std::string& path)
{
    {
        std::lock_guard guard(g_handOverLock);
        g_handedOver.push_back(path);
    }
    LoopWake::Poke();
}

void ShowMessageWithoutWindow(int argc, char** argv, const std::u16string& text)
{
    constexpr int kCaption = 128;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        wxEntryCleanup();
        return;
    }
    {
        const WideString caption(kCaption);
        wxMessageDialog box(nullptr, ToWx(text),
                            ToWx(std::u16string_view(caption.Data(), static_cast<size_t>(caption.Length()))),
                            wxOK | wxICON_ERROR);
        box.ShowModal();
    }
    wxEntryCleanup();
}

int RunMainWindow(int argc, char** argv, const WindowRunOptions& options)
{
    const bool glSettingIsOurs = KeepToolkitFromOpenGl();
    wxApp::SetInstance(new MivorelApp(options, glSettingIsOurs));
    // Until the toolkit has a display, its complaints go to the terminal: a message box
    // without a display would end the program with the toolkit's own error.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const int code = wxEntry(argc, argv);
    return code;
}
