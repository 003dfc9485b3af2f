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

#include <filesystem>

namespace {

// Tests that run a menu command on a real frame while code stands in for the user at the dialog.
// Each test installs a modal runner first, since the command calls it with the dialog, and the
// runner's return value serves as the dialog's result. The helpers work inside a runner: they find
// a control by id, change it and, where wx sends no event of its own, send one by hand. Once
// RunCommand returns, the test reads the outcome from the frame's tabs and current game.
void ClickOk(wxDialog& dialog)
{
    wxWindow* ok = FindControl(dialog, 1);
    wxCommandEvent event(wxEVT_BUTTON, ok->GetId());
    event.SetEventObject(ok);
    // The handlers run before this call returns, so the dialog's OK handling is finished when the
    // runner gives its result.
    ok->HandleWindowEvent(event);
}

void Choose(wxDialog& dialog, int id, const char* text)
{
    auto* choice = static_cast<wxChoice*>(FindControl(dialog, id));
    // A text that matches no entry fails here, but the assertion leaves only this helper; the
    // calling runner carries on.
    ASSERT_TRUE(choice->SetStringSelection(wxString::FromUTF8(text))) << text;
    // SetStringSelection changes the choice silently, so the event a user's pick would cause is
    // sent by hand, with the new index in it.
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(choice->GetSelection());
    choice->HandleWindowEvent(event);
}

void TypeInto(wxDialog& dialog, int id, const char* text)
{
    // No event is needed here: SetValue sends the text event itself, unlike the choice above.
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
    // The two games have the same players with colours swapped, so a filter that ignored colour
    // would show both.
    ASSERT_TRUE(frame.OpenCommandLineFile(
        WriteScratchFile("two.sgf", "(;GM[1]SZ[9]PB[Cho]PW[Lee])(;GM[1]SZ[9]PB[Lee]PW[Cho])"), 0));
    frame.SetModalRunner([](wxDialog& dialog) {
        Choose(dialog, FilterDialog::PropertyId(0), "Black (PB)");
        Choose(dialog, FilterDialog::ConditionId(0), "==  equals");
        TypeInto(dialog, FilterDialog::ValueId(0), "Cho");
        // The connector goes by the index of the second row, while the finished filter numbers its
        // joins from 0: this one is read back as JoinKind(0).
        Choose(dialog, FilterDialog::ConnectorId(1), "AND");
        Choose(dialog, FilterDialog::PropertyId(1), "White (PW)");
        Choose(dialog, FilterDialog::ConditionId(1), "~~  contains");
        // Part of the name only: "Lee" contains "Le" but does not equal it, so the condition
        // chosen for this row matters.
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
    // The first game has Cho as Black and "Le" within White's Lee; the second already fails on
    // Black, which is Lee.
    EXPECT_EQ(tab->Games().Games().ShownCount(), 1) << "only Cho against Lee passes";
}

TEST_F(LibraryDialogsWindowTest, ComputerTourneyShowsItsTabWhileItsDialogIsOpenAndCancelTakesItAway)
{
    MainFrame& frame = OpenFrame();
    const int before = frame.Ui().GetCurrentTab();
    // Starting on another kind of tab makes the kind seen by the runner proof that the command
    // switched tabs.
    ASSERT_NE(frame.Ui().GetCurrentTabKind(), TabKind::Tourney);
    int kindWhileOpen = -1;
    std::string gamesShown;
    // If the runner never ran or found no tourney tab, this stays -1 and the comparison with the
    // dialog's text fails.
    int gamesOfTheTab = -1;
    frame.SetModalRunner([&](wxDialog& dialog) {
        kindWhileOpen = frame.Ui().GetCurrentTabKind();
        if (auto* tab = dynamic_cast<TourneyGamesTab*>(frame.Tabs().Tab(frame.Ui().GetCurrentTab())))
            gamesOfTheTab = tab->settings.games;
        gamesShown = static_cast<wxTextCtrl*>(FindControl(dialog, TourneyDialog::GameCountId))->GetValue().utf8_string();
        return static_cast<int>(wxID_CANCEL);
    });
    // The command reports true even though its dialog is cancelled.
    ASSERT_TRUE(frame.RunCommand(CommandId::ComputerTourney, false));
    EXPECT_EQ(kindWhileOpen, TabKind::Tourney);
    EXPECT_EQ(gamesShown, std::to_string(gamesOfTheTab));
    EXPECT_EQ(frame.Tabs().FindTabOfKind(TabKind::Tourney), -1) << "Cancel leaves no tourney tab";
    EXPECT_EQ(frame.Ui().GetCurrentTab(), before);
    Settle();
    EXPECT_TRUE(Screenshot(frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "tourney-cancelled.png").string()));
}

// A tourney tab is the series' own: with it current (as a restart brings it back), a file
// opened and a new game go to the games tab.
TEST_F(LibraryDialogsWindowTest, FilesAndNewGamesOpenInAGamesTabWhileTheTourneyTabIsCurrent)
{
    MainFrame& frame = OpenFrame();
    const int tourney = frame.Tabs().AddTourneyTab(&frame.Ui());
    ASSERT_GE(tourney, 0);
    ASSERT_TRUE(frame.Ui().SwitchGamesTab(tourney));
    // Closing keeps the tabs; the next window brings the tourney tab back as the current one.
    frame.Close(true);
    Settle();
    // The closed frame must not be used again; OpenFrame puts the next one in its place.
    m_frame = nullptr;
    MainFrame& next = OpenFrame();
    ASSERT_EQ(next.Ui().GetCurrentTabKind(), TabKind::Tourney);
    auto* tab = next.Tabs().Tab(next.Ui().GetCurrentTab());
    ASSERT_NE(tab, nullptr);
    // A baseline, so the checks below hold whatever number of games the restored tab has.
    const int tourneyGames = tab->Games().Games().Count();

    ASSERT_TRUE(next.OpenCommandLineFile(WriteScratchFile("one.sgf", "(;GM[1]SZ[19]GN[One];B[pd])"), 0));
    Settle();
    EXPECT_EQ(next.Ui().GetCurrentTabKind(), TabKind::Games);
    EXPECT_EQ(tab->Games().Games().Count(), tourneyGames) << "the tourney's list takes no file";

    // Opening the file made a games tab current, so the tourney tab is selected again; otherwise
    // the new game would not start from it.
    ASSERT_TRUE(next.Ui().SwitchGamesTab(next.Tabs().FindTabOfKind(TabKind::Tourney)));
    // Accepts the dialog with its settings as they are.
    next.SetModalRunner([](wxDialog&) { return static_cast<int>(wxID_OK); });
    ASSERT_TRUE(next.RunCommand(CommandId::NewGame, false));
    Settle();
    EXPECT_EQ(next.Ui().GetCurrentTabKind(), TabKind::Games);
    EXPECT_EQ(tab->Games().Games().Count(), tourneyGames) << "nor a new game";
    EXPECT_TRUE(next.Ui().GetCurrentGame());
    EXPECT_TRUE(Screenshot(next, (std::filesystem::path(MIVOREL_BINARY_DIR) / "tourney-new-game.png").string()));
}

} // namespace
