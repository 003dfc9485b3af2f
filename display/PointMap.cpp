// Point maps and symmetry indexes.
#include "display/PointMap.h"

#include "board/Point.h"
#include "board/Symmetry.h"

namespace {

// Steps are stored as six-bit two's complement: -20 is kept as 44 and comes back as 44 - 64.
int SignExtend6(uint32_t v)
{
    const int x = static_cast<int>(v & 0x3F);
    return x >= 32 ? x - 64 : x;
}

// The steps of symmetries 0 to 7.
constexpr int ColumnSteps[8] = {1, 20, -1, 20, 1, -20, -1, -20};
constexpr int RowSteps[8] = {20, 1, 20, -1, -20, 1, -20, -1};

// Local coordinate of p along an axis with the given step from origin o.
int LocalCoordinate(int p, int o, int step)
{
    // Rows lie 20 points apart, so the remainder gives the column and the quotient the row. In the
    // identity frame with origin 1, point 45 has x = 5 - 1 = 4 and y = 2 - 0 = 2. A negative step
    // counts backwards from the origin, hence the change of sign.
    int x = (step == 1 || step == -1) ? p % 20 - o % 20 : p / 20 - o / 20;
    return step > 0 ? x : -x;
}

} // namespace

PointMap PointMap::OfSymmetry(int index, int n)
{
    PointTransform t(index & 7, n);
    PointMap map;
    map.Set(t.origin, t.columnStep, t.rowStep, index >= 8);
    return map;
}

int PointMap::Origin() const
{
    return static_cast<int>(word & 0x3FF);
}

int PointMap::ColumnStep() const
{
    return SignExtend6(word >> 10);
}

int PointMap::RowStep() const
{
    return SignExtend6(word >> 16);
}

void PointMap::Set(int origin, int columnStep, int rowStep, bool colorSwap)
{
    // Masking each value to its field keeps the high one bits of a negative step out of the
    // neighbouring fields.
    word = (word & ~0x7FFFFFu) | (static_cast<uint32_t>(origin) & 0x3FF) |
           ((static_cast<uint32_t>(columnStep) & 0x3F) << 10) | ((static_cast<uint32_t>(rowStep) & 0x3F) << 16) |
           (colorSwap ? ColorSwapBit : 0);
}

int PointMap::LocalX(int p) const
{
    return LocalCoordinate(p, Origin(), ColumnStep());
}

int PointMap::LocalY(int p) const
{
    return LocalCoordinate(p, Origin(), RowStep());
}

int PointMap::SymmetryIndex() const
{
    for (int i = 0; i < 8; ++i)
    {
        if (ColumnSteps[i] == ColumnStep() && RowSteps[i] == RowStep())
            return ColorSwap() ? i + 8 : i;
    }
    return -1;
}

int InverseSymmetry(int i)
{
    static constexpr int inverse[16] = {0, 1, 2, 5, 4, 3, 6, 7, 8, 9, 10, 13, 12, 11, 14, 15};
    return i >= 0 && i < 16 ? inverse[i] : i;
}

int TransformPoint(int p, int s, int n)
{
    // The colour swap moves no point, so s = 11 acts like 3.
    return PointTransform(s & 7, n).Apply(p);
}
