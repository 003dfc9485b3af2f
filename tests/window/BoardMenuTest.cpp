// The board's context menu in the real window: a right click on a point opens the point's
// menu (a stone's, an empty point's where the side to move may play, or where it may not) with
// the command states asked for that point, and its commands act on that point.

#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "display/window/BoardPane.h"
#include "KeyTyping.h"
#include "RealInputLock.h"
#include "WindowTestSupport.h"

#include <wx/menu.h>
#include <wx/timer.h>

#include <filesystem>
#include <functional>
#include <map>

namespace {

int At(const char* sgf)
{
    return MakePoint(sgf[0] - 'a' + 1, sgf[1] - 'a' + 1);
}

// What a shown menu held: each entry's label (mnemonic marked with '&') and whether it was
// enabled.
struct MenuEntry
{
    wxString label;
    bool enabled = false;
};
using MenuSeen = std::map<int, MenuEntry>;

class BoardMenuInputTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_frame = new MainFrame(wxRect(0, 0, 800, 700), false);
        m_frame->Show();
        Settle();
        // Black to play; White's four stones around ee make it an eye where Black may not play.
        ASSERT_TRUE(m_frame->OpenCommandLineFile(
            WriteScratchFile("game.sgf", "(;GM[1]FF[4]SZ[9];B[cc];W[gg];B[aa];W[fe];B[ab];W[ef];B[ac];W[dd]"
                                         ";B[ad];W[ed];B[ae];W[de])"),
            0));
        m_frame->RunCommand(4086, false);  // the end of the main line
        Settle();
    }

    // Right-clicks point and answers what the menu showed. While the menu is shown, the
    // screenshot (when a path is given) is taken and the key (an X key name; by default
    // Escape) is typed into it.
    MenuSeen OpenMenu(int point, const std::function<std::string(const MenuSeen&)>& key = {},
                      const std::string& screenshot = "")
    {
        BoardPane& board = *m_frame->Board();
        PixelRect rect;
        EXPECT_TRUE(board.GetPointRect(point, rect));
        MenuSeen seen;
        bool opened = false;
        RealInputLock keyboard;
        auto onOpen = [&](wxMenuEvent& event) {
            event.Skip();
            wxMenu* menu = event.GetMenu();
            if (opened || !menu)
                return;
            opened = true;
            for (wxMenuItem* item : menu->GetMenuItems())
                if (!item->IsSeparator())
                    seen[item->GetId()] = MenuEntry{item->GetItemLabel(), item->IsEnabled()};
            // The menu draws itself before it is looked at and answered.
            board.CallAfter([&] {
                if (!screenshot.empty()) {
                    EXPECT_TRUE(Screenshot(*m_frame, screenshot));
                }
                EXPECT_TRUE(TypeKey(key ? key(seen) : "Escape"));
            });
        };
        board.Bind(wxEVT_MENU_OPEN, onOpen);
        // A menu that never shows, or one the typed key did not close, would hold the test in
        // its loop: Escape ends it, and the test fails on the missing entries or on what the
        // key should have done. The timer stops as soon as the loop is left, so the Escape
        // reaches only a menu still open.
        wxTimer rescue;
        rescue.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { TypeKey("Escape"); });
        rescue.StartOnce(10000);
        // The menu takes the pointer and the keyboard; while another program on the display
        // holds them for a moment, it cannot open, and the click is tried again.
        for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
            wxMouseEvent event(wxEVT_RIGHT_DOWN);
            event.SetPosition(wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
            event.SetEventObject(&board);
            event.m_rightDown = true;
            board.GetEventHandler()->ProcessEvent(event);
            Settle();
        }
        rescue.Stop();
        board.Unbind(wxEVT_MENU_OPEN, onOpen);
        Settle();
        EXPECT_TRUE(opened) << "no menu opened";
        return seen;
    }

    Node Current() { return m_frame->Ui().GetCurrentGame(); }
};

// The key that chooses an entry: the letter after its '&'.
std::string MnemonicOf(const MenuSeen& seen, int id)
{
    const auto at = seen.find(id);
    if (at == seen.end())
        return "Escape";
    const int amp = at->second.label.Find('&');
    if (amp == wxNOT_FOUND)
        return "Escape";
    return at->second.label.Mid(static_cast<size_t>(amp) + 1, 1).Lower().utf8_string();
}

TEST_F(BoardMenuInputTest, ARightClickOnAStoneOpensItsMenuAndGoToMoveGoesThere)
{
    const Node end = Current();
    const MenuSeen seen =
        OpenMenu(At("cc"), [](const MenuSeen& shown) { return MnemonicOf(shown, CommandId::GoToMove); },
                 (std::filesystem::path(MIVOREL_BINARY_DIR) / "board-context-menu.png").string());
    // The stone's menu, its entries asked for the stone of move 1.
    ASSERT_TRUE(seen.count(CommandId::GoToMove));
    EXPECT_TRUE(seen.at(CommandId::GoToMove).enabled);
    EXPECT_TRUE(seen.count(CommandId::MarkStones));
    EXPECT_FALSE(seen.count(CommandId::AddAlternateMove));
    ASSERT_TRUE(seen.count(CommandId::LabelWithNumber));
    EXPECT_TRUE(seen.at(CommandId::LabelWithNumber).enabled);
    EXPECT_EQ(wxMenuItem::GetLabelText(seen.at(CommandId::LabelWithNumber).label), "Label as \"1\"");
    // Go To Move went to the move that placed the stone.
    ASSERT_NE(Current(), end);
    EXPECT_EQ(Current().GetMove(), MakeMove(At("cc"), BLACK));
    EXPECT_EQ(m_frame->Ui().DisplayBoard().Touched()[At("cc")], 1);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// An empty point's menu: where the side to move (Black) may play, Add Alternate Move; in
// White's one-point eye, Play Illegal Move as well. Escape closes it with nothing done.
TEST_F(BoardMenuInputTest, AnEmptyPointsMenuDependsOnWhetherTheMoveIsLegal)
{
    const Node end = Current();
    const MenuSeen legal = OpenMenu(At("hh"));
    EXPECT_TRUE(legal.count(CommandId::AddAlternateMove));
    EXPECT_TRUE(legal.count(CommandId::MarkPoint));
    EXPECT_FALSE(legal.count(CommandId::PlayIllegalMove));
    EXPECT_FALSE(legal.count(CommandId::MarkStones));

    const MenuSeen illegal = OpenMenu(At("ee"));
    EXPECT_TRUE(illegal.count(CommandId::PlayIllegalMove));
    EXPECT_TRUE(illegal.count(CommandId::AddAlternateMove));
    EXPECT_EQ(Current(), end);
    EXPECT_FALSE(m_frame->Ui().IsFileModified());
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace
