// Board clicks through the click tracker, and the play commands: a game against a scripted
// computer player (moves, undo, pass, scoring with dead stones), resignation, refused moves,
// the preview and the moved last move.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "CommandScript.h"
#include "board/BoardObservers.h"
#include "ScriptedPlayers.h"
#include "commands/BoardClickTracker.h"
#include "commands/PlayCommands.h"
#include "foundation/Failure.h"
#include "records/GameContest.h"
#include "records/Property.h"
#include "records/Task.h"

namespace {

class ListPlayerFactory : public PlayerFactory
{
public:
    explicit ListPlayerFactory(std::vector<int> moves) : m_moves(std::move(moves)) {}

    std::shared_ptr<Player> CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                         const WideString&, GoBoardView*) override
    {
        if (kind != 1)
            return nullptr;
        return MakeWorker<ListPlayer>(board, record, colour, 1, WideString(u"List Player"), m_moves);
    }
    bool GetKindName(int kind, WideString& out) override
    {
        if (kind != 1)
            return false;
        out = u"List Player";
        return true;
    }

private:
    std::vector<int> m_moves;
};

// Counts the moves and undos a board tells its observers of.
class BoardChanges : public MoveObserver
{
public:
    explicit BoardChanges(GoBoard& board) : MoveObserver(board) {}
    void OnNewPosition() override { ++count; }
    void OnMove(uint32_t) override { ++count; }
    void OnUndo() override { ++count; }
    int count = 0;
};

class PlayCommandsTest : public TreeCommandTest
{
protected:
    void SetUp() override
    {
        TreeCommandTest::SetUp();
        SetOptionForTest(Opt::ShowPassResignDialog, 0);
        SetOptionForTest(Opt::BeepAfterComputerMove, 0);
        SetOptionForTest(Opt::SaveEachMove, 0);
    }

    // A press and release on the same point, as the board pane gives them.
    void Click(int point, bool shift = false, bool ctrl = false)
    {
        BoardClickTracker tracker(&Ui());
        Ui().PrepareBoardClick();
        tracker.Press(point, shift, ctrl, false, false);
        tracker.Release(point, shift, ctrl, false, false);
    }

    // Runs idle steps until the computer's move of colour is on the board (bounded).
    bool WaitForComputerMove(int colour)
    {
        for (int i = 0; i < 4000; ++i)
        {
            Ui().IdleStep();
            Node current = Ui().GetCurrentGame();
            if (current && current.HasMove() && MoveColour(current.GetMove()) == colour)
                return true;
            if (current && !current.HasMove() && current.Parent() && current.Parent().HasMove() &&
                MoveColour(current.Parent().GetMove()) == colour)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    uint32_t CurrentMove() { return Ui().GetCurrentGame().GetMove(); }
};

TEST_F(PlayCommandsTest, ClicksPlayAGameAgainstTheComputerWithUndoPassAndScoring)
{
    Ui().AddPlayerFactory(std::make_unique<ListPlayerFactory>(std::vector<int>{P("gc"), P("gg")}));
    Node root = Open("(;GM[1]FF[4]SZ[9]KM[0.5])");
    ASSERT_TRUE(Run<ComputerPlayerCmd>(false, true));
    EXPECT_TRUE(Ui().Record().HasPlayer(WHITE));
    EXPECT_FALSE(Ui().Record().HasPlayer(BLACK));
    EXPECT_EQ(U8([&] { WideString t; root.GetTextProp(Prop::PW, t); return t; }()), "List Player");
    {
        ToggleComputerPlayerCmd white(&Ui(), WHITE);
        EXPECT_TRUE(Ui().IsChecked(white));
    }

    Click(P("cc"));
    EXPECT_EQ(CurrentMove(), MakeMove(P("cc"), BLACK));
    // While White, the computer, is to move (its answer not yet taken by an idle step), a
    // click on an empty point beeps and plays nothing. Neither that click nor a press on the
    // last move and a drag from it shows a stone on the game's board or lifts one from it: the
    // computer's worker takes every change of that board, and one taken at the wrong moment
    // leaves it thinking about another position.
    {
        BoardChanges changes(Ui().DisplayBoard());
        BoardClickTracker early(&Ui());
        early.Press(P("dd"), false, false, false, false);
        early.Release(P("dd"), false, false, false, false);
        BoardClickTracker dragged(&Ui());
        dragged.Press(P("cc"), false, false, false, false);
        dragged.Drag(P("ce"), false, false, false, false);
        dragged.Release(P("ce"), false, false, false, false);
        EXPECT_EQ(changes.count, 0);
    }
    EXPECT_EQ(Ui().Beeps(), (std::vector<int>{0, 0}));
    EXPECT_EQ(CurrentMove(), MakeMove(P("cc"), BLACK));

    // The answer gc is ready but not yet on the board when the user clicks there: the press
    // puts it on the board first, and the click, made in the computer's turn, neither marks
    // the new stone nor plays.
    Player* computer = Ui().Record().GetPlayer(WHITE);
    ASSERT_TRUE(computer);
    for (int i = 0; i < 10000 && !(computer->HasTask() && computer->IsDone()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(computer->HasTask() && computer->IsDone());
    Click(P("gc"));
    EXPECT_EQ(CurrentMove(), MakeMove(P("gc"), WHITE));
    EXPECT_FALSE(Ui().GetCurrentGame().HasProp(Prop::TR)) << "no triangle on the computer's stone";
    EXPECT_FALSE(Ui().GetCurrentGame().HasChild());
    EXPECT_EQ(Ui().Beeps(), (std::vector<int>{0, 0, 0}));

    // Undo takes back the computer's answer and the user's move together.
    EXPECT_TRUE(Run<PlayingUndoCmd>());
    EXPECT_EQ(Ui().GetCurrentGame(), root);
    EXPECT_FALSE(root.HasChild());
    EXPECT_FALSE(Enabled<PlayingUndoCmd>());

    // With gc taken, the computer answers at its next point.
    Click(P("gc"));
    ASSERT_TRUE(WaitForComputerMove(WHITE));
    EXPECT_EQ(CurrentMove(), MakeMove(P("gg"), WHITE));

    // Black passes, White (out of moves) passes: the board turns to dead-stone marking.
    EXPECT_TRUE(Run<PlayPassCmd>());
    EXPECT_EQ(CurrentMove(), MakeMove(PASS_MOVE, BLACK));
    ASSERT_TRUE(WaitForComputerMove(WHITE));
    EXPECT_EQ(Ui().GetMouseMode(), MouseMode::Score);
    EXPECT_EQ(Ui().GetPlayMode(), 2);
    EXPECT_FALSE(Enabled<PlayPassCmd>());

    // A click on the white stone marks it dead; Reset Scoring takes the mark back.
    Click(P("gg"));
    PointSet dead;
    ASSERT_TRUE(Ui().GetCurrentGame().GetPointSetProp(Prop::DS, dead));
    EXPECT_TRUE(dead.Contains(P("gg")));
    EXPECT_TRUE(Run<ScoringUndoCmd>());
    EXPECT_FALSE(Ui().GetCurrentGame().HasProp(Prop::DS));
    Click(P("gg"));

    EXPECT_TRUE(Run<ScoringDoneCmd>());
    WideString result;
    ASSERT_TRUE(root.GetTextProp(Prop::RE, result));
    EXPECT_EQ(U8(result).substr(0, 2), "B+");
    // The result that was counted is told.
    ASSERT_FALSE(Ui().Messages().empty());
    EXPECT_EQ(U8(Ui().Messages().back().text), "Result: " + U8(result));
    EXPECT_FALSE(Ui().Record().HasPlayer(WHITE));
    EXPECT_TRUE(Ui().IsPlayMode());
    EXPECT_TRUE(TakeFailures().empty());
}

TEST_F(PlayCommandsTest, TheComputersPassIsToldOnceUnlessItEndsTheGame)
{
    SetOptionForTest(Opt::ShowPassResignDialog, 1);
    Ui().AddPlayerFactory(std::make_unique<ListPlayerFactory>(std::vector<int>{}));
    Open("(;GM[1]FF[4]SZ[9]PW[Engine])");
    ASSERT_TRUE(Run<ComputerPlayerCmd>(false, true));
    Click(P("cc"));
    ASSERT_TRUE(WaitForComputerMove(WHITE));
    EXPECT_EQ(CurrentMove(), MakeMove(PASS_MOVE, WHITE));
    EXPECT_TRUE(Ui().IsPlayMode());
    std::vector<PendingError> notices;
    while (std::optional<PendingError> notice = TakePendingError())
        notices.push_back(*notice);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].id, 561);
    EXPECT_EQ(U8(notices[0].text), "Engine");
    EXPECT_EQ(notices[0].level, PendingError::Information);

    // Black's pass ends the game; White's answer that would follow is not asked for.
    EXPECT_TRUE(Run<PlayPassCmd>());
    EXPECT_EQ(Ui().GetMouseMode(), MouseMode::Score);
    EXPECT_FALSE(TakePendingError().has_value());
}

TEST_F(PlayCommandsTest, ResignationWritesTheWinnerAndIsRefusedOnceAResultStands)
{
    struct Case
    {
        const char* sgf;
        const char* result;
    };
    const Case cases[] = {
        {"(;SZ[9];B[cc])", "B+R"},       // White to play resigns
        {"(;SZ[9];B[cc];W[dd])", "W+R"}, // Black to play resigns
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sgf);
        Node root = Open(c.sgf);
        for (Node n = root; n.HasChild(); n = n.FirstChild())
            Ui().Record().GoToNode(n.FirstChild(), false, -1);
        EXPECT_TRUE(Enabled<ResignCmd>());
        EXPECT_TRUE(Run<ResignCmd>());
        WideString result;
        ASSERT_TRUE(root.GetTextProp(Prop::RE, result));
        EXPECT_EQ(U8(result), c.result);
        EXPECT_FALSE(Enabled<ResignCmd>());
        EXPECT_FALSE(Enabled<AdjournCmd>());
    }
}

TEST_F(PlayCommandsTest, AClickOnAStoneTogglesATriangleAndAKnownMoveChangesNothing)
{
    InstalledFiles files;
    Node root = Open("(;SZ[9]AB[cc][cd];B[ee])");
    files.AddFile({root});
    // Ctrl on a stone marks the whole block; a second click takes the marks away.
    Click(P("cc"), false, true);
    PointSet marks;
    ASSERT_TRUE(root.GetPointSetProp(Prop::TR, marks));
    EXPECT_TRUE(marks.Contains(P("cc")));
    EXPECT_TRUE(marks.Contains(P("cd")));
    Click(P("cc"), false, true);
    marks.Clear();
    root.GetPointSetProp(Prop::TR, marks);
    EXPECT_FALSE(marks.Contains(P("cc")));
    EXPECT_FALSE(marks.Contains(P("cd")));
    // The last triangle gone, no empty list stays on the node.
    EXPECT_FALSE(root.HasProp(Prop::TR));
    EXPECT_EQ(Ui().SavedSgf(), "(;GM[1]FF[4]SZ[9]\r\nAB[cc:cd]\r\n;B[ee])\r\n\r\n");

    // A click on the move the tree already holds goes there without a new node.
    files.SetModified(0, false);
    Click(P("ee"));
    EXPECT_EQ(Ui().GetCurrentGame(), root.FirstChild());
    EXPECT_EQ(root.NumChildren(), 1);
    EXPECT_FALSE(files.IsModified(0));
    // A new move is a new node and marks the file modified.
    Click(P("ff"));
    EXPECT_EQ(CurrentMove(), MakeMove(P("ff"), WHITE));
    EXPECT_TRUE(files.IsModified(0));
}

TEST_F(PlayCommandsTest, AnAlternateMoveGoesBesideTheCurrentMoveExceptAtTheRoot)
{
    Node root = Open("(;SZ[9];B[cc])");
    Ui().Record().GoToNode(root.FirstChild(), false, -1);
    EXPECT_TRUE(Run<PlayMoveCmd>(P("dd"), BLACK, false, false, true));
    EXPECT_EQ(root.NumChildren(), 2);
    EXPECT_EQ(Ui().GetCurrentGame(), root.LastChild());
    EXPECT_EQ(CurrentMove(), MakeMove(P("dd"), BLACK));

    Ui().Record().GoToNode(root, false, -1);
    EXPECT_TRUE(Run<PlayMoveCmd>(P("ee"), BLACK, false, false, true));
    EXPECT_EQ(root.NumChildren(), 3);
    EXPECT_EQ(Ui().GetCurrentGame().Parent(), root);
}

TEST_F(PlayCommandsTest, ShiftAndCtrlChooseTheColourOfAClick)
{
    struct Case
    {
        bool shift;
        bool ctrl;
        int colour;
    };
    const Case cases[] = {
        {false, false, BLACK},
        {true, false, WHITE},
        {false, true, WHITE},
        {true, true, BLACK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << " ctrl " << c.ctrl);
        Open("(;SZ[9])");
        Click(P("ee"), c.shift, c.ctrl);
        EXPECT_EQ(CurrentMove(), MakeMove(P("ee"), c.colour));
    }
}

TEST_F(PlayCommandsTest, ThePreviewAndTheTemporaryTriangleLastOnlyWhileTheButtonIsDown)
{
    Node root = Open("(;SZ[9]AB[cc])");
    GoBoard& board = Ui().DisplayBoard();
    const int movesBefore = board.MoveNumber();
    BoardClickTracker tracker(&Ui());
    tracker.Press(P("ee"), false, false, false, false);
    EXPECT_EQ(board.GetColour(P("ee")), BLACK);
    tracker.Drag(P("cc"), false, false, false, false);
    EXPECT_TRUE(board.IsEmpty(P("ee")));
    PointSet marks;
    ASSERT_TRUE(root.GetPointSetProp(Prop::TR, marks));
    EXPECT_TRUE(marks.Contains(P("cc")));
    tracker.Release(NO_MOVE, false, false, false, false);
    EXPECT_FALSE(root.HasProp(Prop::TR));
    EXPECT_EQ(board.MoveNumber(), movesBefore);
    EXPECT_FALSE(root.HasChild());
}

TEST_F(PlayCommandsTest, DraggingTheLastMoveMovesItOnlyToALegalPointOnTheBoard)
{
    InstalledFiles files;
    Node root = Open("(;SZ[9]AB[aa][ab]AW[ba];B[ee];W[ff])");
    files.AddFile({root});
    Node last = root.FirstChild().FirstChild();
    Ui().Record().GoToNode(last, false, -1);
    struct Case
    {
        const char* name;
        int target;
        int expected;
        bool modified;
    };
    const Case cases[] = {
        {"off the board", NO_MOVE, P("ff"), false},
        {"onto a stone", P("ee"), P("ff"), false},
        {"onto an empty point", P("gg"), P("gg"), true},
        {"back again", P("ff"), P("ff"), true},
    };
    int from = P("ff");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        files.SetModified(0, false);
        BoardClickTracker tracker(&Ui());
        tracker.Press(from, false, false, false, false);
        tracker.Drag(c.target, false, false, false, false);
        tracker.Release(c.target, false, false, false, false);
        EXPECT_EQ(Ui().GetCurrentGame(), last);
        EXPECT_EQ(last.GetMove(), MakeMove(c.expected, WHITE));
        EXPECT_FALSE(last.HasProp(ClickMark::MovedTo));
        EXPECT_EQ(files.IsModified(0), c.modified);
        // The board follows the node: the moved stone stands at its new point alone.
        EXPECT_EQ(Ui().DisplayBoard().GetColour(c.expected), WHITE);
        EXPECT_EQ(Ui().DisplayBoard().StoneCount(WHITE), 2);
        from = c.expected;
    }
    EXPECT_FALSE(last.HasChild());
}

TEST_F(PlayCommandsTest, AMarkingDragAddsOrRemovesAsThePressPointDecides)
{
    Node root = Open("(;SZ[9]MA[cc])");
    Ui().SetMouseMode(6);
    BoardClickTracker adding(&Ui());
    adding.Press(P("ee"), false, false, false, false);
    adding.Drag(P("ef"), false, false, false, false);
    adding.Drag(P("cc"), false, false, false, false);
    adding.Release(P("cc"), false, false, false, false);
    PointSet marks;
    ASSERT_TRUE(root.GetPointSetProp(Prop::MA, marks));
    EXPECT_EQ(marks.Count(), 3);

    BoardClickTracker removing(&Ui());
    removing.Press(P("cc"), false, false, false, false);
    removing.Drag(P("ee"), false, false, false, false);
    removing.Drag(P("gg"), false, false, false, false);
    removing.Release(P("gg"), false, false, false, false);
    ASSERT_TRUE(root.GetPointSetProp(Prop::MA, marks));
    EXPECT_EQ(marks.Count(), 1);
    EXPECT_TRUE(marks.Contains(P("ef")));
}

TEST_F(PlayCommandsTest, GuessesAreJudgedAgainstTheGameAndCountedOncePerPoint)
{
    // The game goes on with dd, then pp and pd; a guess at pd is played soon by Black.
    Node root = Open("(;SZ[19];B[dd];W[pp];B[pd])");
    Ui().SetGuessing(true);
    SetOptionForTest(Opt::GuessWrong, 0);
    SetOptionForTest(Opt::GuessNear, 0);
    SetOptionForTest(Opt::GuessSoon, 0);
    SetOptionForTest(Opt::GuessRight, 0);
    struct Case
    {
        const char* point;
        int mark;
    };
    const Case cases[] = {
        {"jj", ClickMark::GuessWrong},
        {"de", ClickMark::GuessNear},
        {"jj", ClickMark::GuessWrong}, // the same point again counts nothing more
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.point);
        Click(P(c.point));
        PointSet marks;
        ASSERT_TRUE(root.GetPointSetProp(c.mark, marks));
        EXPECT_TRUE(marks.Contains(P(c.point)));
        EXPECT_EQ(Ui().GetCurrentGame(), root);
    }
    EXPECT_EQ(GetOption(Opt::GuessWrong), 1);
    EXPECT_EQ(GetOption(Opt::GuessNear), 1);

    BoardClickTracker tracker(&Ui());
    EXPECT_EQ(tracker.ClassifyGuess(MakeMove(P("pd"), BLACK)), ClickMark::GuessSoon);
    EXPECT_EQ(tracker.ClassifyGuess(MakeMove(P("pd"), WHITE)), ClickMark::GuessWrong);

    // The right guess plays the move and counts once, however often the node is reached.
    Click(P("dd"));
    EXPECT_EQ(Ui().GetCurrentGame(), root.FirstChild());
    Ui().Record().GoToNode(root, false, -1);
    Click(P("dd"));
    EXPECT_EQ(GetOption(Opt::GuessRight), 1);
}

} // namespace
