// A game against the built-in engine in the main window: the play commands seat the engine,
// a click plays the user's move, the engine answers in the idle phase and the status bar's
// search text gives its figures. With the lookahead shown, the engine's candidate letters are
// on the board while it searches, and the board shows the game again once it has answered.
#include <filesystem>

#include <wx/utils.h>

#include "app/window/MainFrame.h"
#include "commands/PlayCommands.h"
#include "display/window/BoardPane.h"
#include "foundation/Options.h"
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

// The points of the board whose drawn label is a single letter.
int LetteredPoints(const GoBoardView& view)
{
    int count = 0;
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        const WideString& label = view.GetCachedLabel(p);
        if (label.Length() == 1 && ((label[0] >= u'A' && label[0] <= u'Z') || (label[0] >= u'a' && label[0] <= u'z')))
            ++count;
    }
    return count;
}

bool EngineAnswered(WindowUserInterface& ui)
{
    const Node current = ui.GetCurrentGame();
    return current && current.HasMove() && MoveColour(current.GetMove()) == WHITE;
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
        answered = EngineAnswered(ui);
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

TEST_F(EngineGameWindowTest, WithShowMovesTheEnginesCandidateLettersAreOnTheBoardWhileItSearches)
{
    SetOption(Opt::ShowLookahead, 1);
    SetOption(Opt::ShowMoves, 1);
    m_frame = new MainFrame(wxRect(0, 0, 800, 700), false);
    m_frame->Show();
    Settle();
    // Playing by time with an hour on the clock: the engine thinks until the test ends it.
    ASSERT_TRUE(m_frame->OpenCommandLineFile(
        WriteScratchFile("engine-letters.sgf", "(;GM[1]FF[4]SZ[9]KM[7]TM[3600]PB[Me]PW[Mivorel])"), 0));
    Settle();
    WindowUserInterface& ui = m_frame->Ui();
    ui.UpdateLookaheadDisplay();
    ToggleComputerPlayerCmd white(&ui, WHITE);
    ASSERT_TRUE(ui.Perform(white));
    ASSERT_EQ(ui.Record().GetPlayerType(WHITE), 1);
    BoardPane& pane = *m_frame->Board();

    PlayMoveCmd move(&ui, BoardPoint(3, 3), BLACK, false, false, false);
    ASSERT_TRUE(ui.Perform(move));
    bool lettered = false;
    for (int i = 0; i < 1500 && !lettered; ++i)
    {
        Settle();
        lettered = pane.GetViewContent() != pane.GetHomeContent() && LetteredPoints(pane) > 0;
        if (!lettered)
            wxMilliSleep(20);
    }
    ASSERT_TRUE(lettered) << "no candidate letters on the board while the engine searches";
    EXPECT_FALSE(EngineAnswered(ui));
    EXPECT_TRUE(Word1(pane.GetCachedFlags(BoardPoint(3, 3))) & Flag1::Black) << "the letters are on the game's position";
    EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "engine-game-letters.png").string()));

    // The test ends the search: the engine answers with what it has found.
    ui.Record().CancelPlayerTasks(false);
    bool answered = false;
    for (int i = 0; i < 3000 && !answered; ++i)
    {
        Settle();
        answered = EngineAnswered(ui) && pane.GetViewContent() == pane.GetHomeContent();
        if (!answered)
            wxMilliSleep(20);
    }
    ASSERT_TRUE(answered) << "no answer from the engine, or the board still shows its search";
    Settle();
    EXPECT_EQ(LetteredPoints(pane), 0) << "the game's own view has no candidate letters";
    const int reply = MovePoint(ui.GetCurrentGame().GetMove());
    if (reply != PASS_MOVE)
    {
        EXPECT_TRUE(Word1(pane.GetCachedFlags(reply)) & Flag1::White) << "the board shows the engine's move";
    }
    ui.Record().DeletePlayers();
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// A click during the engine's turn, on the user's own last stone or on an empty point, plays
// nothing and writes nothing into the record: no triangle, no preview left behind.
TEST_F(EngineGameWindowTest, AClickDuringTheEnginesTurnChangesNothing)
{
    m_frame = new MainFrame(wxRect(0, 0, 800, 700), false);
    m_frame->Show();
    Settle();
    // An hour on the clock: the engine thinks until the test ends it.
    ASSERT_TRUE(m_frame->OpenCommandLineFile(
        WriteScratchFile("engine-turn.sgf", "(;GM[1]FF[4]SZ[9]KM[7]TM[3600]PB[Me]PW[Mivorel])"), 0));
    Settle();
    WindowUserInterface& ui = m_frame->Ui();
    ToggleComputerPlayerCmd white(&ui, WHITE);
    ASSERT_TRUE(ui.Perform(white));
    PlayMoveCmd move(&ui, BoardPoint(3, 3), BLACK, false, false, false);
    ASSERT_TRUE(ui.Perform(move));
    Settle();
    ASSERT_FALSE(EngineAnswered(ui)) << "the engine is still thinking";
    const Node mine = ui.GetCurrentGame();
    BoardPane& pane = *m_frame->Board();
    for (int point : {BoardPoint(3, 3), BoardPoint(5, 5)}) {
        ASSERT_TRUE(ClickBoardPoint(pane, point));
        if (EngineAnswered(ui))
            break;
        EXPECT_EQ(ui.GetCurrentGame(), mine);
        EXPECT_FALSE(mine.HasProp(Prop::TR)) << "no triangle on the stone";
        EXPECT_FALSE(mine.HasChild());
        EXPECT_EQ(ui.DisplayBoard().GetColour(BoardPoint(5, 5)), EMPTY);
    }
    ui.Record().CancelPlayerTasks(false);
    ui.Record().DeletePlayers();
    Settle();
    EXPECT_TRUE(TakeWxAssertions().empty());
}
