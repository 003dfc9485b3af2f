// The eight symmetries of the square board as affine maps of points: the image of the top-left
// corner and of one step right and one step down.
#pragma once

#include <cstdint>

#include "board/PointSet.h"

struct PointTransform
{
    int origin = 1;
    int columnStep = 1;
    int rowStep = 20;
    int size = 19;

    PointTransform() = default;
    // Symmetry s mod 8 of size n: 0 identity, 1 exchanges rows and columns, 6 the half turn.
    PointTransform(int s, int n);
    int Apply(int p) const
    {
        return origin + (PointColumn(p) - 1) * columnStep + (PointRow(p) - 1) * rowStep;
    }
};

// The engine's packed symmetry: origin (bits 0-9), first step (10-15), second step (16-21),
// bit 22 when the index asked for was 8 or more; bits 23-31 belong to the caller.
struct BoardSymmetry
{
    uint32_t word = 0;
    // For the thread's current board size.
    void Set(int s);
};

// The corner each symmetry starts from: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
inline constexpr int SymmetryCornerIndex[8] = {0, 0, 1, 1, 2, 2, 3, 3};
// The four symmetries, one from each corner, that the influence sweeps scan the board with.
inline constexpr bool InfluenceSweepSymmetry[8] = {true, false, false, true, false, true, true, false};

// An unpacked BoardSymmetry with the ranges of multipliers that stay on the board.
struct SymmetryFrame
{
    int origin = 0;
    int step1 = 0;
    int step2 = 0;
    int min1 = 0, max1 = 0, min2 = 0, max2 = 0;

    explicit SymmetryFrame(uint32_t word); // bounds for the current board size
    void SetBounds(int n);
    int PointAt(int x, int y) const { return origin + x * step1 + y * step2; }
    bool Contains(int x, int y) const { return min1 <= x && x <= max1 && min2 <= y && y <= max2; }
};

// Three point sets and a count describing a position key.
struct SymmetryKey
{
    PointSet sets[3];
    int count = 0;
};

// Equal keys, or with allowSymmetry keys that one of the eight symmetries of size n maps onto
// each other set by set.
bool SameUnderSymmetry(const SymmetryKey& a, const SymmetryKey& b, bool allowSymmetry, int n);
