// A signal that threads wait for. A manual-reset event stays set until Reset and releases
// every waiter; an auto-reset event releases one waiter and clears itself in doing so.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <list>
#include <mutex>
#include <span>

constexpr uint32_t kInfiniteWait = 0xFFFFFFFF;
constexpr int kWaitTimedOut = -1;

class Event
{
public:
    Event(bool manualReset, bool initiallySet);
    // Requires: no thread waits on this event.
    ~Event() = default;

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    bool IsManualReset() const { return m_manualReset; }

    // True when the event was set within timeoutMs (kInfiniteWait: no limit).
    bool Wait(uint32_t timeoutMs = kInfiniteWait);

    // Waits until any of events is set: returns the index of the one that released the wait
    // (the lowest index among those already set), or kWaitTimedOut. An auto-reset event is
    // cleared only when it is the one returned.
    static int WaitAny(std::span<Event* const> events, uint32_t timeoutMs = kInfiniteWait);
    static int WaitAny(std::initializer_list<Event*> events, uint32_t timeoutMs = kInfiniteWait)
    {
        return WaitAny(std::span<Event* const>(events.begin(), events.size()), timeoutMs);
    }

    struct Waiter;

private:
    std::mutex m_lock;
    const bool m_manualReset;
    bool m_set;
    std::list<std::pair<Waiter*, int>> m_waiters; // each with its index in its wait
};
