// Tools > Capture Tactics in the main window: the answer lands in the game tree as two
// variations and the node's name, and the board pane shows the game again afterwards.
#include "app/window/MainFrame.h"
#include "display/window/BoardPane.h"
#include "records/Property.h"
#include "tests/support/Utf8Text.h"
#include "WindowTestSupport.h"

namespace {

class TacticsCommandTest : public MainWindowTest
{
};

} // namespace

TEST_F(TacticsCommandTest, CaptureTacticsWritesTheAnswerAndGivesTheBoardBack)
{
    m_frame = new MainFrame(wxRect(0, 0, 800, 700), false);
    m_frame->Show();
    Settle();
    ASSERT_TRUE(m_frame->OpenCommandLineFile(
        WriteScratchFile("net.sgf", "(;GM[1]FF[4]SZ[9]AB[de][ed][fe]AW[ee]TR[ee]PL[B])"), 0));
    Settle();
    BoardPane& board = *m_frame->Board();
    ViewContent* home = board.GetViewContent();

    m_frame->RunCommand(4211, false);  // Tools > Capture Tactics
    Settle();
    Node root = m_frame->Ui().GetCurrentGame().Root();
    WideString name;
    ASSERT_TRUE(root.GetTextProp(Prop::N, name));
    EXPECT_EQ(U8(name), "<Black can capture. White can escape.>");
    int variations = 0;
    for (Node child = root.FirstChild(); child; child = child.NextSibling())
        ++variations;
    EXPECT_EQ(variations, 3) << "an empty first child and one result per side";
    EXPECT_EQ(board.GetViewContent(), home);
    EXPECT_TRUE(TakeWxAssertions().empty());
}
