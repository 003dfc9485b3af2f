// The idle pass of the real main window on long games: what it asks about the current game
// (its play mode, its file, the players' names, the panes shown) costs no walk up the game.
#include <string>

#include "LongGames.h"
#include "WindowTestSupport.h"
#include "app/window/MainFrame.h"
#include "records/GameContest.h"
#include "records/Node.h"

namespace {

class IdleUpdateWindowTest : public MainWindowTest
{
protected:
    // The steps up the tree of one idle pass with the game of the given length open at its end.
    uint64_t ParentStepsOfAPass(int moves)
    {
        const std::string name = "long" + std::to_string(moves) + ".sgf";
        EXPECT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile(name, WithPlayersNamed(LongGameText(moves, LongGameKind::Occupied))), 0));
        Settle();
        GameContest& record = m_frame->Ui().Record();
        record.GoToNode(record.GetCurrentNode().GetNodeInDirection(Direction::EndOfLine));
        Settle();
        EXPECT_EQ(record.GetBoard().MoveNumber(), moves);
        m_frame->UpdateUIState();
        const uint64_t before = Node::ParentSteps();
        m_frame->UpdateUIState();
        return Node::ParentSteps() - before;
    }
};

} // namespace

TEST_F(IdleUpdateWindowTest, AnIdlePassOnALongGameTakesNoMoreStepsUpTheTreeThanOnAShortOne)
{
    m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
    m_frame->Show();
    Settle();
    const uint64_t shortGame = ParentStepsOfAPass(300);
    const uint64_t longGame = ParentStepsOfAPass(6000);
    EXPECT_EQ(longGame, shortGame);
    EXPECT_LT(longGame, 300u) << "no pass walks to the root of even the short game";
    // The names come from the root, as before the pass.
    WideString black;
    m_frame->Ui().Record().GetPlayerText(BLACK, black);
    EXPECT_EQ(black, WideString(u"Black 3d"));
}
