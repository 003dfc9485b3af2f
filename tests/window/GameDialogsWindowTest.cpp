// New Game, Find, Game Info and Time Left from the menus of the real main window, with the
// real dialogs filled in as a user would: the new game, the node found, the names and the
// clock are what the window shows afterwards.

#include "DialogDriver.h"
#include "WindowTestSupport.h"

#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "dialogs/DialogControls.h"
#include "dialogs/FindDialog.h"
#include "dialogs/GameInfoDialog.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "records/GameContest.h"
#include "records/Property.h"

#include <wx/dialog.h>

namespace {

std::string TextOf(Node node, int prop)
{
    WideString text;
    if (!node.GetTextProp(prop, text))
        return "-";
    return NarrowString(text, 65001).Data();
}

class GameDialogsWindowTest : public MainWindowTest
{
protected:
    MainFrame& Open()
    {
        // Saving after each move would ask for a file name.
        SetOption(Opt::SaveEachMove, 0);
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        m_frame->Show();
        Settle();
        return *m_frame;
    }

    // Sends id as its menu entry does, with the dialog titled title run by driver; any other
    // dialog is cancelled and its title kept.
    void FromMenu(MainFrame& frame, int id, const char* title, DialogDriver& driver)
    {
        m_others.clear();
        frame.SetModalRunner([&, title](wxDialog& dialog) {
            if (dialog.GetTitle() != wxString::FromUTF8(title)) {
                m_others.push_back(dialog.GetTitle().utf8_string());
                return static_cast<int>(wxID_CANCEL);
            }
            return driver.Run(dialog);
        });
        wxCommandEvent menu(wxEVT_MENU, id);
        menu.SetEventObject(&frame);
        frame.ProcessWindowEvent(menu);
        Settle();
        frame.SetModalRunner(nullptr);
        EXPECT_TRUE(driver.Problems().empty()) << driver.Problems().front();
        EXPECT_FALSE(driver.LeftOpen());
    }

    std::vector<std::string> m_others;
};

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class GameDialogsWindowScreenTest : public GameDialogsWindowTest
{
};

TEST_F(GameDialogsWindowScreenTest, NewGameFromTheMenuStartsTheGameTypedIn)
{
    MainFrame& frame = Open();
    ASSERT_TRUE(frame.OpenCommandLineFile(WriteScratchFile("old.sgf", "(;GM[1]FF[4]SZ[19];B[pd])"), 0));
    const Node old = frame.Ui().GetCurrentGame();

    // A handicap beyond 99 is refused with a message; Cancel then starts no game and keeps
    // the stored choices.
    const WideString storedBlack = GetStringOption(Opt::BlackPlayer);
    DialogDriver cancel;
    cancel.Click(1053).Type(1040, "Ann").Type(1046, "100").Click(1).Click(2);
    FromMenu(frame, CommandId::NewGame, "New Game", cancel);
    EXPECT_EQ(m_others, std::vector<std::string>({"Mivorel"}));
    EXPECT_EQ(frame.Ui().GetCurrentGame(), old);
    EXPECT_EQ(GetStringOption(Opt::BlackPlayer), storedBlack);

    DialogDriver driver;
    driver.Click(1053)
        .Type(1043, "9")
        .Type(1040, "Ann")
        .Type(1058, "Bob")
        .Type(1046, "2")
        .Shoot("new-game-from-menu")
        .Click(1);
    FromMenu(frame, CommandId::NewGame, "New Game", driver);
    EXPECT_TRUE(m_others.empty()) << m_others.front();
    const Node root = frame.Ui().GetCurrentGame();
    ASSERT_TRUE(root);
    ASSERT_NE(root, old);
    EXPECT_TRUE(root.IsRoot());
    EXPECT_EQ(root.GetIntProp(Prop::SZ), 9);
    EXPECT_EQ(root.GetIntProp(Prop::HA), 2);
    EXPECT_EQ(TextOf(root, Prop::PB), "Ann");
    EXPECT_EQ(TextOf(root, Prop::PW), "Bob");
    EXPECT_EQ(GetStringOption(Opt::BlackPlayer), WideString(u"Ann")) << "the dialog keeps its choices";
    EXPECT_EQ(GetOption(Opt::BoardSize), 9);
    frame.Ui().Record().StopClock();
    EXPECT_TRUE(TakeWxAssertions().empty());
}

TEST_F(GameDialogsWindowTest, FindFromTheMenuGoesToTheNodeOfTheChosenItem)
{
    MainFrame& frame = Open();
    ASSERT_TRUE(frame.OpenCommandLineFile(
        WriteScratchFile("find.sgf", "(;GM[1]FF[4]SZ[9];B[cc];W[gg]C[here];B[ee]N[Tesuji];W[ef])"), 0));
    frame.Ui().Record().GoToNode(frame.Ui().GetCurrentGame().Root(), false, -1);
    frame.Ui().RefreshViews();

    // A move range beyond 9999 is refused with a message; Cancel then finds nothing.
    const Node start = frame.Ui().GetCurrentGame();
    DialogDriver refused;
    refused.Type(1103, "<Node Names>").Click(1108).Type(1109, "10000").Click(FindDialog::FindNextButton).Click(2);
    FromMenu(frame, CommandId::FindDialog, "Find", refused);
    EXPECT_EQ(m_others, std::vector<std::string>({"Mivorel"}));
    EXPECT_EQ(frame.Ui().GetCurrentGame(), start);
    EXPECT_NE(frame.Ui().GetFindProperty(), 91);

    DialogDriver driver;
    std::string shownText;
    const auto readText = [&](wxDialog& dialog) {
        shownText = NarrowString(ControlTextOf(*FindControl(dialog, 1103)), 65001).Data();
    };
    driver.Inspect(readText)
        .Type(1103, "<Node Names>")
        .Click(FindDialog::FindNextButton);
    FromMenu(frame, CommandId::FindDialog, "Find", driver);
    EXPECT_TRUE(m_others.empty()) << m_others.front();
    Node found = frame.Ui().GetCurrentGame();
    EXPECT_EQ(TextOf(found, Prop::N), "Tesuji");
    EXPECT_EQ(frame.Ui().GetFindProperty(), 91);

    // Again: the dialog starts with the item just searched; "-" goes to the next node.
    DialogDriver again;
    again.Inspect(readText)
        .Type(1103, "-")
        .Click(FindDialog::FindNextButton);
    FromMenu(frame, CommandId::FindDialog, "Find", again);
    EXPECT_EQ(shownText, "<Node Names>");
    EXPECT_EQ(frame.Ui().GetCurrentGame(), found.FirstChild());
    EXPECT_TRUE(TakeWxAssertions().empty());
}

TEST_F(GameDialogsWindowTest, BlackPlayerNameFromTheMenuRenamesTheShownGamesBlackPlayer)
{
    MainFrame& frame = Open();
    ASSERT_TRUE(frame.OpenCommandLineFile(WriteScratchFile("info.sgf", "(;GM[1]FF[4]SZ[9]PB[Ann]PW[Bob];B[cc])"), 0));
    DialogDriver driver;
    driver.Type(GameInfoDialog::BlackNameControl, "Cho Chikun").Click(1);
    FromMenu(frame, CommandId::BlackPlayerName, "Game Info", driver);
    EXPECT_TRUE(m_others.empty()) << m_others.front();
    const Node root = frame.Ui().GetCurrentGame().Root();
    EXPECT_EQ(TextOf(root, Prop::PB), "Cho Chikun");
    EXPECT_EQ(TextOf(root, Prop::PW), "Bob");
    EXPECT_TRUE(TakeWxAssertions().empty());
}

TEST_F(GameDialogsWindowTest, TimeLeftShowsTheClockAndOkSetsWhatTheFieldsHold)
{
    MainFrame& frame = Open();
    ASSERT_TRUE(frame.OpenCommandLineFile(WriteScratchFile("time.sgf", "(;GM[1]FF[4]SZ[9];B[cc];W[gg])"), 0));
    GameClock& clock = frame.Ui().Record().Clock();
    clock.SetTimeLeft(nullptr, BLACK, 3725000);
    clock.SetTimeLeft(nullptr, WHITE, -1);
    constexpr int kBlackHours = 1729, kWhiteHours = 1731, kBlackMinutes = 1732, kBlackSeconds = 1735;
    std::string shown;
    DialogDriver driver;
    driver
        .Inspect([&](wxDialog& dialog) {
            for (int id : {kBlackHours, kBlackMinutes, kBlackSeconds, kWhiteHours})
                shown += std::string(NarrowString(ControlTextOf(*FindControl(dialog, id)), 65001).Data()) + " ";
        })
        .Type(kWhiteHours, "2")
        .Click(1);
    FromMenu(frame, CommandId::TimeLeft, "Time Left", driver);
    EXPECT_TRUE(m_others.empty()) << m_others.front();
    EXPECT_EQ(shown, "1 2 5 0 ");
    EXPECT_EQ(clock.GetTimeLeft(BLACK), 3725000) << "unchanged fields keep 3,725 s";
    EXPECT_EQ(clock.GetTimeLeft(WHITE), 7200000);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace
