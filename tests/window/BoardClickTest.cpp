// Clicks on the board pane of the real window: a press and release on a point plays the move
// there, a drag of the last move's stone moves it, and Alt goes to the move at a point.

#include "app/window/MainFrame.h"
#include "display/window/BoardPane.h"
#include "foundation/Failure.h"
#include "platform/gui/WxText.h"
#include "records/GameContest.h"
#include "RealInputLock.h"
#include "WindowTestSupport.h"

#include <wx/generic/msgdlgg.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace {

int P(const char* sgf)
{
    return MakePoint(sgf[0] - 'a' + 1, sgf[1] - 'a' + 1);
}

class BoardClickTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A window shown takes the keyboard: not while another test program types into its own
        // (its arrow keys would step this game back).
        const RealInputLock showing;
        m_frame = new MainFrame(wxRect(0, 0, 800, 700), false);
        m_frame->Show();
        Settle();
        ASSERT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile("game.sgf", "(;GM[1]FF[4]SZ[9];B[cc];W[gg])"), 0));
        m_frame->RunCommand(4086, false);  // the end of the main line
        Settle();
    }

    // Sends a mouse event of type at the middle of point (or at pixel 1, 1 for 381) to the pane.
    void Mouse(wxEventType type, int point, bool alt = false)
    {
        BoardPane& board = *m_frame->Board();
        int x = 1;
        int y = 1;
        if (point != NO_MOVE) {
            PixelRect rect;
            ASSERT_TRUE(board.GetPointRect(point, rect));
            x = (rect.left + rect.right) / 2;
            y = (rect.top + rect.bottom) / 2;
        }
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(&board);
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.m_altDown = alt;
        board.GetEventHandler()->ProcessEvent(event);
        Settle();
    }

    Node Current() { return m_frame->Ui().GetCurrentGame(); }
};

TEST_F(BoardClickTest, AClickOnAPointPlaysTheMoveThere)
{
    const Node before = Current();
    ASSERT_TRUE(before);
    Mouse(wxEVT_LEFT_DOWN, P("ee"));
    // While the button is down the stone is only shown.
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(m_frame->Ui().DisplayBoard().GetColour(P("ee")), BLACK);
    Mouse(wxEVT_LEFT_UP, P("ee"));
    ASSERT_NE(Current(), before);
    EXPECT_EQ(Current().Parent(), before);
    EXPECT_EQ(Current().GetMove(), MakeMove(P("ee"), BLACK));
    EXPECT_FALSE(m_frame->Board()->HasCapture());
    EXPECT_TRUE(Screenshot(*m_frame->Board(), (std::filesystem::path(MIVOREL_BINARY_DIR) / "board-click.png").string()));

    // The last move's stone dragged to another point moves that move.
    Mouse(wxEVT_LEFT_DOWN, P("ee"));
    Mouse(wxEVT_MOTION, P("ef"));
    Mouse(wxEVT_LEFT_UP, P("ef"));
    EXPECT_EQ(Current().GetMove(), MakeMove(P("ef"), BLACK));
    EXPECT_EQ(Current().Parent(), before);

    // Alt and a click on a stone goes to the move that placed it; nothing is played.
    Mouse(wxEVT_LEFT_DOWN, P("cc"), true);
    Mouse(wxEVT_LEFT_UP, P("cc"), true);
    EXPECT_EQ(Current().GetMove(), MakeMove(P("cc"), BLACK));
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// Two quick clicks: the toolkit makes the second press a double click, which is a click of its
// own. On an empty point the pair plays there and then marks the new stone; on a stone the
// second click takes off the triangle the first one set.
TEST_F(BoardClickTest, TheSecondOfTwoQuickClicksIsAClickOfItsOwn)
{
    const Node before = Current();
    Mouse(wxEVT_LEFT_DOWN, P("ee"));
    Mouse(wxEVT_LEFT_UP, P("ee"));
    ASSERT_EQ(Current().GetMove(), MakeMove(P("ee"), BLACK));
    ASSERT_EQ(Current().Parent(), before);
    Mouse(wxEVT_LEFT_DCLICK, P("cc"));
    Mouse(wxEVT_LEFT_UP, P("cc"));
    CellList marks;
    EXPECT_TRUE(Current().GetListProp(Prop::TR, marks) && marks.Includes(static_cast<uint32_t>(P("cc"))))
        << "a click on a stone in the user's turn marks it";
    EXPECT_FALSE(m_frame->Board()->HasCapture());

    Mouse(wxEVT_LEFT_DOWN, P("gg"));
    Mouse(wxEVT_LEFT_UP, P("gg"));
    Mouse(wxEVT_LEFT_DCLICK, P("gg"));
    Mouse(wxEVT_LEFT_UP, P("gg"));
    marks = CellList();
    Current().GetListProp(Prop::TR, marks);
    EXPECT_TRUE(marks.Includes(static_cast<uint32_t>(P("cc"))));
    EXPECT_FALSE(marks.Includes(static_cast<uint32_t>(P("gg")))) << "the second click takes the triangle off";
    EXPECT_EQ(Current().GetMove(), MakeMove(P("ee"), BLACK)) << "no move was played on the stones";
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// Edit > Undo undoes typing in the comment pane: moves clicked on the board leave it greyed,
// typing a comment brings it on, and it takes the typing back (and again brings it back).
TEST_F(BoardClickTest, UndoComesOnForTypingInTheCommentPaneNotForBoardClicks)
{
    auto undoEnabled = [this] {
        bool enabled = false;
        bool checked = false;
        m_frame->CommandState(4919, enabled, checked);
        return enabled;
    };
    Mouse(wxEVT_LEFT_DOWN, P("ee"));
    Mouse(wxEVT_LEFT_UP, P("ee"));
    EXPECT_FALSE(undoEnabled());

    m_frame->RunCommand(4556, false);  // the comment pane
    Settle();
    auto* comment = dynamic_cast<wxTextCtrl*>(m_frame->PaneWindow(Pane::Comment));
    ASSERT_NE(comment, nullptr);
    RealInputLock keyboard;
    ASSERT_TRUE(GiveFocus(*m_frame, *comment));
    ASSERT_TRUE(m_frame->PaneHasFocus(Pane::Comment));
    EXPECT_FALSE(undoEnabled()) << "nothing typed yet";
    comment->WriteText("A good ");
    comment->WriteText("move.");
    EXPECT_TRUE(undoEnabled());
    m_frame->RunCommand(4919, false);
    EXPECT_EQ(comment->GetValue(), "");
    EXPECT_TRUE(undoEnabled());
    m_frame->RunCommand(4919, false);
    EXPECT_EQ(comment->GetValue(), "A good move.");

    // Another node's comment starts with nothing to undo.
    m_frame->RunCommand(4089, false);
    Settle();
    ASSERT_TRUE(GiveFocus(*m_frame, *comment));
    EXPECT_FALSE(undoEnabled());
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// Score turns the board to marking dead stones; Done writes the counted result into RE, leaves
// the scoring mode and tells the user the result.
TEST_F(BoardClickTest, ScoringDoneWritesTheResultAndTellsIt)
{
    std::vector<wxString> told;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        if (auto* box = dynamic_cast<wxGenericMessageDialog*>(&dialog))
            told.push_back(box->GetMessage());
        return wxID_OK;
    });
    m_frame->RunCommand(4931, false);  // Score
    Settle();
    ASSERT_EQ(m_frame->Ui().GetMouseMode(), MouseMode::Score);
    // The white stone is marked dead.
    Mouse(wxEVT_LEFT_DOWN, P("gg"));
    Mouse(wxEVT_LEFT_UP, P("gg"));
    EXPECT_TRUE(told.empty());
    m_frame->RunCommand(4627, false);  // Done
    Settle();
    EXPECT_NE(m_frame->Ui().GetMouseMode(), MouseMode::Score);
    WideString re;
    ASSERT_TRUE(Current().Root().GetTextProp(Prop::RE, re));
    const wxString result = ToWx(std::u16string_view(re.Data(), static_cast<size_t>(re.Length())));
    EXPECT_EQ(result.substr(0, 2), "B+");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "Result: " + result);
    EXPECT_TRUE(m_frame->Ui().IsFileModified()) << "the result is written into the game";
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace
