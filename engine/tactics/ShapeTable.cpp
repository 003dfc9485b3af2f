// ShapeTable: registering kinds in normal form, filing pattern words, matching and collecting.
#include "engine/tactics/ShapeTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"
#include "engine/tactics/PatternObserver.h"
#include "foundation/Failure.h"

namespace {

// The cells of a kind turned into orientation k and colour c, as the ascending list of
// (row, column, value) relative to the smallest row and column of all turned squares.
std::vector<uint32_t> NormalForm(const Shape& kind, int k, int c)
{
    struct Cell
    {
        int x, y;
        uint32_t v;
    };
    std::vector<Cell> cells;
    int minX = 1 << 20;
    int minY = 1 << 20;
    for (uint32_t w : kind.PatternWords())
    {
        const uint32_t t = TurnPatternWord(w, k, c);
        for (int j = 0; j < 4; ++j)
        {
            const int x = PatternColumn(t) + (j & 1);
            const int y = PatternRow(t) + (j >> 1);
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            const uint32_t v = (t >> (2 * j)) & 3;
            if (v)
                cells.push_back({x, y, v});
        }
    }
    std::vector<uint32_t> form;
    for (const Cell& cell : cells)
        form.push_back(static_cast<uint32_t>(cell.y - minY) << 24 | static_cast<uint32_t>(cell.x - minX) << 16 |
                       cell.v);
    std::sort(form.begin(), form.end());
    form.erase(std::unique(form.begin(), form.end()), form.end());
    return form;
}

} // namespace

ShapeTable::ShapeTable(const PatternObserver& patterns) : m_patterns(patterns)
{
    std::memset(m_otherWords, 0, sizeof(m_otherWords));
}

ShapeTable::~ShapeTable() = default;

void ShapeTable::Clear()
{
    for (CellList& list : m_entries)
        list.Clear();
    for (std::unique_ptr<Shape>& p : m_prototypes)
        p.reset();
    std::memset(m_otherWords, 0, sizeof(m_otherWords));
    m_variantCount = 0;
}

bool ShapeTable::AddShapeKind(const Shape& kind)
{
    if (kind.PatternWords().HasAtLeast(3))
    {
        ReportFailure(false, "ShapeObserver::AddShapeKind", __FILE__, __LINE__);
        return false;
    }
    std::vector<uint32_t> forms[16];
    for (int c = 1; c <= 2; ++c)
        for (int k = 0; k < 8; ++k)
        {
            const int slot = k + 8 * (c - 1);
            forms[slot] = NormalForm(kind, k, c);
            bool seen = false;
            for (int s = 0; s < slot && !seen; ++s)
                seen = forms[s] == forms[slot];
            if (seen)
                continue;
            if (m_variantCount + 1 >= PROTOTYPES)
            {
                ReportFailure(false, "ShapeObserver::AddShapeKind", __FILE__, __LINE__);
                return false;
            }
            const int v = ++m_variantCount;
            m_prototypes[v] = kind.Clone();
            Shape& prototype = *m_prototypes[v];
            prototype.Orient(k, c);
            uint32_t i = 0;
            for (uint32_t w : prototype.PatternWords())
                AddPatternEntry(2 * static_cast<uint32_t>(v) + i++, w);
            if (prototype.PatternWords().HasAtLeast(2))
            {
                m_otherWords[2 * v] = prototype.PatternWords().Nth(2);
                m_otherWords[2 * v + 1] = prototype.PatternWords().Nth(1);
            }
        }
    return true;
}

void ShapeTable::AddPatternEntry(uint32_t wordNumber, uint32_t word)
{
    const uint32_t entry = wordNumber | (word & 0xFFFF0000);
    const uint32_t code = word & 0xFF;
    const bool edge = (word & 0x100) != 0;
    const uint32_t mask = PatternMask(code) & 0xFF;
    if (mask == 255)
    {
        m_entries[code + 256].Append(entry);
        if (!edge)
            m_entries[code].Append(entry);
        return;
    }
    for (uint32_t s = 0; s < 256; ++s)
    {
        if ((PatternMask(s) & 0xFF) != 255 || (s & mask) != code)
            continue;
        m_entries[s + 256].Append(entry);
        if (!edge)
            m_entries[s].Append(entry);
    }
}

int ShapeTable::PointAt(int a, int x, int y) const
{
    const int n = m_patterns.Board().Size();
    const int column = PointColumn(a) + x;
    const int row = PointRow(a) + y;
    if (column < 1 || column > n || row < 1 || row > n)
        return 0;
    return MakePoint(column, row);
}

bool ShapeTable::TestPatternWord(int a, uint32_t w) const
{
    const int r = PointAt(a, PatternColumn(w), PatternRow(w));
    if (r == 0)
        return false;
    const uint32_t low = w & 0xFFFF;
    return (m_patterns.SquareKey(r) & (PatternMask(w & 0xFF) | low)) == low;
}

bool ShapeTable::MatchesShape(int a, int v) const
{
    const Shape& shape = *m_prototypes[v];
    if (shape.RequiredLine() != 0 &&
        GoBoardConst::Get(m_patterns.Board().Size()).MinLine(a) != shape.RequiredLine())
        return false;
    for (uint32_t w : shape.PatternWords())
        if (!TestPatternWord(a, w))
            return false;
    return true;
}

bool ShapeTable::TestShape(int a, int v) const
{
    return m_prototypes[v]->IsIntact(m_patterns.Board(), a);
}

void ShapeTable::CollectShapesAtPoints(const CellList& points, std::vector<uint32_t>& out) const
{
    out.clear();
    for (uint32_t p : points)
        CollectShapesAtPoint(static_cast<int>(p), out);
}

void ShapeTable::CollectShapesAtPoolPoints(const TrailPool& pool, const PoolListData& points,
                                           std::vector<uint32_t>& out) const
{
    out.clear();
    for (int i = 0; i < points.count; ++i)
        CollectShapesAtPoint(static_cast<int>(pool.At(points, i)), out);
}

void ShapeTable::CollectShapesAtPoint(int p, std::vector<uint32_t>& out) const
{
    const int n = m_patterns.Board().Size();
    const int column = PointColumn(p);
    const int row = PointRow(p);
    if (column < n && row < n)
        CollectShapesOfSquare(p, out);
    if (column < n && row >= 2)
        CollectShapesOfSquare(p - 20, out);
    if (column >= 2 && row < n)
        CollectShapesOfSquare(p - 1, out);
    if (column >= 2 && row >= 2)
        CollectShapesOfSquare(p - 21, out);
}

void ShapeTable::CollectShapesOfSquare(int q, std::vector<uint32_t>& out) const
{
    const int n = m_patterns.Board().Size();
    for (uint32_t e : m_entries[m_patterns.SquareKey(q)])
    {
        const uint32_t number = e & 0xFFFF;
        const int v = static_cast<int>(number / 2);
        const int a = PointAt(q, -PatternColumn(e), -PatternRow(e));
        if (a == 0)
            continue;
        const uint32_t other = m_otherWords[number];
        if ((other & 0xFFFF) != 0)
        {
            if (!TestPatternWord(a, other))
                continue;
            const int line = m_prototypes[v]->RequiredLine();
            if (line != 0 && GoBoardConst::Get(n).MinLine(a) != line)
                continue;
        }
        const uint32_t found = MakeFoundShape(v, a);
        if (std::find(out.begin(), out.end(), found) == out.end())
            out.push_back(found);
    }
}

void ShapeTable::KeyPointsOfShape(TrailPool& pool, int a, int v, PoolListData& out) const
{
    pool.Clear(out);
    for (uint32_t offset : m_prototypes[v]->CoveredCells())
        pool.Append(out, static_cast<uint32_t>(OffsetPoint(a, offset)));
}

void ShapeTable::StonesOfShape(TrailPool& pool, int a, int v, PoolListData& points, PoolListData& blocks) const
{
    pool.Clear(points);
    pool.Clear(blocks);
    const GoBoard& board = m_patterns.Board();
    for (uint32_t offset : m_prototypes[v]->MemberPoints())
    {
        const int r = PointAt(a, OffsetColumn(offset), OffsetRow(offset));
        if (r == 0)
            continue;
        pool.Append(points, static_cast<uint32_t>(r));
        if (board.IsOccupied(r))
            pool.Include(blocks, static_cast<uint32_t>(board.AnchorQuiet(r)));
    }
}
