// The tactics manager: the two-sided answers of its life and escape questions, its queues'
// generation window, the tasks' time budget and take-over of answers, and life questions
// queued, run on the three workers by the real solver, and read back.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BoardSetUp.h"
#include "LifeProblems.h"
#include "SolverModules.h"
#include "board/BoardContext.h"
#include "board/GameSettings.h"
#include "engine/analysis/GroupRecord.h"
#include "engine/analysis/GroupTable.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PlayerContext.h"
#include "engine/players/LifeTacticsTask.h"
#include "engine/players/RaceTacticsTask.h"
#include "engine/players/SearchOverlay.h"
#include "engine/players/SolverBridge.h"
#include "engine/players/TacticsAnswers.h"
#include "engine/players/TacticsManager.h"
#include "engine/players/TacticsTaskQueue.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PatternObserver.h"
#include "engine/tactics/RaceProblem.h"
#include "engine/tactics/Search.h"
#include "engine/tactics/SemeaiSearch.h"
#include "foundation/Clock.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "platform/Event.h"
#include "records/Observer.h"

namespace {

// Set-up hook that each worker thread runs for itself; the board modules keep per-thread state,
// which has to be made on the thread that uses it.
void InitWorker()
{
    InitBoardThreadModules();
}

// Tear-down counterpart of InitWorker, in reverse order: the block analysis context goes first,
// while the board's thread modules beneath it are still up.
void ExitWorker()
{
    FreeBlockAnalysisContext();
    ExitBoardThreadModules();
}

// Fixture for the tests that need a board or workers. It starts the solver modules, which happens
// once per process, and installs this file's own worker hooks for the length of each test.
class TacticsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before SetWorkerThreadHooks below: every call of StartSolverModules installs
        // the engine's hooks again, so in the other order the hooks of this file would be
        // overwritten.
        StartSolverModules();
        SetOption(Opt::MultiThreadTactics, 0);
        SetOption(Opt::UseVeRadiz, 1);
        SetWorkerThreadHooks(&InitWorker, &ExitWorker);
    }
    // Leaves no hooks installed at all, not the engine's. Code that runs later and needs them gets
    // them back from StartSolverModules or UseEngineWorkerHooks.
    void TearDown() override { SetWorkerThreadHooks(nullptr, nullptr); }

    // Builds a board whose size comes from the diagram itself. The stones are set up first and the
    // side to move last, so the set-up cannot decide who plays next.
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
    // Copies through the dynamic type, so a copy made through a base pointer is still a PlainTask
    // with its empty search.
    std::unique_ptr<Task> Clone() const override { return std::make_unique<PlainTask>(*this); }
    // Leaves state, status and time untouched, so what the tests read in those fields is what they
    // or the queue rules put there.
    void RunSearch(MivoBoard&, Observer&, SearchBase*) override {}
};

// The two columns do not weigh the same. {0, 1} is already CAPTURED, since a group lost even when
// its defender moves first needs no second answer, while {1, 0} is only CAN_BE_CAPTURED. Likewise
// {13, 0} is ESCAPED but {0, 13} only CAN_ESCAPE. In the contradictory pair {13, 1} the defender's
// answer prevails and gives CAPTURED.
TEST(TacticsAnswersTest, LifeAnswersCombineAsTheTableSays)
{
    struct Row
    {
        // The answer with the attacker to move, the answer with the defender to move, and the
        // status that the pair must combine to.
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
        {1, 13, STATUS_UNSETTLED},     {4, 1, STATUS_CAPTURED},       {14, 1, STATUS_CAPTURED},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CombineLifeAnswers(row.attackFirst, row.defendFirst), row.status)
            << row.attackFirst << " " << row.defendFirst;
}

// Here the answers are kept by the colour that moves first, so the defender tells which one is the
// attacker's: {1, 0} with White defending and {0, 4} with Black defending are both
// CAN_BE_CAPTURED. One-sided answers conclude less than in the life table: {13, 0} with White
// defending stays UNKNOWN, where the life rule says ESCAPED.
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

// The rows pin the limits of the budget rule. A task without a status may run while it has used up
// to half the limit (50 of 100 passes, 51 does not); one with status 13 may run up to twice the
// limit (200 passes, 201 does not).
TEST_F(TacticsManagerTest, ATaskMayRunWhileItHasTimeLeft)
{
    auto board = BoardOf(LifeProblemFixtures().front().diagram, BLACK);
    PlainTask task(*board, TacticsTask::RACE, CellList(1u), BLACK, CellList());
    struct Row
    {
        int status, used, limit;
        bool mayRun;
    };
    // The rows with limit 0 and -1 hold that a limit of zero or less allows no run, even for a
    // task that has used no time yet.
    const Row rows[] = {{0, 0, 0, false}, {0, 50, 100, true}, {0, 51, 100, false},
                        {13, 200, 100, true}, {13, 201, 100, false}, {0, 0, -1, false}};
    for (const Row& row : rows)
    {
        task.status = row.status;
        task.timeUsed = row.used;
        EXPECT_EQ(task.HasTimeLeft(row.limit), row.mayRun) << row.status << " " << row.used << " " << row.limit;
    }
}

// An entry stamped with generation 10 survives a prune to any generation from 5 to 12, that is
// from five before its stamp to two after it. The window is wider towards older generations than
// towards newer ones.
TEST_F(TacticsManagerTest, AnEntryLivesInAWindowOfGenerationsAroundItsStamp)
{
    auto board = BoardOf(LifeProblemFixtures().front().diagram, BLACK);
    // The range runs past both ends of the window, so that 4 and 13, the first generations outside
    // it, are tried as well as 5 and 12, the last ones inside.
    for (int generation = 3; generation <= 14; ++generation)
    {
        // A new queue for each generation, because pruning drops entries and one round would
        // otherwise change the next.
        TacticsTaskQueue queue;
        // Pruning the empty queue sets its current generation, and the entry added next is stamped
        // with it. Without this call the window would not lie around 10.
        queue.Prune(10);
        queue.Add(PlainTask(*board, TacticsTask::RACE, CellList(5u), BLACK, CellList()));
        ASSERT_EQ(queue.Active().size(), 1u);
        queue.Prune(generation);
        EXPECT_EQ(queue.Count(), generation >= 5 && generation <= 12 ? 1 : 0) << generation;
        // Any prune ends the entry's time in the active list, even one to its own generation 10,
        // where the entry itself stays in the queue.
        EXPECT_TRUE(queue.Active().empty());
    }
}

// Two tasks on the same target but for different colours: the follower receives the answered
// task's status, time and provisional mark, yet is flagged as taken over and not as decided by its
// own search.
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
    // The move comes from the argument and not from the source task, which was given none here, so
    // the follower ends with a line of exactly one move, 44.
    follower.TakeResult(answered, *board, 44, pattern);
    EXPECT_EQ(follower.State(), TacticsTask::ANSWERED);
    EXPECT_EQ(follower.status, STATUS_UNSETTLED);
    EXPECT_EQ(follower.timeUsed, 7);
    EXPECT_TRUE(follower.takenOver && follower.provisional && !follower.decided);
    EXPECT_EQ(follower.moves, CellList(44u));
    // An answered task keeps its own answer.
    answered.status = STATUS_CAPTURED;
    // The first take-over left the follower ANSWERED, so this second one, with another status and
    // another move, must have no effect on its status.
    follower.TakeResult(answered, *board, 45, pattern);
    EXPECT_EQ(follower.status, STATUS_UNSETTLED);
}

// Walks one question through its whole life: the first request finds no answer and queues a task
// for each side to move, the workers solve both and move them out of the work queue, and the
// second request combines the two answers without creating anything.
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
        // The second argument is the starting state: the event begins unset, so nothing cancels
        // the workers. The abort test further down passes true to begin with it set.
        Event abort(true, false);
        // Declared after the board and the event it is given, so it is destroyed before them.
        TacticsManager manager(*board, abort);
        LifeProblem problem = FixtureProblem(*board, fixture->target);

        int keyMoves[2] = {0, 0};
        // Starts as true so that the check for false below shows that the call wrote it.
        bool provisional = true;
        // The second argument lets the call create missing questions. With nothing answered yet it
        // can only return UNKNOWN and report no key moves.
        EXPECT_EQ(manager.LifeStatus(problem, true, keyMoves, &provisional), STATUS_UNKNOWN) << name;
        EXPECT_EQ(keyMoves[0], NO_MOVE);
        EXPECT_EQ(keyMoves[1], NO_MOVE);
        EXPECT_FALSE(provisional);
        EXPECT_EQ(manager.CreatedCount(), 2) << name;
        EXPECT_EQ(manager.WorkQueue().Count(), 2);

        // The budget is far above what these small corners need, so the call returns because both
        // questions are done and not because time ran out.
        manager.RunTacticsTasks(600000, TacticsTask::LIFE, 3, false);
        EXPECT_FALSE(manager.AnyThreadBusy());
        EXPECT_EQ(manager.FinishedCount(), 2) << name;
        EXPECT_EQ(manager.WorkQueue().Count(), 0);

        // The defender is White: White to play is the defender's answer.
        const char attack = fixture->blackToPlay.result;
        const char defend = fixture->whiteToPlay.result;
        // Agrees with the table of CombineLifeAnswers: living both ways is ESCAPED as in {13, 13},
        // dying both ways is CAPTURED as in {1, 1}, and dying when attacked but living when
        // defended is UNSETTLED as in {1, 13}.
        const int expected = attack == 'l' && defend == 'l'   ? STATUS_ESCAPED
                             : attack == 'd' && defend == 'd' ? STATUS_CAPTURED
                                                              : STATUS_UNSETTLED;
        EXPECT_EQ(manager.LifeStatus(problem, true, keyMoves, &provisional), expected) << name;
        // Still 2: although the second request was again allowed to create questions, it found
        // both answered.
        EXPECT_EQ(manager.CreatedCount(), 2);
        // The same answer either side to move needs no key move.
        if (expected != STATUS_UNSETTLED)
            EXPECT_TRUE(keyMoves[0] == NO_MOVE && keyMoves[1] == NO_MOVE) << name;
        else
            EXPECT_TRUE(keyMoves[0] != NO_MOVE && keyMoves[1] != NO_MOVE) << name;
    }
}

// With empty queues the call must return by itself. If it waited for work, the test would sit
// through the whole budget before reaching its checks.
TEST_F(TacticsManagerTest, NothingRunnableReturnsAtOnce)
{
    auto board = BoardOf(LifeProblemFixtures().front().diagram, BLACK);
    Event abort(true, false);
    TacticsManager manager(*board, abort);
    manager.RunTacticsTasks(600000, TacticsTask::LIFE, 3, false);
    EXPECT_FALSE(manager.AnyThreadBusy());
    EXPECT_EQ(manager.FinishedCount(), 0);
}

// The manager has to come back with no busy worker although the abort is already signalled when
// the run starts. The provisional pointer of LifeStatus may be null when the caller has no use for
// the flag.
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

// Four liberties each behind walls: the side to move first fills and wins. Black's racing
// block stands on the fourth column, White's on the third.
const char* const FOUR_LIBERTY_RACE = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    X X X O O O . . .
    X . O X . O . . .
    X . O X . O . . .
    X . O X . O . . .
    X . O X . O . . .)";

// Describes the race by one stone for each block. Points are column and row counted from 1 at the
// top left: (4, 6) is Black's racing block and (3, 6) White's, while (1, 5) and (4, 5) stand for
// the black and the white wall. All four points must be occupied in every diagram used with it.
RaceProblem FourLibertyRace(MivoBoard& board)
{
    // Black's racer has its liberties on the fifth column and White's on the second, four points
    // each in rows 6 to 9, so filling the other side's liberties is an even race that the first
    // move decides.
    CellList racers;
    racers.Append(static_cast<uint32_t>(MakePoint(4, 6)));
    racers.Append(static_cast<uint32_t>(MakePoint(3, 6)));
    CellList walls;
    walls.Append(static_cast<uint32_t>(MakePoint(1, 5)));
    walls.Append(static_cast<uint32_t>(MakePoint(4, 5)));
    return RaceProblem(board, racers, walls, PointSetPair(), SemeaiSearch::SETTLED_FLAG, false);
}

TEST_F(TacticsManagerTest, RaceTasksAreAnsweredByTheSemeaiSearchOnTheWorkers)
{
    // The walled race, and the same race with a gap in each wall, which the problem closes
    // with setup stones the board does not have.
    const char* const gapped = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X O O O . . .
        X . O X . O . . .
        . . O X . O . . .
        X . O X . . . . .
        X . O X . O . . .)";
    // The gapped diagram lacks the black wall stone at (1, 7) and the white one at (6, 8). The
    // four stones named by FourLibertyRace stand in both diagrams, so the same problem set-up
    // serves both.
    for (const char* diagram : {FOUR_LIBERTY_RACE, gapped})
    {
        // Compares pointers and not text, which works because the loop hands out these very two
        // pointers.
        SCOPED_TRACE(diagram == gapped ? "gapped walls" : "closed walls");
        auto board = BoardOf(diagram, BLACK);
        Event abort(true, false);
        TacticsManager manager(*board, abort);
        const RaceProblem problem = FourLibertyRace(*board);
        ASSERT_TRUE(problem.valid);
        ASSERT_FALSE(problem.regionPattern.IsEmpty());
        // One question for each side to move. The last argument allows creation; the request with
        // false after it may only look, and the count of 2 shows that it added nothing.
        for (int colour : {BLACK, WHITE})
            EXPECT_NE(manager.GetRaceTask(problem, colour, true), nullptr);
        // Asked again, the queued question is found, not made anew.
        EXPECT_NE(manager.GetRaceTask(problem, BLACK, false), nullptr);
        EXPECT_EQ(manager.CreatedCount(), 2);

        manager.RunTacticsTasks(600000, TacticsTask::RACE, 3, false);
        EXPECT_FALSE(manager.AnyThreadBusy());
        EXPECT_GE(manager.FinishedCount(), 2);
        struct Row
        {
            int colour;
            int otherBlock; // the first move fills one of its liberties
            bool blackWins;
        };
        // Each row names the opponent's racing block: Black to move must fill a liberty of the
        // white block at (3, 6), White to move one of the black block at (4, 6).
        for (const Row& row : {Row{BLACK, MakePoint(3, 6), true}, Row{WHITE, MakePoint(4, 6), false}})
        {
            std::unique_ptr<RaceTacticsTask> answer = manager.GetRaceTask(problem, row.colour, false);
            ASSERT_NE(answer, nullptr) << row.colour;
            EXPECT_EQ(answer->State(), TacticsTask::ANSWERED) << row.colour;
            // UNSETTLED for both colours, since whoever moves first wins. Who that is shows only
            // in the sign of the value, which is positive when Black wins.
            EXPECT_EQ(answer->status, STATUS_UNSETTLED);
            // Decided and not taken over: the answer comes from this task's own search and was not
            // copied from another position.
            EXPECT_TRUE(answer->decided && !answer->takenOver);
            EXPECT_TRUE(IsProvenValue(answer->value));
            EXPECT_EQ(answer->value > 0, row.blackWins) << answer->value;
            CellList liberties;
            board->GetLiberties(row.otherBlock, liberties);
            EXPECT_TRUE(liberties.Includes(static_cast<uint32_t>(answer->KeyMove()))) << answer->KeyMove();
            EXPECT_GT(answer->timeUsed, 0);
        }
    }
}

TEST_F(TacticsManagerTest, ARaceOnABoardWithABlockWithoutLibertiesIsNotSearched)
{
    // The same race beside a black stone that White's set-up stones left without a liberty.
    const char* const diagram = R"(
        X O . . . . . . .
        O . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X O O O . . .
        X . O X . O . . .
        X . O X . O . . .
        X . O X . O . . .
        X . O X . O . . .)";
    auto board = BoardOf(diagram, BLACK);
    // The black stone at (1, 1) is shut in by the white stones at (2, 1) and (1, 2). This checks
    // that the set-up left it on the board without a liberty, since removing it would take away
    // the case under test.
    ASSERT_FALSE(board->AllBlocksHaveLiberties());
    Event abort(true, false);
    TacticsManager manager(*board, abort);
    RaceTacticsTask task(*board, FourLibertyRace(*board), BLACK, CellList());
    // The task is run directly on this thread instead of through the manager's loop, so the test
    // gives it a time limit itself.
    task.timeLimit = 600000;
    // The first worker serves only as the observer that the search needs; no worker thread takes
    // part in the run.
    task.RunSearch(*board, *manager.Worker(0), nullptr);
    EXPECT_EQ(task.value, 0);
    EXPECT_EQ(task.status, STATUS_UNKNOWN);
    EXPECT_NE(task.State(), TacticsTask::ANSWERED);
    // Even a run that declines to search charges some time to the task.
    EXPECT_GE(task.timeUsed, 1);
}

// In these rows a position gets a copy only if at least two moves of the line still follow it.
// With three moves that holds after the first (two left) but not after the second (one left); with
// four moves it holds after the first and the second; with two moves it never does.
TEST_F(TacticsManagerTest, AnAnswerIsCopiedAlongItsPrincipalVariation)
{
    // The moves fill the two sides' outside liberties in turn, Black on the second column and
    // White on the fifth, so every line is playable from the starting position.
    const int b1 = MakePoint(2, 6), w1 = MakePoint(5, 6), b2 = MakePoint(2, 7), w2 = MakePoint(5, 7);
    struct Row
    {
        const char* name;
        std::vector<int> line;
        int followUps; // answered positions after the first moves
        int waiting;   // follow-up questions queued without an answer
    };
    const Row rows[] = {
        {"three moves: the position after the first", {b1, w1, b2}, 1, 0},
        {"four moves: after the first and the second", {b1, w1, b2, w2}, 2, 0},
        {"two moves: not copied", {b1, w1}, 0, 0},
        {"a pass first: not copied", {PASS_MOVE, w1, b2, w2}, 0, 0},
        // The question after the first move is asked, but a pass is no answer to copy.
        {"a pass in reply", {b1, PASS_MOVE, b2, w2}, 0, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto board = BoardOf(FOUR_LIBERTY_RACE, BLACK);
        // Taken to show that copying leaves the board as it found it, whatever it plays on the
        // way. The check after Black's first move also relies on starting from this position.
        const HashCode before = board->GetHashCode();
        Event abort(true, false);
        TacticsManager manager(*board, abort);
        RaceTacticsTask answered(*board, FourLibertyRace(*board), BLACK, CellList());
        answered.SetState(TacticsTask::ANSWERED);
        answered.status = STATUS_UNSETTLED;
        // A distinctive value, as is the time of 9 below, so that the checks on the copy can
        // recognise both figures as the source's.
        answered.value = 30500;
        answered.decided = true;
        answered.timeUsed = 9;
        for (int move : row.line)
            answered.moves.Append(static_cast<uint32_t>(move));

        manager.PropagateResult(answered);
        EXPECT_EQ(board->GetHashCode(), before);
        EXPECT_EQ(manager.ResultQueue().Count(), row.followUps);
        EXPECT_EQ(manager.WorkQueue().Count(), row.waiting);
        if (row.followUps == 0)
            continue;
        // After Black's first move White is to move, and White's reply is its principal move.
        board->Play(b1, BLACK);
        // The problem is built again from the board after Black's move, because a question belongs
        // to its position. Creation is off, so a result here can only be the copy that
        // PropagateResult stored.
        std::unique_ptr<RaceTacticsTask> next = manager.GetRaceTask(FourLibertyRace(*board), WHITE, false);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->State(), TacticsTask::ANSWERED);
        EXPECT_TRUE(next->takenOver && !next->decided);
        EXPECT_EQ(next->value, 30500);
        EXPECT_EQ(next->timeUsed, 9);
        // The line was b1, w1, b2: after b1 has been played, the copy's own first move is w1.
        EXPECT_EQ(next->KeyMove(), w1);
        board->Undo();
    }
}

// The first overlay word of every point, and every point that was ever marked.
class MarkingDisplay : public SearchDisplay
{
public:
    uint32_t words[POINT_ARRAY_SIZE] = {};
    // Only ever grows. The flags in words are cleared again once a task ends, so this set is what
    // still shows afterwards which points were marked during the run.
    std::set<int> marked;
    int refreshes = 0;

    void ClearLabels() override {}
    void LabelPointsWithLetters(const CellList&) override {}
    void LabelSequence(const CellList&, int) override {}
    void ShowTerritorySets(const TerritorySets&) override {}
    void MarkSearchedMove(int) override {}
    void Refresh() override { ++refreshes; }
    // Clears the masked bits on every point, as the interface names no single one. The second flag
    // word is ignored here and in OrPointFlags, so the checks speak for the first word alone.
    void ClearPointFlags(uint32_t mask1, uint32_t) override
    {
        for (uint32_t& w : words)
            w &= ~mask1;
    }
    void OrPointFlags(int point, uint32_t word1, uint32_t) override
    {
        words[point] |= word1;
        marked.insert(point);
    }
};

// Runs the same question under two display modes. With tactics shown, the stones of the target
// blocks are marked and the display is refreshed; with groups shown, the same search must leave
// the display untouched.
TEST_F(TacticsManagerTest, TheTargetsOfRunningTasksAreMarkedWhileTheDisplayAsks)
{
    const LifeProblemFixture& fixture = LifeProblemFixtures().front();
    for (int displayFlags : {DisplayMode::ShowTactics, DisplayMode::ShowGroups})
    {
        auto board = BoardOf(fixture.diagram, BLACK);
        Event abort(true, false);
        // Declared before the manager that receives its address, so it outlives it.
        MarkingDisplay display;
        TacticsManager manager(*board, abort, &display);
        manager.SetDisplayFlags(displayFlags);
        LifeProblem problem = FixtureProblem(*board, fixture.target);
        int keyMoves[2];
        manager.LifeStatus(problem, true, keyMoves, nullptr);
        manager.RunTacticsTasks(600000, TacticsTask::LIFE, 3, false);
        ASSERT_EQ(manager.FinishedCount(), 2);

        // The expected marks: each target point is widened to all stones of its block, and the set
        // absorbs any stone reached twice.
        std::set<int> stones;
        for (uint32_t target : problem.targets)
        {
            CellList blockStones;
            board->GetStones(static_cast<int>(target), blockStones);
            for (uint32_t stone : blockStones)
                stones.insert(static_cast<int>(stone));
        }
        if (displayFlags == DisplayMode::ShowTactics)
        {
            // Equality checks both directions: no target stone was left out, and no other point
            // was marked at any time.
            EXPECT_EQ(display.marked, stones);
            EXPECT_GT(display.refreshes, 0);
        }
        else
        {
            EXPECT_TRUE(display.marked.empty());
            EXPECT_EQ(display.refreshes, 0);
        }
        // Nothing runs: no mark is left.
        for (uint32_t word : display.words)
            EXPECT_EQ(word, 0u);
    }
}

// The life question of a group whose wall has gaps: the solver closes the region with
// attacker stones the board does not have, and the question still belongs to the position.
TEST_F(TacticsManagerTest, ALifeQuestionBehindAGappedWallRunsInItsOwnPosition)
{
    const char* const diagram = R"(
        . O . O X . . . .
        O O O O . X . . .
        X X X X . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    auto board = BoardOf(diagram, BLACK);
    Event abort(true, false);
    TacticsManager manager(*board, abort);
    LifeProblem problem = FixtureProblem(*board, MakePoint(1, 2));
    // Counts the wall points on which the board has no stone, which are the gaps that the solver
    // closes with stones of its own. The assertion below keeps the test meaningful: without such a
    // gap it would only repeat the case of a closed wall.
    int emptyWall = 0;
    for (PointSetIterator it(problem.wall); it.NotDone(); ++it)
        emptyWall += board->IsEmpty(*it) ? 1 : 0;
    ASSERT_GT(emptyWall, 0);

    int keyMoves[2];
    bool notFinal = false;
    EXPECT_EQ(manager.LifeStatus(problem, true, keyMoves, notFinal), STATUS_UNKNOWN);
    // The analysis's way: only the questions it just asked, within its budget.
    manager.RunTasks(EvaluatorTactics::RunWaiting, 600000);
    EXPECT_EQ(manager.FinishedCount(), 2);
    // White has separate eyes at (1, 1) and (3, 1), so the group lives whoever moves first and the
    // two answers combine to ESCAPED. Creation is off here, so the status must come from the
    // answers just found.
    EXPECT_EQ(manager.LifeStatus(problem, false, keyMoves, notFinal), STATUS_ESCAPED);
}

// The analysis of a decision asks the life question of White's corner group (a straight
// three) and waits for the workers with the budget the pipeline
// set, 1000 ms from a tactics time of 8000; the search makes its group records with task
// budget 0, and a wait of that budget gave the question a millisecond. The answer is final
// within the analysis.
TEST_F(TacticsManagerTest, ALifeQuestionOfTheAnalysisIsAnsweredWithinIt)
{
    const char* const diagram = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        X X X X X X X . .
        O O O O O O X . .
        . . . . O X X . .
        . . . . O X . . .)";
    SetCurrentBoardSize(9);
    // Captured by reference in the factory below, so it has to be declared before the context and
    // outlive it.
    Event abort(true, false);
    // The context builds its own board and calls the factory with it, so the manager works on the
    // board that is set up afterwards through context.Board().
    PlayerContext context(GameSettings(9, 0, 6.5, 0), nullptr,
                          [&abort](MivoBoard& board) { return std::make_unique<TacticsManager>(board, abort); });
    SetUpDiagram(context.Board(), diagram);
    context.Board().SetToPlay(BLACK);
    GenerateCandidates(context.Evaluator(), 8000, 2, 0);
    // The cast holds because the factory above made this very type.
    const auto& manager = static_cast<TacticsManager&>(context.Tactics());
    EXPECT_GT(manager.FinishedCount(), 0);
    const GroupRecord* group = context.Groups().GroupAt(MakePoint(1, 7));
    ASSERT_NE(group, nullptr);
    // Each question the group asked has its answer, a final one.
    const std::pair<int, bool> answers[] = {{group->lifeResult, group->lifeNotFinal},
                                            {group->lifeResult2, group->life2NotFinal},
                                            {group->lifeResult3, group->life3NotFinal}};
    int answered = 0;
    for (const auto& [result, notFinal] : answers)
        if (result != STATUS_UNKNOWN)
        {
            ++answered;
            EXPECT_FALSE(notFinal) << result;
        }
    // Without this the loop would also pass for a group with no answer at all.
    EXPECT_GT(answered, 0);
}

// A task that runs until its worker is asked to stop; each run counts itself in started.
std::atomic<int> g_endlessRuns{0};
// These two are global because the queue is handed temporary tasks and its workers run copies, so
// a counter inside a task would not be shared between the runs.
Event g_endlessBothRunning(true, false);

class EndlessTask : public TacticsTask
{
public:
    using TacticsTask::TacticsTask;
    std::unique_ptr<Task> Clone() const override { return std::make_unique<EndlessTask>(*this); }
    // Spins until the worker is told to stop and sets neither a state nor a status, so the task
    // stays an open question after every run.
    void RunSearch(MivoBoard&, Observer& owner, SearchBase*) override
    {
        const int started = GetClockMSec();
        // The increment is atomic and yields the new value, so exactly one of the two runs sees 2
        // and signals that both are under way.
        if (++g_endlessRuns == 2)
            g_endlessBothRunning.Set();
        while (!owner.IsAbortRequested())
            std::this_thread::yield();
        // Adds to the time of earlier runs. The minimum of 1 makes a run visible even if it was
        // cancelled within one tick of the clock.
        timeUsed += std::max(GetClockMSec() - started, 1);
    }
};

TEST_F(TacticsManagerTest, CancelledWorkersHandBackTheirTasksWithTheTimeUsed)
{
    auto board = BoardOf(LifeProblemFixtures().front().diagram, BLACK);
    Event abort(true, false);
    TacticsManager manager(*board, abort);
    // Builds the question for a colour. The same call serves later as the search key, since Find
    // looks for an equal question and not for a particular object.
    const auto question = [&](int colour) {
        return EndlessTask(*board, TacticsTask::LIFE, CellList(5u), colour, CellList());
    };
    for (int colour : {BLACK, WHITE})
        manager.WorkQueue().Add(question(colour));

    // At the deadline: the running tasks are cancelled, none is answered.
    manager.RunTacticsTasks(30, TacticsTask::LIFE, 3, false);
    EXPECT_FALSE(manager.AnyThreadBusy());
    EXPECT_EQ(manager.FinishedCount(), 0);
    EXPECT_EQ(manager.WorkQueue().Count(), 2);

    // The player's abort once both run (the same cancel): each keeps the time it used.
    g_endlessRuns = 0;
    // The first round may have started both tasks and set this event already. Without the two
    // resets the counter would go on to 3 and 4 and miss 2, and the player would abort before the
    // second round was running.
    g_endlessBothRunning.Reset();
    std::thread player([&] {
        // The wait is bounded, so that the thread still ends and raises the abort if the two tasks
        // never run together.
        g_endlessBothRunning.Wait(60000);
        abort.Set();
    });
    manager.RunTacticsTasks(600000, TacticsTask::LIFE, 3, false);
    // Joined before any check: a thread that is still joinable when it is destroyed terminates the
    // program, and this one uses the event by reference.
    player.join();
    EXPECT_FALSE(manager.AnyThreadBusy());
    // One run for each task: after the cancel neither of them was started again.
    EXPECT_EQ(g_endlessRuns, 2);
    for (int colour : {BLACK, WHITE})
    {
        // Find returns a pointer to the queue's own entry, so the lock is held for as long as the
        // entry is read.
        LockGuard<ReentrantLock> lock(manager.WorkQueue().Lock());
        const TacticsTask* entry = manager.WorkQueue().Find(question(colour), *board);
        ASSERT_NE(entry, nullptr);
        EXPECT_GE(entry->timeUsed, 1) << colour;
        EXPECT_NE(entry->State(), TacticsTask::ANSWERED);
    }
}

// The counterpart of the race test for life questions, with an answer that the workers really
// found: running the tasks is enough for the follow-up position to get its copy.
TEST_F(TacticsManagerTest, ALifeAnswerIsCopiedToThePositionAfterItsFirstMove)
{
    const LifeProblemFixture* fixture = nullptr;
    for (const LifeProblemFixture& f : LifeProblemFixtures())
        if (std::string(f.name) == "corner bulky five")
            fixture = &f;
    ASSERT_NE(fixture, nullptr);
    auto board = BoardOf(fixture->diagram, BLACK);
    Event abort(true, false);
    TacticsManager manager(*board, abort);
    LifeProblem problem = FixtureProblem(*board, fixture->target);
    int keyMoves[2];
    manager.LifeStatus(problem, true, keyMoves, nullptr);
    manager.RunTacticsTasks(600000, TacticsTask::LIFE, 3, false);
    std::unique_ptr<LifeTacticsTask> answer = manager.GetLifeTask(problem, BLACK, false);
    ASSERT_NE(answer, nullptr);
    ASSERT_EQ(answer->State(), TacticsTask::ANSWERED);
    // Three moves are the shortest line that is copied, as the rows of the race test show; a
    // shorter one would leave nothing to look for below.
    ASSERT_TRUE(answer->moves.HasAtLeast(3)) << "the killing line is long enough to be copied";

    // After Black's first move, White to move has the answer, with White's reply as its move.
    ASSERT_TRUE(board->Play(static_cast<int>(answer->moves.Nth(1)), BLACK));
    // CollectAtPosition hands out plain pointers to the queue's entries, so the lock stays until
    // the end of the test. Being declared after the manager, it is released before the queue is
    // destroyed.
    LockGuard<ReentrantLock> lock(manager.ResultQueue().Lock());
    std::vector<TacticsTask*> there;
    manager.ResultQueue().CollectAtPosition(*board, TacticsTask::LIFE, there);
    ASSERT_EQ(there.size(), 1u);
    const TacticsTask& copied = *there.front();
    EXPECT_EQ(copied.colour, WHITE);
    EXPECT_TRUE(copied.takenOver && !copied.decided);
    EXPECT_EQ(copied.status, answer->status);
    // Nth counts from 1: the first move has been played by Black, so the second one is White's
    // reply and becomes the key move of the copy.
    EXPECT_EQ(copied.KeyMove(), static_cast<int>(answer->moves.Nth(2)));
}

// The defender's status from a decided solver value, which is always from Black's side.
TEST(TacticsAnswersTest, ASolvedValueGivesTheDefendersStatus)
{
    // Negating a value swaps the winner and keeps the ko. For a black defender blackWinsByKo is
    // ESCAPED_KO and its negative is CAPTURED_KO, so the sign together with the defender's colour
    // decides between living and dying.
    const SearchValue blackWins = MakeSearchValue(BLACK, 1, 0, false, false);
    const SearchValue blackWinsByKo = MakeSearchValue(BLACK, 1, 1, false, false);
    struct Row
    {
        SearchValue value;
        int defender, status;
    };
    const Row rows[] = {
        {blackWins, WHITE, STATUS_CAPTURED},       {blackWins, BLACK, STATUS_ESCAPED},
        {-blackWins, WHITE, STATUS_ESCAPED},       {-blackWins, BLACK, STATUS_CAPTURED},
        {blackWinsByKo, WHITE, STATUS_CAPTURED_KO}, {blackWinsByKo, BLACK, STATUS_ESCAPED_KO},
        {-blackWinsByKo, WHITE, STATUS_ESCAPED_KO}, {-blackWinsByKo, BLACK, STATUS_CAPTURED_KO},
        {30500, WHITE, STATUS_CAPTURED_KO},        {-30500, BLACK, STATUS_CAPTURED_KO},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LifeTacticsTask::StatusOfValue(row.value, row.defender), row.status)
            << row.value << " " << row.defender;
}

// Life tasks answered by the solver on corner fixtures, as the fixtures are (White defends)
// and with the colours swapped (Black defends): alive, dead, and alive through a ko that the
// attacker to move starts.
TEST_F(TacticsManagerTest, LifeTasksGiveTheSolversAnswerForEitherDefender)
{
    for (const char* name : {"corner two eyes", "corner straight three", "corner rabbity six"})
    {
        const LifeProblemFixture* fixture = nullptr;
        for (const LifeProblemFixture& f : LifeProblemFixtures())
            if (std::string(f.name) == name)
                fixture = &f;
        ASSERT_NE(fixture, nullptr) << name;
        for (const bool swapped : {false, true})
        {
            std::string diagram = fixture->diagram;
            // Both colours are exchanged in a single pass; replacing one letter after the other
            // would turn all stones into the same colour.
            if (swapped)
                for (char& c : diagram)
                    c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
            auto board = BoardOf(diagram.c_str(), BLACK);
            Event abort(true, false);
            TacticsManager manager(*board, abort);
            const LifeProblem problem = FixtureProblem(*board, fixture->target);
            for (const bool attacker : {true, false})
            {
                // The fixture stores its answers for White defending, so Black to play means the
                // attacker to play. That reading also holds after the swap, when the attacker is
                // White.
                const LifeAnswer& answer = attacker ? fixture->blackToPlay : fixture->whiteToPlay;
                // The attacker is Black in the original and White in the swapped diagram: attacker
                // and swapped gives WHITE, defender and swapped gives BLACK.
                const int colour = (attacker != swapped) ? BLACK : WHITE;
                // The status of one side to move alone, without combining the two answers. A
                // living group with a ko level above 0, for example, is ESCAPED_KO.
                const int expected = answer.result == 'l' ? (answer.koLevel > 0 ? STATUS_ESCAPED_KO : STATUS_ESCAPED)
                                                          : (answer.koLevel > 0 ? STATUS_CAPTURED_KO : STATUS_CAPTURED);
                LifeTacticsTask task(*board, problem, colour, CellList());
                task.timeLimit = 60000;
                task.RunSearch(*board, *manager.Worker(0), nullptr);
                EXPECT_EQ(task.State(), TacticsTask::ANSWERED) << name << " swapped " << swapped << " " << colour;
                EXPECT_EQ(task.status, expected) << name << " swapped " << swapped << " " << colour;
            }
        }
    }
}

// A life task asked again once its group has been captured belongs to another position: it
// turns stale without a solve.
TEST_F(TacticsManagerTest, ALifeTaskWhoseTargetWasCapturedTurnsStale)
{
    // The three white stones have a single liberty, the corner point (1, 1), so one black move
    // there takes them off the board.
    const char* const diagram = R"(
        . O X . . . . . .
        O O X . . . . . .
        X X X . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)";
    auto board = BoardOf(diagram, BLACK);
    Event abort(true, false);
    TacticsManager manager(*board, abort);
    const LifeProblem problem = FixtureProblem(*board, MakePoint(2, 1));
    LifeTacticsTask question(*board, problem, BLACK, CellList());
    question.timeLimit = 60000;

    // A control run on a copy: in its own position the question is answered as captured, so the
    // stale state further down can only come from the changed board. The original stays unused for
    // the second copy.
    LifeTacticsTask intact(question);
    intact.RunSearch(*board, *manager.Worker(0), nullptr);
    EXPECT_EQ(intact.State(), TacticsTask::ANSWERED);
    EXPECT_EQ(intact.status, STATUS_CAPTURED);

    ASSERT_TRUE(board->Play(MakePoint(1, 1), BLACK));
    ASSERT_TRUE(board->IsEmpty(static_cast<int>(question.targets.First())));
    LifeTacticsTask captured(question);
    captured.RunSearch(*board, *manager.Worker(0), nullptr);
    EXPECT_EQ(captured.State(), TacticsTask::STALE);
    EXPECT_EQ(captured.status, 0);
    // No nodes and no time: the position was found to have changed before any search began.
    EXPECT_EQ(captured.nodes, 0);
    EXPECT_EQ(captured.timeUsed, 0);
}

// A provisional life answer (only the fast solve decided) runs again, at the accurate level,
// when the analysis asks to finish open answers; asked only for waiting questions, it stays.
TEST_F(TacticsManagerTest, AProvisionalLifeAnswerRunsAgainWhenAskedToFinishOpenAnswers)
{
    const LifeProblemFixture& fixture = LifeProblemFixtures().front();
    auto board = BoardOf(fixture.diagram, BLACK);
    Event abort(true, false);
    TacticsManager manager(*board, abort);
    const LifeProblem problem = FixtureProblem(*board, fixture.target);
    // Built by hand and put straight among the results, so that the test starts from a provisional
    // answer without depending on what the solver would produce.
    LifeTacticsTask fast(*board, problem, BLACK, CellList());
    fast.SetState(TacticsTask::ANSWERED);
    fast.status = STATUS_CAPTURED;
    fast.decided = true;
    fast.provisional = true;
    fast.timeUsed = 1;
    manager.ResultQueue().Add(fast);

    manager.RunTasks(EvaluatorTactics::RunWaiting, 600000);
    // Only questions that still wait are run in this mode, so the provisional entry is neither
    // solved again nor altered.
    EXPECT_EQ(manager.FinishedCount(), 0);
    std::unique_ptr<LifeTacticsTask> entry = manager.GetLifeTask(problem, BLACK, false);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->provisional);

    manager.RunTasks(EvaluatorTactics::FinishOpen, 600000);
    EXPECT_EQ(manager.FinishedCount(), 1);
    // Fetched again, because the pointer from before the run owns a separate task that the rerun
    // does not update.
    entry = manager.GetLifeTask(problem, BLACK, false);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->provisional);
    EXPECT_EQ(entry->status, fixture.blackToPlay.result == 'l' ? STATUS_ESCAPED : STATUS_CAPTURED);
    // The task built by hand was given no node count, so nodes here show that a real search
    // replaced it.
    EXPECT_GT(entry->nodes, 0);
}

} // namespace
