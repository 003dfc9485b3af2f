// Named weights: the engine's tuning constants, registered once at start-up by each engine
// module as a block between "START_x" and "END_x" markers and read by index everywhere else.
// The registration order of the blocks fixes every index (EngineRegistration.h). Values never
// change after start-up, so every thread reads them without a lock; nothing looks a weight up
// by name.
#pragma once

#include <cassert>

#include "foundation/NarrowString.h"

class WeightTable
{
public:
    static constexpr int CAPACITY = 601;

    // Index 0 is never assigned: it holds -1.0, the value of every marker, and no name.
    WeightTable();

    // Assigns the next index to the weight and stores it in index. Refused with a failure
    // report (false, index untouched) when all indices are taken or the name is registered
    // already, so a module registering twice keeps the indices of its first registration.
    bool Register(int& index, const char* name, double value);
    // A block marker "START_block" or "END_block", with the value of index 0.
    bool RegisterMarker(int& index, const char* prefix, const char* block);

    // The highest index assigned so far.
    int Count() const { return m_count; }
    // Requires: 0 <= index <= Count().
    double Value(int index) const
    {
        assert(index >= 0 && index <= m_count);
        return m_values[index];
    }
    const NarrowString& Name(int index) const { return m_names[index]; }

private:
    int m_count = 0;
    double m_values[CAPACITY] = {};
    NarrowString m_names[CAPACITY];
};

// The process-wide table.
extern WeightTable g_namedWeights;

// Start-up only (GUI thread, before any worker exists).
inline bool RegisterWeight(int& index, const char* name, double value)
{
    return g_namedWeights.Register(index, name, value);
}
inline bool StartWeightBlock(int& index, const char* block)
{
    return g_namedWeights.RegisterMarker(index, "START_", block);
}
inline bool EndWeightBlock(int& index, const char* block)
{
    return g_namedWeights.RegisterMarker(index, "END_", block);
}

// Requires: index was registered (or is 0).
inline double GetParam(int index)
{
    return g_namedWeights.Value(index);
}
// n times the weight, truncated toward zero.
inline int ScaleByParam(int index, int n)
{
    return static_cast<int>(n * GetParam(index));
}

// The EVAL block, registered by InitEval; each member holds its weight's index.
struct EvalWeights
{
    static int START_EVAL;
    static int EmptyTriangleF1;
    static int EmptyTriangleF2;
    static int BlockingWeakBonus;
    static int BlockingEmptyF1;
    static int BlockingEmptyF2;
    static int BlockingAreaF1;
    static int BlockingAreaF2;
    static int BlockingBlocksF1;
    static int BlockingBlocksF2;
    static int BlockingLine1;
    static int END_EVAL;
};

bool InitEval();
