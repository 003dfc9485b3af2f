// The progress window with its clock and memory status injected: late showing, repaints,
// the bar, Cancel, the low-memory question, and the other windows without input meanwhile.

#include "DialogDriver.h"
#include "WindowTestSupport.h"

#include "dialogs/FileProgressDialog.h"
#include "foundation/Clock.h"

#include <functional>

#include <wx/frame.h>
#include <wx/gauge.h>

namespace {

// Runs the progress window on a clock that stands still until a test adds to this variable. The
// fixture installs it before a progress object is built; cases about the window move it on by
// ShowAfterMs, or just short of it, and then make a call that may bring the window up.
// ProbedProgress replaces the repaint and memory hooks, so results come from its counter, from the
// window's controls and from the messages kept by the test interface.
int g_progressClock = 0;

// Counts repaints and answers the memory question as the test sets it.
class ProbedProgress : public FileProgressDialogImpl
{
public:
    using FileProgressDialogImpl::FileProgressDialogImpl;
    int repaints = 0;
    bool memoryLow = false;

protected:
    void Repaint() override
    {
        ++repaints;
        FileProgressDialogImpl::Repaint();
    }
    bool IsMemoryLow() const override { return memoryLow; }
};

class FileProgressDialogTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Starting at 1000 shows that the delay counts from the construction of the progress
        // object: counted from zero, the window would be due at once.
        g_progressClock = 1000;
        SetClockSource([] { return g_progressClock; });
    }
    void TearDown() override
    {
        SetClockSource(nullptr);
        WindowTest::TearDown();
    }
    // Needs a window on screen: Window() is null until one is shown, so call this after moving the
    // clock and making an update.
    static int Bar(ProbedProgress& progress)
    {
        return static_cast<wxGauge*>(progress.Window()->Control(FileProgressDialogWindow::BarId))->GetValue();
    }
    // Sends the click straight to the button and returns once it is handled, since no event loop
    // is running here to deliver a queued one.
    static void ClickCancel(ProbedProgress& progress)
    {
        wxWindow* cancel = progress.Window()->Control(2);
        wxCommandEvent click(wxEVT_BUTTON, cancel->GetId());
        click.SetEventObject(cancel);
        cancel->HandleWindowEvent(click);
    }
};

TEST_F(FileProgressDialogTest, EdgeCasesAsOneTable)
{
    const struct
    {
        const char* what;
        // Drives a progress window; answers the figure in question.
        std::function<int(DialogTestUserInterface&, ProbedProgress&)> run;
        int expected;
    } cases[] = {
        {"no window within 600 ms", [](DialogTestUserInterface&, ProbedProgress& p) {
             // One millisecond short of the limit. A null window gives 1, and a poll answering
             // true would add 10.
             g_progressClock += FileProgressDialogImpl::ShowAfterMs - 1;
             p.SetText(WideString(u"a.sgf"));
             p.SetProgress(1, 2, 0);
             return (p.Window() == nullptr) + 10 * p.PollCancel();
         }, 1},
        {"the same text twice repaints once", [](DialogTestUserInterface&, ProbedProgress& p) {
             g_progressClock += FileProgressDialogImpl::ShowAfterMs;
             p.SetText(WideString(u"a.sgf"));
             // Drops the repaints made by showing the window and its first text.
             p.repaints = 0;
             p.SetText(WideString(u"b.sgf"));
             p.SetText(WideString(u"b.sgf"));
             return p.repaints;
         }, 1},
        {"3 of 10 and 50 extra show 35", [](DialogTestUserInterface&, ProbedProgress& p) {
             g_progressClock += FileProgressDialogImpl::ShowAfterMs;
             // The extra counts in hundredths of one item: 3.5 of 10 is 35 percent.
             p.SetProgress(3, 10, 50);
             return Bar(p);
         }, 35},
        {"a count of 0 shows 0", [](DialogTestUserInterface&, ProbedProgress& p) {
             g_progressClock += FileProgressDialogImpl::ShowAfterMs;
             p.SetProgress(3, 10, 50);
             // The bar stands at 35 by now, so the 0 has to come from this call.
             p.SetProgress(5, 0, 7);
             return Bar(p);
         }, 0},
        {"Cancel keeps the window; the next poll answers true", [](DialogTestUserInterface&, ProbedProgress& p) {
             g_progressClock += FileProgressDialogImpl::ShowAfterMs;
             p.SetText(WideString(u"a.sgf"));
             const bool before = p.PollCancel();
             ClickCancel(p);
             // No cancel before the click gives 0, the window still shown gives 10 and the poll
             // after the click 1, together 11.
             return 100 * before + 10 * (p.Window() && p.Window()->IsShown()) + p.PollCancel();
         }, 11},
        {"Cancel is seen by CheckCancel too", [](DialogTestUserInterface&, ProbedProgress& p) {
             g_progressClock += FileProgressDialogImpl::ShowAfterMs;
             p.SetText(WideString(u"a.sgf"));
             ClickCancel(p);
             return int(p.CheckCancel());
         }, 1},
        {"low memory asks once even when the answer is OK", [](DialogTestUserInterface& ui, ProbedProgress& p) {
             p.memoryLow = true;
             const bool first = p.CheckCancel();
             const bool second = p.CheckCancel();
             // Two false answers and one question make 1; asking again would make 2.
             return 100 * first + 10 * second + int(ui.MessageIds().size());
         }, 1},
        {"low memory answered Cancel cancels", [](DialogTestUserInterface& ui, ProbedProgress& p) {
             p.memoryLow = true;
             ui.QueueAnswer(2);
             return int(p.CheckCancel());
         }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh interface and progress object, but the clock runs on from the
        // last case, so cases add to it instead of setting it.
        DialogTestUserInterface ui;
        ProbedProgress progress(ui, WideString(u"Opening Games..."));
        EXPECT_EQ(c.run(ui, progress), c.expected);
    }
}

// While the window shows, the other windows take no input; they take it again once it goes.
TEST_F(FileProgressDialogTest, OtherWindowsTakeNoInputWhileItShows)
{
    auto* other = new wxFrame(nullptr, wxID_ANY, "other");
    other->Show();
    {
        DialogTestUserInterface ui;
        ProbedProgress progress(ui, WideString(u"Saving..."));
        g_progressClock += FileProgressDialogImpl::ShowAfterMs;
        progress.SetText(WideString(u"b.sgf"));
        ASSERT_NE(progress.Window(), nullptr);
        EXPECT_EQ(progress.Window()->GetTitle(), "Saving...");
        EXPECT_FALSE(other->IsEnabled());
        EXPECT_TRUE(progress.Window()->IsEnabled());
    }
    // The progress object went out of scope with the block above, which gave the frame its input
    // back.
    EXPECT_TRUE(other->IsEnabled());
    other->Destroy();
}

} // namespace
