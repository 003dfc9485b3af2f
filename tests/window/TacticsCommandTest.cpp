// Tools > Capture Tactics and Life & Death Tactics in the main window: the answer lands in the
// game tree as two variations and the node's name, and the board pane shows the game again
// afterwards.
#include "app/window/MainFrame.h"
#include "display/window/BoardPane.h"
#include "foundation/Options.h"
#include "records/Property.h"
#include "tests/support/Utf8Text.h"
#include "WindowTestSupport.h"

#include <wx/generic/msgdlgg.h>
#include <wx/modalhook.h>

#include <string>
#include <vector>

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

// Life & Death Tactics on a corner group whose area runs along the first line into the corner:
// the program answers, or says in a message that it found none, and goes on either way.
TEST_F(TacticsCommandTest, LifeAndDeathTacticsOnAFirstLineCornerGroupAnswersOrSaysSo)
{
    class MessagesSeen : public wxModalDialogHook
    {
    public:
        std::vector<std::string> texts;

    protected:
        int Enter(wxDialog* dialog) override
        {
            auto* message = dynamic_cast<wxGenericMessageDialog*>(dialog);
            if (!message)
                return wxID_NONE;
            texts.push_back(message->GetMessage().ToStdString(wxConvUTF8));
            return wxID_OK;
        }
        void Exit(wxDialog*) override {}
    } messages;
    messages.Register();
    SetOption(Opt::UseVeRadiz, 1);
    SetOption(Opt::MSecTactics, 2000);

    m_frame = new MainFrame(wxRect(0, 0, 800, 700), false);
    m_frame->Show();
    Settle();
    // . X . X X . X O
    // X X . X . X X O
    // X . X X X X O O
    // X X O O O O O .
    // O O O . . . . .
    ASSERT_TRUE(m_frame->OpenCommandLineFile(
        WriteScratchFile("corner.sgf", "(;GM[1]FF[4]SZ[19]AB[ba][da][ea][ga][ab][bb][db][fb][gb][ac][cc][dc][ec][fc]"
                                       "[ad][bd]AW[ha][hb][gc][hc][cd][dd][ed][fd][gd][ae][be][ce]TR[da]PL[W])"),
        0));
    Settle();

    m_frame->RunCommand(4214, false);  // Tools > Life & Death Tactics
    Settle();
    messages.Unregister();
    Node root = m_frame->Ui().GetCurrentGame().Root();
    WideString name;
    ASSERT_TRUE(root.GetTextProp(Prop::N, name));
    if (U8(name) == "<>") {
        ASSERT_EQ(messages.texts.size(), 1u) << "no answer, and not a word about it";
        EXPECT_EQ(messages.texts[0].rfind("No answer was found", 0), 0u) << messages.texts[0];
    } else {
        EXPECT_TRUE(messages.texts.empty()) << messages.texts[0];
    }
    int variations = 0;
    for (Node child = root.FirstChild(); child; child = child.NextSibling())
        ++variations;
    EXPECT_EQ(variations, 3) << "an empty first child and one result per side";
    EXPECT_TRUE(TakeWxAssertions().empty());
}
