// The settings dialogs in the main window: "Print Setup..." runs the print setup dialog over
// the window, and the font set-up gives the comment pane and the tool bands the text sizes of
// the font options.

#include "DialogDriver.h"
#include "WindowTestSupport.h"

#include "app/window/MainFrame.h"
#include "foundation/Options.h"
#include "platform/gui/ToolStrip.h"

#include <wx/dialog.h>

namespace {

// Opens a real main frame for each test and checks that settings take effect in it. One test sends
// a menu command, answers the resulting dialog through a modal runner installed on the frame, then
// reads the options back. The other sets font size options, has the fonts created again and
// compares the sizes that the windows report.
class SettingsWindowTest : public MainWindowTest
{
protected:
    MainFrame& Open()
    {
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        m_frame->Show();
        Settle();
        return *m_frame;
    }
};

TEST_F(SettingsWindowTest, PrintSetupRunsTheDialogAndOnlyOkStores)
{
    MainFrame& frame = Open();
    // Cancel goes first: a 1 stored by the OK round would still be there when the Cancel round
    // expects 0.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        DialogDriver driver;
        driver.Click(1666).Click(ok ? 1 : 2);
        std::vector<std::string> others;
        bool overFrame = false;
        // The lambda captures this round's locals by reference, so each round installs its own
        // runner before sending the command.
        frame.SetModalRunner([&](wxDialog& dialog) {
            if (dialog.GetTitle() != "Print Setup") {
                others.push_back(dialog.GetTitle().utf8_string());
                // An unexpected dialog is noted and cancelled, so the test can go on to report its
                // title; the cast gives both returns the type int.
                return static_cast<int>(wxID_CANCEL);
            }
            overFrame = wxGetTopLevelParent(dialog.GetParent()) == &frame;
            return driver.Run(dialog);
        });
        // "Print Setup..." as the File menu sends it.
        wxCommandEvent menu(wxEVT_MENU, 4914);
        menu.SetEventObject(&frame);
        frame.ProcessWindowEvent(menu);
        Settle();
        // The message is evaluated only on failure, so front() is never called on an empty vector.
        EXPECT_TRUE(others.empty()) << others.front();
        EXPECT_TRUE(driver.Problems().empty());
        EXPECT_FALSE(driver.LeftOpen());
        EXPECT_TRUE(overFrame);
        EXPECT_EQ(GetOption(Opt::PrintFixedSize), ok ? 1 : 0);
        EXPECT_EQ(GetOption(Opt::PrintSize), GetOption(Opt::PrintSizeMedium));
    }
    EXPECT_TRUE(TakeWxAssertions().empty());
}

TEST_F(SettingsWindowTest, FontSetUpFollowsTheFontOptions)
{
    MainFrame& frame = Open();
    wxWindow* comment = frame.PaneWindow(Pane::Comment);
    ASSERT_NE(comment, nullptr);
    // Read before any option changes, as the baseline for both the enlarged size and the later
    // return to it.
    const int ownSize = comment->GetFont().GetPointSize();
    const int toolbarOwnSize = frame.Toolbar(0) ? frame.Toolbar(0)->GetFont().GetPointSize() : 0;
    SetOption(Opt::CommentFontSize, ownSize + 9);
    SetOption(Opt::ToolbarFontSize, 21);
    frame.Ui().CreateFonts();
    Settle();
    EXPECT_EQ(comment->GetFont().GetPointSize(), ownSize + 9);
    if (frame.Toolbar(0)) {
        EXPECT_EQ(frame.Toolbar(0)->GetFont().GetPointSize(), 21);
    }
    SetOption(Opt::CommentFontSize, 0);
    SetOption(Opt::ToolbarFontSize, 0);
    frame.Ui().CreateFonts();
    Settle();
    EXPECT_EQ(comment->GetFont().GetPointSize(), ownSize) << "0 gives the toolkit's own size back";
    if (frame.Toolbar(0)) {
        EXPECT_EQ(frame.Toolbar(0)->GetFont().GetPointSize(), toolbarOwnSize);
    }
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace
