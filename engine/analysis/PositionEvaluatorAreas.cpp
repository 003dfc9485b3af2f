// The evaluator's region and its early passes: resetting the marks, fixing the region's stones,
// the life areas, the expendable stones and the area marks with the distance rings.
#include "engine/analysis/PositionEvaluator.h"

#include "board/GoBoardConst.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/tactics/LifeArea.h"

namespace {

// At least this many points before a region can hold open space.
constexpr int MinOpenRegion = 8;

uint32_t RegionMark(int colours)
{
    return static_cast<uint32_t>(colours) << EvalMark::RegionShift;
}

int RegionOf(const GoBoard& board, int p)
{
    return static_cast<int>(board.GetStateBits(p, EvalMark::Region) >> EvalMark::RegionShift);
}

// The colour of the owner bit, 0 for none.
int OwnerOf(const GoBoard& board, int p)
{
    const uint32_t owner = board.GetStateBits(p, EvalMark::Owner);
    return owner == EvalMark::BlackOwner ? BLACK : owner == EvalMark::WhiteOwner ? WHITE : 0;
}

} // namespace

bool PositionEvaluator::SetAreaRegion(const AreaRegion& region)
{
    m_region = region;
    ResetMarks();
    m_fixedBalance = MarkFixedStones();
    m_influenceStale = HasOpenSpace();
    return m_influenceStale;
}

void PositionEvaluator::ResetMarks()
{
    MivoBoard& board = *m_board;
    for (PointSetIterator it(PointSet::AllPoints(board.Size())); it.NotDone(); ++it)
        board.ClearStateBits(*it, EvalMark::All);
    CellList anchors;
    board.AllBlocks(anchors);
    for (uint32_t anchor : anchors)
        board.ClearBlockFlags(static_cast<int>(anchor), EvalBlockFlag::All);
    m_groups.Clear();
    m_decided.Clear();
}

int PositionEvaluator::MarkFixedStones()
{
    MivoBoard& board = *m_board;
    const uint32_t settledPoint = EvalMark::Owner | EvalMark::Region | EvalMark::Settled;
    for (int c : {BLACK, WHITE})
        for (PointSetIterator it(m_region.fixed[c]); it.NotDone(); ++it)
        {
            const int p = *it;
            if (board.IsOccupied(p))
                board.SetBlockFlags(p, EvalBlockFlag::Settled);
            board.ReplaceStateBits(p, settledPoint, OwnerMark(c) | RegionMark(c) | EvalMark::Settled);
        }

    // Stones of the area in a block with a fixed stone are fixed with it.
    int count[3] = {0, 0, 0};
    PointSet moved;
    for (int c : {BLACK, WHITE})
        for (PointSetIterator it(PointSet::Intersection(m_region.area, board.Stones(c))); it.NotDone(); ++it)
        {
            const int p = *it;
            if (!board.HasBlockFlags(p, EvalBlockFlag::Settled))
                continue;
            board.ReplaceStateBits(p, settledPoint, OwnerMark(c) | RegionMark(c) | EvalMark::Settled);
            m_region.fixed[c].Add(p);
            ++count[c];
            moved.Add(p);
        }
    m_region.area.Subtract(moved);
    return count[BLACK] - count[WHITE];
}

bool PositionEvaluator::HasOpenSpace() const
{
    if (m_region.area.HasAtMost(MinOpenRegion - 1))
        return false;
    const MivoBoard& board = *m_board;
    auto open = [&](int p) { return board.IsOnBoard(p) && board.NumNeighbours(p, EMPTY) == 4; };
    for (PointSetIterator it(PointSet::Intersection(m_region.area, board.EmptyPoints())); it.NotDone(); ++it)
        if (open(*it) && (open(*it + 1) || open(*it + 20)))
            return true;
    return false;
}

bool PositionEvaluator::IsOpenBoard(const PointSet& set) const
{
    const GoBoardConst& geometry = GoBoardConst::Get(m_board->Size());
    static constexpr int Reach[] = {-40, -21, -20, -19, -2, -1, 1, 2, 19, 20, 21, 40};
    for (PointSetIterator it(set); it.NotDone(); ++it)
    {
        const int p = *it;
        if (geometry.MinLine(p) < 3)
            continue;
        bool open = true;
        for (int d : Reach)
            open = open && set.Contains(p + d);
        if (open)
            return true;
    }
    return false;
}

void PositionEvaluator::RefreshInfluence()
{
    if (m_influenceStale)
        m_influence.Compute();
}

void PositionEvaluator::MarkLifeAreas()
{
    MivoBoard& board = *m_board;
    m_decided = m_region.extra;
    CellList anchors;
    board.BlocksInSet(m_region.area, anchors);
    for (uint32_t anchor : anchors)
    {
        const int p = static_cast<int>(anchor);
        if (!m_region.area.Contains(p) || board.HasBlockFlags(p, EvalBlockFlag::Settled))
            continue;
        CellList safeBlocks, areaPoints;
        if (!FindLifeArea(board, p, &safeBlocks, &areaPoints))
            continue;
        const int colour = board.GetColour(p);
        CellList chainBlocks;
        board.ChainBlocksOf(safeBlocks, chainBlocks);
        for (uint32_t block : chainBlocks)
        {
            board.SetBlockFlags(static_cast<int>(block), EvalBlockFlag::Settled);
            board.AddStonesToSet(static_cast<int>(block), m_decided[colour]);
        }
        for (uint32_t point : areaPoints)
        {
            const int q = static_cast<int>(point);
            m_decided[colour].Add(q);
            if (board.GetColour(q) == Opponent(colour))
                board.SetBlockFlags(q, EvalBlockFlag::Dead);
            else
                board.SetStateBits(q, EvalMark::Settled);
        }
    }
}

bool PositionEvaluator::IsExpendableStone(int p) const
{
    MivoBoard& board = *m_board;
    if (!board.IsSingleStone(p))
        return false;
    const int liberties = board.NumLiberties(p);
    if (liberties < 2 || liberties > 3)
        return false;
    const int colour = board.GetColour(p);
    if (board.NumNeighbours(p, Opponent(colour)) == 0 || board.HasAdjacentBlockMaxLib(p, 2))
        return false;
    NeighbourBlockList adjacent;
    board.AdjacentBlocks(p, adjacent);
    bool strongNeighbour = false;
    for (int i = 0; i < adjacent.count; ++i)
        strongNeighbour = strongNeighbour || board.NumLiberties(adjacent.anchors[i]) >= 3;
    if (!strongNeighbour)
        return false;
    // A liberty shared with more of its own stones would make the stone part of a shape.
    bool shaped = false;
    board.ForEachLiberty(p, [&](int liberty) { shaped = shaped || board.NumNeighbours8(liberty, colour) >= 2; });
    return !shaped;
}

void PositionEvaluator::MarkExpendableStones()
{
    MivoBoard& board = *m_board;
    CellList anchors;
    board.BlocksInSet(m_region.area, anchors, 3);
    for (uint32_t anchor : anchors)
    {
        const int p = static_cast<int>(anchor);
        if (m_region.area.Contains(p) && IsExpendableStone(p))
            board.SetBlockFlags(p, EvalBlockFlag::Weak);
    }
}

void PositionEvaluator::MarkAreas()
{
    MivoBoard& board = *m_board;
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    const PointSet& onBoard = PointSet::AllPoints(board.Size());

    // 1. Every point learns which colours surround its empty region; owned points take their owner.
    PointSet unowned;
    for (PointSetIterator q(onBoard); q.NotDone(); ++q)
        if (board.LacksStateBits(*q, EvalMark::Owner))
            unowned.Add(*q);
    for (PointSetIterator it(m_region.area); it.NotDone(); ++it)
    {
        const int p = *it;
        if (RegionOf(board, p) != 0)
            continue;
        if (const int owner = OwnerOf(board, p))
        {
            board.ReplaceStateBits(p, EvalMark::Region, RegionMark(owner));
            continue;
        }
        PointSet component;
        unowned.ConnectedComponent(p, component);
        PointSet border;
        component.Border(border);
        int colours = 0;
        for (PointSetIterator q(border); q.NotDone(); ++q)
            colours |= OwnerOf(board, *q);
        const int value = (colours == BLACK || colours == WHITE) && !IsOpenBoard(component) ? colours : 3;
        for (PointSetIterator q(component); q.NotDone(); ++q)
            board.ReplaceStateBits(*q, EvalMark::Region, RegionMark(value));
    }

    // 2. A tentative claim at the edge of its region: the region it reaches is walked.
    for (PointSetIterator it(m_region.area); it.NotDone(); ++it)
    {
        const int p = *it;
        const int r = RegionOf(board, p);
        if ((r != BLACK && r != WHITE) || OwnerOf(board, p) == 0 || board.LacksStateBits(p, EvalMark::Tentative)
            || !board.LacksStateBits(p, EvalMark::Walked))
            continue;
        bool atEdge = false;
        for (const uint16_t* q = geometry.neighbours4[p]; *q; ++q)
            atEdge = atEdge || RegionOf(board, *q) != r;
        if (!atEdge)
            continue;
        PointSet walked;
        walked.Add(p);
        int stack[POINT_ARRAY_SIZE];
        int top = 0;
        stack[top++] = p;
        while (top > 0)
        {
            const int x = stack[--top];
            board.SetStateBits(x, EvalMark::Walked);
            for (const uint16_t* q = geometry.neighbours4[x]; *q; ++q)
            {
                const bool firmClaim = !board.LacksStateBits(*q, OwnerMark(r)) && board.LacksStateBits(*q, EvalMark::Tentative);
                if (!walked.Contains(*q) && RegionOf(board, *q) == r && !firmClaim)
                {
                    walked.Add(*q);
                    stack[top++] = *q;
                }
            }
        }
    }

    MarkEdgePairs();

    // 4. Decided stones and points belong to their colour's region.
    for (int c : {BLACK, WHITE})
        for (PointSetIterator it(m_decided[c]); it.NotDone(); ++it)
            board.SetStateBits(*it, RegionMark(c));

    m_distances.Compute();
}

// A claim on the first two lines next to an opponent's region along the edge leaves the edge
// points beyond it open to both colours: the opponent can still slide in there.
void PositionEvaluator::MarkEdgePairs()
{
    MivoBoard& board = *m_board;
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    auto emptyOnBoard = [&](int p) { return p >= 1 && p <= MAX_POINT && board.IsOnBoard(p) && board.IsEmpty(p); };
    for (PointSetIterator it(PointSet::Intersection(m_region.area, geometry.lineSets[0])); it.NotDone(); ++it)
    {
        const int q = *it;
        const int inward = geometry.TowardsCentre(q);
        const int q1 = q + inward;
        const int q2 = q1 + inward;
        if (!board.IsOnBoard(q1) || !board.IsOnBoard(q2))
            continue;
        bool ownedStone = false;
        for (int x : {q, q1, q2})
            ownedStone = ownedStone || (board.IsOccupied(x) && OwnerOf(board, x) != 0);
        const int owners = OwnerOf(board, q) | OwnerOf(board, q1);
        if (!ownedStone || (owners != BLACK && owners != WHITE))
            continue;
        const int other = Opponent(owners);
        for (int k = 0; k < 2; ++k)
        {
            const int d = geometry.SideDirection(q, k);
            if (!emptyOnBoard(q + d) || !emptyOnBoard(q1 + d) || !emptyOnBoard(q + 2 * d) || !emptyOnBoard(q1 + 2 * d))
                continue;
            auto otherRegionOnly = [&](int x) { return RegionOf(board, x) == other; };
            if (!otherRegionOnly(q + 2 * d) || !otherRegionOnly(q1 + 2 * d) || board.NumNeighbours(q1 + 2 * d, other) >= 2)
                continue;
            const bool stoneAtEdge = board.IsOccupied(q) || board.IsOccupied(q1);
            if (stoneAtEdge || (emptyOnBoard(q2 + d) && emptyOnBoard(q2 + 2 * d)))
                for (int x : {q + 2 * d, q1 + 2 * d})
                    board.ReplaceStateBits(x, EvalMark::Region, RegionMark(3));
        }
    }
}
