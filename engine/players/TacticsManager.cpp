// TacticsManager: the queues, the wait loop over the three workers, and the two-sided
// answers of the life and escape questions.
#include "engine/players/TacticsManager.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "engine/players/LifeTacticsTask.h"
#include "engine/players/RaceTacticsTask.h"
#include "engine/players/TacticsAnswers.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/DecisionCost.h"
#include "engine/tactics/EscapeSearch.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/TaskList.h"
#include "foundation/Clock.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "platform/Event.h"

namespace {

// Questions enter the work queue through GetLifeTask and GetRaceTask, RunTacticsTasks hands them
// to idle workers, and TaskDone books what comes back: an answer moves to the result queue and
// spreads along its principal line, an unanswered run only updates the work queue. LifeStatus
// reads what is already answered and joins the two colours' answers, while EscapeStatus searches
// at once on the calling thread. Queue entries stay with the manager and workers get clones, so a
// slot in m_running or m_shown must be cleared before its result is booked.
constexpr int ESCAPE_EFFORT = 3;
constexpr int LIFE_EFFORT = 3;

// The standard lets hardware_concurrency return 0 when the count is unknown, so the result is
// raised to at least 1 for use as a factor.
int Processors()
{
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace

// ---- the workers

TacticsThread::TacticsThread(MivoBoard& board) : Observer(board) {}

TacticsThread::~TacticsThread() = default;

void TacticsThread::OnThreadStart()
{
    Observer::OnThreadStart();
    // The board is built on the worker's own thread and has to exist before the synchronizer is
    // given it as a target.
    m_board = std::make_unique<MivoBoard>(Settings(), true);
    // The worker board's own task list stops waiting when this worker is asked to stop.
    m_board->Tasks()->SetAbortEvent(&AbortEvent());
    Synchronizer().SetTarget(m_board.get());
}

void TacticsThread::OnThreadEnd()
{
    // Detached first, so that the synchronizer never holds a pointer to a board already destroyed.
    Synchronizer().SetTarget(nullptr);
    m_board.reset();
    Observer::OnThreadEnd();
}

void TacticsThread::ComputeTask(Task& task)
{
    auto* tactics = dynamic_cast<TacticsTask*>(&task);
    if (!tactics || !m_board)
        return;
    // The exchange takes the pending generation and resets it to 0, which stands for none, so each
    // request prunes once. Pruning here keeps the worker's cache in the hands of its own thread.
    if (const int generation = m_pendingGeneration.exchange(0); generation != 0)
        PruneTacticsResults(*m_board, generation);
    try
    {
        tactics->RunSearch(*m_board, *this, nullptr);
    }
    catch (...)
    {
        // The task goes back as it stands: its time and nodes so far, no answer.
        MIVOREL_REPORT_FAILURE(false, "TacticsThread::ComputeTask");
    }
}

// ---- the manager

TacticsManager::TacticsManager(MivoBoard& board, Event& abort, SearchDisplay* display)
    : m_board(board), m_abort(abort), m_display(display)
{
    for (auto& thread : m_threads)
    {
        thread = MakeWorker<TacticsThread>(board);
        thread->Resume();
    }
}

TacticsManager::~TacticsManager()
{
    // Stop is bounded: a worker that does not end in time is reported and left to finish.
    for (auto& thread : m_threads)
    {
        thread->Stop();
        thread.reset();
    }
}

bool TacticsManager::StartTask(TacticsTask& task, int worker, int timeLimit, int effort)
{
    if (worker < 0 || worker >= THREADS || !m_threads[worker] || m_threads[worker]->HasTask())
        return false;
    task.timeLimit = timeLimit;
    task.effort = effort;
    task.mode = m_taskMode;
    task.nodeLimit = m_workBound;
    // Entered before posting and taken back if the post fails, so that MayStart refuses this entry
    // for as long as its clone is out. The comparison there is by address of the queue entry, not
    // by question.
    m_running[worker] = &task;
    if (!m_threads[worker]->PostTask(task))
    {
        m_running[worker] = nullptr;
        return false;
    }
    if (m_display)
    {
        task.ShowTargets(m_board, *m_display, m_displayFlags, true);
        m_shown[worker].reset(static_cast<TacticsTask*>(task.Clone().release()));
    }
    return true;
}

bool TacticsManager::MayStart(const TacticsTask* task) const
{
    if (std::find(std::begin(m_running), std::end(m_running), task) != std::end(m_running))
        return false;
    // A node-bounded run stops at the same point every time: one is enough.
    return m_workBound == 0 || task->timeUsed == 0;
}

// Inserting at the front reverses the untried tasks: untried A and B with a tried C come out as B,
// A, C. Undecided results follow after all of them. With activeOnly the queues' own order is kept,
// and provisional results come last.
bool TacticsManager::CollectRunnable(int timeLimit, int kindMask, bool activeOnly, std::vector<TacticsTask*>& out)
{
    out.clear();
    std::vector<TacticsTask*> found;
    if (!activeOnly)
    {
        m_work.CollectAtPosition(m_board, kindMask, found);
        for (TacticsTask* task : found)
        {
            if (!MayStart(task) || task->status != 0 || task->State() == TacticsTask::STALE ||
                !task->HasTimeLeft(timeLimit))
                continue;
            // Tasks never tried come first.
            if (task->timeUsed > 0)
                out.push_back(task);
            else
                out.insert(out.begin(), task);
        }
        if (kindMask & WITH_UNDECIDED_RESULTS)
        {
            found.clear();
            m_results.CollectAtPosition(m_board, kindMask, found);
            for (TacticsTask* task : found)
                if (MayStart(task) && !task->decided && task->HasTimeLeft(timeLimit))
                    out.push_back(task);
        }
        return !out.empty();
    }
    for (TacticsTask* task : m_work.Active())
        if (MayStart(task) && task->State() != TacticsTask::STALE && task->HasTimeLeft(timeLimit) &&
            task->IsSamePosition(m_board))
            out.push_back(task);
    if (kindMask & WITH_PROVISIONAL)
        for (TacticsTask* task : m_results.Active())
            if (MayStart(task) && task->provisional && task->HasTimeLeft(timeLimit) &&
                task->IsSamePosition(m_board))
                out.push_back(task);
    return !out.empty();
}

int TacticsManager::StartCollected(int remaining, int kindMask, bool activeOnly, int& perTask)
{
    std::vector<TacticsTask*> collected;
    // The filter uses the perTask of the previous round, or the whole budget in the first. With
    // nothing to run, perTask stays unchanged and the 0 returned does not count as everything
    // started.
    CollectRunnable(perTask, kindMask, activeOnly, collected);
    const int n = static_cast<int>(collected.size());
    if (n == 0)
        return 0;
    // With 1000 ms left, five tasks get 6000 / 25 = 240 ms each, a fifth more than an even share,
    // and two tasks get 500 ms. Two processors double the share, as two tasks can run side by
    // side, unless ONE_AT_A_TIME is set.
    perTask = n > 3 ? remaining * 6 / (5 * n) : remaining / n;
    if (n >= 2 && (kindMask & ONE_AT_A_TIME) == 0)
        perTask *= std::min(Processors(), 2);
    // Past the deadline remaining is 0, and the share would be 0 as well; 1 ms keeps it a real
    // limit.
    perTask = std::max(perTask, 1);
    std::vector<TacticsTask*> runnable;
    // The share has just changed, so each task is asked again whether it has time left under the
    // new limit.
    for (TacticsTask* task : collected)
        if (task->HasTimeLeft(perTask))
            runnable.push_back(task);
    // A second processor is not left idle beside a single task: one task of the other
    // kinds runs with it.
    if (!activeOnly && Processors() >= 2 && runnable.size() == 1 && ((kindMask ^ 3) & 3) != 0)
    {
        // The exclusive or swaps the two low kind bits: a mask with 1 looks for 2, and one with
        // neither looks for both. A mask with both set has no other kind and does not get here.
        // The last candidate is taken, which is an untried one only if no tried one was found.
        std::vector<TacticsTask*> others;
        if (CollectRunnable(perTask, kindMask ^ 3, false, others))
            runnable.push_back(others.back());
    }
    int started = 0;
    int worker = 0;
    while (!runnable.empty() && FindIdleThread(worker))
    {
        TacticsTask* task = runnable.front();
        runnable.erase(runnable.begin());
        if (StartTask(*task, worker, perTask, task->effort))
            ++started;
        else
            break;
    }
    // The sign carries a second result: a negative count says that at least as many tasks were
    // started as were collected, which the caller turns into allStarted.
    return started >= n ? -started : started;
}

void TacticsManager::RunTacticsTasks(int budget, int kindMask, int effort, bool activeOnly)
{
    (void)effort;
    const int deadline = GetClockMSec() + budget;
    int perTask = std::max(budget, 1);
    bool allStarted = false;
    for (;;)
    {
        int started = 0;
        // Normally nothing starts in the last millisecond. An activeOnly run goes on past the
        // deadline until allStarted is set, so that a small budget does not leave active tasks
        // untried. The locks cover only the choosing and starting, and are released before the
        // wait.
        if (!(GetClockMSec() >= deadline - 1 && (!activeOnly || allStarted)))
        {
            // Work queue first, result queue second, always.
            LockGuard<ReentrantLock> work(m_work.Lock());
            LockGuard<ReentrantLock> results(m_results.Lock());
            const int count = StartCollected(std::max(deadline - GetClockMSec(), 0), kindMask, activeOnly, perTask);
            if (count < 0)
                allStarted = true;
            started = std::abs(count);
        }
        // Nothing running after an attempt to start means nothing is left to wait for; without
        // this return the loop would sleep until the deadline.
        if (!AnyThreadBusy())
            return;
        Event* handles[] = {&m_abort, &m_threads[0]->DoneEvent(), &m_threads[1]->DoneEvent(),
                            &m_threads[2]->DoneEvent()};
        // Tasks started after the deadline still get a moment: with no time left and two started,
        // the wait is 2 ms rather than 0.
        const int wait = std::max({deadline - GetClockMSec(), 0, started});
        int released = 0;
        {
            decision_cost::WaitTimer timer(decision_cost::Counter::ManagerWaitUs);
            released = Event::WaitAny(handles, static_cast<uint32_t>(wait));
        }
        if (released <= 0)
        {
            // The deadline or the player's abort: the running tasks come back with the time
            // they used.
            for (int i = 0; i < THREADS; ++i)
            {
                if (!m_threads[i]->HasTask())
                    continue;
                // The slot is emptied before booking, so that TaskDone does not mark the finished
                // task's targets again and m_running does not keep the address of an entry about
                // to be removed.
                ClearSlot(i);
                decision_cost::Add(decision_cost::Counter::LifeCancelled, 1);
                TaskDone(m_threads[i]->CancelTask());
            }
            return;
        }
        // Handle 0 is the abort event, so handle 1 belongs to worker 0, and so on.
        ClearSlot(released - 1);
        TaskDone(m_threads[released - 1]->TakeResult());
    }
}

void TacticsManager::TaskDone(std::unique_ptr<Task> task)
{
    // A null task fails this cast too and is ignored. The parameter owns the task, which is
    // deleted on return, so the queues must hold copies.
    auto* done = dynamic_cast<TacticsTask*>(task.get());
    if (!done)
        return;
    if (m_display)
    {
        // Clearing takes the flags off every point: the tasks still running mark theirs again.
        done->ShowTargets(m_board, *m_display, m_displayFlags, false);
        for (const auto& running : m_shown)
            if (running)
                running->ShowTargets(m_board, *m_display, m_displayFlags, true);
    }
    if (done->State() != TacticsTask::ANSWERED)
    {
        m_work.UpdateFromRun(*done, m_board);
        return;
    }
    MoveToResults(*done);
    ++m_finished;
    decision_cost::Add(decision_cost::Counter::LifeAnswered, 1);
    m_finishedTime += done->timeUsed;
    m_finishedNodes += done->nodes;
    PropagateResult(*done);
}

void TacticsManager::ClearSlot(int i)
{
    m_running[i] = nullptr;
    m_shown[i].reset();
}

void TacticsManager::MoveToResults(const TacticsTask& task)
{
    // Old entries leave both queues first, so a rerun of a provisional answer replaces it instead
    // of standing beside it. Both callers pass a copy held outside the queues, which the removal
    // cannot touch.
    m_work.RemoveMatching(task, m_board);
    m_results.RemoveMatching(task, m_board);
    m_results.Add(task);
}

void TacticsManager::PropagateResult(const TacticsTask& task)
{
    const auto* life = dynamic_cast<const LifeTacticsTask*>(&task);
    const auto* race = dynamic_cast<const RaceTacticsTask*>(&task);
    if ((!life && !race) || (life && task.provisional))
        return;
    const PointSet& region = life ? life->Problem().region : race->Problem().raceRegion;
    // The answer's line is played on the game's board and taken back below; a worker that
    // woke for a task posted before must not take that passing position for the task's own.
    std::optional<BoardSynchronizer::PassingChangesGuard> holds[THREADS];
    for (int i = 0; i < THREADS; ++i)
        if (m_threads[i])
            holds[i].emplace(m_threads[i]->Synchronizer());
    CellList targets;
    targets.CopyFrom(task.targets);
    int colour = task.colour;
    int played = 0;
    const int length = task.moves.Length();
    // Nth counts from 1. Each round plays move ply - 1 and offers move ply as the answer in the
    // new position. A line of three moves gives one follow-up; five or more give three, the most
    // there can be.
    for (int ply = 2; ply < 5 && length > ply; ++ply)
    {
        const int move = MovePoint(task.moves.Nth(ply - 1));
        // A move that fails here is not counted in played, so the undo loop takes back only moves
        // really made.
        if (IsSpecialMove(move) || !m_board.Play(move, colour))
            break;
        ++played;
        // A defender's move that stands as a block of its own becomes a target too; one that joins
        // a larger block adds nothing.
        if (life && colour == life->Problem().defenderColour)
        {
            CellList stones;
            m_board.GetStones(move, stones);
            if (stones.Length() == 1)
                targets.Append(static_cast<uint32_t>(move));
        }
        colour = Opponent(colour);

        // The move may have captured targets or joined them. Empty points are dropped and the rest
        // reduced to one anchor per block, so that the rebuilt problem names each block once.
        CellList blocks;
        for (uint32_t target : targets)
        {
            const int p = static_cast<int>(target);
            if (m_board.IsOccupied(p))
                blocks.Append(static_cast<uint32_t>(m_board.AnchorQuiet(p)));
        }
        blocks.SortUnique();
        if (race && blocks.Length() != targets.Length())
            break; // a racing block was captured

        std::unique_ptr<TacticsTask> next;
        if (life)
        {
            const LifeProblem& before = life->Problem();
            const LifeProblem problem(m_board, blocks, before.surroundingBlocks, before.innerArea, before.region,
                                      before.regionGiven != 0);
            if (!problem.open)
                next = GetLifeTask(problem, colour, true);
        }
        else
        {
            const RaceProblem& before = race->Problem();
            const RaceProblem problem(m_board, blocks, before.secondBlocks, before.givenRegion, before.blockFlags,
                                      before.regionGiven != 0);
            if (!problem.regionPattern.IsEmpty())
                next = GetRaceTask(problem, colour, true);
        }
        if (!next)
            break;
        const int reply = MovePoint(task.moves.Nth(ply));
        // An answer already found for this position is left alone. If the reply is a pass, a
        // question just created stays in the work queue to be searched in the ordinary way.
        if (next->State() != TacticsTask::ANSWERED && !IsPass(reply))
        {
            next->TakeResult(task, m_board, reply, PositionPattern::FromBoardWithin(m_board.ColourSets(), region));
            MoveToResults(*next);
        }
    }
    // Every break above ends up here, so the game board is back in its position before the holds
    // on the workers' synchronizers go at the end of the function.
    for (; played > 0; --played)
        m_board.Undo();
}

std::unique_ptr<LifeTacticsTask> TacticsManager::GetLifeTask(const LifeProblem& problem, int colour, bool create)
{
    const LifeTacticsTask question(m_board, problem, colour, CellList());
    // Results are searched before work, so a finished answer wins over a waiting question. The
    // caller gets a clone, and changing it does not alter the queue.
    for (TacticsTaskQueue* queue : {&m_results, &m_work})
        if (auto found = queue->Lookup(question, m_board))
            return std::unique_ptr<LifeTacticsTask>(static_cast<LifeTacticsTask*>(found.release()));
    if (!create)
        return nullptr;
    m_work.Add(question);
    ++m_created;
    decision_cost::Add(decision_cost::Counter::LifeQuestions, 1);
    return std::make_unique<LifeTacticsTask>(question);
}

std::unique_ptr<RaceTacticsTask> TacticsManager::GetRaceTask(const RaceProblem& problem, int colour, bool create)
{
    const RaceTacticsTask question(m_board, problem, colour, CellList());
    for (TacticsTaskQueue* queue : {&m_results, &m_work})
        if (auto found = queue->Lookup(question, m_board))
            return std::unique_ptr<RaceTacticsTask>(static_cast<RaceTacticsTask*>(found.release()));
    if (!create)
        return nullptr;
    m_work.Add(question);
    ++m_created;
    decision_cost::Add(decision_cost::Counter::LifeQuestions, 1);
    return std::make_unique<RaceTacticsTask>(question);
}

int TacticsManager::LifeStatus(LifeProblem& problem, bool create, int keyMoves[2], bool* provisional)
{
    if (provisional)
        *provisional = false;
    if (GetOption(Opt::UseVeRadiz) == 0)
    {
        // With the option at 0 the board's own search answers at once and no queue is used. It
        // wants the surrounding blocks as stones sorted by colour; blocks no longer on the board
        // are skipped.
        PointSetPair around;
        for (uint32_t block : problem.surroundingBlocks)
        {
            const int p = static_cast<int>(block);
            if (!m_board.IsOnBoard(p) || !m_board.IsOccupied(p))
                continue;
            CellList stones;
            m_board.GetStones(p, stones);
            for (uint32_t s : stones)
                around[m_board.GetColour(p)].Add(static_cast<int>(s));
        }
        CellList moves;
        const int status = m_board.LifeStatus(problem.targets, &around, LIFE_EFFORT, &moves);
        if (keyMoves)
        {
            keyMoves[0] = moves.HasAtLeast(1) ? static_cast<int>(moves.Nth(1)) : NO_MOVE;
            keyMoves[1] = moves.HasAtLeast(2) ? static_cast<int>(moves.Nth(2)) : NO_MOVE;
        }
        return status;
    }
    if (keyMoves)
        keyMoves[0] = keyMoves[1] = NO_MOVE;
    // Emptied before the lookups, so that a following RunTasks, which takes active tasks only, is
    // not given those left from earlier questions.
    m_work.ClearActive();
    m_results.ClearActive();
    int answers[2] = {0, 0};
    for (int colour : {BLACK, WHITE})
    {
        std::unique_ptr<LifeTacticsTask> task = GetLifeTask(problem, colour, create);
        if (!task || task->State() != TacticsTask::ANSWERED)
            continue;
        // A colour without an answer keeps 0, which CombineLifeAnswers reads as undecided.
        answers[colour - 1] = task->status;
        if (keyMoves)
            keyMoves[colour - 1] = task->KeyMove();
        if (provisional && task->provisional)
            *provisional = true;
    }
    const int defender = problem.defenderColour;
    // Slot 0 is Black moving first and slot 1 White. For a White defender with answers {1, 13},
    // Black's attack kills and White's defence lives, so the status is unsettled.
    const int status = CombineLifeAnswers(answers[Opponent(defender) - 1], answers[defender - 1]);
    // Equal answers mean the first move changes nothing, so neither side has a key move to report.
    if (keyMoves && answers[0] == answers[1])
        keyMoves[0] = keyMoves[1] = NO_MOVE;
    return status;
}

int TacticsManager::LifeStatus(LifeProblem& problem, bool post, int keyMoves[2], bool& notFinal)
{
    return LifeStatus(problem, post, keyMoves, &notFinal);
}

int TacticsManager::EscapeStatus(int p, int keyMoves[2], int values[2])
{
    if (keyMoves)
        keyMoves[0] = keyMoves[1] = NO_MOVE;
    if (!m_escape)
        m_escape = std::make_unique<EscapeSearch>(m_board);
    int answers[2] = {0, 0};
    for (int colour : {BLACK, WHITE})
    {
        ToPlayGuard toPlay(m_board, colour);
        // The search is bounded by the node limit for ESCAPE_EFFORT, and one such control is made
        // for each colour.
        TimeNodeSearchControl control(*m_escape, 0, m_escape->NodeLimit(ESCAPE_EFFORT));
        CellList moves;
        const SearchValue value = m_escape->SearchEscape(p, &moves, nullptr);
        answers[colour - 1] = m_escape->StatusOf(value);
        if (values)
            values[colour - 1] = value;
        if (!keyMoves)
            continue;
        // Only the first move in the line by the side to play counts as its key move; a special
        // move there is reported as NO_MOVE.
        for (uint32_t move : moves)
            if (MoveColour(move) == colour)
            {
                keyMoves[colour - 1] = IsSpecialMoveWord(move) ? NO_MOVE : MovePoint(move);
                break;
            }
    }
    return CombineEscapeAnswers(answers[0], answers[1], m_board.GetColour(p));
}

void TacticsManager::RunTasks(int mode, int32_t budget)
{
    RunTacticsTasks(budget, mode, LIFE_EFFORT, true);
}

// The queues are pruned at once, but each worker prunes its own cache when its next task arrives.
// If two generations pass before that, only the later is applied.
void TacticsManager::NewGeneration(int generation)
{
    m_generation = generation;
    m_work.Prune(generation);
    m_results.Prune(generation);
    for (auto& thread : m_threads)
        thread->SetPendingGeneration(generation);
}

void TacticsManager::ClearQueues()
{
    m_work.Clear();
    m_results.Clear();
}

bool TacticsManager::FindIdleThread(int& index)
{
    // Only the first m_threadCount workers are offered new tasks, though AnyThreadBusy looks at
    // all of them, so a task given to a higher worker through StartTask is still waited for.
    for (int i = 0; i < m_threadCount; ++i)
        if (!m_threads[i]->HasTask())
        {
            index = i;
            return true;
        }
    return false;
}

bool TacticsManager::AnyThreadBusy()
{
    int idle = 0;
    for (int i = 0; i < THREADS; ++i)
        if (!m_threads[i]->HasTask())
            ++idle;
    return idle < THREADS;
}
