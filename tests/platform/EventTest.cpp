/*
 * Exercises Event with real threads: how many waiters a set releases, when a signal is used up,
 * time-outs, and waiting on several events at once. The first constructor argument selects manual
 * reset and the second the starting state; waits are given in milliseconds. WaitAny answers the
 * index of the event that ended the wait, or kWaitTimedOut. A final Wait(0) serves in many tests
 * as a probe for a leftover signal, and on an auto-reset event that probe itself uses the signal
 * up.
 */
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(EventTest, ManualResetReleasesEveryWaiterAndStaysSetUntilReset)
{
    Event event(true, false);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] {
            if (event.Wait(5000))
                ++released;
        });
    // Gives the waiters time to block, so that Set has to wake sleeping threads. One that arrives
    // later still passes, because the event stays set.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(released.load(), 0);
    event.Set();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(released.load(), 4);
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(EventTest, AutoResetReleasesOneWaiterPerSet)
{
    Event event(false, false);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back([&] {
            if (event.Wait(60000))
                ++released;
        });
    event.Set();
    // The first signal must be taken before the second Set. Two sets in a row could merge into one
    // signal, leaving one thread to wait out its 60 seconds.
    while (released.load() == 0)
        std::this_thread::yield();
    event.Set();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(released.load(), 2);
    // A set that released both would leave the second set's signal to nobody.
    EXPECT_FALSE(event.Wait(0)) << "each release took its signal";
}

TEST(EventTest, AutoResetKeepsOneSignalWhenNobodyWaits)
{
    Event event(false, true);
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0)) << "two sets without a waiter are one signal";
}

TEST(EventTest, WaitTimesOutWhenNotSet)
{
    Event event(true, false);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(event.Wait(60));
    // The bound lies 5 ms under the 60 ms asked for, so a wait that ends marginally early is
    // tolerated.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 55ms);
    EXPECT_EQ(Event::WaitAny({&event}, 0), kWaitTimedOut);
}

TEST(EventTest, WaitAnyReturnsTheLowestSetEventAndClearsOnlyThatOne)
{
    Event a(false, false), b(false, true), c(false, true), manual(true, true);
    // a is unset while b and c are both set, so the lowest set index is 1.
    EXPECT_EQ(Event::WaitAny({&a, &b, &c}, 0), 1);
    EXPECT_FALSE(b.Wait(0)) << "the returned auto-reset event is cleared";
    EXPECT_TRUE(c.Wait(0)) << "an event not returned keeps its signal";
    EXPECT_EQ(Event::WaitAny({&a, &manual}, 0), 1);
    EXPECT_TRUE(manual.Wait(0)) << "a manual-reset event stays set";
}

TEST(EventTest, WaitAnyWakesWhenAnotherThreadSetsOne)
{
    Event stop(true, false), work(false, false);
    // Starts as neither valid index. A plain int is enough, since join orders the thread's write
    // before the read below.
    int which = -2;
    std::thread waiter([&] { which = Event::WaitAny({&stop, &work}, 5000); });
    std::this_thread::sleep_for(20ms);
    work.Set();
    waiter.join();
    EXPECT_EQ(which, 1);
    EXPECT_FALSE(work.Wait(0));
}

// Two threads hand a turn back and forth through auto-reset events, one of them waiting on two
// events at once; a lost or doubled signal shows as a time-out or a wrong count.
TEST(EventTest, NoSignalIsLostOrDoubledUnderPingPong)
{
    constexpr int kRounds = 5000;
    Event ping(false, false), pong(false, false), never(false, false);
    std::atomic<bool> failed{false};
    std::thread partner([&] {
        for (int i = 0; i < kRounds; ++i) {
            // Index 1 is ping. Since never is not set by anyone, any other answer is a failure.
            if (Event::WaitAny({&never, &ping}, 5000) != 1) {
                failed = true;
                return;
            }
            pong.Set();
        }
    });
    // Each ping is set only after the previous pong was taken, so no two sets can merge. After a
    // failure here the partner's own wait runs out within 5 seconds, so join still returns.
    for (int i = 0; i < kRounds && !failed; ++i) {
        ping.Set();
        if (!pong.Wait(5000))
            failed = true;
    }
    partner.join();
    EXPECT_FALSE(failed.load());
    EXPECT_FALSE(ping.Wait(0));
    EXPECT_FALSE(pong.Wait(0));
}

} // namespace
