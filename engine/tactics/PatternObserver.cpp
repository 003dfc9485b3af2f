// PatternObserver: the square codes and the orientation search.
#include "engine/tactics/PatternObserver.h"

#include <array>
#include <cstring>

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"

const Orientation ORIENTATIONS[8] = {
    {1, 20, {0, 1, 2, 3}},   {20, 1, {0, 2, 1, 3}},   {-1, 20, {1, 0, 3, 2}},
    {20, -1, {1, 3, 0, 2}},  {1, -20, {2, 3, 0, 1}},  {-20, 1, {2, 0, 3, 1}},
    {-1, -20, {3, 2, 1, 0}}, {-20, -1, {3, 1, 2, 0}},
};

namespace {

// The key bits a stone of colour 1 flips: in upper the squares at p - 21 and p - 20, in lower
// those at p - 1 and p, each pair in one word as the keys lie side by side.
struct Flips
{
    uint32_t upper = 0;
    uint32_t lower = 0;
};

// The square at p - 21 lies on the board when p's neighbour at -21 does, the one at p - 20
// with the one at -19, the one at p - 1 with the one at +19 and the one at p with the one at
// +21 (bits 0 to 3 of the diagonal nibble); p is cell 3, 2, 1 and 0 of them.
constexpr Flips FlipsFor(unsigned diagonals)
{
    const auto bit = [diagonals](int k, int cell, int half) {
        return (diagonals >> k & 1) != 0 ? uint32_t(1) << (2 * cell + 16 * half) : uint32_t(0);
    };
    return Flips{bit(0, 3, 0) | bit(1, 2, 1), bit(2, 1, 0) | bit(3, 0, 1)};
}

constexpr std::array<Flips, 16> MakeFlips()
{
    std::array<Flips, 16> flips{};
    for (unsigned d = 0; d < 16; ++d)
        flips[d] = FlipsFor(d);
    return flips;
}

// By the diagonal nibble of a point's on-board neighbours.
constexpr std::array<Flips, 16> FLIPS_BY_DIAGONALS = MakeFlips();

} // namespace

bool InitPatternTables()
{
    // Nothing to build: the square codes are updated by arithmetic.
    return true;
}

PatternObserver::PatternObserver(GoBoard& board) : StoneObserver(board)
{
    Reset();
}

void PatternObserver::Reset()
{
    std::memset(m_keys, 0, sizeof(m_keys));
    const GoBoard& board = Board();
    const int n = board.Size();
    for (const uint16_t* q = GoBoardConst::Get(n).onBoardPoints; *q; ++q)
    {
        const int column = PointColumn(*q);
        const int row = PointRow(*q);
        if (column >= n || row >= n)
            continue;
        const uint32_t code = static_cast<uint32_t>(board.ComplementMask(*q) | board.ComplementMask(*q + 1) << 2 |
                                                    board.ComplementMask(*q + 20) << 4 |
                                                    board.ComplementMask(*q + 21) << 6);
        const bool edge = column == 1 || column == n - 1 || row == 1 || row == n - 1;
        m_keys[KEY_BIAS + *q] = static_cast<uint16_t>(code | (edge ? 256 : 0));
    }
    m_neighbourBits = GoBoardConst::Get(n).neighbourBits;
}

void PatternObserver::Update(int p, int colour)
{
    // A cell of colour c holds 3 - c and an empty cell 3, so a stone of colour c that comes
    // or goes flips the bits c of its cell: the flip words for colour 1, shifted once for
    // colour 2. The squares at p - 21 and p - 20, and those at p - 1 and p, lie side by side,
    // each pair in one word. The board's own record of p's diagonal neighbours, which its
    // neighbour masks have just read, tells which of the four squares lie on the board.
    const Flips& flips = FLIPS_BY_DIAGONALS[m_neighbourBits[p] >> 4];
    const unsigned shift = static_cast<unsigned>(colour) - 1;
    FlipPair(KEY_BIAS + p - 21, flips.upper << shift);
    FlipPair(KEY_BIAS + p - 1, flips.lower << shift);
}

void PatternObserver::StoneAdded(int p, int colour)
{
    Update(p, colour);
}

void PatternObserver::StoneRemoved(int p, int colour)
{
    Update(p, colour);
}

bool PatternObserver::FindMatches(uint32_t code, const PointSet& points, CellList& out) const
{
    out.Clear();
    const GoBoard& board = Board();
    const uint32_t mask = PatternMask(code);
    for (PointSetIterator it(points); it.NotDone(); ++it)
    {
        const int q = *it;
        if (!board.IsOnBoard(q))
            continue;
        for (const Orientation& o : ORIENTATIONS)
        {
            if (!board.IsOnBoard(q + o.a) || !board.IsOnBoard(q + o.b))
                continue;
            const uint32_t s = static_cast<uint32_t>(board.ComplementMask(q) | board.ComplementMask(q + o.a) << 2 |
                                                     board.ComplementMask(q + o.b) << 4 |
                                                     board.ComplementMask(q + o.a + o.b) << 6);
            if ((s & mask) == code)
                out.Append(MakeMatchWord(q, o.a, o.b));
        }
    }
    return !out.IsEmpty();
}

PatternIterator::PatternIterator(const PatternObserver& observer, uint32_t code, const PointSet& points)
    : m_cell(0, 0), m_end(0, 0)
{
    observer.FindMatches(code, points, m_matches);
    m_cell = m_matches.begin();
    m_end = m_matches.end();
}
