// PatternObserver: the update table, the square codes and the orientation search.
#include "engine/tactics/PatternObserver.h"

#include <cstring>

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"

namespace {

// Indexed by colour (0 empty, 1 black, 2 white), cell position and old square key: the key
// after that cell takes that colour, its edge word kept; the code part is 0 where the change
// is impossible, so key 0 stays 0.
uint16_t g_update[3][4][512];
bool g_tablesReady = false;

int CellOf(uint32_t code, int i) { return static_cast<int>((code >> (2 * i)) & 3); }

uint32_t WithCell(uint32_t code, int i, int value)
{
    return (code & ~(3u << (2 * i))) | (static_cast<uint32_t>(value) << (2 * i));
}

} // namespace

const Orientation ORIENTATIONS[8] = {
    {1, 20, {0, 1, 2, 3}},   {20, 1, {0, 2, 1, 3}},   {-1, 20, {1, 0, 3, 2}},
    {20, -1, {1, 3, 0, 2}},  {1, -20, {2, 3, 0, 1}},  {-20, 1, {2, 0, 3, 1}},
    {-1, -20, {3, 2, 1, 0}}, {-20, -1, {3, 1, 2, 0}},
};

bool InitPatternTables()
{
    for (uint32_t key = 0; key < 512; ++key)
        for (int i = 0; i < 4; ++i)
        {
            const uint32_t code = key & 255;
            const uint32_t edge = key & 256;
            const int v = CellOf(code, i);
            g_update[0][i][key] = static_cast<uint16_t>(edge | (v == 1 || v == 2 ? WithCell(code, i, 3) : 0));
            for (int c = 1; c <= 2; ++c)
                g_update[c][i][key] = static_cast<uint16_t>(edge | (v == 3 ? WithCell(code, i, 3 - c) : 0));
        }
    g_tablesReady = true;
    return true;
}

PatternObserver::PatternObserver(GoBoard& board) : StoneObserver(board)
{
    // Boards built by tests or tools before start-up ran still get working codes.
    if (!g_tablesReady)
        InitPatternTables();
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
}

void PatternObserver::Update(int p, int colour)
{
    // The squares at p, p - 1, p - 20 and p - 21 hold p as cell 0, 1, 2 and 3.
    uint16_t* keys = m_keys + KEY_BIAS + p;
    const uint16_t(&update)[4][512] = g_update[colour];
    keys[0] = update[0][keys[0]];
    keys[-1] = update[1][keys[-1]];
    keys[-20] = update[2][keys[-20]];
    keys[-21] = update[3][keys[-21]];
}

void PatternObserver::StoneAdded(int p, int colour)
{
    Update(p, colour);
}

void PatternObserver::StoneRemoved(int p, int /*colour*/)
{
    Update(p, EMPTY);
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
