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
#include <wx/image.h>
#include <wx/init.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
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
// A further request came while the first was under way: the program ends as soon as the
// changes are kept, whatever still waits.
volatile std::sig_atomic_t g_endAtOnce = 0;
// The changes of this run have been written as recovery copies (or told lost).
volatile std::sig_atomic_t g_changesWritten = 0;

// How many looks in a row (ten a second while a request waits) may find no step to take
// towards closing the window: past them something waits that no answer ends, and the program
// ends without closing the window, its changes being kept. Looks, not time, so that a slow or
// busy machine, which looks less often, does not count as stuck.
constexpr int kMostLooksWithoutAStep = 50;

// Ends the process at once, the changes being kept: the window could not close. Async-signal-safe.
[[noreturn]] void EndAtOnce()
{
    constexpr char kText[] = "Mivorel: ended without closing its window; unsaved changes were kept as recovery copies.\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kText, sizeof kText - 1);
    _exit(1);
}

// A request to end (the session ends, the terminal closes, a kill): the window closes as if the
// user closed it, so that nothing of the run is lost. A second request, once the changes are
// kept, ends the program at once.
void OnTerminate(int)
{
    if (g_terminateAsked) {
        if (g_changesWritten)
            EndAtOnce();
        g_endAtOnce = 1;
    }
    g_terminateAsked = 1;
    g_terminate = 1;
    LoopWake::Poke();
}

// Whether the changes of this run have been kept as recovery copies already: an end request
// and the loss of the display may both come.
bool g_changesKept = false;

// Keeps the changed files as recovery copies, with the comment being typed: the edit holds it
// in the program's memory, so this needs no display.
void KeepChanges()
{
    if (g_changesKept)
        return;
    g_changesKept = true;
    if (auto* frame = dynamic_cast<MainFrame*>(wxTheApp->GetTopWindow()))
        frame->TakeCommentEdit();
    if (FileArray* files = FileArray::Get())
        WriteRecoveryCopies(*files, std::cerr);
    g_changesWritten = 1;
}

// Ends open message boxes, dialogs and choosers (as cancelled) and closes the main window.
// Nobody may be there to answer "Save changes?" (the session ends, the machine shuts down): the
// changed files are written as recovery copies instead, at once, and the window closes without
// asking. Each pass takes one step: the toolkit's own dialogs and menus are answered wherever
// they wait; a dialog of wx ends only while its own loop is the one that runs (innermost
// first), and the window closes only from the main loop itself, since a dialog's loop returns
// to the handler that opened it, which still holds the window and the dialog. Until those
// handlers have returned, each pass answers what they open next.
void CloseOnTermination(const ModalLoops& loops)
{
    static int looksWithoutAStep = 0;
    if (!g_terminate || !wxTheApp->GetTopWindow())
        return;
    KeepChanges();
    if (g_endAtOnce || ++looksWithoutAStep > kMostLooksWithoutAStep)
        EndAtOnce();
    CancelToolkitWaits();
    if (wxDialog* dialog = loops.CurrentDialog()) {
        looksWithoutAStep = 0;
        dialog->EndModal(wxID_CANCEL);
        // The next step as soon as the loop below runs again.
        LoopWake::Poke();
        return;
    }
    if (!loops.InMainLoop())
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

// How long a later start's request waits for the window's loop to take it. Shorter than the
// later start waits for the answer, so that a path the window did not take in time is
// withdrawn before that start gives up and opens it itself.
constexpr std::chrono::seconds kWindowAnswerTime{3};

struct HandOver
{
    std::string path;
    enum class State
    {
        Waiting,
        Taken,
        Refused
    } state = State::Waiting;
};

std::mutex g_handOverLock;
std::condition_variable g_handOverAnswered;
// The requests of the listener's thread that wait for the window; each lives on that thread's
// stack until it is answered or withdrawn.
std::vector<HandOver*> g_handOversWaiting;
// The window's loop has ended: requests are refused at once.
bool g_windowGone = false;

// Answers the waiting requests from the window's loop: taken into paths (to open once the
// window can), or refused when the window is ending.
void AnswerHandOvers(bool take, std::vector<std::string>& paths)
{
    std::lock_guard guard(g_handOverLock);
    for (HandOver* request : g_handOversWaiting) {
        request->state = take ? HandOver::State::Taken : HandOver::State::Refused;
        if (take)
            paths.push_back(request->path);
    }
    g_handOversWaiting.clear();
    g_handOverAnswered.notify_all();
}

// Refuses the requests that wait and those that come later, so that ending the listener does
// not wait for them.
void RefuseHandOversFromNowOn()
{
    {
        std::lock_guard guard(g_handOverLock);
        g_windowGone = true;
    }
    std::vector<std::string> none;
    AnswerHandOvers(false, none);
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
        m_loops = std::make_unique<ModalLoops>();
        auto* frame = new MainFrame(MainFrame::StartPlacement(), GetOption(Opt::IsMaximized) != 0);
        SetTopWindow(frame);
        // The check runs when a request to end or a handed-over path wakes the loop, in
        // whichever loop runs; while a request to end waits for the dialogs' loops to return,
        // or paths wait for the window to open them, the timer looks again ten times a second.
        // An idle phase follows, as after any event: a window closed is deleted there, and the
        // loop ends with the last one.
        const auto check = [this, frame] {
            CloseOnTermination(*m_loops);
            const bool windowOpen = wxTheApp->GetTopWindow() == frame && !frame->IsBeingDeleted();
            AnswerHandOvers(windowOpen && !TerminationRequested(), m_handedOver);
            if (m_opensHandOvers && windowOpen && m_loops->InMainLoop())
                OpenHandedOver(*frame);
            if (!g_terminate && m_handedOver.empty())
                m_terminateCheck.Stop();
            else if (!m_terminateCheck.IsRunning())
                m_terminateCheck.Start(100);
            wxWakeUpIdle();
        };
        m_wake = std::make_unique<LoopWake>(check);
        m_terminateCheck.Bind(wxEVT_TIMER, [check](wxTimerEvent&) { check(); });
        // Requests that came before the loop could be woken.
        LoopWake::Poke();
        std::signal(SIGTERM, &OnTerminate);
        EndOnSignal(SIGINT);
        EndOnSignal(SIGHUP);
        // With the display gone nothing can be closed or asked: the changes are kept from the
        // program's memory alone before the toolkit ends the process.
        CallWhenDisplayLost(&KeepChanges);
        if (!m_options.filePath.empty())
            frame->OpenCommandLineFile(m_options.filePath, m_options.moveNumber);
        // Changes that the last run wrote as recovery copies when it had to end: the user
        // hears where they are, as of a damaged file, before the window shows.
        if (const std::vector<RecoveryCopy> recovered = TakeRecoveryNotes(); !recovered.empty())
            frame->Ui().ShowMessageText(RecoveryMessage(recovered), MsgBox::InformationIcon);
        if (!m_options.startMessage.empty())
            frame->Ui().ShowMessageText(WideString(m_options.startMessage.c_str()), MsgBox::WarningIcon);
        frame->Show();
        frame->Ui().RefreshViews();
        frame->Raise();
        m_opensHandOvers = m_options.takeHandOvers;
        // Paths taken while the window was being made.
        LoopWake::Poke();
        return true;
    }

    int OnExit() override
    {
        m_terminateCheck.Stop();
        m_wake.reset();
        if (m_options.takeHandOvers) {
            RefuseHandOversFromNowOn();
            EndSingleInstance();
        }
        m_loops.reset();
        SetBusyCursorDisplay(nullptr);
        return wxApp::OnExit();
    }

private:
    // The paths from later starts, in the order they came: opened like the command line's,
    // and the window comes forward. Only from the main loop, so that opening one never runs
    // inside another's wait for an answer.
    void OpenHandedOver(MainFrame& frame)
    {
        std::vector<std::string> paths;
        paths.swap(m_handedOver);
        for (const std::string& path : paths) {
            if (!path.empty())
                frame.OpenCommandLineFile(path, 0);
            frame.Raise();
        }
    }

    WindowRunOptions m_options;
    bool m_glSettingIsOurs;
    std::unique_ptr<ModalLoops> m_loops;
    // Runs the check of requests to end and of the paths handed over.
    std::unique_ptr<LoopWake> m_wake;
    wxTimer m_terminateCheck;
    // The paths taken from later starts, not yet opened.
    std::vector<std::string> m_handedOver;
    bool m_opensHandOvers = false;
    WindowBusyCursor m_busyCursor;
};

} // namespace

bool HandOverToWindow(const std::string& path)
{
    if (TerminationRequested())
        return false;
    HandOver request{path};
    std::unique_lock guard(g_handOverLock);
    if (g_windowGone)
        return false;
    g_handOversWaiting.push_back(&request);
    LoopWake::Poke();
    if (!g_handOverAnswered.wait_for(guard, kWindowAnswerTime,
                                     [&request] { return request.state != HandOver::State::Waiting; }))
        std::erase(g_handOversWaiting, &request);
    return request.state == HandOver::State::Taken;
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
