// Real input through the X server (wxUIActionSimulator) does to a dialog what the driver does:
// a click into an edit, typing over its text, a click on a check box and Enter for the default
// button end the dialog with OK and the typed values saved, as the driver's steps do.

#include "DialogDriver.h"
#include "DialogScreenshot.h"
#include "PointerWindow.h"
#include "WindowTestSupport.h"

#include "dialogs/MivorelDialog.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"

#include <functional>
#include <optional>


#include <wx/display.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace {

enum : int
{
    kInputDialogId = 9990,
    kInputLabel = 9991,
    kInputEdit = 9992,
    kInputCheck = 9993,
};

const DialogControlTemplate kInputControls[] = {
    {kInputLabel, ControlKind::Label, 0, "Count:"},
    {kInputEdit, ControlKind::Edit, 0, ""},
    {kInputCheck, ControlKind::CheckBox, 0, "Keep it"},
    {1, ControlKind::DefaultButton, 0, "OK"},
    {2, ControlKind::Button, 0, "Cancel"},
};
const DialogTemplate kInputTemplate = {kInputDialogId, "Real input", kInputControls, int(std::size(kInputControls))};

class InputDialog : public MivorelDialogImpl<InputDialog>
{
public:
    static constexpr int IDD = kInputDialogId;
    explicit InputDialog(UserInterface& owner) : MivorelDialogImpl(owner, &kInputTemplate) {}

    int count = 50;
    int keep = 0;
    int textEvents = 0;
    int checkEvents = 0;

protected:
    void LayoutDialog() override
    {
        using namespace BoxLayout;
        WxLayoutSurface surface(*this);
        TopBox top(surface, IDD, true);
        RowsBox fields(&top);
        ColsBox row(&fields);
        StaticBox label(&row, kInputLabel);
        EditBox edit(&row, kInputEdit, 40);
        CheckBox check(&fields, kInputCheck);
        AlignRowsBox buttons(&top);
        ButtonBox ok(&buttons, 1);
        ButtonBox cancel(&buttons, 2);
        top.DoLayout(true);
        OnCommand(kInputEdit, wxEVT_TEXT, "OnCountChanged", [this] { ++textEvents; });
        OnCommand(kInputCheck, wxEVT_CHECKBOX, "OnKeepChanged", [this] { ++checkEvents; });
    }
    void Exchange(ExchangeList& list) override
    {
        list.Int(kInputEdit, count, 1, 100);
        list.Check(kInputCheck, keep);
    }
};

wxPoint CentreOf(wxWindow& control)
{
    return control.GetScreenRect().GetPosition() + control.GetSize() / 2;
}

// Sends the input once the pointer is over the dialog itself: other tests' windows share the
// display, and keys go to the window under the pointer.
void SendRealInput(InputDialog& dialog, std::string& problem)
{
    // The bottom left-hand corner is away from the other tests' frames and centred dialogs.
    const wxRect screen = wxGetClientDisplayRect();
    dialog.Move(screen.GetLeft(), screen.GetBottom() - dialog.GetSize().y);
    // Input is sent only to a window that the server shows as drawn.
    problem = ShootDialog(dialog, "real-input");
    if (!problem.empty()) {
        dialog.EndModal(wxID_CANCEL);
        return;
    }
    wxUIActionSimulator input;
    // Runs the loop until the condition holds, a bounded number of times.
    auto waitFor = [](const std::function<bool()>& condition) {
        for (int round = 0; round < 100 && !condition(); ++round) {
            wxTheApp->Yield(true);
            if (!condition())
                wxMilliSleep(10);
        }
        return condition();
    };
    // Moves the pointer to the control and gives the dialog the keyboard, once no other
    // window is over it there; false when one stayed.
    auto pointAt = [&](int controlId) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            dialog.Raise();
            input.MouseMove(CentreOf(*dialog.Control(controlId)));
            if (FocusTopWindowAtPointer("Real input") && waitFor([&] { return dialog.IsActive(); }))
                return true;
            wxMilliSleep(20);
        }
        problem = "another window stayed over the dialog";
        dialog.EndModal(wxID_CANCEL);
        return false;
    };
    auto* edit = static_cast<wxTextCtrl*>(dialog.Control(kInputEdit));
    // Another test's window may take the keyboard while the keys are on their way: the typing
    // is repeated until the edit shows it.
    for (int attempt = 0; attempt < 3 && edit->GetValue() != "42"; ++attempt) {
        if (!pointAt(kInputEdit))
            return;
        input.MouseClick();
        input.Char('a', wxMOD_CONTROL);
        input.Text("42");
        waitFor([&] { return edit->GetValue() == "42"; });
    }
    if (!pointAt(kInputCheck))
        return;
    input.MouseClick();
    waitFor([&] { return dialog.checkEvents > 0; });
    for (int attempt = 0; attempt < 3 && dialog.IsModal(); ++attempt) {
        if (!pointAt(kInputCheck))
            return;
        input.Char(WXK_RETURN);
        waitFor([&] { return !dialog.IsModal(); });
    }
}

class RealInputTest : public WindowTest
{
};

TEST_F(RealInputTest, ClicksTypingAndEnterDoWhatTheDriversStepsDo)
{
    const struct
    {
        const char* how;
        bool real;
    } ways[] = {{"the driver's steps", false}, {"input through the X server", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        DialogTestUserInterface ui;
        InputDialog dialog(ui);
        DialogDriver driver;
        std::string problem;
        // Should real input go astray, the dialog is cancelled after a while, so that the test
        // ends; a dialog that does what it should has ended long before.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (dialog.IsModal()) {
                problem = "the dialog did not end";
                dialog.EndModal(wxID_CANCEL);
            }
        });
        std::optional<RealInputLock> pointer;
        if (way.real) {
            pointer.emplace();
            // The dialog's own loop runs, and the input is sent from inside it.
            wxTheApp->CallAfter([&] { SendRealInput(dialog, problem); });
            guard.StartOnce(20000);
        } else {
            driver.Type(kInputEdit, "42").Click(kInputCheck).Click(1);
            ui.SetDriver(&driver);
        }
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(problem, "");
        EXPECT_TRUE(driver.Problems().empty());
        EXPECT_EQ(dialog.count, 42);
        EXPECT_EQ(dialog.keep, 1);
        EXPECT_GE(dialog.textEvents, 1);
        EXPECT_EQ(dialog.checkEvents, 1);
        EXPECT_TRUE(ui.Messages().empty());
    }
}

} // namespace
