// The engine board's 2x2 square codes. For every point q the observer keeps the code of the
// square q, q+1, q+20, q+21 (2 bits a cell: 3 empty, 2 black, 1 white; cell of q in bits
// 0-1, q+1 in 2-3, q+20 in 4-5, q+21 in 6-7), updated on every stone change.
// Squares that reach off the board keep code 0 and so match no pattern.
// PatternIterator finds the squares that look like a code in any of the eight orientations.
#pragma once

#include <cstdint>
#include <cstring>

#include "board/BoardObservers.h"
#include "board/PointSet.h"
#include "foundation/CellList.h"

class GoBoard;

// The start-up step of the pattern code; the square codes need no table of their own.
bool InitPatternTables();

// The cells of a code that are given (nonzero) become 3; bits above bit 7 are kept.
constexpr uint32_t PatternMask(uint32_t code)
{
    return ((code >> 1) & 0x55) | ((code & 0x55) << 1) | code;
}

// The eight board symmetries: orientation k addresses local (x, y) as q + x a + y b.
struct Orientation
{
    int a;       // first step
    int b;       // second step
    int perm[4]; // the position each cell of the unturned square takes in the turned one
};
extern const Orientation ORIENTATIONS[8];

// A match: corner point in bits 0-9, first step in bits 10-15, second step in bits 16-21,
// the steps as 6-bit two's complement numbers.
constexpr uint32_t MakeMatchWord(int q, int a, int b)
{
    return (static_cast<uint32_t>(q) & 0x3FF) | ((static_cast<uint32_t>(a) & 0x3F) << 10) |
           ((static_cast<uint32_t>(b) & 0x3F) << 16);
}
constexpr int MatchPoint(uint32_t match)
{
    int v = static_cast<int>(match & 0x3FF);
    return v >= 512 ? v - 1024 : v;
}
constexpr int MatchStepA(uint32_t match)
{
    int v = static_cast<int>((match >> 10) & 0x3F);
    return v >= 32 ? v - 64 : v;
}
constexpr int MatchStepB(uint32_t match)
{
    int v = static_cast<int>((match >> 16) & 0x3F);
    return v >= 32 ? v - 64 : v;
}

class PatternObserver : public StoneObserver
{
public:
    // Registers with the board's stone observers and codes the board's position.
    explicit PatternObserver(GoBoard& board);

    void Reset() override;
    void StoneAdded(int p, int colour) override;
    void StoneRemoved(int p, int colour) override;

    // The stored square code at anchor q; 0 where the square is not wholly on the board.
    uint8_t Code(int q) const { return static_cast<uint8_t>(m_keys[KEY_BIAS + q]); }
    // 256 when the square touches the first line, else 0.
    uint32_t EdgeWord(int q) const { return m_keys[KEY_BIAS + q] & 256u; }
    // Code plus edge word, 0 to 511.
    uint32_t SquareKey(int q) const { return m_keys[KEY_BIAS + q]; }
    // The keys by anchor: SquareKeys()[q] is SquareKey(q), from q = -21 on.
    const uint16_t* SquareKeys() const { return m_keys + KEY_BIAS; }

    // The squares with a corner at a point of the set that match code in some orientation,
    // read from the board's states; true when there is one. Points in ascending order,
    // orientations 0 to 7.
    bool FindMatches(uint32_t code, const PointSet& points, CellList& out) const;

private:
    void Update(int p, int colour);
    // Flips the given bits of the two keys from index i on (the one at i in the low half).
    void FlipPair(int i, uint32_t bits)
    {
        uint32_t pair;
        std::memcpy(&pair, m_keys + i, sizeof(pair));
        pair ^= bits;
        std::memcpy(m_keys + i, &pair, sizeof(pair));
    }

    // The square keys (code plus edge word), shifted by room for the squares above and left of
    // the first line: a stone's four squares are updated without a test for the edge, since
    // a square that reaches off the board keeps key 0 under every update.
    static constexpr int KEY_BIAS = 21;
    uint16_t m_keys[KEY_BIAS + POINT_ARRAY_SIZE];
    // The board's record of the on-board neighbours of each point (its size's geometry).
    const uint8_t* m_neighbourBits = nullptr;
};

// The matches of a code at the points of a set; owns its list.
class PatternIterator
{
public:
    PatternIterator(const PatternObserver& observer, uint32_t code, const PointSet& points);
    bool NotDone() const { return m_cell != m_end; }
    uint32_t operator*() const { return *m_cell; }
    void operator++() { ++m_cell; }
    const CellList& Matches() const { return m_matches; }

private:
    CellList m_matches;
    CellList::const_iterator m_cell;
    CellList::const_iterator m_end;
};
