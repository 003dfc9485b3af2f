// The move tree pane in the main window: as a long game is stepped through, the tree scrolls to
// the current move and the toolkit has nothing to complain about on the way; a variation
// dragged onto another with the real mouse reorders the game, and the file counts as changed.
#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "display/ViewData.h"
#include "display/window/BoardPane.h"
#include "display/window/GameTreePane.h"
#include "display/window/PaneText.h"
#include "library/PaneIds.h"
#include "PointerWindow.h"
#include "ToolkitMessages.h"
#include "WindowTestSupport.h"

#include <wx/generic/msgdlgg.h>
#include <wx/uiaction.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class MoveTreeWindowTest : public MainWindowTest
{
};

// A game of 150 moves with a variation at every fifth, so that the move tree holds more items
// than it shows and scrolls between the game's start and its end.
std::string LongGame()
{
    const auto move = [](int i, int point) {
        return std::string(i % 2 ? ";W[" : ";B[") + static_cast<char>('a' + point % 19) +
               static_cast<char>('a' + point / 19 % 19) + "]";
    };
    // Built from the end: at every fifth move the rest of the game and a one-move variation.
    std::string rest;
    for (int i = 149; i >= 0; --i)
        rest = i % 5 ? move(i, i) + rest : "(" + move(i, i) + rest + ")(" + move(i, i + 200) + ")";
    return "(;GM[1]FF[4]SZ[19]" + rest + ")";
}

TEST_F(MoveTreeWindowTest, SteppingThroughALongGameScrollsTheTreeWithoutToolkitCriticals)
{
    m_frame = new MainFrame(wxRect(0, 0, 800, 600), false);
    m_frame->Show();
    m_frame->RunCommand(CommandId::PaneMoveTree, false);
    Settle();
    ASSERT_TRUE(m_frame->GameTree()->IsShownOnScreen());
    ToolkitMessages toolkit;
    // The game opens at its end; the tree scrolls there, back to the start, and on again.
    ASSERT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile("long.sgf", LongGame()), 0));
    Settle();
    const int steps[] = {CommandId::StartOfGame, CommandId::ForwardTenMoves, CommandId::EndOfMainLineOfPlay,
                         CommandId::BackTenMoves};
    for (const int step : steps) {
        m_frame->RunCommand(step, false);
        Settle();
    }
    EXPECT_EQ(m_frame->Ui().GetCurrentGame().GetMoveNumber(false, false), 140);
    EXPECT_EQ(toolkit.Messages(), std::vector<std::string>{});
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// The tests that move the real mouse: another test's window would take the input, so they run
// alone on the display (scripts/run-tests).
class MoveTreeInputTest : public MoveTreeWindowTest
{
protected:
    // The main window, its message boxes kept and answered with the next of m_answers (Cancel
    // when none is left), with the move tree shown tall enough for a drag between variations.
    void OpenFrame(const std::string& path)
    {
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        m_frame->SetModalRunner([this](wxDialog& dialog) {
            if (auto* box = dynamic_cast<wxGenericMessageDialog*>(&dialog))
                m_messages.push_back(box->GetMessage().utf8_string());
            if (m_answers.empty())
                return static_cast<int>(wxID_CANCEL);
            const int answer = m_answers.front();
            m_answers.erase(m_answers.begin());
            return answer;
        });
        m_frame->Show();
        m_frame->RunCommand(CommandId::PaneMoveTree, false);
        Settle();
        for (int attempt = 0; attempt < 4 && Tree().GetClientSize().y < 200; ++attempt) {
            m_frame->OnSplitterDrag(Pane::MoveTree, -150);
            Settle();
        }
        ASSERT_TRUE(m_frame->OpenCommandLineFile(path, 0));
        Settle();
    }

    GameTreePane& Tree() { return *m_frame->GameTree(); }
    std::string Title() { return m_frame->GetTitle().utf8_string(); }

    // The move items below the bold item of the current node, in the tree's order.
    std::vector<NodeInfo*> NextMoveItems()
    {
        std::vector<NodeInfo*> items;
        Info* current = nullptr;
        for (int i = 0; i < Tree().Top()->ChildCount(); ++i)
            if (Tree().Top()->Child(i)->IsBold())
                current = Tree().Top()->Child(i);
        if (!current)
            return items;
        const wxTreeItemId parent = Tree().ItemId(current->Item());
        wxTreeItemIdValue cookie;
        for (wxTreeItemId id = Tree().GetFirstChild(parent, cookie); id.IsOk(); id = Tree().GetNextChild(parent, cookie))
            for (int i = 0; i < current->ChildCount(); ++i)
                if (Tree().ItemId(current->Child(i)->Item()) == id)
                    if (auto* item = dynamic_cast<NodeInfo*>(current->Child(i)))
                        items.push_back(item);
        return items;
    }

    // For each next move in the tree's order: the label the board shows at its point, and the
    // tree item's text up to its first blank; "a=a b=b" when they agree.
    std::string LabelsOfTreeAndBoard()
    {
        auto* shown = dynamic_cast<ViewData*>(m_frame->Board()->GetHomeContent());
        std::string labels;
        for (NodeInfo* item : NextMoveItems()) {
            WideString board;
            if (shown)
                shown->GetLabelText(MovePoint(item->GetNode().GetMove()), board);
            const std::string text = Tree().GetItemText(Tree().ItemId(item->Item())).utf8_string();
            labels += (labels.empty() ? "" : " ") + PaneText(board).utf8_string() + "=" + text.substr(0, text.find(' '));
        }
        return labels;
    }

    wxPoint ItemPoint(const Info* item)
    {
        wxRect rect;
        Tree().GetBoundingRect(Tree().ItemId(item->Item()), rect, true);
        return Tree().ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    }

    // Puts the pointer on a screen point of the window, with the frame on top under it; false
    // when another window stayed there.
    bool PointAt(const wxPoint& screen)
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            m_frame->Raise();
            m_input.MouseMove(screen);
            Settle();
            if (FocusTopWindowAtPointer(Title()))
                return true;
            wxMilliSleep(20);
        }
        return false;
    }

    std::vector<std::string> m_messages;
    std::vector<int> m_answers;
    wxUIActionSimulator m_input;
};

TEST_F(MoveTreeInputTest, ADraggedVariationMarksTheFileChangedAndTheTreeNamesTheMovesAsTheBoardDoes)
{
    const std::string game = "(;GM[1]FF[4]SZ[19];B[pd](;W[dp])(;W[dd])(;W[pp]))";
    const std::string path = WriteScratchFile("drag.sgf", game);
    OpenFrame(path);
    m_frame->RunCommand(CommandId::StartOfGame, false);
    m_frame->RunCommand(CommandId::NextMove, false);
    Settle();
    const Node current = m_frame->Ui().GetCurrentGame();
    ASSERT_EQ(current.NumChildren(), 3);
    const Node last = current.FirstChild().LastSibling();
    const std::vector<NodeInfo*> moves = NextMoveItems();
    ASSERT_EQ(moves.size(), 3u);
    // After steps through the game the tree names the next moves by the board's letters.
    ASSERT_EQ(LabelsOfTreeAndBoard(), "a=a b=b c=c");
    ASSERT_EQ(Title(), "drag.sgf - Mivorel");

    // The third variation dragged onto the first with the real mouse.
    RealInputLock input;
    const wxPoint from = ItemPoint(moves[2]);
    const wxPoint to = ItemPoint(moves[0]);
    ASSERT_TRUE(PointAt(from));
    m_input.MouseDown();
    for (int step = 1; step <= 8; ++step) {
        m_input.MouseMove(from + (to - from) * step / 8);
        Settle();
    }
    ASSERT_TRUE(WaitFor([&] { return Tree().IsDragging() && Tree().DropPosition() == 0; }))
        << Tree().IsDragging() << " " << Tree().DropPosition();
    m_input.MouseUp();
    ASSERT_TRUE(WaitFor([&] { return !Tree().IsDragging(); }));
    ASSERT_EQ(current.FirstChild(), last);

    // At once: the tree names the moves as the board does, and the title shows the change.
    EXPECT_EQ(LabelsOfTreeAndBoard(), "a=a b=b c=c");
    EXPECT_EQ(Title(), "drag.sgf* - Mivorel");

    // Ctrl+Q asks whether to save; Cancel keeps the window and the file as it was.
    MainFrame* frame = m_frame;
    m_input.Char('q', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return !m_messages.empty() || wxTopLevelWindows.Find(frame) == nullptr; }));
    EXPECT_EQ(m_messages, std::vector<std::string>{"Save changes to drag.sgf?"});
    if (wxTopLevelWindows.Find(frame) == nullptr) {
        m_frame = nullptr;
        ADD_FAILURE() << "the window closed without asking";
    }
    std::ifstream saved(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), game);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace
