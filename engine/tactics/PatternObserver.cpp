// PatternObserver: the square codes and the orientation search.
#include "engine/tactics/PatternObserver.h"

#include <cstring>

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"

const Orientation ORIENTATIONS[8] = {
    {1, 20, {0, 1, 2, 3}},   {20, 1, {0, 2, 1, 3}},   {-1, 20, {1, 0, 3, 2}},
    {20, -1, {1, 3, 0, 2}},  {1, -20, {2, 3, 0, 1}},  {-20, 1, {2, 0, 3, 1}},
    {-1, -20, {3, 2, 1, 0}}, {-20, -1, {3, 1, 2, 0}},
};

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
    // The squares at p - 21, p - 20, p - 1 and p hold p as cell 3, 2, 1 and 0; a square that
    // reaches off the board (key 0) has no bit, so that it stays 0.
    std::memset(m_flips, 0, sizeof(m_flips));
    const auto bit = [this](int q, int cell, int half) {
        return m_keys[KEY_BIAS + q] != 0 ? uint32_t(1) << (2 * cell + 16 * half) : 0;
    };
    for (const uint16_t* q = GoBoardConst::Get(n).onBoardPoints; *q; ++q)
    {
        const int p = *q;
        m_flips[p].upper = bit(p - 21, 3, 0) | bit(p - 20, 2, 1);
        m_flips[p].lower = bit(p - 1, 1, 0) | bit(p, 0, 1);
    }
}

void PatternObserver::Update(int p, int colour)
{
    // A cell of colour c holds 3 - c and an empty cell 3, so a stone of colour c that comes
    // or goes flips the bits c of its cell: the point's flip words for colour 1, shifted once
    // for colour 2. The squares at p - 21 and p - 20, and those at p - 1 and p, lie side by
    // side, each pair in one word.
    const unsigned shift = static_cast<unsigned>(colour) - 1;
    FlipPair(KEY_BIAS + p - 21, m_flips[p].upper << shift);
    FlipPair(KEY_BIAS + p - 1, m_flips[p].lower << shift);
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
