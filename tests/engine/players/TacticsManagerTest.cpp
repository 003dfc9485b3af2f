// The tactics manager: the two-sided answers of its life and escape questions, its queues'
// generation window, the tasks' time budget and take-over of answers, and life questions
// queued, run on the three workers by the real solver, and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BoardSetUp.h"
#include "LifeProblems.h"
#include "board/BoardContext.h"
#include "board/GameSettings.h"
#include "engine/players/LifeTacticsTask.h"
#include "engine/players/SolverBridge.h"
#include "engine/players/TacticsAnswers.h"
#include "engine/players/TacticsManager.h"
#include "engine/players/TacticsTaskQueue.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PatternObserver.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "platform/Event.h"
#include "records/Observer.h"

namespace {

void InitWorker()
{
    InitBoardThreadModules();
}

void ExitWorker()
{
    FreeBlockAnalysisContext();
    ExitBoardThreadModules();
}

class TacticsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartBoardModules();
        static bool started = false;
        if (!started)
        {
            InitPatternTables();
            RegisterSolverParams();
            started = true;
        }
        SetOption(Opt::MultiThreadTactics, 0);
        SetOption(Opt::UseVeRadiz, 1);
        SetWorkerThreadHooks(&InitWorker, &ExitWorker);
    }
    void TearDown() override { SetWorkerThreadHooks(nullptr, nullptr); }

    static std::unique_ptr<MivoBoard> BoardOf(const char* diagram, int toPlay)
    {
        auto board = std::make_unique<MivoBoard>(GameSettings(DiagramSize(diagram), 0, 6.5, 0), true);
        SetUpDiagram(*board, diagram);
        board->SetToPlay(toPlay);
        return board;
    }
};

// A task that runs nothing: the queue and budget rules alone.
class PlainTask : public TacticsTask
{
public:
    using TacticsTask::TacticsTask;
    std::unique_ptr<Task> Clone() const override { return std::make_unique<PlainTask>(*this); }
    void RunSearch(MivoBoard&, Observer&, SearchBase*) override {}
};

TEST(TacticsAnswersTest, LifeAnswersCombineAsTheTableSays)
{
    struct Row
    {
        int attackFirst, defendFirst, status;
    };
    const Row rows[] = {
        {4, 4, STATUS_UNSETTLED_KO},   {14, 14, STATUS_UNSETTLED_KO}, {1, 1, STATUS_CAPTURED},
        {13, 13, STATUS_ESCAPED},      {0, 0, STATUS_UNKNOWN},        {4, 14, STATUS_UNSETTLED_KO},
        {14, 4, STATUS_UNSETTLED_KO},  {13, 0, STATUS_ESCAPED},       {14, 0, STATUS_KO_OR_ESCAPED},
        {1, 0, STATUS_CAN_BE_CAPTURED}, {4, 0, STATUS_UNSETTLED_KO},  {0, 1, STATUS_CAPTURED},
        {0, 4, STATUS_KO_OR_CAPTURED}, {0, 13, STATUS_CAN_ESCAPE},    {0, 14, STATUS_UNSETTLED_KO},
        {4, 13, STATUS_KO_OR_ESCAPED}, {14, 13, STATUS_KO_OR_ESCAPED}, {1, 4, STATUS_KO_OR_CAPTURED},
        {1, 14, STATUS_KO_OR_CAPTURED}, {13, 1, STATUS_CAPTURED},     {13, 4, STATUS_CAPTURED},
        {1, 13, STATUS_UNSETTLED},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CombineLifeAnswers(row.attackFirst, row.defendFirst), row.status)
            << row.attackFirst << " " << row.defendFirst;
}

TEST(TacticsAnswersTest, EscapeAnswersCombineAsTheTableSays)
{
    struct Row
    {
        int black, white, defender, status;
    };
    const Row rows[] = {
        {4, 4, WHITE, STATUS_UNSETTLED_KO},  {14, 14, BLACK, STATUS_UNSETTLED_KO},
        {13, 13, WHITE, STATUS_ESCAPED},     {1, 1, BLACK, STATUS_CAPTURED},
        {13, 4, WHITE, STATUS_UNSETTLED_KO}, {13, 1, WHITE, STATUS_UNSETTLED},
        {0, 13, WHITE, STATUS_CAN_ESCAPE},   {14, 0, BLACK, STATUS_CAN_ESCAPE},
        {1, 0, WHITE, STATUS_CAN_BE_CAPTURED}, {0, 4, BLACK, STATUS_CAN_BE_CAPTURED},
        {13, 0, WHITE, STATUS_UNKNOWN},      {0, 1, WHITE, STATUS_UNKNOWN},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CombineEscapeAnswers(row.black, row.white, row.defender), row.status)
            << row.black << " " << row.white << " " << row.defender;
}

TEST_F(TacticsManagerTest, ATaskMayRunWhileItHasTimeLeft)
{
    auto board = BoardOf(LifeProblemFixtures().front().diagram, BLACK);
    PlainTask task(*board, TacticsTask::RACE, CellList(1u), BLACK, CellList());
    struct Row
    {
        int status, used, limit;
        bool mayRun;
    };
    const Row rows[] = {{0, 0, 0, false}, {0, 50, 100, true}, {0, 51, 100, false},
                        {13, 200, 100, true}, {13, 201, 100, false}, {0, 0, -1, false}};
    for (const Row& row : rows)
    {
        task.status = row.status;
        task.timeUsed = row.used;
        EXPECT_EQ(task.HasTimeLeft(row.limit), row.mayRun) << row.status << " " << row.used << " " << row.limit;
    }
}

TEST_F(TacticsManagerTest, AnEntryLivesInAWindowOfGenerationsAroundItsStamp)
{
    auto board = BoardOf(LifeProblemFixtures().front().diagram, BLACK);
    for (int generation = 3; generation <= 14; ++generation)
    {
        TacticsTaskQueue queue;
        queue.Prune(10);
        queue.Add(PlainTask(*board, TacticsTask::RACE, CellList(5u), BLACK, CellList()));
        ASSERT_EQ(queue.Active().size(), 1u);
        queue.Prune(generation);
        EXPECT_EQ(queue.Count(), generation >= 5 && generation <= 12 ? 1 : 0) << generation;
        EXPECT_TRUE(queue.Active().empty());
    }
}

TEST_F(TacticsManagerTest, ATakenOverAnswerKeepsTheOtherTasksFiguresAndOneMove)
{
    auto board = BoardOf(LifeProblemFixtures().front().diagram, BLACK);
    PlainTask answered(*board, TacticsTask::RACE, CellList(5u), BLACK, CellList());
    answered.SetState(TacticsTask::ANSWERED);
    answered.status = STATUS_UNSETTLED;
    answered.timeUsed = 7;
    answered.nodes = 90;
    answered.provisional = true;
    PlainTask follower(*board, TacticsTask::RACE, CellList(5u), WHITE, CellList());
    const PositionPattern pattern;
    follower.TakeResult(answered, *board, 44, pattern);
    EXPECT_EQ(follower.State(), TacticsTask::ANSWERED);
    EXPECT_EQ(follower.status, STATUS_UNSETTLED);
    EXPECT_EQ(follower.timeUsed, 7);
    EXPECT_TRUE(follower.takenOver && follower.provisional && !follower.decided);
    EXPECT_EQ(follower.moves, CellList(44u));
    // An answered task keeps its own answer.
    answered.status = STATUS_CAPTURED;
    follower.TakeResult(answered, *board, 45, pattern);
    EXPECT_EQ(follower.status, STATUS_UNSETTLED);
}

TEST_F(TacticsManagerTest, ANewLifeQuestionIsQueuedThenAnsweredByTheWorkers)
{
    // Problems with a settled answer either side to play, and one that the first move decides.
    for (const char* name : {"corner two eyes", "corner two-point eye", "corner straight three"})
    {
        const LifeProblemFixture* fixture = nullptr;
        for (const LifeProblemFixture& f : LifeProblemFixtures())
            if (std::string(f.name) == name)
                fixture = &f;
        ASSERT_NE(fixture, nullptr) << name;
        auto board = BoardOf(fixture->diagram, BLACK);
        Event abort(true, false);
        TacticsManager manager(*board, abort);
        LifeProblem problem = FixtureProblem(*board, fixture->target);

        int keyMoves[2] = {0, 0};
        bool provisional = true;
        EXPECT_EQ(manager.LifeStatus(problem, true, keyMoves, &provisional), STATUS_UNKNOWN) << name;
        EXPECT_EQ(keyMoves[0], NO_MOVE);
        EXPECT_EQ(keyMoves[1], NO_MOVE);
        EXPECT_FALSE(provisional);
        EXPECT_EQ(manager.CreatedCount(), 2) << name;
        EXPECT_EQ(manager.WorkQueue().Count(), 2);

        manager.RunTacticsTasks(600000, TacticsTask::LIFE, 3, false);
        EXPECT_FALSE(manager.AnyThreadBusy());
        EXPECT_EQ(manager.FinishedCount(), 2) << name;
        EXPECT_EQ(manager.WorkQueue().Count(), 0);

        // The defender is White: White to play is the defender's answer.
        const char attack = fixture->blackToPlay.result;
        const char defend = fixture->whiteToPlay.result;
        const int expected = attack == 'l' && defend == 'l'   ? STATUS_ESCAPED
                             : attack == 'd' && defend == 'd' ? STATUS_CAPTURED
                                                              : STATUS_UNSETTLED;
        EXPECT_EQ(manager.LifeStatus(problem, true, keyMoves, &provisional), expected) << name;
        EXPECT_EQ(manager.CreatedCount(), 2);
    }
}

TEST_F(TacticsManagerTest, NothingRunnableReturnsAtOnce)
{
    auto board = BoardOf(LifeProblemFixtures().front().diagram, BLACK);
    Event abort(true, false);
    TacticsManager manager(*board, abort);
    manager.RunTacticsTasks(600000, TacticsTask::LIFE, 3, false);
    EXPECT_FALSE(manager.AnyThreadBusy());
    EXPECT_EQ(manager.FinishedCount(), 0);
}

TEST_F(TacticsManagerTest, ThePlayersAbortCancelsTheRunningTasksWhichKeepTheirTime)
{
    const LifeProblemFixture& fixture = LifeProblemFixtures().front();
    auto board = BoardOf(fixture.diagram, BLACK);
    Event abort(true, true); // set before the loop waits: the tasks are cancelled at once
    TacticsManager manager(*board, abort);
    LifeProblem problem = FixtureProblem(*board, fixture.target);
    int keyMoves[2];
    manager.LifeStatus(problem, true, keyMoves, nullptr);
    manager.RunTacticsTasks(600000, TacticsTask::LIFE, 3, false);
    EXPECT_FALSE(manager.AnyThreadBusy());
    // Cancelled tasks stay in the work queue; a finished one moved on.
    EXPECT_EQ(manager.WorkQueue().Count() + manager.FinishedCount(), 2);
}

} // namespace
