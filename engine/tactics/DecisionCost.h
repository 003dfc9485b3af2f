// What the engine's decisions cost the thread that decides: the time it waits for tactical
// answers from worker threads, and how many life questions reach an answer before their share
// of time runs out. The counters are process-wide and only add up; a reader takes the
// difference of two snapshots. Only the waits of a thread that counts (the engine player's
// thread, which marks itself) are counted, so the workers' own nested waits stay out.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace decision_cost {

struct Snapshot
{
    int64_t taskListWaitUs = 0;  // waiting for a batch of capture or connection answers
    int64_t managerWaitUs = 0;   // waiting for life and race answers
    int64_t lifeQuestions = 0;   // life and race questions created
    int64_t lifeAnswered = 0;    // questions answered by a worker run
    int64_t lifeCancelled = 0;   // runs cancelled at their deadline
};

enum class Counter { TaskListWaitUs, ManagerWaitUs, LifeQuestions, LifeAnswered, LifeCancelled };

// Marks the calling thread as one whose waits count (or not).
void CountThisThread(bool on);
bool ThisThreadCounts();
void Add(Counter counter, int64_t amount);
Snapshot Read();

// Adds the time from its construction to its end to a wait counter, when the thread counts.
class WaitTimer
{
public:
    explicit WaitTimer(Counter counter)
        : m_counter(counter), m_on(ThisThreadCounts()), m_start(m_on ? std::chrono::steady_clock::now()
                                                                        : std::chrono::steady_clock::time_point())
    {
    }
    ~WaitTimer()
    {
        if (m_on)
            Add(m_counter, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start)
                               .count());
    }
    WaitTimer(const WaitTimer&) = delete;
    WaitTimer& operator=(const WaitTimer&) = delete;

private:
    Counter m_counter;
    bool m_on;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace decision_cost
