// The program's one random generator: the classic C-library linear congruential
// generator, so that everything drawn right after a fixed seed is the same at every start.
#pragma once

#include <cstdint>

// fixed: the state becomes 1; otherwise the process's CPU time so far in milliseconds.
void SeedRandom(bool fixed);

// Three generator steps: bits 0-14, 15-29 and 30-31 come from the first, second and third.
uint32_t Random32();

// An integer from 0 to n - 1 (0 when n < 1), from one generator step.
int RandomBelow(int n);

// a * 100 / b, truncated towards zero; 0 when b is 0.
int Percent(int a, int b);

inline int Abs(int n) { return n < 0 ? -n : n; }

// A generator of the same kind that is owned by one user (no shared state), for code
// that must draw repeatably without disturbing the process-wide sequence.
class RandomGenerator
{
public:
    explicit RandomGenerator(uint32_t seed = 1) : m_state(seed) {}
    void Seed(uint32_t seed) { m_state = seed; }
    int Step();  // the next 15-bit value
    uint32_t Random32();
    int RandomBelow(int n);

private:
    uint32_t m_state;
};
