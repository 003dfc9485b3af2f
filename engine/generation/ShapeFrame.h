// Local coordinates of the shape steps: (x, y) names origin + x a + y b for unit steps a and b
// at right angles, computed from columns and rows so that a walk past a side of the board
// never wraps into the next row. A point off the board is 0, which no board holds.
#pragma once

#include <cstdint>

#include "board/Point.h"

namespace gen {

// The column and row change of a unit step (direct or diagonal).
inline void StepDelta(int step, int& dx, int& dy)
{
    dy = step >= 19 ? 1 : step <= -19 ? -1 : 0;
    dx = step - 20 * dy;
}

// p moved k times by step; 0 when it leaves the board of size n.
inline int Shift(int p, int step, int k, int n)
{
    int dx, dy;
    StepDelta(step, dx, dy);
    const int column = PointColumn(p) + k * dx;
    const int row = PointRow(p) + k * dy;
    if (p < 1 || column < 1 || column > n || row < 1 || row > n)
        return 0;
    return MakePoint(column, row);
}

// The step away from the nearest edge of a point of a board of size n; with two nearest
// edges (a diagonal of the board), the first of top, bottom, left and right.
inline int AwayFromEdge(int p, int n)
{
    const int column = PointColumn(p);
    const int row = PointRow(p);
    const int distances[4] = {row, n + 1 - row, column, n + 1 - column};
    const int steps[4] = {20, -20, 1, -1};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (distances[i] < distances[best])
            best = i;
    return steps[best];
}

class LocalFrame
{
public:
    LocalFrame(int origin, int a, int b, int size) : m_origin(origin), m_size(size)
    {
        StepDelta(a, m_ax, m_ay);
        StepDelta(b, m_bx, m_by);
    }
    // The frame of a pattern match word (corner in bits 0-9, steps in 10-15 and 16-21).
    static LocalFrame OfMatch(uint32_t match, int size);

    int operator()(int x, int y) const
    {
        const int column = PointColumn(m_origin) + x * m_ax + y * m_bx;
        const int row = PointRow(m_origin) + x * m_ay + y * m_by;
        if (column < 1 || column > m_size || row < 1 || row > m_size)
            return 0;
        return MakePoint(column, row);
    }
    bool Exists(int x, int y) const { return (*this)(x, y) != 0; }
    int Origin() const { return m_origin; }

private:
    int m_origin;
    int m_size;
    int m_ax, m_ay, m_bx, m_by;
};

inline LocalFrame LocalFrame::OfMatch(uint32_t match, int size)
{
    auto field = [](uint32_t word, int bits) { return static_cast<int32_t>(word << (32 - bits)) >> (32 - bits); };
    return LocalFrame(field(match, 10), field(match >> 10, 6), field(match >> 16, 6), size);
}

} // namespace gen
