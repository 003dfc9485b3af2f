// A worker thread that is created suspended: it exists at once (its CPU clock and priority can
// be set), but runs its body only after the owner calls Resume. Threads are never killed: an
// owner that gives up on a thread stops waiting for it, and the thread's state lives on until
// the body returns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

enum class ThreadPriority
{
    Idle,
    Lowest,
    BelowNormal,
    Normal,
    AboveNormal,
    Highest,
    TimeCritical
};

class Thread
{
public:
    // When the system cannot create a thread, that is reported and the Thread counts as
    // finished at once, without running body.
    explicit Thread(std::function<void()> body);
    // A thread never resumed ends without running its body. A thread still running is left to
    // finish on its own, and that is reported as a failure.
    ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Lets the body run. Later calls do nothing.
    void Resume();

    // True once the body has returned (or the thread ended unresumed) within timeoutMs.
    bool Wait(uint32_t timeoutMs);
    bool IsFinished() const;

    // Adjusts the thread's scheduling priority relative to the process. False where the system
    // does not allow it (raising it usually needs privileges); the thread runs on regardless.
    bool SetPriority(ThreadPriority priority);

    // CPU time the thread has used so far, in nanoseconds; -1 once it has ended.
    int64_t CpuTimeNs() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// The nice value used for a priority, relative to the process's own.
int NiceOffsetOf(ThreadPriority priority);

// Raises the calling thread to a priority for the guard's lifetime, where the system allows it
// (raising usually needs privileges; otherwise the thread runs on as it was), and puts the
// thread's own priority back afterwards.
class CurrentThreadPriority
{
public:
    explicit CurrentThreadPriority(ThreadPriority priority);
    ~CurrentThreadPriority();
    CurrentThreadPriority(const CurrentThreadPriority&) = delete;
    CurrentThreadPriority& operator=(const CurrentThreadPriority&) = delete;

    // Whether the system took the new priority.
    bool Raised() const { return m_raised; }

private:
    int m_tid = 0;
    int m_savedNice = 0;
    bool m_raised = false;
};
