// A worker thread and its owner's side of the hand-over. The owner posts a Task; the worker
// brings its board copy up to date through its BoardSynchronizer, computes a clone of the
// task and stores the finished clone as its result; the owner takes the result once the done
// event is set. Workers never call the owner: the owner polls.
//
// Every wait of the owner is bounded (SetWaitTimeout, 10 s by default): a worker that does
// not answer in time is reported and the owner carries on without it. Threads are never
// killed; a worker left behind keeps itself alive until its thread returns, so owners hold
// workers only through the pointer MakeWorker gives.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

#include "board/GameSettings.h"
#include "foundation/Failure.h"
#include "platform/Event.h"
#include "platform/Locks.h"
#include "platform/Thread.h"
#include "records/BoardSynchronizer.h"
#include "records/Task.h"

class GoBoard;
class SearchStatistics;

// The per-thread set-up and tear-down a worker runs around its loop. The program installs
// its own at start-up (records sits below the engine, whose share of the thread context the
// program knows); until then a worker sets up and tears down the board's share only. The
// tear-down must leave the thread's list cells alone: the worker's board copy outlives the
// thread and still holds some of them.
using WorkerThreadHook = void (*)();
void SetWorkerThreadHooks(WorkerThreadHook init, WorkerThreadHook exit);

class Observer
{
public:
    static constexpr uint32_t DEFAULT_WAIT_MS = 10000;

    // Records board's settings, listens to board through the synchroniser (which gets the
    // board's whole state at once) and creates the thread suspended. Owner's thread.
    explicit Observer(GoBoard& board);
    virtual ~Observer();

    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    virtual void SetPriority(ThreadPriority priority);
    // Asks the worker to stop and waits for it: first a cancel of the running task, then
    // twice the wait time-out for the thread to end. A thread that is still running after
    // that is reported and left to finish on its own. Later calls do nothing.
    virtual void Stop();
    virtual bool GetSearchStatistics(SearchStatistics& out);
    // Polled by computations; set by CancelTask, RequestAbort and Stop.
    virtual bool IsAbortRequested();

    // ---- owner's side
    // Lets the thread run. Requires: the observer was made through MakeWorker.
    void Resume();
    // Posts a clone of task. False when an earlier result has not been taken yet, when the
    // worker did not become idle within the time-out (reported) or when its thread has ended.
    bool PostTask(const Task& task);
    // Asks the running computation to stop and answers its (partial) result, or null when no
    // task was running (a task posted but not started is withdrawn) or the worker did not
    // answer within the time-out (reported).
    std::unique_ptr<Task> CancelTask();
    // A clone of the finished task, or null when none is done; clears the posted task.
    std::unique_ptr<Task> TakeResult();
    bool HasTask();
    // The done event, tested without waiting.
    bool IsDone();
    // Raises the priority and sets the abort event without waiting (the worker notices at
    // its next abort test).
    void RequestAbort();
    // The done event, for an owner that waits on several workers at once (Event::WaitAny).
    // Only waited on, never set or reset, by the owner.
    Event& DoneEvent() { return m_done; }
    // The abort event: set while the worker is asked to stop, for waits of its own that
    // must end then. Only waited on by others.
    Event& AbortEvent() { return m_abort; }

    // An error code set by a player kind when it fails; read and cleared by the owner, whose
    // idle phase is woken for it.
    void SetPendingError(int32_t code)
    {
        m_pendingError.store(code);
        WakeIdlePhase();
    }
    int32_t TakePendingError() { return m_pendingError.exchange(0); }

    // The bound of every wait of the owner, in milliseconds. Owner's thread, before use.
    void SetWaitTimeout(uint32_t ms) { m_waitTimeoutMs = ms; }
    uint32_t GetWaitTimeout() const { return m_waitTimeoutMs; }

    // Set before Resume: the thread then sets up no per-thread engine context of its own.
    void SetNoThreadModules(bool on) { m_noThreadModules = on; }

    // True once the thread has ended (or when it never ran and was stopped).
    bool HasThreadEnded() const;

    const GameSettings& Settings() const { return m_settings; }
    BoardSynchronizer& Synchronizer() { return m_synchronizer; }
    int32_t GetWakeCount() const { return m_wakeCount.load(); }

protected:
    // ---- worker's side
    // The worker loop: wait for work, synchronise the board copy, compute, repeat until the
    // stop flag is seen.
    virtual void Run();
    // Per-thread set-up and tear-down of the engine's thread-local context.
    virtual void OnThreadStart();
    virtual void OnThreadEnd();
    // The computation of one task, on the worker's clone; the clone becomes the result.
    virtual void ComputeTask(Task& task);
    // Work after the answer (a task with the continue flag), while no abort is requested.
    virtual void ComputeInBackground();
    // Computes a clone of the posted task and stores it as the result; true when the task
    // asks to go on in the background. False, with nothing stored, when the task was
    // withdrawn before the worker took it.
    bool DoComputeTask();

private:
    template <class T, class... Args>
    friend std::shared_ptr<T> MakeWorker(Args&&... args);

    void MainLoop();

    GameSettings m_settings;
    std::unique_ptr<Thread> m_thread;
    std::atomic<int32_t> m_pendingError{0};
    BoardSynchronizer m_synchronizer;

    PlainLock m_taskLock; // over the three fields below
    std::unique_ptr<Task> m_posted;
    std::unique_ptr<Task> m_result;
    bool m_computing = false; // the worker has taken the posted task and not yet stored it

    Event m_done{true, false};
    Event m_abort{true, false};
    Event m_work{false, false};
    Event m_idle{true, true}; // a worker not yet resumed has nothing to do either

    std::atomic<bool> m_stopFlag{false};
    std::atomic<bool> m_loopEnded{false};
    bool m_noThreadModules = false;
    std::atomic<int32_t> m_wakeCount{0};

    // Owner's side only.
    bool m_resumed = false;
    bool m_stopCalled = false;
    uint32_t m_waitTimeoutMs = DEFAULT_WAIT_MS;

    // The worker's hold on this object while its thread may run; dropped by the thread when
    // it returns, or by Stop when the thread never ran.
    std::shared_ptr<Observer> m_self;
};

// Releasing the owner's last pointer stops the worker (Observer::Stop); the object itself
// goes when its thread has ended.
struct WorkerRelease
{
    std::shared_ptr<Observer> core;
    void operator()(Observer*)
    {
        core->Stop();
        core.reset();
    }
};

// Makes a worker (an Observer or a Player kind) and gives the owner's pointer to it.
template <class T, class... Args>
std::shared_ptr<T> MakeWorker(Args&&... args)
{
    std::shared_ptr<T> core = std::make_shared<T>(std::forward<Args>(args)...);
    static_cast<Observer&>(*core).m_self = core;
    T* object = core.get();
    return std::shared_ptr<T>(object, WorkerRelease{std::move(core)});
}
