/*
 * Runs a body on a detached thread that first parks until its owner releases or drops it. Owner
 * and thread share one State through a shared_ptr each, and its lock and condition variable carry
 * the handshake: the thread records its ids, the constructor returns, Resume or the destructor
 * wakes the thread, and the thread ends by setting finished, which Wait looks for. Priorities are
 * nice values set on a single thread id, as an offset from the value that thread had before.
 */
#include "platform/Thread.h"

#include "platform/PlatformFailure.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

struct Thread::State
{
    std::function<void()> body;
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;  // the thread has recorded its ids
    bool resumed = false;
    bool cancelled = false; // the owner went away before resuming
    bool finished = false;
    pid_t tid = 0;
    int baseNice = 0;
    clockid_t cpuClock{};
    bool hasCpuClock = false;
};

namespace {

void RunThread(std::shared_ptr<Thread::State> state)
{
    {
        std::unique_lock guard(state->lock);
        state->tid = static_cast<pid_t>(syscall(SYS_gettid));
        errno = 0;
        state->baseNice = getpriority(PRIO_PROCESS, 0);
        state->hasCpuClock = pthread_getcpuclockid(pthread_self(), &state->cpuClock) == 0;
        state->started = true;
        state->changed.notify_all();
        // Waiting gives up the lock, which lets the constructor see started and return. The
        // predicate sends stray wake-ups back to sleep.
        state->changed.wait(guard, [&] { return state->resumed || state->cancelled; });
    }
    // Read without the lock: the destructor sets cancelled only while resumed is false, so the
    // flag is settled once the wait above has ended.
    if (!state->cancelled) {
        // An exception that left the thread function would end the whole process through
        // std::terminate; caught here, the thread still reaches finished.
        try {
            state->body();
        } catch (...) {
            PLATFORM_FAILURE("Thread: the thread body ended with an exception");
        }
    }
    state->body = nullptr; // release what the body holds before saying we are done
    std::lock_guard guard(state->lock);
    state->finished = true;
    // The clock goes away with the thread, so from here on CpuTimeNs must answer -1 instead of
    // asking it.
    state->hasCpuClock = false;
    state->changed.notify_all();
}

} // namespace

// A lower nice value means a larger share of the CPU, hence negative offsets for the priorities
// above Normal. A value outside the enum counts as Normal.
int NiceOffsetOf(ThreadPriority priority)
{
    switch (priority) {
    case ThreadPriority::Idle:
        return 19;
    case ThreadPriority::Lowest:
        return 10;
    case ThreadPriority::BelowNormal:
        return 5;
    case ThreadPriority::Normal:
        return 0;
    case ThreadPriority::AboveNormal:
        return -5;
    case ThreadPriority::Highest:
        return -10;
    case ThreadPriority::TimeCritical:
        return -20;
    }
    return 0;
}

Thread::Thread(std::function<void()> body) : m_state(std::make_shared<State>())
{
    m_state->body = std::move(body);
    try {
        std::thread(RunThread, m_state).detach();
    } catch (const std::system_error&) {
        PLATFORM_FAILURE("Thread: the system could not create a thread");
        m_state->body = nullptr;
        m_state->started = true;
        // No thread exists to set this, so without it a Wait without limit would block forever.
        m_state->finished = true;
        return;
    }
    // Wait for the thread to record its ids, so priority and CPU time work before Resume.
    std::unique_lock guard(m_state->lock);
    m_state->changed.wait(guard, [&] { return m_state->started; });
}

Thread::~Thread()
{
    std::unique_lock guard(m_state->lock);
    if (!m_state->resumed) {
        m_state->cancelled = true;
        m_state->changed.notify_all();
    }
    // The thread runs detached from the start and holds its own reference to the state, so an
    // owner that stopped waiting can go; the thread's resources go when its body returns.
    if (m_state->resumed && !m_state->finished)
        PLATFORM_FAILURE("Thread: released while still running; it is left to finish");
}

void Thread::Resume()
{
    std::lock_guard guard(m_state->lock);
    m_state->resumed = true;
    m_state->changed.notify_all();
}

bool Thread::Wait(uint32_t timeoutMs)
{
    std::unique_lock guard(m_state->lock);
    auto finished = [&] { return m_state->finished; };
    // The largest uint32_t value means no time limit; 0 only checks the present state.
    if (timeoutMs == 0xFFFFFFFF) {
        m_state->changed.wait(guard, finished);
        return true;
    }
    return m_state->changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), finished);
}

bool Thread::IsFinished() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->finished;
}

bool Thread::SetPriority(ThreadPriority priority)
{
    std::lock_guard guard(m_state->lock);
    // The kernel may give an ended thread's id to a new one, whose priority would then be changed
    // instead.
    if (m_state->finished)
        return false;
    // Clamped to the nice range: a base of 5 with Highest gives -5, a base of 15 with Idle gives
    // 34 and so 19.
    const int nice = std::min(19, std::max(-20, m_state->baseNice + NiceOffsetOf(priority)));
    return setpriority(PRIO_PROCESS, static_cast<id_t>(m_state->tid), nice) == 0;
}

int64_t Thread::CpuTimeNs() const
{
    std::lock_guard guard(m_state->lock);
    timespec now;
    if (!m_state->hasCpuClock || clock_gettime(m_state->cpuClock, &now) != 0)
        return -1;
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

CurrentThreadPriority::CurrentThreadPriority(ThreadPriority priority)
    : m_tid(static_cast<int>(syscall(SYS_gettid)))
{
    // getpriority may return -1 as a genuine nice value; only errno, cleared beforehand, tells
    // that from a failure.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, static_cast<id_t>(m_tid));
    if (current == -1 && errno != 0)
        return;
    m_savedNice = current;
    const int nice = std::min(19, std::max(-20, current + NiceOffsetOf(priority)));
    m_raised = setpriority(PRIO_PROCESS, static_cast<id_t>(m_tid), nice) == 0;
}

CurrentThreadPriority::~CurrentThreadPriority()
{
    if (m_raised)
        setpriority(PRIO_PROCESS, static_cast<id_t>(m_tid), m_savedNice);
}
