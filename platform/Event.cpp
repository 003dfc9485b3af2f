#include "platform/Event.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <vector>

// A thread waiting on several events registers one Waiter with each of them. Whoever first
// claims the waiter (a Set, or the time-out) decides the result; for an auto-reset event a
// successful claim is what consumes the signal, so a signal is never lost to a waiter that
// has already been released by another event.
struct Event::Waiter
{
    std::mutex lock;
    std::condition_variable woken;
    std::atomic<int> result{kNotYet};

    static constexpr int kNotYet = -2;

    bool Claim(int outcome)
    {
        int expected = kNotYet;
        return result.compare_exchange_strong(expected, outcome);
    }
    void Wake()
    {
        std::lock_guard guard(lock);
        woken.notify_one();
    }
};

Event::Event(bool manualReset, bool initiallySet) : m_manualReset(manualReset), m_set(initiallySet)
{
}

void Event::Set()
{
    std::lock_guard guard(m_lock);
    if (m_manualReset) {
        m_set = true;
        for (auto& [waiter, index] : m_waiters)
            if (waiter->Claim(index))
                waiter->Wake();
        return;
    }
    for (auto& [waiter, index] : m_waiters) {
        if (waiter->Claim(index)) {
            waiter->Wake();
            return; // the signal went to this waiter
        }
    }
    m_set = true;
}

void Event::Reset()
{
    std::lock_guard guard(m_lock);
    m_set = false;
}

bool Event::Wait(uint32_t timeoutMs)
{
    Event* self = this;
    return WaitAny(std::span<Event* const>(&self, 1), timeoutMs) == 0;
}

int Event::WaitAny(std::span<Event* const> events, uint32_t timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Waiter waiter;
    std::vector<std::list<std::pair<Waiter*, int>>::iterator> registered;
    registered.reserve(events.size());
    size_t count = 0;
    for (; count < events.size(); ++count) {
        Event& event = *events[count];
        std::lock_guard guard(event.m_lock);
        if (event.m_set) {
            if (waiter.Claim(static_cast<int>(count)) && !event.m_manualReset)
                event.m_set = false;
            break;
        }
        if (waiter.result.load() != Waiter::kNotYet)
            break; // an event registered earlier has already released us
        registered.push_back(
            event.m_waiters.insert(event.m_waiters.end(), {&waiter, static_cast<int>(count)}));
    }

    if (waiter.result.load() == Waiter::kNotYet) {
        std::unique_lock guard(waiter.lock);
        auto released = [&] { return waiter.result.load() != Waiter::kNotYet; };
        if (timeoutMs == kInfiniteWait)
            waiter.woken.wait(guard, released);
        else if (!waiter.woken.wait_until(guard, deadline, released))
            waiter.Claim(kWaitTimedOut); // fails when a Set got in first: that result stands
    }

    for (size_t i = 0; i < registered.size(); ++i) {
        std::lock_guard guard(events[i]->m_lock);
        events[i]->m_waiters.erase(registered[i]);
    }
    return waiter.result.load();
}
