// Idle processing: the throttle, automatic replay, the end-of-game prompt of guess mode, the
// whole-game analysis job, the problem outcome marks and the catch-all.
#include <gtest/gtest.h>

#include <chrono>

#include "CommandScript.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "board/Point.h"
#include "records/Player.h"
#include "records/Property.h"

namespace {

// Time in milliseconds as the code under test sees it. It moves only when a test changes it, so
// each throttle or replay interval is exact and no test has to sleep.
int g_now = 1000;
int ManualClock()
{
    return g_now;
}

// Five moves in one line of play, with a comment on the third. The expected counts 5 (end of game)
// and 3 (stop at the comment) come from this.
const char* Game = "(;GM[1]FF[4]SZ[19];B[dd];W[pp];B[dp]C[look];W[pd];B[qf])";

class IdleTest : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        g_now = 1000;
        SetClockSource(&ManualClock);
        // Replay steps are due at once, so each pass that runs makes one.
        for (int option : {Opt::AutoReplaySpeedSlow, Opt::AutoReplaySpeedNormal, Opt::AutoReplaySpeedFast,
                           Opt::SolutionSpeed})
            SetOptionForTest(option, 0);
        SetOptionForTest(Opt::AutoReplayFind, 0);
        SetOptionForTest(Opt::StopAtComment, 0);
        // With these three options off, replay takes one step after another. The tests that need
        // finding or stopping at a comment switch that option on themselves.
        SetOptionForTest(Opt::PlayerUsesLibrary, 0);
    }
    void TearDown() override
    {
        // Withdraws ManualClock so that code running after this test no longer reads g_now.
        SetClockSource(nullptr);
        CommandTest::TearDown();
    }

    // Moves the clock first and then makes one OnIdle call. Whether that call does any work
    // depends on the time since the last pass that ran.
    void Idle(int advance)
    {
        g_now += advance;
        Ui().OnIdle();
    }
    int Moves() { return Ui().Record().MovesFromRoot(); }
};

// The pass at 1000 makes move 1, the call at 1050 is put off, and the one at 1100 runs because
// exactly 100 ms is enough. The call put off must not restart the count, or 1100 would be just 50
// ms after 1050.
TEST_F(IdleTest, IdleWorkRunsAtMostEveryHundredMilliseconds)
{
    Ui().OpenSgf(Game);
    Ui().StartAutoReplay(false);
    Idle(0);
    EXPECT_EQ(Moves(), 1);
    Idle(50);
    EXPECT_EQ(Moves(), 1);
    Idle(50);
    EXPECT_EQ(Moves(), 2);
    // A clock that goes back starts the count again from 0.
    g_now = 10;
    Ui().StartAutoReplay(false);
    Ui().OnIdle();
    EXPECT_EQ(Moves(), 2);
    // Counted from 0, the call at 10 came too soon and this one at 100 is due. Measured from the
    // last pass at 1100, both would lie in the past and replay would stall.
    g_now = 100;
    Ui().OnIdle();
    EXPECT_EQ(Moves(), 3);
}

// The window wakes its idle phase on a timer only while work waits for time to pass: a pass
// put off as too soon after the last one, automatic replay.
TEST_F(IdleTest, IdleWorkWaitsForTimeOnlyWhileAPassIsPutOffOrAReplayRuns)
{
    Ui().OpenSgf(Game);
    Idle(0);
    EXPECT_FALSE(Ui().IdleWorkWaits()) << "a pass has run and nothing waits";
    Idle(50);
    EXPECT_TRUE(Ui().IdleWorkWaits()) << "a pass put off";
    Idle(50);
    EXPECT_FALSE(Ui().IdleWorkWaits()) << "the pass put off has run";
    Ui().StartAutoReplay(false);
    // This pass makes one replay step with moves still left, so replay itself is what waits, not a
    // pass put off.
    Idle(100);
    EXPECT_TRUE(Ui().IdleWorkWaits()) << "automatic replay";
    Ui().StopAutoReplay();
    EXPECT_FALSE(Ui().IdleWorkWaits()) << "after automatic replay";
}

// A running clock does not keep the window polling: it is due at the moment its field shows
// the next second, when the mover's time falls below the whole second under it.
TEST_F(IdleTest, ARunningClockIsDueWhenItsShownSecondChanges)
{
    Ui().OpenSgf("(;GM[1]FF[4]SZ[19]BL[65.3]WL[100])");
    EXPECT_FALSE(Ui().NextIdleWorkDue()) << "no clock runs";
    Ui().Record().RunClock(true);
    ASSERT_EQ(Ui().Record().Clock().GetState(), GameClock::Running);
    // BL is in seconds and the clock counts milliseconds: 65.3 becomes 65300.
    ASSERT_EQ(Ui().Record().Clock().GetTimeLeft(BLACK), 65300);
    Idle(0);
    EXPECT_FALSE(Ui().IdleWorkWaits()) << "the running clock polls";
    struct Step { int advance; int wait; };
    // From 65300 the shown second changes at 64999, 301 ms away. After 300 ms the clock stands at
    // 65000 with 1 ms to go; one more gives 64999 and a full 1000 to 63999; 250 later, 750 remain.
    for (const Step step : {Step{0, 301}, Step{300, 1}, Step{1, 1000}, Step{250, 750}})
    {
        SCOPED_TRACE(step.advance);
        g_now += step.advance;
        // The due time is on the real steady clock, although game time comes from g_now. Reading
        // the real clock before and after the call brackets the moment it used, so both bounds
        // hold exactly however slow the machine is.
        const auto before = std::chrono::steady_clock::now();
        const auto due = Ui().NextIdleWorkDue();
        const auto after = std::chrono::steady_clock::now();
        ASSERT_TRUE(due);
        EXPECT_GE(*due - before, std::chrono::milliseconds(step.wait));
        EXPECT_LE(*due - after, std::chrono::milliseconds(step.wait));
    }
    Ui().Record().RunClock(false);
    EXPECT_FALSE(Ui().NextIdleWorkDue()) << "the clock stands";
}

TEST_F(IdleTest, ReplayRunsToTheEndOrStopsAtAComment)
{
    Ui().OpenSgf(Game);
    Ui().StartAutoReplay(false);
    // Three passes more than there are moves, so that replay also gets the chance to notice the
    // end and switch itself off.
    for (int i = 0; i < 8; ++i)
        Idle(100);
    EXPECT_EQ(Moves(), 5);
    EXPECT_FALSE(Ui().IsAutoReplay());

    SetOptionForTest(Opt::StopAtComment, 1);
    Ui().Record().GoToNode(Ui().GetCurrentGame().Root(), false, -1);
    Ui().StartAutoReplay(false);
    for (int i = 0; i < 8; ++i)
        Idle(100);
    EXPECT_EQ(Moves(), 3);
    EXPECT_FALSE(Ui().IsAutoReplay());
}

TEST_F(IdleTest, ReplayWaitsForItsSpeed)
{
    SetOptionForTest(Opt::AutoReplaySpeedNormal, 1000);
    // Starts from a value other than the expected one, so the 1 read at the end proves that
    // choosing the speed stored it.
    SetOptionForTest(Opt::AutoReplaySetting, 0);
    Ui().OpenSgf(Game);
    // Choosing a speed also starts the replay; nothing else here does. The steps fall at 2000 and
    // 3000, so the passes at 1500 and 2900 run but find no step due.
    Ui().SetAutoReplaySpeed(1);
    Idle(500);
    EXPECT_EQ(Moves(), 0);
    Idle(500);
    EXPECT_EQ(Moves(), 1);
    Idle(900);
    EXPECT_EQ(Moves(), 1);
    Idle(100);
    EXPECT_EQ(Moves(), 2);
    EXPECT_EQ(StoredOption("AutoReplaySetting"), 1);
}

TEST_F(IdleTest, ReplayByFindStopsWithAMessageWhenNothingIsFound)
{
    SetOptionForTest(Opt::AutoReplayFind, 1);
    Ui().OpenSgf(Game);
    FindSettings settings;
    // Game has no N property, so the first search fails. Replay must then stop where it stands and
    // not fall back to plain steps, hence 0 moves.
    settings.propertyNumber = Prop::N;
    SearchScope scope;
    Ui().SetFindCriteria(nullptr, settings, scope);
    Ui().StartAutoReplay(false);
    Idle(100);
    EXPECT_FALSE(Ui().IsAutoReplay());
    EXPECT_EQ(Ui().MessageIds(), std::vector<int>({502}));
    EXPECT_EQ(Ui().Messages()[0].flags, 16);
    EXPECT_EQ(Moves(), 0);
}

TEST_F(IdleTest, GuessModeAsksOnceAtTheEndOfAGame)
{
    std::vector<Node> games = Ui().OpenSgf("(;GM[1]SZ[19];B[aa])(;GM[1]SZ[19];B[bb];W[cc])");
    Ui().SetGuessing(true);
    Node leaf = games[0].FirstChild();
    Ui().Record().GoToNode(leaf, false, 0);

    // The answer has to be queued before the pass that asks. Only one is needed, as the second
    // pass on the same leaf must stay quiet.
    Ui().QueueAnswer(MsgBox::Cancel);
    Idle(100);
    Idle(100);
    EXPECT_EQ(Ui().MessageIds(), std::vector<int>({597}));
    EXPECT_EQ(Ui().Messages()[0].flags, 0x21);
    EXPECT_EQ(Ui().GetCurrentGame(), leaf);

    // Navigating away and back asks again; OK goes on to the next game.
    Ui().Record().GoToNode(games[0], false, 0);
    Ui().AfterNavigate(false);
    Ui().Record().GoToNode(leaf, false, 0);
    Ui().AfterNavigate(false);
    Ui().QueueAnswer(MsgBox::Ok);
    Idle(100);
    EXPECT_EQ(Ui().MessageIds(), std::vector<int>({597, 597}));
    // Compares roots because the test is about which game is shown, not which node of it.
    EXPECT_EQ(Ui().GetCurrentGame().Root(), games[1]);
}

TEST_F(IdleTest, WholeGameAnalysisWithRepeatsTriplesTheTime)
{
    std::vector<Node> games = Ui().OpenSgf(Game);
    Node n1 = games[0].FirstChild();
    Node n2 = n1.FirstChild();
    Node n3 = n2.FirstChild();
    CellList nodes;
    for (Node n : {n1, n2, n3})
        nodes.Append(n.Handle());
    Ui().StartGameAnalysis(2000, true, nodes);
    EXPECT_TRUE(Ui().IsAnalyzingGame());
    // Each pass takes the next node in list order, so three passes use up the first round.
    for (Node expected : {n1, n2, n3})
    {
        Idle(100);
        EXPECT_EQ(Ui().GetCurrentGame(), expected);
    }
    EXPECT_EQ(Ui().GetAnalysisTime(), 2000);
    // The list is used up, so with repeats on this pass starts a new round at 3 * 2000 = 6000. It
    // takes n1 at once, which leaves two nodes waiting and one done.
    Idle(100);
    EXPECT_EQ(Ui().GetAnalysisTime(), 6000);
    EXPECT_EQ(Ui().GetCurrentGame(), n1);
    EXPECT_EQ(Ui().NodesToAnalyse().Length(), 2);
    EXPECT_EQ(Ui().AnalysedNodes().Length(), 1);

    // Deleting nodes stops the job.
    Ui().OnNodesDeleting(n3);
    EXPECT_FALSE(Ui().IsAnalyzingGame());
}

TEST_F(IdleTest, WholeGameAnalysisWithoutRepeatsEnds)
{
    std::vector<Node> games = Ui().OpenSgf(Game);
    CellList nodes;
    nodes.Append(games[0].FirstChild().Handle());
    Ui().StartGameAnalysis(5001, false, nodes);
    Idle(100);
    EXPECT_TRUE(Ui().IsAnalyzingGame());
    // Read between the two passes, so that the increase can come only from the pass that ends the
    // job.
    int refreshes = Ui().RefreshViewsCount();
    Idle(100);
    EXPECT_FALSE(Ui().IsAnalyzingGame());
    EXPECT_GT(Ui().RefreshViewsCount(), refreshes);
}

TEST_F(IdleTest, ASolvedProblemIsNeverMarkedMissed)
{
    std::vector<Node> games = Ui().OpenSgf("(;GM[1]SZ[19]AB[aa];W[bb])(;GM[1]SZ[19]AB[cc];W[dd])");
    HeadlessCollectionFiles files;
    SetCollectionFiles(&files);
    files.AddFile(games);

    Node first = games[0].FirstChild();
    Ui().MarkProblemSolved(first);
    // Comes after the solved mark and must change nothing: no HO, and just one changing/changed
    // pair in the log. Both calls get the move node, but the marks are looked for on the root of
    // its game.
    Ui().MarkProblemMissed(first);
    EXPECT_TRUE(games[0].HasProp(Prop::CH));
    EXPECT_FALSE(games[0].HasProp(Prop::HO));
    EXPECT_TRUE(Ui().IsFileModified());
    EXPECT_EQ(files.Log(), std::vector<std::string>({"changing 0", "changed 0"}));

    Ui().MarkProblemMissed(games[1].FirstChild());
    // A second miss in the same game, this time through its root, adds no log entries: two from
    // the first game and two from the call above make 4.
    Ui().MarkProblemMissed(games[1]);
    EXPECT_TRUE(games[1].HasProp(Prop::HO));
    EXPECT_EQ(files.Log().size(), 4u);
    // The files object lives on this test's stack, so the global pointer to it must be cleared
    // before the test returns.
    SetCollectionFiles(nullptr);
}

class ThrowingUi : public HeadlessUserInterface
{
public:
    void UpdateInfoTree(bool idle) override
    {
        // Throws an int, which a handler for std::exception would not catch. Updates outside idle
        // work still reach the base class, so opening a game works.
        if (idle)
            throw 3;
        HeadlessUserInterface::UpdateInfoTree(idle);
    }
};

TEST_F(IdleTest, AnExceptionEndsThePassWithOneReport)
{
    ThrowingUi ui;
    ui.OpenSgf(Game);
    g_now = 5000;
    ui.OnIdle();
    std::vector<std::string> failures = TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("UserInterface::OnIdle"), std::string::npos);
    // The next pass runs normally.
    ui.StartAutoReplay(false);
    g_now += 100;
    ui.OnIdle();
    EXPECT_EQ(ui.Record().MovesFromRoot(), 1);
}

// A problem trainer whose answers and problem status the test chooses, counting the answers
// played.
class TrainerUi : public HeadlessUserInterface
{
public:
    uint32_t reply = 0;
    int status = 0;
    int played = 0;

protected:
    uint32_t ChooseProblemReply(Node, int, bool) override { return reply; }
    int GetProblemStatus(Node) override { return status; }
    // Reports success without playing a stone, so the position stays the same and a test can
    // repeat the step from the same node.
    bool PlayComputerMove() override
    {
        ++played;
        return true;
    }
};

TEST_F(IdleTest, ProblemSolvingAnswersAndMarksTheOutcome)
{
    TrainerUi ui;
    std::vector<Node> games = ui.OpenSgf("(;GM[1]SZ[19]AB[aa]AW[bb]PL[B];B[cc];W[dd])");
    ui.HeadlessTabs().Tab(0).kind = TabKind::Problems;
    ui.SetSolvingProblems(true);
    ASSERT_TRUE(ui.IsSolvingProblems());
    // At the setup node Black is to play, so White answers; after Black's move it is White's turn.
    ui.Record().GoToNode(games[0].FirstChild(), false, -1);
    ASSERT_EQ(ui.GetProblemReplyColor(), WHITE);
    ui.reply = MakeMove(MakePoint(4, 4), WHITE);
    // IdleStep is called directly and g_now stands still, so these steps do not depend on the
    // throttle of OnIdle.
    ui.IdleStep();
    EXPECT_EQ(ui.played, 1);

    // While the user navigates, nothing is answered or marked.
    ui.SetNavigationByte(1);
    ui.status = 3;
    ui.IdleStep();
    EXPECT_EQ(ui.played, 1);
    EXPECT_FALSE(games[0].HasProp(Prop::HO));

    ui.SetNavigationByte(0);
    // With no answer to play, the step goes on to the problem status: 3 writes HO.
    ui.reply = 0;
    ui.IdleStep();
    EXPECT_TRUE(games[0].HasProp(Prop::HO));
    // A solved status still adds CH after a miss. The opposite order is refused, as
    // ASolvedProblemIsNeverMarkedMissed shows.
    ui.status = 2;
    ui.IdleStep();
    EXPECT_TRUE(games[0].HasProp(Prop::CH));
}

// Never produces a move, so the error set by the test is the one thing the idle pass can pick up
// from it.
class SilentPlayer : public Player
{
public:
    using Player::Player;
    void GenerateMove(GameClock&, PlayerMoveTask&) override {}
};

TEST_F(IdleTest, APlayerErrorIsShownOnceAndThePlayerRemoved)
{
    Ui().OpenSgf(Game);
    auto player = MakeWorker<SilentPlayer>(Ui().DisplayBoard(), &Ui().Record(), WHITE, 1, W("silent"), nullptr);
    Ui().Record().SetPlayer(WHITE, player);
    ASSERT_EQ(Ui().Record().GetPlayer(WHITE), player.get());
    player->SetPendingError(5);
    Idle(100);
    ASSERT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(Ui().Messages()[0].id, 0);
    EXPECT_EQ(Ui().Messages()[0].flags, 16);
    EXPECT_EQ(Ui().Record().GetPlayer(WHITE), nullptr);
    Idle(100);
    EXPECT_EQ(Ui().Messages().size(), 1u);
}

TEST_F(IdleTest, AFailedSaveAfterAMoveTurnsSavingOff)
{
    SetOptionForTest(Opt::SaveEachMove, 1);
    TrainerUi ui;
    std::vector<Node> games = ui.OpenSgf("(;GM[1]SZ[19]AB[aa]AW[bb]PL[B];B[cc];W[dd])");
    ui.HeadlessTabs().Tab(0).kind = TabKind::Problems;
    ui.SetSolvingProblems(true);
    ui.Record().GoToNode(games[0].FirstChild(), false, -1);
    ui.reply = MakeMove(MakePoint(4, 4), WHITE);

    // No save while the game clock stands.
    ui.IdleStep();
    EXPECT_TRUE(ui.SavedFiles().empty());

    ui.Record().Clock().SetRunning(true);
    ui.SetSaveResult(false);
    ui.IdleStep();
    // The second step must not try again: the failure flag holds saving back until it is cleared,
    // so the log keeps one entry.
    ui.IdleStep();
    EXPECT_EQ(ui.SavedFiles(), std::vector<int>({-1}));
    EXPECT_TRUE(ui.SaveEachMoveFailed());

    ui.ClearSaveEachMoveFailed();
    ui.SetSaveResult(true);
    ui.IdleStep();
    EXPECT_EQ(ui.SavedFiles(), std::vector<int>({-1, -1}));
    EXPECT_FALSE(ui.SaveEachMoveFailed());
    ui.Record().Clock().SetRunning(false);
}

TEST_F(IdleTest, DeletingNodesForgetsWhatPointsIntoThem)
{
    std::vector<Node> games = Ui().OpenSgf(Game);
    HeadlessCollectionFiles files;
    SetCollectionFiles(&files);
    int matching = Ui().HeadlessTabs().AddTab(TabKind::Matching, W("Matching"));
    CellList nodes;
    nodes.Append(games[0].FirstChild().Handle());
    Ui().StartGameAnalysis(1000, false, nodes);
    // The second move, W[pp]. The analysis list holds just its parent, which stays, yet the job
    // must stop as well.
    Node doomed = games[0].FirstChild().FirstChild();

    Ui().OnNodesDeleting(doomed);
    EXPECT_EQ(files.Log(), std::vector<std::string>({"deleting 0+2"}));
    EXPECT_EQ(Ui().HeadlessTabs().Tab(matching).matchResultsCleared, 1);
    EXPECT_FALSE(Ui().IsAnalyzingGame());
    EXPECT_EQ(Ui().LabelEditorPoints().back(), NO_MOVE);
    SetCollectionFiles(nullptr);
}

} // namespace
