/*
 * Keeps running totals shared by all threads, which Read copies out, and a per-thread flag that
 * Add does not consult.
 */
#include "engine/tactics/DecisionCost.h"

namespace decision_cost {

namespace {

constexpr int COUNTERS = 5;
std::atomic<int64_t> g_counters[COUNTERS];
thread_local bool t_counts = false;

} // namespace

void CountThisThread(bool on)
{
    t_counts = on;
}

bool ThisThreadCounts()
{
    return t_counts;
}

void Add(Counter counter, int64_t amount)
{
    // Relaxed order keeps each sum exact but orders no other memory.
    g_counters[static_cast<int>(counter)].fetch_add(amount, std::memory_order_relaxed);
}

Snapshot Read()
{
    Snapshot s;
    // The indices must match Counter's values; adds made between these loads may show in the later
    // fields only.
    s.taskListWaitUs = g_counters[0].load(std::memory_order_relaxed);
    s.managerWaitUs = g_counters[1].load(std::memory_order_relaxed);
    s.lifeQuestions = g_counters[2].load(std::memory_order_relaxed);
    s.lifeAnswered = g_counters[3].load(std::memory_order_relaxed);
    s.lifeCancelled = g_counters[4].load(std::memory_order_relaxed);
    return s;
}

} // namespace decision_cost
