// The filter and tourney dialogs opened by their commands over the real frame: the filter's
// rows become the current tab's expression, and Computer Tourney adds a tourney tab before its
// dialog shows, which starts from that tab's settings.

#include "WindowTestSupport.h"

#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "dialogs/DialogControls.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/TourneyDialogs.h"
#include "library/GamesTab.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace {

void ClickOk(wxDialog& dialog)
{
    wxWindow* ok = FindControl(dialog, 1);
    wxCommandEvent event(wxEVT_BUTTON, ok->GetId());
    event.SetEventObject(ok);
    ok->HandleWindowEvent(event);
}

void Choose(wxDialog& dialog, int id, const char* text)
{
    auto* choice = static_cast<wxChoice*>(FindControl(dialog, id));
    ASSERT_TRUE(choice->SetStringSelection(wxString::FromUTF8(text))) << text;
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(choice->GetSelection());
    choice->HandleWindowEvent(event);
}

void TypeInto(wxDialog& dialog, int id, const char* text)
{
    static_cast<wxTextCtrl*>(FindControl(dialog, id))->SetValue(wxString::FromUTF8(text));
}

class LibraryDialogsWindowTest : public MainWindowTest
{
protected:
    MainFrame& OpenFrame()
    {
        m_frame = new MainFrame(wxRect(0, 0, 900, 700), false);
        m_frame->Show();
        Settle();
        return *m_frame;
    }
};

TEST_F(LibraryDialogsWindowTest, FilterGamesAppliesTheRowsToTheCurrentTab)
{
    MainFrame& frame = OpenFrame();
    ASSERT_TRUE(frame.OpenCommandLineFile(
        WriteScratchFile("two.sgf", "(;GM[1]SZ[9]PB[Cho]PW[Lee])(;GM[1]SZ[9]PB[Lee]PW[Cho])"), 0));
    frame.SetModalRunner([](wxDialog& dialog) {
        Choose(dialog, FilterDialog::PropertyId(0), "Black (PB)");
        Choose(dialog, FilterDialog::ConditionId(0), "==  equals");
        TypeInto(dialog, FilterDialog::ValueId(0), "Cho");
        Choose(dialog, FilterDialog::ConnectorId(1), "AND");
        Choose(dialog, FilterDialog::PropertyId(1), "White (PW)");
        Choose(dialog, FilterDialog::ConditionId(1), "~~  contains");
        TypeInto(dialog, FilterDialog::ValueId(1), "Le");
        TypeInto(dialog, FilterDialog::NameId, "Cho against Lee");
        ClickOk(dialog);
        return static_cast<int>(wxID_OK);
    });
    ASSERT_TRUE(frame.RunCommand(CommandId::FilterGamesDialog, false));
    GamesTab* tab = frame.Tabs().Tab(frame.Ui().GetCurrentTab());
    ASSERT_NE(tab, nullptr);
    const MwGameFilter& filter = tab->CurrentFilter();
    ASSERT_NE(filter.Root(), nullptr);
    EXPECT_TRUE(filter.active);
    EXPECT_EQ(filter.Root()->LeafCount(), 2);
    EXPECT_EQ(filter.Root()->JoinKind(0), 1);
    EXPECT_EQ(NarrowString(filter.name, 65001), NarrowString("Cho against Lee"));
    EXPECT_EQ(tab->Games().Games().ShownCount(), 1) << "only Cho against Lee passes";
}

TEST_F(LibraryDialogsWindowTest, ComputerTourneyAddsATourneyTabBeforeItsDialog)
{
    MainFrame& frame = OpenFrame();
    ASSERT_NE(frame.Ui().GetCurrentTabKind(), TabKind::Tourney);
    int kindWhileOpen = -1;
    std::string gamesShown;
    frame.SetModalRunner([&](wxDialog& dialog) {
        kindWhileOpen = frame.Ui().GetCurrentTabKind();
        gamesShown = static_cast<wxTextCtrl*>(FindControl(dialog, TourneyDialog::GameCountId))->GetValue().utf8_string();
        return static_cast<int>(wxID_CANCEL);
    });
    ASSERT_TRUE(frame.RunCommand(CommandId::ComputerTourney, false));
    EXPECT_EQ(kindWhileOpen, TabKind::Tourney);
    auto* tab = dynamic_cast<TourneyGamesTab*>(frame.Tabs().Tab(frame.Ui().GetCurrentTab()));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(gamesShown, std::to_string(tab->settings.games));
    EXPECT_EQ(tab->settings.started, 0) << "Cancel starts nothing";
}

} // namespace
