// A game against the built-in engine in the main window: the play commands seat the engine,
// a click plays the user's move, the engine answers in the idle phase and the status bar's
// search text gives its figures.
#include <filesystem>

#include <wx/utils.h>

#include "app/window/MainFrame.h"
#include "commands/PlayCommands.h"
#include "display/window/BoardPane.h"
#include "records/Property.h"
#include "tests/support/Utf8Text.h"
#include "WindowTestSupport.h"

namespace {

class EngineGameWindowTest : public MainWindowTest
{
};

int BoardPoint(int column, int row)
{
    return MakePoint(column, row);
}

} // namespace

TEST_F(EngineGameWindowTest, TheEngineAnswersTheUsersMoveAndShowsItsSearchFigures)
{
    m_frame = new MainFrame(wxRect(0, 0, 800, 700), false);
    m_frame->Show();
    Settle();
    ASSERT_TRUE(m_frame->OpenCommandLineFile(
        WriteScratchFile("engine.sgf", "(;GM[1]FF[4]SZ[9]KM[7]PB[Me]PW[Mivorel L=1])"), 0));
    Settle();
    WindowUserInterface& ui = m_frame->Ui();
    ToggleComputerPlayerCmd white(&ui, WHITE);
    ASSERT_TRUE(ui.Perform(white));
    ASSERT_EQ(ui.Record().GetPlayerType(WHITE), 1) << "the game's name for White seats the engine";

    PlayMoveCmd move(&ui, BoardPoint(3, 3), BLACK, false, false, false);
    ASSERT_TRUE(ui.Perform(move));
    Settle();
    // The engine answers within its budget; the idle phase plays its move.
    bool answered = false;
    for (int i = 0; i < 3000 && !answered; ++i)
    {
        Settle();
        const Node current = ui.GetCurrentGame();
        answered = current && current.HasMove() && MoveColour(current.GetMove()) == WHITE;
        if (!answered)
            wxMilliSleep(20);
    }
    ASSERT_TRUE(answered) << "no answer from the engine";
    const Node reply = ui.GetCurrentGame();
    const int point = MovePoint(reply.GetMove());
    EXPECT_TRUE(point == PASS_MOVE || ui.DisplayBoard().GetColour(point) == WHITE);
    EXPECT_TRUE(reply.HasProp(Prop::V)) << "the engine's value on its move";
    WideString status;
    ui.GetSearchStatusText(status);
    EXPECT_FALSE(status.IsEmpty()) << "the search figures of the engine";
    EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "engine-game.png").string()));
    ui.Record().DeletePlayers();
    EXPECT_TRUE(TakeWxAssertions().empty());
}
