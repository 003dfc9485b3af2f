// Board symmetries.
#include "board/Symmetry.h"

#include "board/BoardContext.h"

namespace {

// Fills in the affine form of symmetry s for points numbered 20 to a row with columns from 1. The
// origin is the corner where point 1 lands: for n = 19 the corners are 1, 19, 361 and 379.
// Symmetries 3 and 5 are quarter turns and undo each other; the other six are their own inverses.
void SymmetryRow(int s, int n, int& origin, int& columnStep, int& rowStep)
{
    switch (s & 7)
    {
    case 0: origin = 1; columnStep = 1; rowStep = 20; break;
    case 1: origin = 1; columnStep = 20; rowStep = 1; break;
    case 2: origin = n; columnStep = -1; rowStep = 20; break;
    case 3: origin = n; columnStep = 20; rowStep = -1; break;
    case 4: origin = 20 * n - 19; columnStep = 1; rowStep = -20; break;
    case 5: origin = 20 * n - 19; columnStep = -20; rowStep = 1; break;
    case 6: origin = 21 * n - 20; columnStep = -1; rowStep = -20; break;
    default: origin = 21 * n - 20; columnStep = -20; rowStep = -1; break;
    }
}

// Reads the low bits of value as a two's complement number. A step of -20 is stored in six bits as
// 44; 44 is at least 32, so it comes back as 44 - 64 = -20.
int SignExtend(uint32_t value, int bits)
{
    int v = static_cast<int>(value & ((1u << bits) - 1));
    return v >= (1 << (bits - 1)) ? v - (1 << bits) : v;
}

// The range of k for which origin + k * step stays on a board of size n.
void AxisBounds(int origin, int step, int n, int& low, int& high)
{
    int row = PointRow(origin) - 1; // counted from 0
    int column = PointColumn(origin);
    switch (step)
    {
    case 20: low = -row; high = n - 1 - row; break;
    case -20: low = row - (n - 1); high = row; break;
    case 1: low = -(column - 1); high = n - column; break;
    case -1: low = column - n; high = column - 1; break;
    // A step that is no unit move gets an empty range, so Contains then refuses every multiplier.
    default: low = 0; high = -1; break;
    }
}

} // namespace

PointTransform::PointTransform(int s, int n) : size(n)
{
    SymmetryRow(s, n, origin, columnStep, rowStep);
}

void BoardSymmetry::Set(int s)
{
    int origin, first, second;
    SymmetryRow(s, CurrentBoardSize(), origin, first, second);
    constexpr uint32_t CallerBits = 0xFF800000u;
    // Steps are masked to six bits so that a negative one does not spill into its neighbour's
    // field. An origin is at most 379 on a 19 board, below 512, so SignExtend leaves it positive.
    word = (word & CallerBits) | (static_cast<uint32_t>(origin) & 0x3FF) |
           ((static_cast<uint32_t>(first) & 0x3F) << 10) | ((static_cast<uint32_t>(second) & 0x3F) << 16) |
           (s >= 8 ? 1u << 22 : 0u);
}

SymmetryFrame::SymmetryFrame(uint32_t word)
    : origin(SignExtend(word, 10)), step1(SignExtend(word >> 10, 6)), step2(SignExtend(word >> 16, 6))
{
    // The word does not hold a board size, so it must have been Set for the size that is current
    // here.
    SetBounds(CurrentBoardSize());
}

void SymmetryFrame::SetBounds(int n)
{
    AxisBounds(origin, step1, n, min1, max1);
    AxisBounds(origin, step2, n, min2, max2);
}

bool SameUnderSymmetry(const SymmetryKey& a, const SymmetryKey& b, bool allowSymmetry, int n)
{
    if (a.count != b.count)
        return false;
    if (a.sets[0] == b.sets[0] && a.sets[1] == b.sets[1] && a.sets[2] == b.sets[2])
        return true;
    if (!allowSymmetry)
        return false;
    // One and the same symmetry has to fit all three sets. The eight include each one's inverse,
    // so it does not matter which key is taken as the image.
    for (int s = 0; s < 8; ++s)
    {
        PointTransform transform(s, n);
        if (a.sets[0].MatchesUnderTransform(transform, b.sets[0]) &&
            a.sets[1].MatchesUnderTransform(transform, b.sets[1]) &&
            a.sets[2].MatchesUnderTransform(transform, b.sets[2]))
            return true;
    }
    return false;
}
