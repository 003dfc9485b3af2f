// New Board Window: a second window that shows the current node of the first one's game, with
// the board and the tool bands but no lists, and that closes without touching the first; the
// first window's close takes the second ones along.

#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "board/Point.h"
#include "commands/GamesListCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/PlayCommands.h"
#include "commands/TreeEditCommands.h"
#include "display/window/BoardPane.h"
#include "library/FileArray.h"
#include "records/GameContest.h"
#include "tests/support/Utf8Text.h"
#include "WindowTestSupport.h"

#include <wx/app.h>
#include <wx/generic/msgdlgg.h>

#include <filesystem>
#include <set>

namespace {

constexpr const char* kSharedGame = "(;GM[1]FF[4]SZ[9]GN[Shared];B[cc];W[gg];B[cg];W[gc])";

class NewBoardWindowTest : public MainWindowTest
{
protected:
    // The first window with the game of kSharedGame open at move moveNumber.
    MainFrame& OpenFirst(int moveNumber)
    {
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        AnswerDialogs(*m_frame);
        m_frame->Show();
        Settle();
        EXPECT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile("shared.sgf", kSharedGame), moveNumber));
        Settle();
        return *m_frame;
    }

    // Message boxes are answered from m_answers (OK when none is left) and their texts kept.
    void AnswerDialogs(MainFrame& frame)
    {
        frame.SetModalRunner([this](wxDialog& dialog) {
            if (auto* box = dynamic_cast<wxGenericMessageDialog*>(&dialog))
                m_messages.push_back(box->GetMessage().ToStdString(wxConvUTF8));
            if (m_answers.empty())
                return static_cast<int>(wxID_OK);
            const int answer = m_answers.front();
            m_answers.erase(m_answers.begin());
            return answer;
        });
    }

    // Sends New Board Window to frame as its menu would, and answers the new window.
    MainFrame* NewBoardWindow(MainFrame& frame)
    {
        const size_t before = m_frame->SecondaryFrames().size();
        wxCommandEvent menu(wxEVT_MENU, CommandId::NewBoardWindow);
        menu.SetEventObject(&frame);
        frame.ProcessWindowEvent(menu);
        Settle();
        const std::vector<MainFrame*>& open = m_frame->SecondaryFrames();
        if (open.size() != before + 1)
            return nullptr;
        AnswerDialogs(*open.back());
        return open.back();
    }

    // The colours of the board pane's picture: a drawn board has wood, lines and stones.
    static size_t BoardColours(MainFrame& frame)
    {
        const PixelImage& picture = frame.Board()->BackBuffer();
        std::set<uint32_t> colours;
        for (int y = 0; y < picture.Height(); y += 3)
            for (int x = 0; x < picture.Width(); x += 3)
                colours.insert(picture.At(x, y));
        return colours.size();
    }

    static int MoveNumber(MainFrame& frame)
    {
        const Node current = frame.Ui().GetCurrentGame();
        return current ? frame.Ui().Record().MovesFromRoot() : -1;
    }

    std::vector<std::string> m_messages;
    std::vector<int> m_answers;
};

TEST_F(NewBoardWindowTest, ANewBoardWindowShowsTheCurrentNodeAndClosesWithoutTouchingTheFirst)
{
    MainFrame& first = OpenFirst(2);
    const Node shown = first.Ui().GetCurrentGame();
    ASSERT_TRUE(shown);
    const int tabs = first.Tabs().TabCount();
    const int currentTab = first.Ui().GetCurrentTab();
    const wxString title = first.GetTitle();

    MainFrame* second = NewBoardWindow(first);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsSecondary());
    EXPECT_TRUE(second->IsShown());
    EXPECT_EQ(second->GetRect(), wxRect(100, 100, 800, 600));
    // The very node of the first window's game, in a hidden tab of the second window.
    EXPECT_EQ(second->Ui().GetCurrentGame(), shown);
    EXPECT_EQ(second->GetTitle(), "shared.sgf - Mivorel");
    ASSERT_EQ(second->Tabs().TabCount(), 1);
    EXPECT_TRUE(second->Tabs().Tab(0)->IsTemporary());
    // The board and the bands, no lists, no comment, no idle timer of its own.
    EXPECT_TRUE(second->PaneWindow(Pane::Board)->IsShown());
    EXPECT_GT(BoardColours(*second), 3u) << "the board is drawn";
    EXPECT_TRUE(second->IsBandShown(9));
    for (int pane : {Pane::Files, Pane::Games, Pane::Players, Pane::MoveTree, Pane::Comment, Pane::Translation})
        EXPECT_EQ(second->PaneWindow(pane), nullptr) << pane;
    EXPECT_EQ(second->TabStrip(), nullptr);
    EXPECT_FALSE(second->IdleTimerRuns());
    const LayoutResult& layout = second->LastLayout();
    EXPECT_GT(layout.board.width, 300);
    EXPECT_GT(layout.board.height, 300);
    const std::string shot = (std::filesystem::path(MIVOREL_BINARY_DIR) / "new-board-window.png").string();
    EXPECT_TRUE(Screenshot(*second, shot));

    // Each window walks the game on its own.
    GoToMoveNumberCmd forward(&second->Ui(), 4);
    ASSERT_TRUE(second->Ui().Perform(forward));
    Settle();
    EXPECT_EQ(MoveNumber(*second), 4);
    EXPECT_EQ(first.Ui().GetCurrentGame(), shown);

    // Closing it asks nothing (the first window still holds the file) and leaves the first
    // window, its tabs, its game and its board as they were.
    EXPECT_TRUE(second->Close());
    Settle();
    EXPECT_TRUE(first.SecondaryFrames().empty());
    EXPECT_TRUE(first.IsShown());
    EXPECT_EQ(first.Tabs().TabCount(), tabs);
    EXPECT_EQ(first.Ui().GetCurrentTab(), currentTab);
    EXPECT_EQ(first.Ui().GetCurrentGame(), shown);
    EXPECT_EQ(first.GetTitle(), title);
    EXPECT_EQ(first.Ui().DisplayBoard().GetColour(MakePoint(7, 7)), WHITE) << "the board at move 2";
    EXPECT_NE(first.Ui().Files().At(first.Ui().Files().IndexOfGame(shown)), nullptr) << "the file stays open";
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(TakeWxAssertions().empty());
}

TEST_F(NewBoardWindowTest, AChangedUnnamedGameIsShownAsItStandsAndStaysWithTheFirstWindow)
{
    MainFrame& first = OpenFirst(0);
    ASSERT_NE(first.Ui().GetSelectionField(), nullptr);
    EXPECT_EQ(U8(*first.Ui().GetSelectionField()), "shared.sgf");

    // A new game in a file of its own has no name; one move changes it.
    NewGameCmd game(&first.Ui(), GameSettings(9, 0, 6.5, 0), WideString(), WideString(), PlayerTime(),
                    PlayerTime(), WideString(u"Japanese"), false, true, true);
    ASSERT_TRUE(first.Ui().Perform(game));
    EXPECT_EQ(first.Ui().GetSelectionField(), nullptr) << "the new game's file has no name";
    PlayMoveCmd move(&first.Ui(), MakePoint(5, 5), BLACK, false, false, false);
    ASSERT_TRUE(first.Ui().Perform(move));
    Settle();
    const Node played = first.Ui().GetCurrentGame();
    ASSERT_TRUE(first.Ui().IsFileModified());

    MainFrame* second = NewBoardWindow(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Ui().GetCurrentGame(), played) << "the unsaved move is there";
    EXPECT_EQ(second->GetTitle(), "Untitled* - Mivorel");

    EXPECT_TRUE(second->Close());
    Settle();
    EXPECT_TRUE(m_messages.empty()) << "the first window keeps the changed game: nothing to ask";
    EXPECT_EQ(first.Ui().GetCurrentGame(), played);
    EXPECT_TRUE(first.Ui().IsFileModified());
    EXPECT_TRUE(TakeWxAssertions().empty());
}

TEST_F(NewBoardWindowTest, AChangedFileThatOnlyTheBoardWindowStillShowsIsOfferedForSavingAsItCloses)
{
    MainFrame& first = OpenFirst(4);
    MainFrame* second = NewBoardWindow(first);
    ASSERT_NE(second, nullptr);
    // The first window closes the file; the board window keeps it open and changes it.
    first.Ui().CloseSelectedFiles();
    Settle();
    EXPECT_FALSE(first.Ui().GetCurrentGame());
    EXPECT_EQ(MoveNumber(*second), 4) << "the board window keeps its game";
    PlayMoveCmd move(&second->Ui(), MakePoint(5, 5), BLACK, false, false, false);
    ASSERT_TRUE(second->Ui().Perform(move));
    ASSERT_TRUE(second->Ui().IsFileModified());
    ASSERT_TRUE(m_messages.empty());

    // Cancel keeps the window and the change.
    m_answers = {wxID_CANCEL};
    EXPECT_FALSE(second->Close());
    Settle();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("shared.sgf"), std::string::npos) << m_messages[0];
    ASSERT_EQ(first.SecondaryFrames().size(), 1u);
    EXPECT_TRUE(second->Ui().IsFileModified());

    // No lets the change go with the window.
    m_answers = {wxID_NO};
    EXPECT_TRUE(second->Close());
    Settle();
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_TRUE(first.SecondaryFrames().empty());
    EXPECT_TRUE(TakeWxAssertions().empty());
}

TEST_F(NewBoardWindowTest, AWindowStandingOnANodeOrAGameTheOtherDeletesStepsOffIt)
{
    MainFrame& first = OpenFirst(4);
    MainFrame* second = NewBoardWindow(first);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(MoveNumber(*second), 4);

    // The first window deletes the move both stand on.
    DeleteMoveCmd deleteInFirst(&first.Ui());
    ASSERT_TRUE(first.Ui().Perform(deleteInFirst));
    Settle();
    EXPECT_EQ(MoveNumber(first), 3);
    EXPECT_EQ(MoveNumber(*second), 3);
    EXPECT_EQ(second->Ui().GetCurrentGame(), first.Ui().GetCurrentGame());
    EXPECT_EQ(second->Ui().DisplayBoard().GetColour(MakePoint(7, 3)), EMPTY) << "the board at move 3";
    EXPECT_EQ(second->Ui().DisplayBoard().GetColour(MakePoint(3, 7)), BLACK);

    // And the other way round.
    DeleteMoveCmd deleteInSecond(&second->Ui());
    ASSERT_TRUE(second->Ui().Perform(deleteInSecond));
    Settle();
    EXPECT_EQ(MoveNumber(*second), 2);
    EXPECT_EQ(MoveNumber(first), 2);
    EXPECT_EQ(first.Ui().DisplayBoard().GetColour(MakePoint(3, 7)), EMPTY);

    // A game deleted in one window leaves the other with an empty board.
    DeleteGameCmd deleteGame(&first.Ui(), 0, false);
    ASSERT_TRUE(first.Ui().Perform(deleteGame));
    Settle();
    EXPECT_FALSE(first.Ui().GetCurrentGame());
    EXPECT_FALSE(second->Ui().GetCurrentGame());
    EXPECT_EQ(second->Ui().DisplayBoard().GetColour(MakePoint(3, 3)), EMPTY);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

TEST_F(NewBoardWindowTest, ClosingTheFirstWindowClosesTheOthersFirst)
{
    MainFrame& first = OpenFirst(1);
    const size_t windows = wxTopLevelWindows.GetCount();
    MainFrame* second = NewBoardWindow(first);
    ASSERT_NE(second, nullptr);
    // A board window opened from a board window belongs to the first window too.
    MainFrame* third = NewBoardWindow(*second);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(first.SecondaryFrames().size(), 2u);
    EXPECT_EQ(third->Ui().GetCurrentGame(), first.Ui().GetCurrentGame());
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows + 2);

    EXPECT_TRUE(first.Close());
    m_frame = nullptr;
    Settle();
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows - 1) << "all three windows are gone";
    EXPECT_TRUE(std::filesystem::exists(MainFrame::SettingsPath())) << "the first window saved its tabs";
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace
