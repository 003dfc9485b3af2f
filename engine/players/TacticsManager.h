// TacticsManager: runs the engine player's expensive tactical questions (life and death
// through the solver) on three worker threads of its own, keeps every question with its
// answer in two queues (work: no answer yet; results) and hands the answers back to the
// position analysis. A caller is never blocked on an unanswered question: LifeStatus reads
// finished answers and queues new questions; RunTacticsTasks runs the queue for a budget.
//
// Threads: every operation is called on the engine player's thread. The workers run the
// tasks' clones on their own boards and touch no manager state; results come back only
// through Observer::TakeResult and Observer::CancelTask.
#pragma once

#include <atomic>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/analysis/EvaluatorTactics.h"
#include "engine/players/TacticsTaskQueue.h"
#include "records/Observer.h"

class EscapeSearch;
class Event;
class LifeTacticsTask;
class MivoBoard;
class RaceTacticsTask;
class SearchDisplay;
struct RaceProblem;

// A worker of the tactics manager: its own engine board with tactics (a result cache and a
// task list), kept in step with the manager's board, running one task at a time.
class TacticsThread : public Observer
{
public:
    explicit TacticsThread(MivoBoard& board);
    ~TacticsThread() override;

    // The generation to which the worker's result cache is pruned before its next task.
    void SetPendingGeneration(int generation) { m_pendingGeneration.store(generation); }

protected:
    void OnThreadStart() override;
    void OnThreadEnd() override;
    void ComputeTask(Task& task) override;

private:
    std::unique_ptr<MivoBoard> m_board;
    std::atomic<int> m_pendingGeneration{0};
};

class TacticsManager : public EvaluatorTactics
{
public:
    static constexpr int THREADS = 3;
    // Kind-mask bits of RunTacticsTasks beyond the search kinds.
    static constexpr int ONE_AT_A_TIME = 0x2;
    static constexpr int WITH_UNDECIDED_RESULTS = 0x80;
    static constexpr int WITH_PROVISIONAL = 0x100;

    // Works on board; abort is the owning player's abort event (the wait loop ends when it is
    // set). display, when given, shows the targets of the running tasks while displayFlags
    // hold the tactics display mode. All must outlive the manager.
    TacticsManager(MivoBoard& board, Event& abort, SearchDisplay* display = nullptr);
    ~TacticsManager() override;
    TacticsManager(const TacticsManager&) = delete;
    TacticsManager& operator=(const TacticsManager&) = delete;

    // Starts task's clone on worker with the time limit and effort; false for a missing or
    // busy worker.
    bool StartTask(TacticsTask& task, int worker, int timeLimit, int effort);
    // Hands the runnable tasks of kindMask to idle workers and collects their answers until
    // budget ms have passed (then the busy workers are cancelled) or nothing runs.
    void RunTacticsTasks(int budget, int kindMask, int effort, bool activeOnly);
    // The two-sided life status of problem from the answers there are; new questions are
    // queued with create. keyMoves (Black's, White's) may be null; provisional is set when
    // an answer may still improve.
    int LifeStatus(LifeProblem& problem, bool create, int keyMoves[2], bool* provisional);
    // The two-sided escape status of the block at p, searched at once; values (Black to
    // move first) may be null.
    int EscapeStatus(int p, int keyMoves[2], int values[2]);
    // A clone of the queued task for the question, or a new queued task with create, or null.
    std::unique_ptr<LifeTacticsTask> GetLifeTask(const LifeProblem& problem, int colour, bool create);
    std::unique_ptr<RaceTacticsTask> GetRaceTask(const RaceProblem& problem, int colour, bool create);
    // Copies a finished answer to the follow-up positions of its principal variation: after
    // each of its first moves the same question, not yet answered there, takes the answer
    // with the next move as its principal move. Not after a pass or ko threat, not from a
    // provisional life answer, and only while the line holds more moves than the ply.
    void PropagateResult(const TacticsTask& task);
    void SetDisplayFlags(int flags) { m_displayFlags = flags; }
    void NewGeneration(int generation);
    void ClearQueues();
    bool FindIdleThread(int& index);
    bool AnyThreadBusy();
    // For tests that compare answers however the threads are timed: every task started
    // searches at most nodes nodes (0: its time limit bounds it, the default) and, so bounded,
    // runs once, since a second run would stop at the same point; only the first count
    // workers are given tasks (1 to 3).
    void SetWorkBound(uint32_t nodes) { m_workBound = nodes; }
    void UseThreads(int count) { m_threadCount = std::clamp(count, 1, THREADS); }

    // ---- what the position evaluator asks
    int EscapeStatus(int p, int keyMoves[2]) override { return EscapeStatus(p, keyMoves, nullptr); }
    int LifeStatus(LifeProblem& problem, bool post, int keyMoves[2], bool& notFinal) override;
    void RunTasks(int mode, int32_t budget) override;
    void SetBudget(int32_t budget) override { m_budget = budget; }
    int32_t Budget() const override { return m_budget; }

    TacticsTaskQueue& WorkQueue() { return m_work; }
    TacticsTaskQueue& ResultQueue() { return m_results; }
    int CreatedCount() const { return m_created; }
    int FinishedCount() const { return m_finished; }
    int Generation() const { return m_generation; }
    // The owner's hold on worker i, for tests that watch the threads.
    std::shared_ptr<TacticsThread> Worker(int i) const { return m_threads[i]; }

private:
    // Runnable tasks of the queues (both locks held), those never tried first.
    bool CollectRunnable(int timeLimit, int kindMask, bool activeOnly, std::vector<TacticsTask*>& out);
    int StartCollected(int remaining, int kindMask, bool activeOnly, int& perTask);
    // Books a worker's finished or cancelled task; deletes it.
    void TaskDone(std::unique_ptr<Task> task);
    // Not running now, nor already run to the work bound.
    bool MayStart(const TacticsTask* task) const;
    // The task's result queue entry in place of its work queue entry.
    void MoveToResults(const TacticsTask& task);
    // Worker i has handed its task back.
    void ClearSlot(int i);

    MivoBoard& m_board;
    Event& m_abort;
    SearchDisplay* m_display = nullptr;
    int m_displayFlags = 0;
    int m_generation = 0;
    uint8_t m_taskMode = 0;
    int32_t m_budget = 0;
    uint32_t m_workBound = 0;
    int m_threadCount = THREADS;
    std::shared_ptr<TacticsThread> m_threads[THREADS];
    TacticsTask* m_running[THREADS] = {};
    // Copies of the running tasks whose targets the display shows: a queue entry may go
    // while its clone still runs.
    std::unique_ptr<TacticsTask> m_shown[THREADS];
    int m_created = 0;
    int m_finished = 0;
    int m_finishedTime = 0;
    int m_finishedNodes = 0;
    TacticsTaskQueue m_results;
    TacticsTaskQueue m_work;
    std::unique_ptr<EscapeSearch> m_escape;
};
