/*
 * Draws pseudo-random numbers by stepping a 32-bit linear congruential state and using 15 of its
 * bits per step. The free functions share one atomic state, while a RandomGenerator steps its own
 * member without synchronisation. Both use the same helpers, so equal states give equal numbers.
 * SeedRandom has to come before the draws it is meant to determine.
 */
#include "foundation/Random.h"

#include <atomic>
#include <ctime>

namespace {

std::atomic<uint32_t> g_state{1};

constexpr uint32_t Next(uint32_t state) { return state * 214013u + 2531011u; }
constexpr int Value15(uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFF); }

// One step of the shared generator; the compare-exchange keeps concurrent draws from losing a step.
int SharedStep()
{
    uint32_t old = g_state.load(std::memory_order_relaxed);
    uint32_t next;
    do
        next = Next(old);
    while (!g_state.compare_exchange_weak(old, next, std::memory_order_relaxed));
    return Value15(next);
}

uint32_t Combine(int a, int b, int c)
{
    return static_cast<uint32_t>(a) + (static_cast<uint32_t>(b) << 15) + ((static_cast<uint32_t>(c) & 3u) << 30);
}

int Below(int value15, int n)
{
    if (n < 1)
        return 0;
    // Scales instead of taking a remainder: value 16384 with n 10 gives 163840 / 32768 = 5. The
    // product needs 64 bits for large n.
    return static_cast<int>((static_cast<int64_t>(value15) * n) / 32768);
}

} // namespace

void SeedRandom(bool fixed)
{
    if (fixed)
    {
        g_state = 1;
        return;
    }
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    g_state = static_cast<uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

uint32_t Random32()
{
    int a = SharedStep();
    int b = SharedStep();
    int c = SharedStep();
    return Combine(a, b, c);
}

int RandomBelow(int n)
{
    return Below(SharedStep(), n);
}

int Percent(int a, int b)
{
    if (b == 0)
        return 0;
    return static_cast<int>(static_cast<double>(a) * 100.0 / b);
}

int RandomGenerator::Step()
{
    m_state = Next(m_state);
    return Value15(m_state);
}

uint32_t RandomGenerator::Random32()
{
    int a = Step();
    int b = Step();
    int c = Step();
    return Combine(a, b, c);
}

int RandomGenerator::RandomBelow(int n)
{
    return Below(Step(), n);
}
