/*
 * Reads the steady clock, per-thread CPU clocks and the processor count, turning failed system
 * calls into -1 or a fallback count.
 */
#include "platform/SystemClock.h"

#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <chrono>

namespace {

int64_t ReadClock(clockid_t clock)
{
    timespec now;
    if (clock_gettime(clock, &now) != 0)
        return -1;
    // Widened first so the product is 64-bit: 2 s and 5 ns give 2000000005.
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

} // namespace

uint64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int64_t HighResolutionCounter()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t HighResolutionFrequency()
{
    // Must match the nanosecond unit that HighResolutionCounter returns.
    return 1000000000;
}

int64_t CurrentThreadCpuNs()
{
    return ReadClock(CLOCK_THREAD_CPUTIME_ID);
}

int64_t ThreadCpuNs(pthread_t thread)
{
    clockid_t clock;
    if (pthread_getcpuclockid(thread, &clock) != 0)
        return -1;
    return ReadClock(clock);
}

int ProcessorCount()
{
    cpu_set_t set;
    // Fails when the kernel's mask is larger than cpu_set_t; the online count below then serves,
    // ignoring affinity.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}
