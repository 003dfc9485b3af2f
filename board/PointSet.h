// PointSet: a set of board points as 384 bits; PointSetPair: one set per stone colour;
// AreaRegion: the part of the board an evaluation or a search works on; PositionPattern: a position as three sets of forbidden colours; the 64-bit hash codes and
// the two random tables behind every position hash.
#pragma once

#include <cstdint>
#include <optional>

#include "board/Point.h"
#include "foundation/CellList.h"

struct PointTransform;
struct HashCode;
class GoBoard;

class PointSet
{
public:
    static constexpr int WORDS = 12;

    PointSet() = default;

    // The on-board points of size n (0..19); filled by InitAllPointsSets.
    static const PointSet& AllPoints(int n);
    // The calling thread's current all-points set.
    static const PointSet& OnBoard();

    void Add(int p) { m_words[p >> 5] |= 1u << (p & 31); }
    void Remove(int p) { m_words[p >> 5] &= ~(1u << (p & 31)); }
    // Any point may be asked, a neighbour beyond the last row or column too: outside the
    // set's range it is simply not in it.
    bool Contains(int p) const
    {
        return static_cast<unsigned>(p) < WORDS * 32u && ((m_words[p >> 5] >> (p & 31)) & 1u);
    }
    bool AddIfAbsent(int p);
    void Clear();
    bool operator==(const PointSet& other) const;
    bool operator!=(const PointSet& other) const { return !(*this == other); }
    void Swap(PointSet& other);

    int Count() const;
    bool HasAtLeast(int n) const;
    bool HasAtMost(int n) const;
    bool CountEquals(int n) const;
    bool IsEmpty() const;
    bool NotEmpty() const { return !IsEmpty(); }
    bool IsLowHalfEmpty() const;
    bool IsHighHalfEmpty() const;
    int First() const; // NO_MOVE when empty
    // Appends the points in increasing order.
    void ToList(CellList& list) const;
    void SetFromList(const CellList& list);

    // Word by word algebra.
    static PointSet Union(const PointSet& a, const PointSet& b);
    static PointSet Intersection(const PointSet& a, const PointSet& b);
    static PointSet Minus(const PointSet& a, const PointSet& b); // a & ~b
    PointSet& operator|=(const PointSet& other);
    PointSet& operator&=(const PointSet& other) { Intersect(other); return *this; }
    void Subtract(const PointSet& other);
    void Intersect(const PointSet& other);
    void IntersectUnion(const PointSet& a, const PointSet& b); // this &= (a | b)
    void OrAnd(const PointSet& a, const PointSet& b);          // this |= a & b
    void OrXor(const PointSet& a, const PointSet& b);          // this |= a ^ b
    void MaskedAssign(const PointSet& source, const PointSet& mask);
    bool ContainsAll(const PointSet& other) const;
    // Inline and without a branch: searches ask this for every placement at every move.
    bool Overlaps(const PointSet& other) const
    {
        uint32_t any = 0;
        for (int i = 0; i < WORDS; ++i)
            any |= m_words[i] & other.m_words[i];
        return any != 0;
    }
    static bool OverlapsAll(const PointSet& a, const PointSet& b, const PointSet& c);
    static bool OverlapsAllLowHalf(const PointSet& a, const PointSet& b, const PointSet& c);
    static bool OverlapsAllHighHalf(const PointSet& a, const PointSet& b, const PointSet& c);
    int CountIntersection(const PointSet& other) const;

    // Board-relative operations; "on the board" is the thread's current all-points set.
    void AssignComplement(const PointSet& other);
    void Complement();
    PointSet GetComplement() const;
    void AddShifted(const PointSet& source, int a, int b); // shifts by +-a and +-b, unclipped
    void Grow();
    void GrowOfSize(int n);
    void GrowWithin(const PointSet& mask);
    void Grow8();
    void Border(PointSet& out) const;
    void Neighbourhood8(PointSet& out) const;
    void GrowBorder(PointSet& out);
    void GrowBorderWithin(const PointSet& mask, PointSet& out);
    bool ContainsNeighbourOf(int p) const;
    bool ContainsNeighbour8Of(int p) const;
    void Interior(PointSet& out) const;
    void RemoveEdge(); // the in-place form of Interior
    PointRect BoundingRect() const;
    int CentreMost() const;
    bool MatchesUnderTransform(const PointTransform& transform, const PointSet& other) const;

    // Connected components through the direct neighbours of a board size.
    void ConnectedComponent(int p, PointSet& out) const;
    void ConnectedComponent(int p, int n, PointSet& out) const;
    void ExtractComponent(int p, int n, PointSet& out);
    bool IsConnected() const;

    uint32_t Word(int i) const { return m_words[i]; }
    uint32_t& Word(int i) { return m_words[i]; }

    // The PointSet board-size observer copies AllPoints of the new size into the thread's set.
    class PointSetBoardSizeObserver;

private:
    void ShiftedUp(int s, PointSet& out) const;
    void ShiftedDown(int s, PointSet& out) const;
    void Neighbours4(PointSet& out) const; // all shifts by +-1, +-20, unclipped

    uint32_t m_words[WORDS] = {};
};

// Walks a set in increasing point order.
class PointSetIterator
{
public:
    // The iterator reads the set as it goes: a named set must outlive it, while a temporary
    // (an intersection made for the loop, say) is kept by the iterator itself.
    explicit PointSetIterator(const PointSet& set);
    explicit PointSetIterator(PointSet&& set);
    PointSetIterator(const PointSetIterator&) = delete;
    PointSetIterator& operator=(const PointSetIterator&) = delete;
    bool NotDone() const { return m_index < PointSet::WORDS; }
    int operator*() const { return m_point; }
    void operator++();

private:
    void Seek();
    // Only a temporary set is kept here; iterating a named set costs no copy.
    std::optional<PointSet> m_own;
    const PointSet& m_set;
    uint32_t m_bits;
    int m_index;
    int m_point = 0;
};

// Walks the connected components of a set, lowest point first.
class PointSetComponentIterator
{
public:
    explicit PointSetComponentIterator(const PointSet& set, int n = 0);
    bool NotDone() const { return m_done == false; }
    const PointSet& operator*() const { return m_current; }
    void Next();

private:
    PointSet m_rest;
    PointSet m_current;
    int m_size;
    bool m_done = false;
};

int CountBits(uint32_t word);
int FindLowestBit(uint32_t word); // requires word != 0

// One set per stone colour: [0] black, [1] white. A plain value: copies share nothing.
struct PointSetPair
{
    PointSet sets[2];

    PointSet& operator[](int colour) { return sets[colour - 1]; }
    const PointSet& operator[](int colour) const { return sets[colour - 1]; }
    void Clear();
    bool IsEmpty() const { return sets[0].IsEmpty() && sets[1].IsEmpty(); }
    bool Contains(int p) const { return sets[0].Contains(p) || sets[1].Contains(p); }
    PointSetPair& operator|=(const PointSetPair& other);
    PointSet Union() const { return PointSet::Union(sets[0], sets[1]); }
    bool operator==(const PointSetPair& other) const;
    void Swap(PointSetPair& other);
    void SubtractFromBoth(const PointSet& set);
    bool Covers(const PointSet& set) const;

    // Stones for a local search to take as given. The board's position code with the pair's
    // stones added.
    void PositionHash(const GoBoard& board, HashCode& hash) const;
    // The points of each set that do not hold a stone of the set's colour yet.
    void MissingStones(const GoBoard& board, PointSetPair& missing) const;
    // Sets up each missing stone, its block flagged settled (0x80); returns how many it placed.
    int PlaceStones(GoBoard& board) const;
    // Takes back the placed stones: the last placed moves of the board, placed of them (what
    // PlaceStones returned), so that stones that were there before stay.
    static void RemoveStones(GoBoard& board, int placed);
};

// The region of the board an evaluation or a local search concentrates on, with the stones
// the caller declares settled. A plain value, copied and swapped whole.
struct AreaRegion
{
    PointSet area;      // the points of the region
    PointSetPair fixed; // settled stones of each colour
    PointSetPair extra; // decided stones the caller hands in for each evaluation
    PointSet all;       // area together with both sets of fixed

    // Every on-board point of the calling thread's board size, nothing fixed.
    AreaRegion();
    AreaRegion(const PointSet& area, const PointSetPair& fixed, const PointSetPair& extra);
    void Swap(AreaRegion& other);
};

// A 64-bit position code as two words, combined by XOR with entries of the random tables.
struct HashCode
{
    uint32_t first = 0;
    uint32_t second = 0;

    bool operator==(const HashCode& other) const = default;
    void XorEntry(int k);
    void StoreLowBits(uint32_t value, uint32_t mask);
    bool EqualsIgnoringLowBits(const HashCode& other, uint32_t mask) const;
};
HashCode MakeRandomHashCode();

// The random tables: filled once, right after the generator is seeded with 1.
constexpr int HASH_TABLE_SIZE = 1500;
void InitHashTables();
bool HashTablesReady();
uint32_t HashTableA(int k);
uint32_t HashTableB(int k);
// The 32-bit text hash of the game library: XOR of table A at each unit's low ten bits.
uint32_t HashText(const WideString& text);

// The three colour sets of a board: black, white and empty points.
struct BoardColourSets
{
    const PointSet& black;
    const PointSet& white;
    const PointSet& empty;
};

// Stones of a board over an area, hashed like the board's own code.
HashCode BoardStonesCode(const BoardColourSets& board, const PointSet& area);

// A position, or part of one, as the colours each point may not have.
class PositionPattern
{
public:
    PointSet notEmpty;
    PointSet notBlack;
    PointSet notWhite;

    // Allowed-colour bits of Restrict.
    static constexpr int ALLOW_BLACK = 1;
    static constexpr int ALLOW_WHITE = 2;
    static constexpr int ALLOW_EMPTY = 4;

    void Clear();
    bool operator==(const PositionPattern& other) const = default;
    void Swap(PositionPattern& other);
    bool IsEmpty() const;

    void Restrict(int p, int allowed);
    void RestrictSet(const PointSet& set, int allowed);
    void Merge(const PositionPattern& other);

    PointSet ConstrainedPoints() const;
    PointSet FreePoints() const;
    PointSet OccupiedConstrained() const;
    PointSet StonesOf(int colour) const;

    static PositionPattern FromBoard(const BoardColourSets& board);
    void SetFromBoard(const BoardColourSets& board);
    static PositionPattern FromBoardWithin(const BoardColourSets& board, const PointSet& area);
    static PositionPattern FromBoardOnArea(const BoardColourSets& board, int size, const PointSet& area);

    bool MatchesBoard(const BoardColourSets& board) const;
    bool MatchesBoardWithin(const BoardColourSets& board, const PointSet& area) const;
    bool MatchesStones(const PointSetPair& pair) const;
    bool ExcludesPair(const PointSetPair& pair) const;
    bool ExcludesPairLowHalf(const PointSetPair& pair) const;
    bool ExcludesPairHighHalf(const PointSetPair& pair) const;
    bool ExcludesWithin(const PointSet& area, const PointSetPair& pair) const;

    ::HashCode HashCode() const;
};
