// The move tree pane in the main window as a long game is stepped through: the tree scrolls to
// the current move, and the toolkit has nothing to complain about on the way.
#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "display/window/GameTreePane.h"
#include "ToolkitMessages.h"
#include "WindowTestSupport.h"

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

} // namespace
