// The solver's length-prefixed collections: chain-id sets, point lists, bit boards with one
// bit per cell and packed boards with two bits per cell. Element 0 of a set or list is never
// used; elements run from 1 to the count.
#pragma once

#include <cstdint>

inline constexpr int kSolverWidth = 21;   // cells per column, border lines included
inline constexpr int kSolverCells = 441;  // 21 x 21
inline constexpr int kSolverMaxChainId = 250;
inline constexpr int kSolverChainSlots = kSolverMaxChainId + 1;  // arrays indexed by chain id
inline constexpr int kSolverProblemSetCapacity = 166;

// A point of the solver board; (0, 0) is the pass point.
struct SolverPoint
{
    int16_t x = 0;
    int16_t y = 0;
    bool operator==(const SolverPoint&) const = default;
};

inline constexpr int SolverCell(int x, int y) { return x * kSolverWidth + y; }
inline constexpr SolverPoint MakeSolverPoint(int x, int y)
{
    return SolverPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}
inline constexpr int SolverCellOf(SolverPoint p) { return SolverCell(p.x, p.y); }
inline constexpr SolverPoint SolverPointOfCell(int cell)
{
    return MakeSolverPoint(cell / kSolverWidth, cell % kSolverWidth);
}

// A set of chain ids (each at most once) with room for N elements.
template <int N = kSolverChainSlots>
struct SolverChainSet
{
    static constexpr int kCapacity = N;
    uint8_t count = 0;
    uint8_t ids[N + 1] = {};

    void Clear() { count = 0; }
    bool operator==(const SolverChainSet&) const = default;
};

using SolverChainSet8 = SolverChainSet<8>;

// A chain set with an occurrence count per element and a value for each of the first ten.
struct SolverCountedChainSet
{
    SolverChainSet<> set;
    uint8_t counts[kSolverChainSlots + 1] = {};
    int32_t values[11] = {};
};

// A list of points with room for N elements; by default one per board cell, which no walk
// over the board can exceed.
template <int N = kSolverCells>
struct SolverPointList
{
    static constexpr int kCapacity = N;
    int16_t count = 0;
    SolverPoint points[N + 1] = {};

    void Clear() { count = 0; }
    const SolverPoint& operator[](int i) const { return points[i]; }
    SolverPoint& operator[](int i) { return points[i]; }
};

struct SolverBitBoard
{
    uint8_t bytes[64] = {};
    bool operator==(const SolverBitBoard&) const = default;
};

// 21 columns of 6 bytes, four 2-bit cells per byte, low bits first.
struct SolverPackedBoard
{
    uint8_t bytes[126] = {};
    bool operator==(const SolverPackedBoard&) const = default;
};

void ReportSolverOverflow(const char* what);

// Chain sets.

// Appends id when it is absent and the set holds fewer than capacity (and N) elements.
template <int N>
void AddToByteSet(SolverChainSet<N>& set, int id, int capacity)
{
    for (int i = 1; i <= set.count; ++i)
        if (set.ids[i] == id)
            return;
    if (set.count + 1 <= capacity && set.count < N)
        set.ids[++set.count] = static_cast<uint8_t>(id);
}

template <int N>
bool ByteSetContains(const SolverChainSet<N>& set, int id)
{
    for (int i = 1; i <= set.count; ++i)
        if (set.ids[i] == id)
            return true;
    return false;
}

// Order is not kept: the last element moves into the freed place.
template <int N>
void RemoveFromByteSet(SolverChainSet<N>& set, int id)
{
    for (int i = 1; i <= set.count; ++i)
        if (set.ids[i] == id)
        {
            set.ids[i] = set.ids[set.count];
            --set.count;
            return;
        }
}

template <int N, int M>
bool ByteSetsDisjoint(const SolverChainSet<N>& a, const SolverChainSet<M>& b)
{
    for (int i = 1; i <= a.count; ++i)
        if (ByteSetContains(b, a.ids[i]))
            return false;
    return true;
}

// Counts a further occurrence of id, or appends it (up to 166 elements) with count 1; the
// first ten positions also keep value.
void AddCountedToByteSet(SolverCountedChainSet& set, int id, int32_t value);

// Point lists.

inline bool SamePoint(SolverPoint a, SolverPoint b) { return a.x == b.x && a.y == b.y; }

// Appends the point; a full list takes nothing and reports the overflow.
template <int N>
bool AppendPoint(SolverPointList<N>& list, SolverPoint p)
{
    if (list.count >= N)
    {
        ReportSolverOverflow("point list full");
        return false;
    }
    list.points[++list.count] = p;
    return true;
}

template <int N>
bool ListContainsPoint(const SolverPointList<N>& list, SolverPoint p)
{
    for (int i = 1; i <= list.count; ++i)
        if (SamePoint(list.points[i], p))
            return true;
    return false;
}

// Every element equal to p is replaced by the then last element; the element moved into a
// freed place is not tested again.
template <int N>
void RemovePointFromList(SolverPointList<N>& list, SolverPoint p)
{
    for (int i = 1; i <= list.count; ++i)
        if (SamePoint(list.points[i], p))
            list.points[i] = list.points[list.count--];
}

template <int N>
void RemoveFirstPoint(SolverPointList<N>& list, SolverPoint p)
{
    for (int i = 1; i <= list.count; ++i)
        if (SamePoint(list.points[i], p))
        {
            list.points[i] = list.points[list.count--];
            return;
        }
}

// Bit boards and packed boards. Coordinates run from 0 to 20; others read as 0 and are not
// written.

extern uint8_t SolverPackMask[4];
extern uint8_t SolverPackValue[4][4];

// First call only: the 2-bit packing tables.
void InitSolverMasks();

bool TestSolverBit(int a, int b, const SolverBitBoard& board);
void SetSolverBit(int a, int b, SolverBitBoard& board, bool on);
void SetPackedCell(int x, int y, SolverPackedBoard& board, int value);
int GetPackedCell(int x, int y, const SolverPackedBoard& board);
