// Worker threads: the post, cancel, take and stop protocol, bounded waits on workers that do
// not answer, failures inside computations, and whole games between two players.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "GameRecordTestSupport.h"
#include "RecordsTestSupport.h"
#include "WorkerTestPlayers.h"
#include "board/BoardContext.h"
#include "board/GoBoard.h"
#include "platform/PlatformFailure.h"
#include "records/Observer.h"
#include "records/Player.h"
#include "records/Task.h"

namespace {

// Short bounds for the workers that are meant not to answer.
constexpr uint32_t kShortWaitMs = 100;

// Failures of the platform layer, such as a thread handle released while its thread runs.
std::atomic<int> g_platformFailures{0};
void CountPlatformFailure(const char*, const char*, int)
{
    ++g_platformFailures;
}

class WorkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TakeFailureReports();
        g_platformFailures = 0;
        SetPlatformFailureHandler(CountPlatformFailure);
    }
    void TearDown() override
    {
        SetPlatformFailureHandler(nullptr);
        EXPECT_EQ(g_platformFailures.load(), 0);
        SetCurrentBoardSize(19);
    }

    GameSettings Settings9() { return GameSettings(9, 0, 6.5, RULES_JAPANESE); }

    std::unique_ptr<PlayerMoveTask> MoveTask(GoBoard& board, int id = 0)
    {
        auto task = std::make_unique<PlayerMoveTask>(board, board.GetToPlay(), GameClock(), false, false,
                                                     false, false);
        task->SetId(id);
        return task;
    }

    // Waits for the player's answer and takes it.
    std::unique_ptr<PlayerMoveTask> Answer(Player& player)
    {
        EXPECT_TRUE(WaitFor([&] { return player.IsDone(); }));
        std::unique_ptr<Task> result = player.TakeResult();
        auto* move = dynamic_cast<PlayerMoveTask*>(result.get());
        if (move)
            result.release();
        return std::unique_ptr<PlayerMoveTask>(move);
    }
};

// The whole road: post a move task, poll for the answer, check it belongs to the position and
// play it on the game board, for both colours, until the game ends by two passes.
TEST_F(WorkerTest, TwoPlayersPlayAWholeGameThroughPostPollAndApply)
{
    GoBoard game(Settings9());
    std::shared_ptr<TestPlayer> players[3] = {
        nullptr,
        MakeWorker<TestPlayer>(game, BLACK, Behaviour::Legal, 7),
        MakeWorker<TestPlayer>(game, WHITE, Behaviour::Legal, 11),
    };
    players[BLACK]->Resume();
    players[WHITE]->Resume();

    int moves = 0;
    while (!game.IsGameOver(true) && moves < 1000)
    {
        const int colour = game.GetToPlay();
        TestPlayer& player = *players[colour];
        ASSERT_TRUE(player.PostTask(*MoveTask(game, moves)));
        EXPECT_TRUE(player.HasTask());
        std::unique_ptr<PlayerMoveTask> answer = Answer(player);
        ASSERT_NE(answer, nullptr);
        EXPECT_FALSE(player.HasTask()) << "taking the result clears the posted task";
        EXPECT_EQ(answer->GetId(), moves);
        EXPECT_EQ(answer->GetColour(), colour);
        ASSERT_TRUE(answer->IsSamePosition(game));
        ASSERT_TRUE(game.Play(answer->GetMove(), colour)) << "move " << moves << ": " << answer->GetMove();
        ++moves;
    }
    EXPECT_TRUE(game.IsGameOver(true));
    EXPECT_GT(moves, 40);
    EXPECT_GT(game.StoneCount(BLACK) + game.StoneCount(WHITE), 20);
    EXPECT_EQ(players[BLACK]->positionMismatches.load(), 0);
    EXPECT_EQ(players[WHITE]->positionMismatches.load(), 0);
    EXPECT_GE(players[BLACK]->GetWakeCount(), moves / 2);

    players[BLACK]->Stop();
    players[WHITE]->Stop();
    EXPECT_TRUE(players[BLACK]->HasThreadEnded());
    EXPECT_TRUE(TakeFailureReports().empty());
}

// Right after a post the owner leaves the game's node for its parent and enters it again, as
// a command that edits a node on the way does, many times over. A worker that wakes in the
// middle copies the parent's position; it must still answer for the task's own position, and
// answer it: an engine that finds its copy elsewhere gives no move.
TEST_F(WorkerTest, APlayerAnswersTheTasksPositionThroughChangesTheOwnerTakesBack)
{
    GoBoard game(Settings9());
    for (int p : {MakePoint(3, 3), MakePoint(7, 7), MakePoint(3, 7), MakePoint(7, 3), MakePoint(5, 5)})
        ASSERT_TRUE(game.Play(p, game.GetToPlay()));
    const uint32_t last = game.GetLastMove(1);
    auto player = MakeWorker<TestPlayer>(game, WHITE, Behaviour::Legal, 3);
    player->Resume();
    for (int round = 0; round < 300; ++round)
    {
        ASSERT_TRUE(player->PostTask(*MoveTask(game, round)));
        for (int trip = 0; trip < 400; ++trip)
        {
            game.Undo();
            ASSERT_TRUE(game.PlayMove(last));
        }
        std::unique_ptr<PlayerMoveTask> answer = Answer(*player);
        ASSERT_NE(answer, nullptr);
        ASSERT_NE(answer->GetMove(), NO_MOVE) << "round " << round;
        ASSERT_EQ(player->positionMismatches.load(), 0) << "round " << round;
    }
    player->Stop();
    EXPECT_TRUE(TakeFailureReports().empty());
}

TEST_F(WorkerTest, ASecondPostBeforeTheResultIsTakenIsRefused)
{
    GoBoard game(Settings9());
    auto player = MakeWorker<TestPlayer>(game, BLACK, Behaviour::ThinkUntilAbort);
    player->Resume();
    ASSERT_TRUE(player->PostTask(*MoveTask(game, 1)));
    ASSERT_TRUE(player->started.Wait(20000));
    // Still thinking: the worker is not idle, the post gives up after the time-out.
    player->SetWaitTimeout(kShortWaitMs);
    EXPECT_FALSE(player->PostTask(*MoveTask(game, 2)));
    EXPECT_TRUE(player->HasTask());
    player->RequestAbort();
    ASSERT_TRUE(WaitFor([&] { return player->IsDone(); }));
    // Done but not taken: the worker is idle again, and the post is still refused.
    ASSERT_TRUE(WaitFor([&] { return !player->PostTask(*MoveTask(game, 3)) && player->HasTask(); }));
    std::unique_ptr<Task> result = player->TakeResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetId(), 1);
    EXPECT_EQ(player->TakeResult(), nullptr) << "a result is taken once";
    TakeFailureReports();
}

TEST_F(WorkerTest, CancelWithdrawsATaskTheWorkerHasNotTaken)
{
    GoBoard game(Settings9());
    {
        auto player = MakeWorker<TestPlayer>(game, BLACK, Behaviour::Legal);
        // Not yet resumed: the worker cannot have woken.
        ASSERT_TRUE(player->PostTask(*MoveTask(game)));
        EXPECT_EQ(player->CancelTask(), nullptr);
        EXPECT_FALSE(player->HasTask());

        player->Resume();
        // The wake-up finds nothing to do and leaves no result.
        ASSERT_TRUE(WaitFor([&] { return player->GetWakeCount() == 1; }));
        EXPECT_FALSE(player->IsDone());
        EXPECT_EQ(player->started.Wait(0), false);

        // Nothing posted: the cancel answers at once.
        EXPECT_EQ(player->CancelTask(), nullptr);
        // And the worker takes the next task normally.
        ASSERT_TRUE(player->PostTask(*MoveTask(game, 5)));
        std::unique_ptr<PlayerMoveTask> answer = Answer(*player);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->GetId(), 5);
    }
    // Releasing the worker cancels too: the reports are looked at once it is gone.
    EXPECT_TRUE(TakeFailureReports().empty());
}

// A result once taken is gone: a task posted after it and stopped before the worker woke is
// withdrawn, not mistaken for one the worker has taken (whose end the stop would wait for).
TEST_F(WorkerTest, StoppingRightAfterAPostWithdrawsTheTask)
{
    GoBoard game(Settings9());
    for (int round = 0; round < 20; ++round)
    {
        auto player = MakeWorker<TestPlayer>(game, BLACK, Behaviour::Legal);
        player->Resume();
        ASSERT_TRUE(player->PostTask(*MoveTask(game, 1)));
        ASSERT_NE(Answer(*player), nullptr);
        ASSERT_TRUE(player->PostTask(*MoveTask(game, 2)));
        player->Stop();
        EXPECT_TRUE(player->HasThreadEnded());
        player.reset();
        std::vector<std::string> reports = TakeFailureReports();
        ASSERT_TRUE(reports.empty()) << "round " << round << ": " << reports.front();
    }
}

// A cancel that withdraws a task the worker has not woken for, followed at once by the next
// post, signals the worker twice; its second wake must find the answer waiting for the owner
// and leave it there, not compute the task again and lose the answer meanwhile.
TEST_F(WorkerTest, ARepostRightAfterAWithdrawnTaskIsAnsweredOnce)
{
    GoBoard game(Settings9());
    auto player = MakeWorker<TestPlayer>(game, BLACK, Behaviour::Legal);
    player->Resume();
    for (int round = 0; round < 300; ++round)
    {
        ASSERT_TRUE(player->PostTask(*MoveTask(game, 1)));
        player->CancelTask();
        if (player->HasTask())
            continue; // the worker had taken it: nothing was withdrawn this round
        ASSERT_TRUE(player->PostTask(*MoveTask(game, 2)));
        ASSERT_TRUE(WaitFor([&] { return player->IsDone(); })) << "round " << round;
        // Give a second wake the time to run, then take the answer.
        Event(true, false).Wait(1);
        std::unique_ptr<Task> result = player->TakeResult();
        ASSERT_NE(result, nullptr) << "round " << round;
        EXPECT_EQ(result->GetId(), 2);
        // Nothing is computed behind the owner's back.
        Event(true, false).Wait(1);
        ASSERT_FALSE(player->IsDone()) << "round " << round;
    }
    EXPECT_TRUE(TakeFailureReports().empty());
}

TEST_F(WorkerTest, CancelMidThinkReturnsThePartialResult)
{
    GoBoard game(Settings9());
    auto player = MakeWorker<TestPlayer>(game, BLACK, Behaviour::ThinkUntilAbort);
    player->Resume();
    ASSERT_TRUE(player->PostTask(*MoveTask(game, 9)));
    ASSERT_TRUE(player->started.Wait(20000));

    std::unique_ptr<Task> partial = player->CancelTask();
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->GetId(), 9);
    EXPECT_EQ(static_cast<PlayerMoveTask&>(*partial).GetMove(), NO_MOVE);
    EXPECT_FALSE(player->HasTask());
    // An aborted computation that gave no move is no fault of the player.
    EXPECT_TRUE(TakeFailureReports().empty());

    // A new post clears the abort request.
    ASSERT_TRUE(player->PostTask(*MoveTask(game, 10)));
    ASSERT_TRUE(WaitFor([&] { return player->GetWakeCount() == 2; }));
    EXPECT_FALSE(player->IsDone());
    player->Stop();
    EXPECT_TRUE(player->HasThreadEnded());
    EXPECT_TRUE(TakeFailureReports().empty());
}

// A computation that goes on after its answer stops at the abort request; the cancel waits
// until the worker is idle again.
class BackgroundWorker : public Observer
{
public:
    using Observer::Observer;
    std::atomic<int> backgroundSteps{0};
    std::atomic<bool> inBackground{false};

protected:
    void ComputeInBackground() override
    {
        inBackground = true;
        while (!IsAbortRequested())
        {
            ++backgroundSteps;
            Event(true, false).Wait(1);
        }
        inBackground = false;
    }
};

TEST_F(WorkerTest, BackgroundWorkRunsAfterTheAnswerUntilCancelled)
{
    GoBoard game(Settings9());
    auto worker = MakeWorker<BackgroundWorker>(game);
    worker->Resume();
    Task task(game);
    task.SetContinueInBackground(true);
    ASSERT_TRUE(worker->PostTask(task));
    ASSERT_TRUE(WaitFor([&] { return worker->backgroundSteps.load() > 0; }));
    std::unique_ptr<Task> result = worker->TakeResult();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->ContinuesInBackground());
    EXPECT_TRUE(worker->inBackground.load());

    EXPECT_EQ(worker->CancelTask(), nullptr);
    EXPECT_FALSE(worker->inBackground.load());
    ASSERT_TRUE(worker->PostTask(Task(game)));
    EXPECT_TRUE(TakeFailureReports().empty());
}

// A worker whose computation ignores the abort request: every wait of the owner ends after
// its time-out with a report, and the owner carries on without the worker. The worker is
// released when its computation finally returns, after its owner and the game board are gone.
TEST_F(WorkerTest, AWorkerThatIgnoresAbortDoesNotHoldTheOwner)
{
    const int aliveBefore = TestPlayer::alive.load();
    auto game = std::make_unique<GoBoard>(Settings9());
    auto player = MakeWorker<TestPlayer>(*game, BLACK, Behaviour::IgnoreAbort);
    player->SetWaitTimeout(kShortWaitMs);
    player->Resume();
    ASSERT_TRUE(player->PostTask(*MoveTask(*game)));
    ASSERT_TRUE(player->started.Wait(20000));

    EXPECT_EQ(player->CancelTask(), nullptr);
    EXPECT_TRUE(HasReport(TakeFailureReports(), "Observer::CancelTask"));

    EXPECT_FALSE(player->PostTask(*MoveTask(*game)));
    EXPECT_TRUE(HasReport(TakeFailureReports(), "Observer::PostTask"));

    player->Stop();
    std::vector<std::string> reports = TakeFailureReports();
    EXPECT_TRUE(HasReport(reports, "Observer::Stop"));
    EXPECT_FALSE(player->HasThreadEnded());

    // The game goes on without the worker: its board changes and goes away.
    game->Play(MakePoint(3, 3), BLACK);
    game.reset();

    TestPlayer* stubborn = player.get();
    player.reset();
    EXPECT_EQ(TestPlayer::alive.load(), aliveBefore + 1) << "still running, so still alive";
    stubborn->Release();
    EXPECT_TRUE(WaitFor([&] { return TestPlayer::alive.load() == aliveBefore; }));
    // The thread's handle is swept once it has finished; nothing more is reported.
    GoBoard other(Settings9());
    MakeWorker<TestPlayer>(other, BLACK, Behaviour::Legal).reset();
    EXPECT_TRUE(TakeFailureReports().empty());
}

// What a late worker saw of its owner, kept apart from the worker, which may be gone.
struct LateLook
{
    Event started{true, false};
    Event release{true, false};
    Event looked{true, false};
    std::atomic<bool> sawOwner{true};
};

// A player that, once released, looks at its owner's record, as a player kind that shows its
// result there would.
class LateLookingPlayer : public Player
{
public:
    LateLookingPlayer(GoBoard& board, GameRecord* owner, std::shared_ptr<LateLook> look)
        : Player(board, owner, BLACK, 1, u"Late player", nullptr), m_look(std::move(look))
    {
    }
    void GenerateMove(GameClock&, PlayerMoveTask& task) override
    {
        m_look->started.Set();
        m_look->release.Wait();
        {
            OwnerAccess owner = AccessOwner();
            m_look->sawOwner = owner.Record() != nullptr;
            if (owner.Record())
                task.SetMove(owner.Record()->GetBoard().GetToPlay() == BLACK ? PASS_MOVE : NO_MOVE);
        }
        m_look->looked.Set();
    }

private:
    std::shared_ptr<LateLook> m_look;
};

// A worker that finishes after its owner stopped waiting for it and went away touches
// nothing of the owner's: its links were cut when it was stopped.
TEST_F(WorkerTest, AWorkerLeftBehindFindsItsOwnerLinksCut)
{
    auto game = std::make_unique<OpenGame>();
    auto look = std::make_shared<LateLook>();
    auto player = MakeWorker<LateLookingPlayer>(game->board, &game->record, look);
    player->SetWaitTimeout(kShortWaitMs);
    player->Resume();
    ASSERT_TRUE(player->PostTask(*MoveTask(game->board)));
    ASSERT_TRUE(look->started.Wait(20000));
    player->Stop();
    EXPECT_TRUE(HasReport(TakeFailureReports(), "Observer::Stop"));
    player.reset();
    game.reset();

    look->release.Set();
    ASSERT_TRUE(look->looked.Wait(20000));
    EXPECT_FALSE(look->sawOwner);
    EXPECT_TRUE(WaitFor([&] { return look.use_count() == 1; })) << "the worker ends";
    TakeFailureReports();
}

// Thinks until it finds that it plays White, reading its colour as it goes, then passes.
class SideWatchingPlayer : public Player
{
public:
    explicit SideWatchingPlayer(GoBoard& board) : Player(board, nullptr, BLACK, 1, u"Side watcher", nullptr) {}
    void GenerateMove(GameClock&, PlayerMoveTask& task) override
    {
        started.Set();
        while (GetColour() != WHITE && !IsAbortRequested())
            std::this_thread::yield();
        task.SetMove(GetColour() == WHITE ? PASS_MOVE : NO_MOVE);
    }
    Event started{true, false};
};

// The players swap sides while one of them thinks: the owner's thread changes the colour that
// the worker reads, with nothing else between them (a data race unless the colour is atomic,
// which the thread-sanitizer run of these tests reports).
TEST_F(WorkerTest, AColourChangedWhileThePlayerThinksReachesItsWorker)
{
    GoBoard game(Settings9());
    auto player = MakeWorker<SideWatchingPlayer>(game);
    player->Resume();
    ASSERT_TRUE(player->PostTask(*MoveTask(game)));
    ASSERT_TRUE(player->started.Wait(20000));
    player->SetColour(WHITE);
    std::unique_ptr<PlayerMoveTask> answer = Answer(*player);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->GetMove(), PASS_MOVE);
    player->Stop();
    EXPECT_TRUE(TakeFailureReports().empty());
}

TEST_F(WorkerTest, ReleasingTheOwnersPointerStopsTheWorker)
{
    const int aliveBefore = TestPlayer::alive.load();
    GoBoard game(Settings9());
    {
        auto never = MakeWorker<TestPlayer>(game, BLACK, Behaviour::Legal);
        auto idle = MakeWorker<TestPlayer>(game, WHITE, Behaviour::Legal);
        idle->Resume();
        auto thinking = MakeWorker<TestPlayer>(game, WHITE, Behaviour::ThinkUntilAbort);
        thinking->Resume();
        ASSERT_TRUE(thinking->PostTask(*MoveTask(game)));
        ASSERT_TRUE(thinking->started.Wait(20000));
        EXPECT_EQ(TestPlayer::alive.load(), aliveBefore + 3);
        never->Stop(); // a worker never resumed stops at once; a second stop does nothing
    }
    EXPECT_EQ(TestPlayer::alive.load(), aliveBefore);
    // None of them still listens to the game board.
    game.Play(MakePoint(5, 5), BLACK);
    EXPECT_TRUE(TakeFailureReports().empty());
}

TEST_F(WorkerTest, ResumeRequiresAWorkerMadeForSharedOwnership)
{
    GoBoard game(Settings9());
    TestPlayer player(game, BLACK, Behaviour::Legal);
    player.Resume();
    EXPECT_TRUE(HasReport(TakeFailureReports(), "Observer::Resume"));
    EXPECT_EQ(player.GetWakeCount(), 0);
}

// A failure inside a computation still ends in a result, so the owner's wait ends.
TEST_F(WorkerTest, AComputationThatThrowsIsReportedAndStillDone)
{
    GoBoard game(Settings9());
    auto player = MakeWorker<TestPlayer>(game, BLACK, Behaviour::Throw);
    player->Resume();
    ASSERT_TRUE(player->PostTask(*MoveTask(game, 4)));
    std::unique_ptr<PlayerMoveTask> answer = Answer(*player);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->GetId(), 4);
    EXPECT_EQ(answer->GetMove(), NO_MOVE);
    EXPECT_TRUE(HasReport(TakeFailureReports(), "Observer::DoComputeTask"));
    // The worker goes on working.
    ASSERT_TRUE(player->PostTask(*MoveTask(game, 5)));
    EXPECT_NE(Answer(*player), nullptr);
}

TEST_F(WorkerTest, AnAnswerThatCannotBePlayedIsReported)
{
    struct Case
    {
        Behaviour behaviour;
        const char* report;
    };
    const Case cases[] = {
        {Behaviour::Illegal, "Player::GenerateMove: the move given is not legal"},
        {Behaviour::NoMove, "Player::GenerateMove: no move was given"},
        {Behaviour::Legal, nullptr},
    };
    for (const Case& c : cases)
    {
        GoBoard game(Settings9());
        game.Play(MakePoint(3, 3), BLACK);
        auto player = MakeWorker<TestPlayer>(game, WHITE, c.behaviour);
        player->Resume();
        ASSERT_TRUE(player->PostTask(*MoveTask(game)));
        ASSERT_NE(Answer(*player), nullptr);
        std::vector<std::string> reports = TakeFailureReports();
        if (c.report)
            EXPECT_TRUE(HasReport(reports, c.report)) << c.report;
        else
            EXPECT_TRUE(reports.empty());
    }
    // Analysis and hint tasks carry no move of their own: nothing to report.
    GoBoard game(Settings9());
    auto player = MakeWorker<TestPlayer>(game, BLACK, Behaviour::NoMove);
    player->Resume();
    PlayerMoveTask analysisOnly(game, BLACK, GameClock(), false, false, true, false);
    ASSERT_TRUE(player->PostTask(analysisOnly));
    ASSERT_NE(Answer(*player), nullptr);
    EXPECT_TRUE(TakeFailureReports().empty());
}

TEST_F(WorkerTest, AnalyzePositionTasksReachThePlayersAnalysis)
{
    GoBoard game(Settings9());
    game.Play(MakePoint(3, 3), BLACK);
    auto player = MakeWorker<TestPlayer>(game, 0, Behaviour::NoMove);
    player->Resume();
    ASSERT_TRUE(player->PostTask(AnalyzePositionTask(game, WHITE, GameClock(), true, false,
                                                     AnalyzePositionTask::WHOLE_BOARD)));
    ASSERT_TRUE(WaitFor([&] { return player->IsDone(); }));
    std::unique_ptr<Task> result = player->TakeResult();
    auto* analysis = dynamic_cast<AnalyzePositionTask*>(result.get());
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(player->analyses.load(), 1);
    EXPECT_EQ(analysis->GetScope(), AnalyzePositionTask::WHOLE_BOARD);
    EXPECT_TRUE(analysis->GetFlag(0));
    EXPECT_TRUE(analysis->Territory().Set(0).Contains(MakePoint(3, 3)));
    EXPECT_TRUE(TakeFailureReports().empty());
}

// A loop that fails ends the worker after a report; its tear-down still runs, and the owner's
// waits for it end at once instead of running into their time-out.
class FailingLoopWorker : public Observer
{
public:
    using Observer::Observer;
    std::atomic<bool> tornDown{false};

protected:
    void Run() override { throw std::runtime_error("loop failed"); }
    void OnThreadEnd() override
    {
        tornDown = true;
        Observer::OnThreadEnd();
    }
};

TEST_F(WorkerTest, AFailedWorkerLoopIsReportedAndReleasesTheOwner)
{
    GoBoard game(Settings9());
    auto worker = MakeWorker<FailingLoopWorker>(game);
    worker->Resume();
    ASSERT_TRUE(WaitFor([&] { return worker->HasThreadEnded(); }));
    EXPECT_TRUE(worker->tornDown.load());
    EXPECT_TRUE(HasReport(TakeFailureReports(), "Observer::MainLoop1"));

    EXPECT_FALSE(worker->PostTask(Task(game)));
    EXPECT_EQ(worker->CancelTask(), nullptr);
    worker->Stop();
    EXPECT_TRUE(TakeFailureReports().empty()) << "no wait ran into its time-out";
}

// ---- tasks and players without threads

class TestWriter : public ResultWriter
{
public:
    explicit TestWriter(int value) : value(value) {}
    std::unique_ptr<ResultWriter> CloneWriter() const override { return std::make_unique<TestWriter>(value); }
    Node WriteToNode(Node node, bool, GoBoard&) override { return node; }
    void SetDisplayMode(int) override {}
    int value;
};

TEST_F(WorkerTest, TaskCopiesCloneThePayload)
{
    GoBoard game(Settings9());
    TestWriter writer(3);
    PlayerMoveTask task(game, BLACK, GameClock(), true, false, false, true, NO_MOVE, &writer);
    writer.value = 4;
    ASSERT_NE(task.GetPayload(), nullptr);
    EXPECT_NE(task.GetPayload(), &writer);
    EXPECT_EQ(static_cast<TestWriter*>(task.GetPayload())->value, 3);

    std::unique_ptr<Task> clone = task.Clone();
    auto& copy = dynamic_cast<PlayerMoveTask&>(*clone);
    EXPECT_NE(copy.GetPayload(), task.GetPayload());
    EXPECT_EQ(static_cast<TestWriter*>(copy.GetPayload())->value, 3);
    EXPECT_TRUE(copy.KeepsTree());
    EXPECT_TRUE(copy.IsHintOnly());
    EXPECT_FALSE(copy.IsAnalysisOnly());

    task.SetPayload(nullptr);
    EXPECT_EQ(task.GetPayload(), nullptr);
    EXPECT_NE(copy.GetPayload(), nullptr);
}

TEST_F(WorkerTest, IsSamePositionUsesThePatternWhenThereIsOne)
{
    GoBoard game(Settings9());
    const int p = MakePoint(3, 3);
    const int q = MakePoint(7, 7);
    game.Play(p, BLACK);
    Task byHash(game);
    Task byPattern(game);
    byPattern.Position().Restrict(p, PositionPattern::ALLOW_BLACK);
    EXPECT_TRUE(byHash.IsSamePosition(game));
    EXPECT_TRUE(byPattern.IsSamePosition(game));

    game.Play(q, WHITE);
    EXPECT_FALSE(byHash.IsSamePosition(game));
    EXPECT_TRUE(byPattern.IsSamePosition(game)) << "q is outside the pattern";
    game.Undo();
    game.Undo();
    EXPECT_FALSE(byPattern.IsSamePosition(game));
}

TEST_F(WorkerTest, OwnEngineKindsAndTheFactorysKindSearch)
{
    GoBoard game(Settings9());
    const struct
    {
        int kind;
        bool own;
    } kinds[] = {{0, true},   {1, true},   {2, false},  {11, false}, {12, true},
                 {18, true},  {19, false}, {20, false}, {21, true}};
    for (const auto& k : kinds)
        EXPECT_EQ(TestPlayer(game, BLACK, Behaviour::Legal, 1, k.kind).IsOwnEngine(), k.own) << k.kind;

    struct NamedKinds : PlayerFactory
    {
        bool GetKindName(int kind, WideString& out) override
        {
            if (kind == 6)
                out = u"Mirror";
            else if (kind == 9)
                out = u"GNU Go";
            else if (kind == 13)
                out = u"Library";
            else
                return false;
            return true;
        }
    } factory;
    int kind = -1;
    EXPECT_TRUE(factory.FindKind(W("my gnu go 3.8"), kind));
    EXPECT_EQ(kind, 9);
    EXPECT_TRUE(factory.FindKind(W("MIRROR of GNU Go"), kind)) << "the lowest kind wins";
    EXPECT_EQ(kind, 6);
    kind = -1;
    EXPECT_FALSE(factory.FindKind(W("Library"), kind)) << "kind 13 is past the kinds searched";
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(factory.CreatePlayer(game, nullptr, BLACK, 9, W("GNU Go"), nullptr), nullptr);
}

} // namespace
