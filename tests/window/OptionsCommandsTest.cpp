// The main window's Options..., Library Settings and About commands: each opens its dialog
// over the main window, and OK on the sheet saves the changed options.

#include "WindowTestSupport.h"

#include "app/window/MainFrame.h"
#include "dialogs/AboutDialog.h"
#include "foundation/Options.h"

#include <fstream>
#include <iterator>

#include <wx/bookctrl.h>
#include <wx/propdlg.h>

namespace {

class OptionsCommandsTest : public MainWindowTest
{
protected:
    void OpenFrame()
    {
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        m_frame->SetModalRunner([this](wxDialog& dialog) {
            m_parents.push_back(dialog.GetParent());
            if (auto* sheet = dynamic_cast<wxPropertySheetDialog*>(&dialog)) {
                m_opened.push_back("sheet " + std::to_string(sheet->GetBookCtrl()->GetSelection()));
                return static_cast<int>(wxID_OK);
            }
            if (dynamic_cast<AboutDialog*>(&dialog))
                m_opened.push_back("about");
            return static_cast<int>(wxID_CANCEL);
        });
        m_frame->Show();
        Settle();
    }

    std::vector<std::string> m_opened;
    std::vector<wxWindow*> m_parents;
};

TEST_F(OptionsCommandsTest, EachCommandOpensItsDialogOverTheMainWindow)
{
    OpenFrame();
    SetOption(Opt::ActiveOptionsTab, 2);
    m_frame->RunCommand(4219, false);  // Options...
    // OK performs the options command, which saves what changed.
    std::ifstream store(m_xdg.Root() + "/Registry", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("ActiveOptionsTab"), std::string::npos);
    m_frame->RunCommand(4249, false);  // Library Settings
    m_frame->RunCommand(4916, false);  // About
    Settle();
    EXPECT_EQ(m_opened, (std::vector<std::string>{"sheet 2", "sheet 4", "about"}));
    for (wxWindow* parent : m_parents)
        EXPECT_EQ(parent, m_frame);
    EXPECT_EQ(GetOption(Opt::ActiveOptionsTab), 4);
}

} // namespace
