/*
 * Exercises the Thread wrapper and the clock functions against real threads and real time. Most
 * thread tests build a suspended Thread, call Resume, and use Event objects to see or steer how
 * far the body has got. Short waits (10 to 50 ms) are expected to time out, while 5000 ms waits
 * are upper bounds that end early on success.
 */
#include "platform/Thread.h"

#include "platform/Event.h"
#include "platform/SystemClock.h"
#include "tests/platform/FailureCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(ThreadTest, BodyWaitsForResume)
{
    // Declared before the thread because the body captures it by reference; locals are destroyed
    // in reverse order, so the event outlives the Thread object.
    Event ran(true, false);
    Thread thread([&] { ran.Set(); });
    EXPECT_FALSE(ran.Wait(50)) << "a suspended thread must not run";
    EXPECT_FALSE(thread.IsFinished());
    thread.Resume();
    EXPECT_TRUE(ran.Wait(5000));
    EXPECT_TRUE(thread.Wait(5000));
    EXPECT_TRUE(thread.IsFinished());
    thread.Resume(); // a second resume does nothing
}

TEST(ThreadTest, NeverResumedThreadEndsWithoutRunningItsBody)
{
    // The shared count doubles as a probe: it stays above 1 while the body's copy exists and
    // returns to 1 once that copy is destroyed. The polling below allows at least 500 x 2 ms = 1 s
    // for this.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    {
        Thread thread([ran] { *ran = true; });
    }
    // The body (and what it holds) is released once the thread has ended.
    for (int i = 0; i < 500 && ran.use_count() > 1; ++i)
        std::this_thread::sleep_for(2ms);
    EXPECT_FALSE(ran->load());
    EXPECT_EQ(ran.use_count(), 1);
}

TEST(ThreadTest, WaitTimesOutWhileTheBodyRuns)
{
    Event release(true, false);
    Thread thread([&] { release.Wait(); });
    thread.Resume();
    EXPECT_FALSE(thread.Wait(30));
    release.Set();
    EXPECT_TRUE(thread.Wait(5000));
}

TEST(ThreadTest, OwnerThatGivesUpReportsAndTheThreadFinishesOnItsOwn)
{
    FailureCounter failures;
    // Captured by value as shared pointers because the body outlives both the Thread object and
    // the inner scope.
    auto release = std::make_shared<Event>(true, false);
    auto finished = std::make_shared<Event>(true, false);
    {
        Thread thread([release, finished] {
            release->Wait();
            finished->Set();
        });
        thread.Resume();
        EXPECT_FALSE(thread.Wait(10));
    }
    // Checked before release is set, so the body is still blocked and the one failure comes from
    // giving up on it.
    EXPECT_EQ(failures.Count(), 1);
    release->Set();
    EXPECT_TRUE(finished->Wait(5000)) << "the thread is never killed";
}

TEST(ThreadTest, ExceptionFromTheBodyIsReported)
{
    FailureCounter failures;
    // An int does not derive from std::exception, so only a handler for int or a catch-all can
    // catch it.
    Thread thread([] { throw 42; });
    thread.Resume();
    ASSERT_TRUE(thread.Wait(5000));
    EXPECT_EQ(failures.Count(), 1);
}

TEST(ThreadTest, CpuTimeCountsTheThreadsOwnWork)
{
    Event stop(true, false);
    Thread busy([&] {
        while (!stop.Wait(0)) {
        }
    });
    EXPECT_GE(busy.CpuTimeNs(), 0) << "readable before Resume";
    busy.Resume();
    const int64_t before = busy.CpuTimeNs();
    std::this_thread::sleep_for(50ms);
    EXPECT_GT(busy.CpuTimeNs(), before);
    stop.Set();
    ASSERT_TRUE(busy.Wait(5000));
    EXPECT_EQ(busy.CpuTimeNs(), -1);
}

TEST(ThreadTest, LoweringThePriorityIsAllowedAndTheThreadStillRuns)
{
    Event ran(true, false);
    Thread thread([&] { ran.Set(); });
    EXPECT_TRUE(thread.SetPriority(ThreadPriority::BelowNormal));
    thread.Resume();
    EXPECT_TRUE(ran.Wait(5000));
    ASSERT_TRUE(thread.Wait(5000));
    EXPECT_FALSE(thread.SetPriority(ThreadPriority::Normal)) << "no priority for an ended thread";
}

TEST(SystemClockTest, ThreadCpuTimeIgnoresSleepingButWallClockDoesNot)
{
    const uint64_t wallBefore = SteadyMilliseconds();
    const int64_t cpuBefore = CurrentThreadCpuNs();
    const int64_t counterBefore = HighResolutionCounter();
    std::this_thread::sleep_for(100ms);
    const int64_t cpuSpent = CurrentThreadCpuNs() - cpuBefore;
    EXPECT_GE(SteadyMilliseconds() - wallBefore, 95u);
    // Dividing first gives whole ticks per millisecond: at 1,000,000,000 ticks per second,
    // 1,000,000 x 95 = 95,000,000.
    EXPECT_GE(HighResolutionCounter() - counterBefore, HighResolutionFrequency() / 1000 * 95);
    EXPECT_LT(cpuSpent, 50'000'000) << "sleeping must not count as CPU time";
    EXPECT_GE(ThreadCpuNs(pthread_self()), cpuBefore);
    EXPECT_GE(ProcessorCount(), 1);
}

} // namespace
