// The task list: the board's tactical questions through the result cache, queued batches and
// immediate questions, with and without worker threads; the workers' answers equal the
// calling thread's, and a board's workers leave no thread and no thread context behind.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "MivoBoardTestSupport.h"
#include "RegistrationTestSupport.h"
#include "SgfPositions.h"
#include "board/BoardContext.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/Search.h"
#include "engine/tactics/TaskList.h"
#include "foundation/Options.h"
#include "platform/Event.h"
#include "records/Observer.h"

using namespace mivotest;

namespace {

// A ladder and a few stones in the open.
const char* FIGHT = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . X O . . . .
    . . . . X X . . .
    . . . . . . . . .
    . O . . . . X . .
    . . . . . . . O .
    . . . . . . . . .)";

// What the program's start-up installs: each worker releases its search context and thread
// modules when it ends.
void InitWorker()
{
    InitBoardThreadModules();
}

void ExitWorker()
{
    FreeBlockAnalysisContext();
    ExitBoardThreadModules();
}

class TaskListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngineBoard();
        ASSERT_TRUE(StartTestRegistrations());
        SetOption(Opt::TacticsNodes, 800);
        UseWorkers(0);
        SetWorkerThreadHooks(&InitWorker, &ExitWorker);
    }
    void TearDown() override
    {
        UseWorkers(0);
        SetWorkerThreadHooks(nullptr, nullptr);
        DropFailureReports();
    }

    static void UseWorkers(int n)
    {
        SetOption(Opt::MultiThreadTactics, n > 0 ? 1 : 0);
        SetOption(Opt::NumTacticsThreads, n);
    }

    static std::unique_ptr<MivoBoard> Board(const char* diagram, bool tactics = true)
    {
        auto board = std::make_unique<MivoBoard>(GameSettings(DiagramSize(diagram), 0, 6.5, 0), tactics);
        SetUpDiagram(*board, diagram);
        board->SetToPlay(BLACK);
        // The set-up stones are moves: the position with them is the base.
        if (board->Tasks())
            board->Tasks()->Reset();
        return board;
    }
};

// A search that answers what the test tells it and counts its runs.
class FixedSearch : public SearchBase
{
public:
    int status = STATUS_UNKNOWN;
    int runs = 0;
    int IsKind(int mask) const override { return mask & CAPTURE_SEARCH; }
    int Kind() const override { return CAPTURE_SEARCH; }
    void GenerateMoves(CellList&, int) override {}
    SearchValue Evaluate(int, int, bool, int*, int*, int*, uint32_t*) override { return 0; }
    bool Execute(uint32_t) override { return false; }
    void Undo() override {}
    uint32_t NumNodes() const override { return 0; }
    int NodeLimit(int) const override { return 0; }
    int TargetColor(GoBoard& board, const CellList& targets) const override
    {
        return board.GetColour(static_cast<int>(targets.First()));
    }
    int SolveTarget(MivoBoard& board, const CellList& targets, const PointSetPair*, int colour, int, CellList* moves,
                    PositionPattern*, SearchValue*) override
    {
        ++runs;
        board.Touch(static_cast<int>(targets.First()));
        if (moves)
            moves->SetSingle(static_cast<uint32_t>(colour == BLACK ? Pt(1, 1) : Pt(2, 2)));
        return colour == WHITE && whiteStatus >= 0 ? whiteStatus : status;
    }
    // The answer with White to move, when set; status otherwise.
    int whiteStatus = -1;
};

// Searches that fail on the block at `faulty`: they throw, or wait until the test releases
// them, telling the test when one has started. A search object serves one thread, so each board
// that searches (each worker's, and the calling thread's) gets one of its own; they share the
// answer on other blocks and the events.
class FaultySearches
{
public:
    enum Fault
    {
        Throws,
        Hangs
    };
    FaultySearches(int faulty, Fault fault) : m_faulty(faulty), m_fault(fault) {}

    // The search of the thread that searches on board.
    SearchBase& For(MivoBoard& board)
    {
        std::lock_guard lock(m_mutex);
        std::unique_ptr<Search>& search = m_searches[&board];
        if (!search)
            search = std::make_unique<Search>(*this);
        return *search;
    }

    std::atomic<int> status{STATUS_UNKNOWN};
    Event started{true, false};
    Event release{true, false};

private:
    class Search : public FixedSearch
    {
    public:
        explicit Search(FaultySearches& owner) : m_owner(owner) {}
        int SolveTarget(MivoBoard& board, const CellList& targets, const PointSetPair* limits, int colour, int effort,
                        CellList* moves, PositionPattern* region, SearchValue* value) override
        {
            if (static_cast<int>(targets.First()) == m_owner.m_faulty)
            {
                if (m_owner.m_fault == Throws)
                    throw std::runtime_error("search fault");
                m_owner.started.Set();
                m_owner.release.Wait();
            }
            status = m_owner.status;
            return FixedSearch::SolveTarget(board, targets, limits, colour, effort, moves, region, value);
        }

    private:
        FaultySearches& m_owner;
    };

    int m_faulty;
    Fault m_fault;
    std::mutex m_mutex;
    std::map<MivoBoard*, std::unique_ptr<Search>> m_searches;
};

TEST_F(TaskListTest, AnswersComeFromTheCacheWhileThePositionAroundStaysTheSame)
{
    auto board = Board(FIGHT);
    ASSERT_NE(board->Tasks(), nullptr);
    EXPECT_EQ(board->Tasks()->WorkerCount(), 0);
    FixedSearch search;
    const CellList ladder(static_cast<uint32_t>(Pt(5, 4)));

    // Effort 0 asks the cache only: nothing there, nothing searched.
    EXPECT_EQ(board->RunTactics(search, ladder, BLACK, 0), STATUS_UNKNOWN);
    EXPECT_EQ(search.runs, 0);

    search.status = STATUS_CAPTURED;
    CellList moves;
    EXPECT_EQ(board->RunTactics(search, ladder, BLACK, 3, &moves), STATUS_CAPTURED);
    EXPECT_EQ(moves, CellList(static_cast<uint32_t>(Pt(1, 1))));
    EXPECT_EQ(board->RunTactics(search, ladder, BLACK, 3), STATUS_CAPTURED);
    EXPECT_EQ(board->RunTactics(search, ladder, BLACK, 0), STATUS_CAPTURED);
    EXPECT_EQ(search.runs, 1);
    EXPECT_EQ(board->ResultCache()->Count(), 1);

    // The other colour to move, and a changed block, are other questions.
    EXPECT_EQ(board->RunTactics(search, ladder, WHITE, 3), STATUS_CAPTURED);
    EXPECT_EQ(search.runs, 2);
    ASSERT_TRUE(board->Play(Pt(6, 4), BLACK));
    EXPECT_EQ(board->RunTactics(search, ladder, BLACK, 3), STATUS_CAPTURED);
    EXPECT_EQ(search.runs, 3);
    board->Undo();
    EXPECT_EQ(board->RunTactics(search, ladder, BLACK, 3), STATUS_CAPTURED);
    EXPECT_EQ(search.runs, 3);

    // An undecided answer found with effort 1 does not answer effort 2; its new answer
    // replaces it.
    const CellList lone(static_cast<uint32_t>(Pt(8, 8)));
    search.status = STATUS_UNKNOWN;
    EXPECT_EQ(board->RunTactics(search, lone, BLACK, 1), STATUS_UNKNOWN);
    EXPECT_EQ(board->RunTactics(search, lone, BLACK, 1), STATUS_UNKNOWN);
    EXPECT_EQ(search.runs, 4);
    const int cached = board->ResultCache()->Count();
    search.status = STATUS_ESCAPED_KO; // stored and given as captured by ko
    EXPECT_EQ(board->RunTactics(search, lone, BLACK, 2), STATUS_CAPTURED_KO);
    EXPECT_EQ(search.runs, 5);
    EXPECT_EQ(board->ResultCache()->Count(), cached);
    EXPECT_EQ(board->RunTactics(search, lone, BLACK, 2), STATUS_CAPTURED_KO);
    EXPECT_EQ(search.runs, 5);

    // A new position empties the cache.
    board->Init(GameSettings(9, 0, 6.5, 0));
    EXPECT_EQ(board->ResultCache()->Count(), 0);
}

TEST_F(TaskListTest, QueuedQuestionsAnswerThroughTheCacheOnceTheListRuns)
{
    auto board = Board(FIGHT);
    TaskList& tasks = *board->Tasks();
    CaptureSearch& search = board->GetCaptureSearch();
    const CellList ladder(static_cast<uint32_t>(Pt(5, 4)));
    auto queue = [&](int colour, int effort, bool checkDuplicates) {
        return board->RunTactics(search, ladder, colour, effort, nullptr, nullptr, nullptr, nullptr, nullptr, true,
                                 checkDuplicates);
    };

    EXPECT_EQ(queue(BLACK, 3, true), STATUS_UNKNOWN);
    // Both sides' questions are queued; the attacker's is already there.
    EXPECT_EQ(board->TacticalStatus(search, ladder, 3, nullptr, nullptr, true, true), STATUS_UNKNOWN);
    EXPECT_EQ(tasks.TaskCount(), 2);
    queue(BLACK, 3, false);
    EXPECT_EQ(tasks.TaskCount(), 3);
    EXPECT_EQ(board->ResultCache()->Count(), 0);

    // The two sides' questions follow each other: the second repeats the first.
    TaskListCursor cursor{&tasks, 2, true};
    EXPECT_TRUE(cursor.IsRepeat());
    cursor.index = 1;
    EXPECT_FALSE(cursor.IsRepeat());

    tasks.RunTasks();
    EXPECT_EQ(board->CaptureResult(ladder, BLACK, 0), STATUS_CAPTURED);
    EXPECT_EQ(board->BlockStatus(ladder, 3), STATUS_UNSETTLED);

    // While the list is busy nothing is queued: the question runs at once.
    {
        TaskListGuard busy(tasks);
        EXPECT_FALSE(tasks.AddTask(TaskListRecord(), TaskListEntry(), false));
        const int status = queue(WHITE, 4, false);
        EXPECT_NE(status, STATUS_UNKNOWN);
        EXPECT_EQ(tasks.TaskCount(), 3);
        EXPECT_EQ(board->CaptureResult(ladder, WHITE, 0), status);
    }
    tasks.Reset();
    EXPECT_EQ(tasks.TaskCount(), 0);
}

TEST_F(TaskListTest, AFullListRefusesTheNextTask)
{
    auto board = Board(FIGHT);
    TaskList& tasks = *board->Tasks();
    TaskListRecord record;
    record.kind = CAPTURE_SEARCH;
    record.targets.SetSingle(static_cast<uint32_t>(Pt(5, 4)));
    record.colour = BLACK;
    for (int i = 1; i <= TaskList::MAX_TASKS; ++i)
    {
        record.effort = i;
        ASSERT_TRUE(tasks.AddTask(record, TaskListEntry(), true)) << i;
    }
    record.effort = 1;
    EXPECT_TRUE(tasks.AddTask(record, TaskListEntry(), true)); // a duplicate needs no slot
    record.effort = 0;
    EXPECT_FALSE(tasks.AddTask(record, TaskListEntry(), true));
    EXPECT_EQ(tasks.TaskCount(), TaskList::MAX_TASKS);
}

// Every block of a position with each colour to move, asked on the calling thread.
struct Question
{
    CellList targets;
    int colour;
};

std::vector<Question> AllQuestions(MivoBoard& board)
{
    std::vector<Question> questions;
    CellList blocks;
    board.AllBlocks(blocks);
    for (uint32_t b : blocks)
        for (int colour : {BLACK, WHITE})
            questions.push_back({CellList(b), colour});
    return questions;
}

std::string Answers(MivoBoard& board, const std::vector<Question>& questions, bool queue)
{
    if (queue)
    {
        board.Tasks()->Reset();
        for (const Question& q : questions)
            board.RunTactics(board.GetCaptureSearch(), q.targets, q.colour, 3, nullptr, nullptr, nullptr, nullptr,
                             nullptr, true, true);
        board.Tasks()->RunTasks();
    }
    std::string out;
    for (const Question& q : questions)
    {
        CellList moves;
        const int status = board.CaptureResult(q.targets, q.colour, queue ? 0 : 3, &moves);
        out += std::to_string(q.targets.First()) + (q.colour == BLACK ? "b" : "w") + std::to_string(status) + ":" +
               std::to_string(moves.IsEmpty() ? 0 : moves.First()) + " ";
    }
    return out;
}

// The first positions of the GNU Go mid-game collection, set up with White to play.
std::vector<SgfPosition> MidGamePositions()
{
    std::vector<SgfPosition> positions = ReadSgfPositions(MIVOREL_TEST_DATA "/gnugo-midgame.sgf");
    positions.resize(std::min<size_t>(positions.size(), 2));
    return positions;
}

std::unique_ptr<MivoBoard> PositionBoard(const SgfPosition& position, bool tactics)
{
    auto board = std::make_unique<MivoBoard>(GameSettings(position.size, 0, 6.5, 0), tactics);
    for (int colour : {BLACK, WHITE})
        for (int p : colour == BLACK ? position.black : position.white)
            board->SetupStone(colour, p);
    board->SetToPlay(position.toPlay);
    return board;
}

TEST_F(TaskListTest, WorkersGiveTheCallingThreadsAnswers)
{
    const std::vector<SgfPosition> positions = MidGamePositions();
    ASSERT_FALSE(positions.empty());
    for (const SgfPosition& position : positions)
    {
        UseWorkers(0);
        auto alone = PositionBoard(position, false);
        const std::vector<Question> questions = AllQuestions(*alone);
        const std::string expected = Answers(*alone, questions, false);

        for (int workers : {1, 2, 4})
        {
            UseWorkers(workers);
            auto board = PositionBoard(position, true);
            ASSERT_EQ(board->Tasks()->WorkerCount(), workers);
            // A batch on the workers, read back from the cache.
            EXPECT_EQ(Answers(*board, questions, true), expected) << workers;
            // Questions asked one at a time run at once on a worker.
            auto single = PositionBoard(position, true);
            EXPECT_EQ(Answers(*single, questions, false), expected) << workers;
            EXPECT_GT(single->ResultCache()->Count(), 0);
        }
    }
}

TEST_F(TaskListTest, QueuedAwayFromTheBasePositionTheWorkersReplayTheMoves)
{
    const SgfPosition position = MidGamePositions().front();
    UseWorkers(2);
    auto board = PositionBoard(position, true);
    auto alone = PositionBoard(position, false);
    board->Tasks()->Reset();
    // The analysis tries moves with the observers silent: the workers' copies stay at the base.
    int p = 1;
    while (!(board->IsOnBoard(p) && board->IsEmpty(p) && board->IsLegal(p, WHITE)))
        ++p;
    {
        ObserverSilenceGuard quiet(*board);
        ASSERT_TRUE(board->Play(p, WHITE));
        ASSERT_TRUE(alone->Play(p, WHITE));
        const std::vector<Question> questions = AllQuestions(*alone);
        for (const Question& q : questions)
            board->RunTactics(board->GetCaptureSearch(), q.targets, q.colour, 3, nullptr, nullptr, nullptr, nullptr,
                              nullptr, true, true);
        EXPECT_FALSE(board->Tasks()->Record(1).movesSinceBase.IsEmpty());
        board->Tasks()->RunTasks();
        std::string got;
        for (const Question& q : questions)
            got += std::to_string(board->CaptureResult(q.targets, q.colour, 0)) + " ";
        std::string expected;
        for (const Question& q : questions)
            expected += std::to_string(alone->CaptureResult(q.targets, q.colour, 3)) + " ";
        EXPECT_EQ(got, expected);
        board->Undo();
    }
}

TEST_F(TaskListTest, ABoardsWorkersEndWithItAndLeaveNoContextBehind)
{
    const int before = BlockAnalysisContext::LiveCount();
    UseWorkers(4);
    auto board = Board(FIGHT);
    ASSERT_EQ(board->Tasks()->WorkerCount(), 4);
    std::vector<std::shared_ptr<TaskListThread>> workers;
    for (int i = 0; i < 4; ++i)
        workers.push_back(board->Tasks()->Worker(i));
    const std::vector<Question> questions = AllQuestions(*board);
    Answers(*board, questions, true);
    EXPECT_EQ(board->CaptureResult(CellList(static_cast<uint32_t>(Pt(5, 4))), BLACK, 0), STATUS_CAPTURED);
    board.reset();
    for (const auto& worker : workers)
        EXPECT_TRUE(worker->HasThreadEnded());
    EXPECT_EQ(BlockAnalysisContext::LiveCount(), before);
    // The workers' board copies outlive their threads and go with the last hold on them.
    workers.clear();
}

TEST_F(TaskListTest, TheTwoSidedStatusCombinesBothAnswers)
{
    struct Row
    {
        int attackFirst;
        int defendFirst; // -1: the defender's question is not asked
        int status;
        bool keyMoves;
    };
    // The block at (5,4) is White's: Black attacks.
    const Row rows[] = {
        {STATUS_SEKI, -1, STATUS_SEKI, false},
        {STATUS_ESCAPED, -1, STATUS_ESCAPED, false},
        {STATUS_CAPTURED, STATUS_UNKNOWN, STATUS_CAN_BE_CAPTURED, true},
        {STATUS_CAPTURED, STATUS_CAPTURED_KO, STATUS_KO_OR_CAPTURED, true},
        {STATUS_CAPTURED, STATUS_ESCAPED_KO, STATUS_KO_OR_CAPTURED, true},
        {STATUS_CAPTURED, STATUS_SEKI, STATUS_SEKI_OR_CAPTURED, true},
        {STATUS_CAPTURED, STATUS_ESCAPED, STATUS_UNSETTLED, true},
        {STATUS_CAPTURED, STATUS_CAPTURED, STATUS_CAPTURED, false},
        {STATUS_CAPTURED_KO, STATUS_SEKI, STATUS_KO_OR_ESCAPED, true},
        {STATUS_CAPTURED_KO, STATUS_ESCAPED, STATUS_KO_OR_ESCAPED, true},
        {STATUS_CAPTURED_KO, STATUS_CAPTURED_KO, STATUS_UNSETTLED_KO, true},
        {STATUS_CAPTURED_KO, STATUS_UNKNOWN, STATUS_KO_OR_CAPTURED, true},
        {STATUS_UNKNOWN, STATUS_SEKI, STATUS_CAN_SEKI, true},
        {STATUS_UNKNOWN, STATUS_ESCAPED, STATUS_CAN_ESCAPE, true},
        {STATUS_UNKNOWN, STATUS_CAPTURED, STATUS_UNKNOWN, true},
        {STATUS_CAN_ESCAPE, STATUS_UNKNOWN, STATUS_UNKNOWN, true},
    };
    const CellList target(static_cast<uint32_t>(Pt(5, 4)));
    for (const Row& row : rows)
    {
        auto board = Board(FIGHT);
        FixedSearch search;
        search.status = row.attackFirst;
        search.whiteStatus = row.defendFirst < 0 ? 99 : row.defendFirst;
        CellList keyMoves;
        EXPECT_EQ(board->TacticalStatus(search, target, 3, &keyMoves), row.status)
            << row.attackFirst << " " << row.defendFirst;
        EXPECT_EQ(search.runs, row.defendFirst < 0 ? 1 : 2) << row.attackFirst;
        const int attackMove = row.keyMoves ? Pt(1, 1) : NO_MOVE;
        const int defendMove = row.keyMoves ? Pt(2, 2) : NO_MOVE;
        ASSERT_EQ(keyMoves.Length(), 2);
        EXPECT_EQ(static_cast<int>(keyMoves.First()), attackMove) << row.attackFirst << " " << row.defendFirst;
        EXPECT_EQ(static_cast<int>(keyMoves.Last()), row.defendFirst < 0 ? NO_MOVE : defendMove) << row.attackFirst;
    }
}

TEST_F(TaskListTest, TheWorkerCountIsClampedToFour)
{
    const int asked[][2] = {{-3, 0}, {0, 0}, {2, 2}, {4, 4}, {9, 4}};
    for (const auto& [count, workers] : asked)
    {
        UseWorkers(count);
        SetOption(Opt::MultiThreadTactics, 1);
        EXPECT_EQ(Board(FIGHT)->Tasks()->WorkerCount(), workers) << count;
    }
}

TEST_F(TaskListTest, ASingleTaskWakesOnlyItsPreferredWorker)
{
    UseWorkers(4);
    auto board = Board(FIGHT);
    TaskList& tasks = *board->Tasks();
    const CellList ladder(static_cast<uint32_t>(Pt(5, 4)));
    board->RunTactics(board->GetCaptureSearch(), ladder, BLACK, 3, nullptr, nullptr, nullptr, nullptr, nullptr, true,
                      true);
    ASSERT_EQ(tasks.TaskCount(), 1);
    const int preferred = tasks.PreferredWorker(1);
    tasks.RunTasks();
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(tasks.Worker(w)->BatchesRun(), w == preferred ? 1 : 0) << w << " preferred " << preferred;
    EXPECT_EQ(board->CaptureResult(ladder, BLACK, 0), STATUS_CAPTURED);
}

// Queues a capture question with each colour to move about each of blocks.
void QueueBoth(MivoBoard& board, SearchBase& search, const std::vector<int>& blocks)
{
    for (int p : blocks)
        for (int colour : {BLACK, WHITE})
            board.RunTactics(search, CellList(static_cast<uint32_t>(p)), colour, 3, nullptr, nullptr, nullptr, nullptr,
                             nullptr, true, true);
}

// The cached answer about the block at p with colour to move.
int Cached(MivoBoard& board, SearchBase& search, int p, int colour)
{
    return board.RunTactics(search, CellList(static_cast<uint32_t>(p)), colour, 0);
}

TEST_F(TaskListTest, AThrowingSearchLosesOnlyItsOwnTasks)
{
    UseWorkers(1);
    auto board = Board(FIGHT);
    TaskList& tasks = *board->Tasks();
    FaultySearches searches(Pt(5, 4), FaultySearches::Throws);
    searches.status = STATUS_CAPTURED;
    tasks.SetSearchChooser([&](MivoBoard& worker, int) -> SearchBase& { return searches.For(worker); });
    SearchBase& search = searches.For(*board);
    QueueBoth(*board, search, {Pt(5, 4), Pt(2, 7), Pt(7, 7)});
    tasks.RunTasks();
    EXPECT_EQ(DropFailureReports(), 1);
    for (int colour : {BLACK, WHITE})
    {
        EXPECT_EQ(Cached(*board, search, Pt(5, 4), colour), STATUS_UNKNOWN);
        EXPECT_EQ(Cached(*board, search, Pt(2, 7), colour), STATUS_CAPTURED);
        EXPECT_EQ(Cached(*board, search, Pt(7, 7), colour), STATUS_CAPTURED);
    }
    // The next batch finds the worker ready.
    tasks.Reset();
    searches.status = STATUS_ESCAPED;
    QueueBoth(*board, search, {Pt(7, 8)});
    tasks.RunTasks();
    EXPECT_EQ(Cached(*board, search, Pt(7, 8), BLACK), STATUS_ESCAPED);
}

TEST_F(TaskListTest, AWorkerThatNeverAnswersDoesNotHoldUpTheOwner)
{
    enum Ending
    {
        OwnerAborts,
        WaitTimesOut
    };
    for (Ending ending : {OwnerAborts, WaitTimesOut})
    {
        UseWorkers(2);
        auto board = Board(FIGHT);
        TaskList& tasks = *board->Tasks();
        Event abort(true, false);
        tasks.SetAbortEvent(&abort);
        FaultySearches searches(Pt(5, 4), FaultySearches::Hangs);
        searches.status = STATUS_CAPTURED;
        tasks.SetSearchChooser([&](MivoBoard& worker, int) -> SearchBase& { return searches.For(worker); });
        SearchBase& stuck = searches.For(*board);
        QueueBoth(*board, stuck, {Pt(5, 4)});
        if (ending == OwnerAborts)
        {
            // The owner aborts once a worker is inside the search.
            std::thread aborter([&] {
                searches.started.Wait();
                abort.Set();
            });
            tasks.RunTasks();
            aborter.join();
            EXPECT_EQ(DropFailureReports(), 0);
            abort.Reset();
        }
        else
        {
            tasks.SetWaitTimeout(0);
            tasks.RunTasks();
            EXPECT_EQ(DropFailureReports(), 1);
            tasks.SetWaitTimeout(Observer::DEFAULT_WAIT_MS);
        }
        for (int colour : {BLACK, WHITE})
            EXPECT_EQ(Cached(*board, stuck, Pt(5, 4), colour), STATUS_UNKNOWN);

        // The next batch is answered, by a worker that is free or on the calling thread (the
        // board's own search, which finds the lone stone escaped).
        tasks.Reset();
        searches.status = STATUS_ESCAPED;
        QueueBoth(*board, stuck, {Pt(2, 7)});
        tasks.RunTasks();
        EXPECT_EQ(Cached(*board, stuck, Pt(2, 7), BLACK), STATUS_ESCAPED);
        EXPECT_EQ(DropFailureReports(), 0);
        searches.release.Set();
        board.reset();
    }
}

TEST_F(TaskListTest, QuestionsBehindTheBasePositionRunOnTheCallingThread)
{
    UseWorkers(2);
    auto board = Board(FIGHT);
    auto alone = Board(FIGHT, false);
    for (auto* b : {board.get(), alone.get()})
    {
        ASSERT_TRUE(b->Play(Pt(6, 4), BLACK));
        ASSERT_TRUE(b->Play(Pt(9, 9), WHITE));
    }
    board->Tasks()->Reset();
    board->Undo();
    alone->Undo();
    const CellList ladder(static_cast<uint32_t>(Pt(5, 4)));
    const int status = board->RunTactics(board->GetCaptureSearch(), ladder, BLACK, 3, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, true, true);
    EXPECT_EQ(board->Tasks()->TaskCount(), 0);
    EXPECT_EQ(status, alone->CaptureResult(ladder, BLACK, 3));
    EXPECT_EQ(board->CaptureResult(ladder, BLACK, 0), status);
    for (int w = 0; w < 2; ++w)
        EXPECT_EQ(board->Tasks()->Worker(w)->BatchesRun(), 0);
}

} // namespace
