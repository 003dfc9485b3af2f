// TaskList: the tactical questions of one engine board, queued during an analysis pass and
// run in a batch, or run at once, on up to four worker threads that each keep their own copy
// of the board (TaskListThread). Answers go to the board's result cache. Without workers
// every question runs on the calling thread, in queue order.
//
// Threads: the owner's thread adds, runs and reads tasks; the list's lock guards only what
// the workers share with it (the task count, the taken flags, the hand-over of a task and the
// count of working workers). Workers never touch the owner's board.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "board/PointSet.h"
#include "engine/tactics/SearchValue.h"
#include "foundation/CellList.h"
#include "platform/Event.h"
#include "platform/Locks.h"
#include "records/Observer.h"

class GoBoard;
class MivoBoard;
class SearchBase;
class TaskList;

// One question.
struct TaskListRecord
{
    int kind = 0;
    CellList targets;
    int colour = 0;
    // The effort of the search's node limit; 0 asks the result cache only.
    int effort = 0;
    bool hasLimits = false;
    PointSetPair limits;
    // The board's position hash when the question was asked.
    HashCode positionHash;
    // The moves played on the board since the list's base position, oldest first; filled
    // when the task is queued in another position than the base.
    CellList movesSinceBase;

    void Clear();
    void CopyFrom(const TaskListRecord& other);
    bool SameQuestion(const TaskListRecord& other) const;
};

// The working data of one question.
struct TaskListEntry
{
    // The target blocks, as the search's static status found them.
    CellList blocks;
    HashCode key;
    // The answer came from the result cache, whose record a new answer replaces.
    bool cached = false;

    void Clear();
    void CopyFrom(const TaskListEntry& other);
};

// One answer.
struct TaskListResult
{
    static constexpr int MAX_MOVES = 30;

    int status = 0;
    SearchValue value = 0;
    int moveCount = 0;
    uint32_t moves[MAX_MOVES] = {};
    // The board's contents on the points the answer depended on.
    PositionPattern region;
    uint32_t nodes = 0;

    void Clear();
    // Keeps the first MAX_MOVES moves of the line.
    void SetMoves(const CellList& line);
    void GetMoves(CellList& out) const;
};

// What a task list shares with its workers. A worker still running when its list ends (it was
// asked to stop and did not answer in time) keeps this alive until its thread returns, so its
// late answer lands in memory that is still there and is thrown away.
class TaskListCore
{
public:
    static constexpr int MAX_WORKERS = 4;
    static constexpr int SLOTS = 380;

    // Picks the search a worker runs a record with; the worker board's own search of the
    // record's kind when none is set.
    using SearchChooser = std::function<SearchBase&(MivoBoard& board, int kind)>;

    explicit TaskListCore(int workerCount);

    int PreferredWorker(int index) const;
    // Takes the next task of batch for worker w: its own first, else another worker's. False
    // once the batch is closed.
    bool TakeNextTask(int worker, uint32_t batch, int& index);
    void CopyTask(int index, TaskListRecord& record, CellList& blocks);
    // Keeps the answer only while its batch is open; each slot has one writer.
    void StoreResult(uint32_t batch, int index, const TaskListResult& result);
    // Worker w ran out of tasks of batch; the last worker of the open batch signals the owner.
    void WorkerFinished(int worker, uint32_t batch);
    uint32_t WokenBatch(int worker);
    SearchBase& SearchFor(MivoBoard& board, int kind);

    PlainLock lock;
    const int workerCount;
    Event done{false, false};
    int activeWorkers = 0;
    int taskCount = 0;
    bool direct = false;
    int firstIndex = 1;
    int storedCount = 0;
    // Numbers the hand-overs to the workers; answers and takes of a closed batch are refused.
    uint32_t batch = 0;
    bool open = false;
    uint32_t wokenBatch[MAX_WORKERS] = {};
    // The worker has been woken and has not yet reported back.
    bool working[MAX_WORKERS] = {};
    SearchChooser chooser;
    std::unique_ptr<TaskListRecord[]> records;
    std::unique_ptr<bool[]> taken;
    std::unique_ptr<bool[]> stored;
    std::unique_ptr<TaskListEntry[]> entries;
    std::unique_ptr<TaskListResult[]> results;
};

// A worker of a task list: a thread with its own engine board (no cache, no task list),
// kept in step with the owner's board, that runs the list's tasks when woken.
class TaskListThread : public Observer
{
public:
    TaskListThread(MivoBoard& owner, std::shared_ptr<TaskListCore> core, int index);
    ~TaskListThread() override;

    // Sets the stop flag, wakes the worker and waits for its thread to end (bounded; a
    // worker still running then is reported and left to finish on its own).
    void Stop() override;
    void Wake() { m_wake.Set(); }
    int Index() const { return m_index; }
    // The batches this worker has been woken for.
    int BatchesRun() const { return m_batchesRun.load(); }

protected:
    void Run() override;
    void OnThreadStart() override;
    void OnThreadEnd() override;

private:
    void RunTakenTasks(uint32_t batch);
    void RunOneTask(uint32_t batch, int index);

    int m_index;
    std::shared_ptr<TaskListCore> m_core;
    std::unique_ptr<MivoBoard> m_board;
    Event m_wake{false, false};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_batchesRun{0};
};

class TaskList
{
public:
    static constexpr int MAX_WORKERS = TaskListCore::MAX_WORKERS;
    // Slot 0 serves RunNow; tasks are numbered from 1.
    static constexpr int SLOTS = TaskListCore::SLOTS;
    static constexpr int MAX_TASKS = SLOTS - 1;

    // Starts workerCount workers (clamped to 0..MAX_WORKERS), each with a copy of board.
    TaskList(MivoBoard& board, int workerCount);
    // Stops the workers (bounded waits; see TaskListThread::Stop).
    ~TaskList();
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;

    // Empties the list and takes the board's position as the base.
    void Reset();
    // Queues a question. False when the list is busy or full, or when the board stands
    // behind the base position (the workers could not replay it); true without a new slot
    // when checkDuplicates finds the same question queued.
    bool AddTask(const TaskListRecord& record, const TaskListEntry& entry, bool checkDuplicates);
    // Runs every queued task and stores the answers in the board's result cache. A task the
    // workers did not answer (abort, or no answer within the wait time-out) answers empty and
    // leaves the cache alone.
    void RunTasks();
    // Runs one question at once on a worker, or on the calling thread with callerSearch (the
    // board's own search of the kind when null) without workers, and stores the answer.
    // False when the list is busy, the board is inside a search (not notifying) or stands
    // behind the base position.
    bool RunNow(const TaskListRecord& record, const TaskListEntry& entry, TaskListResult& out,
                SearchBase* callerSearch = nullptr);

    // The worker whose board has seen the task's blocks before; -1 without workers.
    int PreferredWorker(int index) const { return m_core->PreferredWorker(index); }
    // Fewer moves on the board than at the reset.
    bool IsBehindBase() const;

    // The owner's abort or stop: when it is set, a wait for the workers ends at once. Not
    // owned; must outlive the list. Owner's thread, before use.
    void SetAbortEvent(Event* abort) { m_abort = abort; }
    // The wait for the workers' next answer: when a whole time-out passes without one, the
    // silence is reported and the open tasks answer empty (a worker that stops answering is
    // given up on within two time-outs).
    void SetWaitTimeout(uint32_t ms) { m_waitTimeoutMs = ms; }
    // Owner's thread, while no batch runs.
    void SetSearchChooser(TaskListCore::SearchChooser chooser);

    // Runs one question on board with search and fills result (region included).
    static void RunRecord(MivoBoard& board, SearchBase& search, const TaskListRecord& record, const CellList& blocks,
                          TaskListResult& result);

    int WorkerCount() const { return m_core->workerCount; }
    int TaskCount() const { return m_core->taskCount; }
    bool IsBusy() const { return m_busy; }
    const TaskListRecord& Record(int index) const { return m_core->records[index]; }
    const TaskListResult& Result(int index) const { return m_core->results[index]; }
    // The owner's hold on worker i, for tests that watch the threads.
    std::shared_ptr<TaskListThread> Worker(int i) const { return m_workers[i]; }

private:
    friend class TaskListGuard;

    // Hands the tasks queued (or slot 0) to the idle workers and waits for their answers.
    // False, with nothing handed over, when no worker is idle.
    bool RunOnWorkers(int taskCount);
    // The workers to wake for a batch of taskCount tasks; under the core's lock.
    int ChooseWorkers(int taskCount, int (&chosen)[MAX_WORKERS]) const;
    void RunOnCaller(int index, SearchBase* search);

    MivoBoard& m_board;
    HashCode m_baseHash;
    int m_baseMoveCount = 0;
    std::shared_ptr<TaskListCore> m_core;
    std::shared_ptr<TaskListThread> m_workers[MAX_WORKERS];
    bool m_busy = false;
    Event* m_abort = nullptr;
    uint32_t m_waitTimeoutMs = Observer::DEFAULT_WAIT_MS;
};

// Marks the list busy while its owner walks the answers: no task is added or run through it.
class TaskListGuard
{
public:
    explicit TaskListGuard(TaskList& list) : m_list(list), m_saved(list.m_busy) { list.m_busy = true; }
    ~TaskListGuard() { m_list.m_busy = m_saved; }
    TaskListGuard(const TaskListGuard&) = delete;
    TaskListGuard& operator=(const TaskListGuard&) = delete;

private:
    TaskList& m_list;
    bool m_saved;
};

// A place in a task list's queue for the code that reads the answers back.
struct TaskListCursor
{
    const TaskList* list = nullptr;
    int index = 1;
    bool skipRepeats = false;

    // The task at index asks the question of the task before it with the other colour to move.
    bool IsRepeat() const;
};

// Plays a line of move words on a board; a move that cannot be played takes back the ones
// played and marks the line invalid. The moves are taken back when the guard ends.
class MoveSequenceGuard
{
public:
    MoveSequenceGuard(GoBoard& board, const CellList& moves);
    ~MoveSequenceGuard();
    MoveSequenceGuard(const MoveSequenceGuard&) = delete;
    MoveSequenceGuard& operator=(const MoveSequenceGuard&) = delete;

    bool IsValid() const { return m_valid; }

private:
    GoBoard& m_board;
    int m_played = 0;
    bool m_valid = true;
};
