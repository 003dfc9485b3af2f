// Time sources of the system. Wall-clock times come from a steady clock, so they never jump
// when the date is changed; CPU times are per thread.
#pragma once

#include <pthread.h>

#include <cstdint>

// Milliseconds since an arbitrary fixed point (the system's start); only differences count.
uint64_t SteadyMilliseconds();

// A counter of HighResolutionFrequency() ticks per second, for measuring short spans.
int64_t HighResolutionCounter();
int64_t HighResolutionFrequency();

// CPU time used so far by the calling thread, in nanoseconds.
int64_t CurrentThreadCpuNs();
// CPU time used so far by another running thread, in nanoseconds; -1 when it cannot be read.
int64_t ThreadCpuNs(pthread_t thread);

// The number of processors this process may run on (at least 1).
int ProcessorCount();
