#include "records/Observer.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "board/BoardContext.h"
#include "board/GoBoard.h"
#include "foundation/Failure.h"

namespace {

// Handles of threads whose observer was released by the thread itself (a worker the owner
// stopped waiting for): a handle may not go while its thread still runs, so they wait here
// until a later sweep finds them finished.
struct LingeringThreads
{
    // At the program's exit, under the lock: the last worker may have put its handle here just
    // before.
    ~LingeringThreads()
    {
        std::lock_guard guard(lock);
        threads.clear();
    }

    std::mutex lock;
    std::vector<std::unique_ptr<Thread>> threads;
};

LingeringThreads& Lingering()
{
    static LingeringThreads lingering;
    return lingering;
}

void KeepUntilFinished(std::unique_ptr<Thread> thread)
{
    LingeringThreads& lingering = Lingering();
    std::lock_guard guard(lingering.lock);
    lingering.threads.push_back(std::move(thread));
}

void SweepFinishedThreads()
{
    LingeringThreads& lingering = Lingering();
    std::lock_guard guard(lingering.lock);
    std::erase_if(lingering.threads, [](const std::unique_ptr<Thread>& t) { return t->IsFinished(); });
}

WorkerThreadHook g_workerInit = nullptr;
WorkerThreadHook g_workerExit = nullptr;

// Until the program installs its thread set-up, a worker sets up the board's share only.
void InitWorkerThreadModules()
{
    if (g_workerInit)
        g_workerInit();
    else
        InitBoardThreadModules();
}

void ExitWorkerThreadModules()
{
    if (g_workerExit)
        g_workerExit();
    else
        ExitBoardThreadModules();
}

} // namespace

void SetWorkerThreadHooks(WorkerThreadHook init, WorkerThreadHook exit)
{
    g_workerInit = init;
    g_workerExit = exit;
}

Observer::Observer(GoBoard& board) : m_settings(board.Settings()), m_synchronizer(board)
{
    SweepFinishedThreads();
    if (MoveObserver* recorder = m_synchronizer.Recorder())
        board.ReplayToObserver(*recorder);
    m_thread = std::make_unique<Thread>([this] { MainLoop(); });
}

Observer::~Observer()
{
    // A worker that outlived its owner's wait is released at the very end of its thread,
    // which has not quite finished then: its handle has to outlive this object.
    if (m_resumed && !m_thread->IsFinished())
        KeepUntilFinished(std::move(m_thread));
}

void Observer::SetPriority(ThreadPriority priority)
{
    m_thread->SetPriority(priority);
}

bool Observer::GetSearchStatistics(SearchStatistics&)
{
    return false;
}

bool Observer::IsAbortRequested()
{
    return m_abort.Wait(0);
}

bool Observer::HasThreadEnded() const
{
    return m_thread->IsFinished() || (m_stopCalled && !m_resumed);
}

// ---- owner's side

void Observer::Resume()
{
    if (m_resumed || m_stopCalled)
        return;
    if (!m_self)
    {
        MIVOREL_REPORT_FAILURE(false, "Observer::Resume");
        return;
    }
    m_resumed = true;
    m_thread->Resume();
}

bool Observer::PostTask(const Task& task)
{
    if (!m_idle.Wait(m_waitTimeoutMs))
    {
        MIVOREL_REPORT_FAILURE(false, "Observer::PostTask");
        return false;
    }
    if (m_loopEnded.load() || m_stopFlag.load())
        return false;
    std::unique_ptr<Task> clone = task.Clone();
    {
        LockGuard<PlainLock> guard(m_taskLock);
        if (m_posted)
            return false;
        m_abort.Reset();
        m_posted = std::move(clone);
    }
    SetPriority(ThreadPriority::Normal);
    m_work.Set();
    return true;
}

void Observer::RequestAbort()
{
    SetPriority(ThreadPriority::AboveNormal);
    m_abort.Set();
}

std::unique_ptr<Task> Observer::CancelTask()
{
    RequestAbort();
    const int released = Event::WaitAny({&m_done, &m_idle}, m_waitTimeoutMs);
    if (released == kWaitTimedOut)
    {
        MIVOREL_REPORT_FAILURE(false, "Observer::CancelTask");
        return nullptr;
    }
    if (released == 0)
    {
        std::unique_ptr<Task> result = TakeResult();
        // The worker may go on in the background; it is idle again once it noticed the abort.
        MIVOREL_REPORT_FAILURE(m_idle.Wait(m_waitTimeoutMs), "Observer::CancelTask");
        return result;
    }
    {
        LockGuard<PlainLock> guard(m_taskLock);
        if (!m_posted)
            return nullptr;
        if (!m_computing && !m_result)
        {
            // The worker has not taken it yet: withdrawn, the worker finds nothing to do.
            m_posted.reset();
            return nullptr;
        }
    }
    // The worker woke and took the task just as the idle event was seen.
    if (!m_done.Wait(m_waitTimeoutMs))
    {
        MIVOREL_REPORT_FAILURE(false, "Observer::CancelTask");
        return nullptr;
    }
    return TakeResult();
}

std::unique_ptr<Task> Observer::TakeResult()
{
    if (!m_done.Wait(0))
        return nullptr;
    LockGuard<PlainLock> guard(m_taskLock);
    // Taken once: a result left behind would make CancelTask think a later task was taken.
    std::unique_ptr<Task> copy = std::move(m_result);
    m_posted.reset();
    m_done.Reset();
    return copy;
}

bool Observer::HasTask()
{
    LockGuard<PlainLock> guard(m_taskLock);
    return m_posted != nullptr;
}

bool Observer::IsDone()
{
    return m_done.Wait(0);
}

void Observer::Stop()
{
    if (m_stopCalled)
        return;
    m_stopCalled = true;
    m_stopFlag.store(true);
    if (m_resumed)
    {
        CancelTask();
        SetPriority(ThreadPriority::AboveNormal);
        m_work.Set();
        if (m_thread->Wait(m_waitTimeoutMs) || m_thread->Wait(m_waitTimeoutMs))
            m_self.reset(); // already gone unless the system never ran the thread
        else
            MIVOREL_REPORT_FAILURE(false, "Observer::Stop");
    }
    else
    {
        // The thread never ran: it ends without running when its handle goes.
        m_self.reset();
    }
    // The game's board may go away while a worker left behind still holds this object.
    m_synchronizer.Detach();
    SweepFinishedThreads();
}

// ---- worker's side

void Observer::MainLoop()
{
    try
    {
        OnThreadStart();
        try
        {
            Run();
        }
        catch (...)
        {
            MIVOREL_REPORT_FAILURE(false, "Observer::MainLoop1");
        }
        OnThreadEnd();
    }
    catch (...)
    {
        MIVOREL_REPORT_FAILURE(false, "Observer::MainLoop2");
    }
    // Whatever ended the loop, the owner's waits for this worker end at once from now on.
    m_loopEnded.store(true);
    m_idle.Set();
    // The last use of this object on this thread: it may be the last hold on it.
    std::shared_ptr<Observer> self = std::move(m_self);
}

void Observer::Run()
{
    for (;;)
    {
        m_idle.Set();
        m_work.Wait();
        if (m_stopFlag.load())
            break;
        m_idle.Reset();
        ++m_wakeCount;
        m_synchronizer.Synchronize();
        if (DoComputeTask())
            ComputeInBackground();
    }
}

bool Observer::DoComputeTask()
{
    std::unique_ptr<Task> task;
    {
        LockGuard<PlainLock> guard(m_taskLock);
        // A wake with nothing posted, or with the posted task's answer still waiting for the
        // owner (a cancel that withdrew a task and a post right after it signal the worker
        // twice), leaves everything as it is: computing again would drop the waiting answer
        // while the done event stays set.
        if (!m_posted || m_result)
            return false;
        task = m_posted->Clone();
        m_computing = true;
    }
    const bool continues = task->ContinuesInBackground();
    try
    {
        ComputeTask(*task);
    }
    catch (...)
    {
        // The task is stored all the same, so the owner's wait for the result ends.
        MIVOREL_REPORT_FAILURE(false, "Observer::DoComputeTask");
    }
    {
        LockGuard<PlainLock> guard(m_taskLock);
        m_result = std::move(task);
        m_computing = false;
    }
    m_done.Set();
    return continues;
}

void Observer::OnThreadStart()
{
    if (!m_noThreadModules)
        InitWorkerThreadModules();
}

void Observer::OnThreadEnd()
{
    {
        LockGuard<PlainLock> guard(m_taskLock);
        m_result.reset();
    }
    if (!m_noThreadModules)
        ExitWorkerThreadModules();
}

void Observer::ComputeTask(Task&) {}

void Observer::ComputeInBackground() {}
