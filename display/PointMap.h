// A frame of board points packed in one word, the same layout as BoardSymmetry: origin point
// (bits 0-9), signed column step (10-15), signed row step (16-21), colour swap (bit 22).
// Bits 23-31 are not the map's and stay as they are when the fields are written.
#pragma once

#include <cstdint>

struct PointMap
{
    uint32_t word = IdentityWord;

    static constexpr uint32_t IdentityWord = 1u | (1u << 10) | (20u << 16);
    static constexpr uint32_t ColorSwapBit = 1u << 22;

    PointMap() = default;
    explicit PointMap(uint32_t w) : word(w) {}
    // The canonical map of symmetry index 0 to 15 (8 and above with colour swap) for size n.
    static PointMap OfSymmetry(int index, int n);

    int Origin() const;
    int ColumnStep() const;
    int RowStep() const;
    bool ColorSwap() const { return (word & ColorSwapBit) != 0; }
    // Writes bits 0 to 22 only.
    void Set(int origin, int columnStep, int rowStep, bool colorSwap);

    // Local coordinates of board point p in this frame.
    int LocalX(int p) const;
    int LocalY(int p) const;
    // 0 to 7 by the two steps (the origin is not compared), plus 8 with colour swap; -1 when
    // the steps match no symmetry.
    int SymmetryIndex() const;

    bool operator==(const PointMap& other) const { return word == other.word; }
};

// The symmetry that undoes index i (0 to 15): the quarter turns 3 and 5 (11 and 13) undo
// each other, every other symmetry itself. The colour swap stays.
int InverseSymmetry(int i);

// Point p under symmetry s (taken modulo 8) on a board of size n.
int TransformPoint(int p, int s, int n);
