// Failure reports in the main window's idle phase: each one opens the bug-report dialog, one
// per idle phase, until the user ticks "Stop reporting further problems" (even on Cancel).

#include "WindowTestSupport.h"

#include "app/window/MainFrame.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/DialogControls.h"
#include "foundation/Failure.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace {

// The bug report's error condition and its "Stop reporting further problems" box.
constexpr int kConditionId = 2141;
constexpr int kStopId = 2151;

class IdleReportsWindowTest : public MainWindowTest
{
};

TEST_F(IdleReportsWindowTest, EachFailureReportOpensTheBugReportOnceUntilStopIsTicked)
{
    m_frame = new MainFrame(wxRect(0, 0, 900, 700), false);
    m_frame->Show();
    Settle();
    std::vector<std::string> shown;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle().utf8_string(), "Mivorel Bug Report") << "only the bug report opens";
        auto* condition = dynamic_cast<wxTextCtrl*>(FindControl(dialog, kConditionId));
        shown.push_back(condition ? condition->GetValue().utf8_string() : "");
        // The second report: "Stop reporting further problems", then Cancel.
        auto* stop = dynamic_cast<wxCheckBox*>(FindControl(dialog, kStopId));
        EXPECT_NE(stop, nullptr);
        if (stop && shown.size() == 2)
            stop->SetValue(true);
        wxWindow* cancel = FindControl(dialog, 2);
        if (!cancel)
            return static_cast<int>(wxID_CANCEL);
        wxCommandEvent press(wxEVT_BUTTON, cancel->GetId());
        press.SetEventObject(cancel);
        cancel->HandleWindowEvent(press);
        return static_cast<int>(wxID_CANCEL);
    });
    ReportFailure(false, "first check failed", "one.cpp", 11);
    ReportFailure(false, "second check failed", "two.cpp", 22);
    ReportFailure(false, "third check failed", "three.cpp", 33);
    m_frame->Ui().OnIdle();
    EXPECT_EQ(shown.size(), 1u) << "one report per idle phase";
    for (int phase = 0; phase < 4; ++phase)
        m_frame->Ui().OnIdle();
    ASSERT_EQ(shown.size(), 2u) << "the third report comes after the stop";
    EXPECT_NE(shown[0].find("first check failed"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("second check failed"), std::string::npos) << shown[1];
    EXPECT_FALSE(TakePendingError()) << "the third was taken and passed over";
}

} // namespace
