/*
 * Walks outward from each colour's living stones in four rings and derives from the two results
 * which points are disputed, held by one colour or neutral. The constructor runs Compute, which
 * reads stones, claims and dead flags from the board, so it has to run again once any of these
 * change. Assignment goes through Swap, which exchanges the sets but leaves each map tied to its
 * own board.
 */
#include "engine/analysis/DistanceMap.h"

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"
#include "engine/analysis/EvaluationMarks.h"

#include <utility>

DistanceMap::DistanceMap(const GoBoard& board) : m_board(&board)
{
    Compute();
}

DistanceMap& DistanceMap::operator=(const DistanceMap& other)
{
    // The copy is complete before anything here changes, so assigning a map to itself works.
    DistanceMap copy(other);
    Swap(copy);
    return *this;
}

void DistanceMap::Swap(DistanceMap& other)
{
    for (int k = 0; k < NumLevels; ++k)
        m_levels[k].Swap(other.m_levels[k]);
    std::swap(m_contested, other.m_contested);
    std::swap(m_farFromBoth, other.m_farFromBoth);
    std::swap(m_neutral, other.m_neutral);
}

void DistanceMap::Compute()
{
    const GoBoard& board = *m_board;
    const int n = board.Size();
    const PointSet& onBoard = PointSet::AllPoints(n);

    PointSetPair claimed;
    const PointSet securePoints = board.PointsWithStateBits(EvalMark::Secure);
    // The secure bit alone names no colour, so a claim needs the owner bit as well.
    for (int c = BLACK; c <= WHITE; ++c)
        claimed[c] = PointSet::Intersection(securePoints, board.PointsWithStateBits(OwnerMark(c)));
    const PointSet dead = board.StonesWithBlockFlags(EvalBlockFlag::Dead);

    for (int c = BLACK; c <= WHITE; ++c)
    {
        PointSet reached = PointSet::Minus(board.Stones(c), dead);
        const PointSet walkable = PointSet::Minus(board.EmptyPoints(), claimed[Opponent(c)]);
        for (int ring = Ring1; ring <= Ring4; ++ring)
        {
            // Each call extends reached by one step and leaves just the new points in the ring, so
            // the rings are disjoint and must be filled in order.
            reached.GrowBorderWithin(walkable, m_levels[ring][c]);
        }
        // Beyond also takes in the opponent's stones and the colour's own dead stones, however
        // close, because the walk covers empty points only.
        m_levels[Beyond][c] = PointSet::Minus(onBoard, reached);
        m_levels[Near][c] = PointSet::Union(m_levels[Ring1][c], m_levels[Ring2][c]);
        m_levels[Ring2Or3][c] = PointSet::Union(m_levels[Ring2][c], m_levels[Ring3][c]);
        m_levels[Ring3Or4][c] = PointSet::Union(m_levels[Ring3][c], m_levels[Ring4][c]);
        m_levels[FarOrRing4][c] = PointSet::Union(m_levels[Ring4][c], m_levels[Beyond][c]);
    }

    m_farFromBoth = PointSet::Intersection(m_levels[Beyond][BLACK], m_levels[Beyond][WHITE]);
    // Distances that differ by at most one are contested: 2 and 3 meet in Ring2Or3, while 1 and 3
    // share no band and leave the point to the nearer colour.
    m_contested = PointSet::Intersection(m_levels[Near][BLACK], m_levels[Near][WHITE]);
    m_contested |= PointSet::Intersection(m_levels[Ring2Or3][BLACK], m_levels[Ring2Or3][WHITE]);
    m_contested |= PointSet::Intersection(m_levels[Ring3Or4][BLACK], m_levels[Ring3Or4][WHITE]);

    for (int c = BLACK; c <= WHITE; ++c)
    {
        const int opp = Opponent(c);
        PointSet own = PointSet::Union(m_levels[Near][c], m_levels[Ring3Or4][c]);
        own.Intersect(PointSet::Union(m_levels[Ring3Or4][opp], m_levels[Beyond][opp]));
        own.Subtract(m_contested);
        m_levels[Own][c] = own;
    }

    m_neutral = m_farFromBoth;
    m_neutral |= PointSet::Intersection(m_levels[Ring4][BLACK], m_levels[Beyond][WHITE]);
    m_neutral |= PointSet::Intersection(m_levels[Ring4][WHITE], m_levels[Beyond][BLACK]);
    // The first line is no open neutral ground by itself; the zone may grow onto it.
    m_neutral.Subtract(GoBoardConst::Get(n).lineSets[0]);
    // Growth may pass through points three or four steps from both colours. These are contested
    // too, so the two sets can overlap.
    PointSet mask = m_neutral;
    mask |= PointSet::Intersection(m_levels[Ring3Or4][BLACK], m_levels[Ring3Or4][WHITE]);
    for (;;)
    {
        PointSet added;
        m_neutral.GrowBorderWithin(mask, added);
        if (added.IsEmpty())
            break;
        m_neutral |= added;
    }
}

// Occupied points give 5, even a living stone of the colour itself, since the rings hold empty
// points only.
int DistanceMap::DistanceLevel(int p, int colour) const
{
    if (m_levels[Near][colour].Contains(p))
        return m_levels[Ring1][colour].Contains(p) ? 1 : 2;
    if (!m_levels[Ring3Or4][colour].Contains(p))
        return 5;
    return m_levels[Ring3][colour].Contains(p) ? 3 : 4;
}
