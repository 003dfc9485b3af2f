// ScoredMoveArray: the small candidate array of the capture and connection generators, also
// their list of rated blocks. At most 32 records; adding to a full array adds nothing.
#pragma once

#include <cstdint>

#include "board/Point.h"

class GoBoard;

struct ScoredMove
{
    uint32_t move = NO_MOVE;
    uint32_t word = 0;
    uint32_t flags = 0;
    double value = 0.0;
    double factor = 0.0;

    void Set(uint32_t newMove, double newValue, double newFactor, uint32_t newFlags)
    {
        move = newMove;
        value = newValue;
        factor = newFactor;
        flags = newFlags;
    }
    // Stores v when it is greater than the value; true when it did.
    bool RaiseValue(double v)
    {
        if (v <= value)
            return false;
        value = v;
        return true;
    }
    void AddFlags(uint32_t bits) { flags |= bits; }
};

class ScoredMoveArray
{
public:
    static constexpr int CAPACITY = 32;

    explicit ScoredMoveArray(GoBoard* board = nullptr) : m_board(board) {}

    GoBoard* Board() const { return m_board; }
    int Count() const { return m_count; }
    bool IsFull() const { return m_count == CAPACITY; }
    void Clear() { m_count = 0; }

    // Appends a record; null, nothing added, when the array is full.
    ScoredMove* Add(uint32_t move, double value, double factor, uint32_t flags)
    {
        if (IsFull())
            return nullptr;
        ScoredMove& record = m_records[m_count++];
        record = ScoredMove();
        record.Set(move, value, factor, flags);
        return &record;
    }

    // Requires: 0 <= i < Count().
    ScoredMove& operator[](int i) { return m_records[i]; }
    const ScoredMove& operator[](int i) const { return m_records[i]; }
    ScoredMove* begin() { return m_records; }
    ScoredMove* end() { return m_records + m_count; }
    const ScoredMove* begin() const { return m_records; }
    const ScoredMove* end() const { return m_records + m_count; }

private:
    GoBoard* m_board;
    int m_count = 0;
    ScoredMove m_records[CAPACITY];
};
