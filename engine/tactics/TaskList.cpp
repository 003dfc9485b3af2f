// TaskList: queued and immediate tactical questions, their workers and the move-line guard.
#include "engine/tactics/TaskList.h"

#include <algorithm>
#include <span>

#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/DecisionCost.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PNBoardSearch.h"
#include "engine/tactics/Search.h"
#include "foundation/Failure.h"

// ---- records, entries, results

void TaskListRecord::Clear()
{
    kind = 0;
    targets.Clear();
    colour = 0;
    effort = 0;
    hasLimits = false;
    limits.Clear();
    positionHash = HashCode();
    movesSinceBase.Clear();
}

void TaskListRecord::CopyFrom(const TaskListRecord& other)
{
    kind = other.kind;
    targets.CopyFrom(other.targets);
    colour = other.colour;
    effort = other.effort;
    hasLimits = other.hasLimits;
    limits = other.limits;
    positionHash = other.positionHash;
    movesSinceBase.CopyFrom(other.movesSinceBase);
}

bool TaskListRecord::SameQuestion(const TaskListRecord& other) const
{
    // movesSinceBase is left out on purpose of the comparison: positionHash stands for the
    // position, so the same question reached by two different lines counts as one. Limits are
    // compared only when both records have them.
    return kind == other.kind && colour == other.colour && effort == other.effort &&
           positionHash == other.positionHash && hasLimits == other.hasLimits && targets == other.targets &&
           (!hasLimits || limits == other.limits);
}

void TaskListEntry::Clear()
{
    blocks.Clear();
    key = HashCode();
    cached = false;
}

void TaskListEntry::CopyFrom(const TaskListEntry& other)
{
    blocks.CopyFrom(other.blocks);
    key = other.key;
    cached = other.cached;
}

void TaskListResult::Clear()
{
    // The moves array keeps its old contents; moveCount at zero is what makes them unreadable
    // through GetMoves.
    status = 0;
    value = 0;
    moveCount = 0;
    region.Clear();
    nodes = 0;
}

void TaskListResult::SetMoves(const CellList& line)
{
    moveCount = 0;
    for (uint32_t move : line)
    {
        // A line longer than MAX_MOVES is cut to its first moves; the tail is dropped silently.
        if (moveCount == MAX_MOVES)
            break;
        moves[moveCount++] = move;
    }
}

void TaskListResult::GetMoves(CellList& out) const
{
    out.Assign(moves, moveCount);
}

bool TaskListCursor::IsRepeat() const
{
    // Queued tasks start at slot 1, so index 1 has no predecessor to repeat. Effort, limits and
    // position are not compared: the test recognises the second half of a pair that asks about the
    // same targets for both colours.
    if (!list || index < 2 || index > list->TaskCount())
        return false;
    const TaskListRecord& task = list->Record(index);
    const TaskListRecord& before = list->Record(index - 1);
    return task.kind == before.kind && task.targets == before.targets && task.colour == Opponent(before.colour);
}

// ---- the move-line guard

MoveSequenceGuard::MoveSequenceGuard(GoBoard& board, const CellList& moves) : m_board(board)
{
    // All or nothing: m_played counts just the moves that succeeded. If the third of four moves is
    // refused, the first two are undone here and the board stands where it began, with m_played at
    // 0 so that the destructor undoes nothing more.
    for (uint32_t move : moves)
    {
        if (!m_board.PlayMove(move))
        {
            for (; m_played > 0; --m_played)
                m_board.Undo();
            m_valid = false;
            return;
        }
        ++m_played;
    }
}

MoveSequenceGuard::~MoveSequenceGuard()
{
    // Undo takes back the latest moves, so whatever was played on the board during the guard's
    // lifetime must already have been taken back when it ends.
    for (; m_played > 0; --m_played)
        m_board.Undo();
}

// ---- what the list shares with its workers

TaskListCore::TaskListCore(int workers)
    : workerCount(std::clamp(workers, 0, MAX_WORKERS)), records(new TaskListRecord[SLOTS]),
      taken(new bool[SLOTS]()), stored(new bool[SLOTS]()), entries(new TaskListEntry[SLOTS]),
      results(new TaskListResult[SLOTS])
{
}

// Maps the blocks of a task to a worker, whatever their order: blocks 40 and 57 sum to 97, which
// with four workers gives worker 1. An entry without blocks goes to worker 0; -1 means there are
// no workers. Unsigned wrap-around of the sum does no harm.
int TaskListCore::PreferredWorker(int index) const
{
    if (workerCount == 0)
        return -1;
    uint32_t sum = 0;
    for (uint32_t block : entries[index].blocks)
        sum += block;
    return static_cast<int>(sum % static_cast<uint32_t>(workerCount));
}

bool TaskListCore::TakeNextTask(int worker, uint32_t workerBatch, int& index)
{
    LockGuard<PlainLock> guard(lock);
    // A worker still busy with an abandoned batch gets nothing here, even if a newer batch is
    // open; it must first be woken for that one.
    if (!open || workerBatch != batch)
        return false;
    // During RunNow slot 0 is the sole task on offer, so the first worker to arrive takes it and
    // the queue stays untouched.
    if (direct)
    {
        if (taken[0])
            return false;
        taken[0] = true;
        index = 0;
        return true;
    }
    // Zero can serve as "none found" because the queue starts at firstIndex, which Reset sets to
    // 1. With tasks 1 to 4 preferring workers 0, 1, 0, 1, worker 1 alone would take 2 and 4, and
    // then, as a helper, 3 and 1: the last untaken foreign task comes first.
    int other = 0;
    for (int i = firstIndex; i <= taskCount; ++i)
    {
        if (taken[i])
            continue;
        if (PreferredWorker(i) == worker)
        {
            taken[i] = true;
            index = i;
            return true;
        }
        other = i;
    }
    if (other == 0)
        return false;
    taken[other] = true;
    index = other;
    return true;
}

// The worker searches on its own copy, because the owner may refill the slot after giving up on a
// batch that is still being worked on.
void TaskListCore::CopyTask(int index, TaskListRecord& record, CellList& blocks)
{
    LockGuard<PlainLock> guard(lock);
    record.CopyFrom(records[index]);
    blocks.CopyFrom(entries[index].blocks);
}

void TaskListCore::StoreResult(uint32_t workerBatch, int index, const TaskListResult& result)
{
    {
        LockGuard<PlainLock> guard(lock);
        // An answer that arrives after its batch was closed is dropped, as the slot may already
        // hold another question. storedCount is also the sign of progress that RunOnWorkers
        // watches.
        if (!open || workerBatch != batch)
            return;
        results[index] = result;
        stored[index] = true;
        ++storedCount;
    }
}

void TaskListCore::WorkerFinished(int worker, uint32_t workerBatch)
{
    LockGuard<PlainLock> guard(lock);
    // Cleared even for a late worker, since this is what lets ChooseWorkers pick it again. The
    // decrement below must stay behind the batch test, or a late worker would be counted off
    // against a batch it does not belong to.
    working[worker] = false;
    // Set under the lock, so that a late worker of a closed batch cannot signal the next one.
    if (open && workerBatch == batch && --activeWorkers == 0)
        done.Set();
}

uint32_t TaskListCore::WokenBatch(int worker)
{
    LockGuard<PlainLock> guard(lock);
    return wokenBatch[worker];
}

SearchBase& TaskListCore::SearchFor(MivoBoard& board, int kind)
{
    return chooser ? chooser(board, kind) : *board.SearchOfKind(kind);
}

// ---- the list

TaskList::TaskList(MivoBoard& board, int workerCount)
    : m_board(board), m_core(std::make_shared<TaskListCore>(workerCount))
{
    // The base must be set before the first worker starts. The loop uses the count held by the
    // core, which is clamped to 0..MAX_WORKERS, not the one requested.
    Reset();
    for (int i = 0; i < m_core->workerCount; ++i)
    {
        m_workers[i] = MakeWorker<TaskListThread>(board, m_core, i);
        m_workers[i]->Resume();
    }
}

TaskList::~TaskList()
{
    Reset();
    for (int i = 0; i < m_core->workerCount; ++i)
    {
        m_workers[i]->Stop();
        m_workers[i].reset();
    }
}

void TaskList::Reset()
{
    // The board's present position becomes the base from which AddTask measures its lines of
    // moves. Old slots are not wiped: a zero taskCount hides them and AddTask refills them.
    LockGuard<PlainLock> guard(m_core->lock);
    m_core->taskCount = 0;
    m_core->storedCount = 0;
    m_core->firstIndex = 1;
    m_baseHash = m_board.GetHashCode();
    m_baseMoveCount = m_board.MoveNumber();
}

bool TaskList::IsBehindBase() const
{
    return m_board.MoveNumber() < m_baseMoveCount;
}

void TaskList::SetSearchChooser(TaskListCore::SearchChooser chooser)
{
    LockGuard<PlainLock> guard(m_core->lock);
    m_core->chooser = std::move(chooser);
}

// Returns true when the question is in the queue, also when an equal one was already there and
// nothing was added. On false the question was not queued and the caller has to get its answer
// another way. The board must stand at the position of the record, since the moves from the base
// are read from it.
bool TaskList::AddTask(const TaskListRecord& record, const TaskListEntry& entry, bool checkDuplicates)
{
    // Behind the base there is no line of moves from the base to replay: such a question
    // is asked on the calling thread.
    if (m_busy || IsBehindBase())
        return false;
    TaskListCore& core = *m_core;
    int index = 0;
    {
        LockGuard<PlainLock> guard(core.lock);
        if (checkDuplicates)
            for (int i = 1; i <= core.taskCount; ++i)
                if (core.records[i].SameQuestion(record))
                    return true;
        if (core.taskCount == MAX_TASKS)
            return false;
        // Filled whole under the lock: a worker of a batch that timed out may still copy the
        // slot it took (its answer is then dropped by the batch number).
        index = ++core.taskCount;
        core.records[index].CopyFrom(record);
        core.entries[index].CopyFrom(entry);
        core.taken[index] = false;
        core.results[index].Clear();
        // Whatever line the record brought is replaced. With the base at move 120 and the board at
        // move 123, the last three moves are kept for the worker to replay; if the hash equals
        // that of the base, the line stays empty.
        core.records[index].movesSinceBase.Clear();
        if (!(record.positionHash == m_baseHash))
        {
            const int played = m_board.MoveNumber() - m_baseMoveCount;
            if (played > 0)
                m_board.GetLastMoves(played, core.records[index].movesSinceBase);
        }
    }
    return true;
}

void TaskList::RunOnCaller(int index, SearchBase* search)
{
    TaskListCore& core = *m_core;
    SearchBase& chosen = search ? *search : *m_board.SearchOfKind(core.records[index].kind);
    // The slot is written without the lock: no batch is open at this point, so StoreResult turns
    // away any late worker.
    RunRecord(m_board, chosen, core.records[index], core.entries[index].blocks, core.results[index]);
    core.stored[index] = true;
}

void TaskList::RunTasks()
{
    TaskListCore& core = *m_core;
    const int n = core.taskCount;
    if (n == 0)
        return;
    // RunOnWorkers gives false only when no worker was idle, before any task was handed out, so
    // running everything here repeats no work.
    if (core.workerCount == 0 || !RunOnWorkers(n))
    {
        for (int i = 1; i <= n; ++i)
        {
            RunOnCaller(i, nullptr);
            m_board.StoreTacticsResult(core.records[i], core.entries[i], core.results[i]);
        }
        return;
    }
    // Tasks left without an answer are skipped, so that the empty results of a time-out or abort
    // are not stored as if they had been found.
    for (int i = 1; i <= n; ++i)
        if (core.stored[i])
            m_board.StoreTacticsResult(core.records[i], core.entries[i], core.results[i]);
}

// Asks one question through slot 0, leaving the queue as it is. True means the question was
// handled, not that it was solved: after a time-out or abort, out is the empty result with status
// 0.
bool TaskList::RunNow(const TaskListRecord& record, const TaskListEntry& entry, TaskListResult& out,
                      SearchBase* callerSearch)
{
    if (m_busy || IsBehindBase() || !m_board.NotifiesObservers())
        return false;
    TaskListCore& core = *m_core;
    {
        LockGuard<PlainLock> guard(core.lock);
        core.records[0].CopyFrom(record);
        core.entries[0].CopyFrom(entry);
        core.taken[0] = false;
        core.direct = true;
    }
    core.results[0].Clear();
    const bool onWorker = core.workerCount > 0 && RunOnWorkers(0);
    {
        LockGuard<PlainLock> guard(core.lock);
        core.direct = false;
    }
    if (!onWorker)
        RunOnCaller(0, callerSearch);
    if (core.stored[0])
        m_board.StoreTacticsResult(core.records[0], core.entries[0], core.results[0]);
    out = core.results[0];
    return true;
}

// The caller must hold the lock, as the working flags are read here. The chosen workers are not
// yet marked; RunOnWorkers does that under the same lock.
int TaskList::ChooseWorkers(int taskCount, int (&chosen)[MAX_WORKERS]) const
{
    const TaskListCore& core = *m_core;
    int count = 0;
    if (taskCount <= 1)
    {
        // A single task wakes one worker: its preferred one, or the next idle one when that
        // is still busy with an abandoned task.
        const int preferred = core.PreferredWorker(taskCount);
        for (int k = 0; k < core.workerCount && count == 0; ++k)
        {
            const int w = (preferred + k) % core.workerCount;
            if (!core.working[w])
                chosen[count++] = w;
        }
        return count;
    }
    // All idle workers are woken, even if there are fewer tasks; a surplus worker finds nothing to
    // take and just reports itself finished.
    for (int w = 0; w < core.workerCount; ++w)
        if (!core.working[w])
            chosen[count++] = w;
    return count;
}

bool TaskList::RunOnWorkers(int taskCount)
{
    TaskListCore& core = *m_core;
    int chosen[MAX_WORKERS] = {};
    int count = 0;
    {
        LockGuard<PlainLock> guard(core.lock);
        count = ChooseWorkers(taskCount, chosen);
        if (count == 0)
            return false;
        // The whole batch state is set before any Wake: a fast worker could otherwise finish
        // before activeWorkers is set, or have its done signal wiped by the Reset.
        ++core.batch;
        core.open = true;
        core.storedCount = 0;
        std::fill(core.stored.get(), core.stored.get() + SLOTS, false);
        core.done.Reset();
        core.activeWorkers = count;
        for (int k = 0; k < count; ++k)
        {
            core.working[chosen[k]] = true;
            core.wokenBatch[chosen[k]] = core.batch;
        }
    }
    for (int k = 0; k < count; ++k)
        m_workers[chosen[k]]->Wake();

    // Every wait is bounded: when a whole time-out passes without an answer, the silent
    // worker is reported and the tasks still open answer empty; the owner's abort ends the
    // wait at once. The owner sleeps until the batch is done rather than waking with each
    // answer, which would take a processor from the workers.
    Event* events[] = {&core.done, m_abort};
    // Without an abort event the span covers just the first entry, so the null pointer is not
    // waited on.
    const std::span<Event* const> waitFor(events, m_abort ? 2 : 1);
    int released = 0;
    int answered = 0;
    decision_cost::WaitTimer timer(decision_cost::Counter::TaskListWaitUs);
    for (;;)
    {
        released = Event::WaitAny(waitFor, m_waitTimeoutMs);
        if (released != kWaitTimedOut)
            break;
        LockGuard<PlainLock> guard(core.lock);
        // With eight tasks, a first time-out that finds three answers waits on; a second that
        // still finds three gives up. A slow batch can therefore last many time-outs as long as
        // each brings an answer.
        if (core.storedCount == answered)
            break;
        answered = core.storedCount;
    }
    {
        LockGuard<PlainLock> guard(core.lock);
        // Once closed, the batch accepts no more answers and hands out no more tasks, so the
        // caller can read results and stored without the lock. Clearing is needed because a slot
        // may still hold the result of an earlier run.
        core.open = false;
        for (int i = 0; i <= taskCount; ++i)
            if (!core.stored[i])
                core.results[i].Clear();
    }
    if (released == kWaitTimedOut)
        MIVOREL_REPORT_FAILURE(false, "TaskList::RunOnWorkers");
    // True even after a time-out or abort, which keeps the callers from running the same tasks
    // again on their own thread.
    return true;
}

void TaskList::RunRecord(MivoBoard& board, SearchBase& search, const TaskListRecord& record, const CellList& blocks,
                         TaskListResult& result)
{
    result.Clear();
    // The touched points are collected into the region at the end, so marks left by earlier
    // reading must go first or the result would seem to depend on them.
    board.ClearTouched();
    // The capture search's node limit depends on how many blocks it is asked about.
    if (auto* capture = dynamic_cast<CaptureSearch*>(&search))
        capture->SetTargets(blocks, record.effort);
    TimeNodeSearchControl control(search, 0, search.NodeLimit(record.effort));
    CellList line;
    PositionPattern region;
    SearchValue value = 0;
    int status = search.SolveTarget(board, blocks, record.hasLimits ? &record.limits : nullptr, record.colour,
                                    record.effort, &line, &region, &value);
    // Both ko outcomes are reported as one status, so readers of the result do not meet
    // STATUS_ESCAPED_KO.
    if (status == STATUS_ESCAPED_KO)
        status = STATUS_CAPTURED_KO;
    result.status = status;
    result.value = value;
    result.SetMoves(line);
    result.nodes = search.NumNodes();
    // The region joins the search's own pattern with the stones on the area it touched, and so
    // covers the points the answer was read from.
    region.Merge(PositionPattern::FromBoardOnArea(board.ColourSets(), board.Size(), board.CollectTouchedArea()));
    result.region = region;
}

// ---- the workers

TaskListThread::TaskListThread(MivoBoard& owner, std::shared_ptr<TaskListCore> core, int index)
    : Observer(owner), m_index(index), m_core(std::move(core))
{
}

TaskListThread::~TaskListThread() = default;

void TaskListThread::Stop()
{
    // The flag is set before the wake-up, so that a worker roused from its wait sees it and leaves
    // Run.
    m_stop.store(true);
    m_wake.Set();
    Observer::Stop();
}

void TaskListThread::OnThreadStart()
{
    Observer::OnThreadStart();
    m_board = std::make_unique<MivoBoard>(Settings());
    Synchronizer().SetTarget(m_board.get());
}

void TaskListThread::OnThreadEnd()
{
    // The board copy stays with this object, which may outlive the thread; its cells remain
    // valid after the thread's tear-down.
    Synchronizer().SetTarget(nullptr);
    Observer::OnThreadEnd();
}

void TaskListThread::Run()
{
    for (;;)
    {
        m_wake.Wait();
        if (m_stop.load())
            break;
        // This is the batch the worker was woken for, which need not be the current one if the
        // owner has since moved on.
        const uint32_t batch = m_core->WokenBatch(m_index);
        ++m_batchesRun;
        try
        {
            Synchronizer().Synchronize();
            RunTakenTasks(batch);
        }
        catch (...)
        {
            // Without a board in step no task can run: the owner hears of it at once.
            MIVOREL_REPORT_FAILURE(false, "TaskListThread::Run");
        }
        // Outside the try block, so it is reached after a failure too; otherwise the owner would
        // wait for this worker until the time-out and the worker would stay marked as busy.
        m_core->WorkerFinished(m_index, batch);
    }
}

void TaskListThread::RunTakenTasks(uint32_t batch)
{
    int index = 0;
    // A stop request takes effect between tasks; a search already running is not interrupted by
    // this test.
    while (!m_stop.load() && m_core->TakeNextTask(m_index, batch, index))
    {
        try
        {
            RunOneTask(batch, index);
        }
        catch (...)
        {
            // Only this task is lost: it keeps its empty answer and the worker goes on.
            MIVOREL_REPORT_FAILURE(false, "TaskListThread::Run");
        }
    }
}

void TaskListThread::RunOneTask(uint32_t batch, int index)
{
    TaskListRecord record;
    CellList blocks;
    TaskListResult result;
    m_core->CopyTask(index, record, blocks);
    // The guard lives until the function ends, so the moves are taken back after the search, also
    // when it throws, and the next task starts from the same position.
    MoveSequenceGuard line(*m_board, record.movesSinceBase);
    if (!line.IsValid())
        return; // the task keeps its empty answer
    TaskList::RunRecord(*m_board, m_core->SearchFor(*m_board, record.kind), record, blocks, result);
    m_core->StoreResult(batch, index, result);
}
