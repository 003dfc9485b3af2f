// Territory sets and their scores.
#include "board/TerritorySets.h"

#include "board/BoardContext.h"

#include <initializer_list>

namespace {

// weight x count, the count taken as a whole dyadic number.
int32_t Weighted(int32_t weight, int count)
{
    return Q_multiply(weight, Q_from_integer(count));
}

}  // namespace

// With restrict fewer points are left out: only those of set 3 that are also in set 6.
PointSet TerritorySets::Excluded(bool restrict) const
{
    return restrict ? PointSet::Intersection(m_sets[3], m_sets[6]) : m_sets[3];
}

// Adds up the terms in fixed point, Black's plus and White's minus. A territory point in set 2
// earns w1 instead of a whole point: with 50 black points, 6 of them in set 2, and 40 white, 2 of
// them in set 2, the first term is 44 - 38 = 6 points plus 4 times w1.
int32_t TerritorySets::Score(int32_t w1, int32_t w2, int32_t w4, int* outCount, bool restrict) const
{
    const PointSet excluded = Excluded(restrict);
    const PointSet black = PointSet::Minus(m_sets[0], excluded);
    const PointSet white = PointSet::Minus(m_sets[1], excluded);
    const int nB = black.Count();
    const int cB = black.CountIntersection(m_sets[2]);
    const int nW = white.Count();
    const int cW = white.CountIntersection(m_sets[2]);
    int32_t score = Q_subtract(Q_add(Q_from_integer(nB - cB - nW + cW), Weighted(w1, cB)), Weighted(w1, cW));
    if (w2 != 0)
        score = Q_add(score, Weighted(w2, m_sets[11].Count() - m_sets[12].Count()));
    if (outCount)
        *outCount = 0;
    const PointSet territory = PointSet::Union(m_sets[0], m_sets[1]);
    if (w4 != 0 || outCount)
    {
        // The zone is what two rounds of Grow reach from territory outside set 3. Taking territory
        // away after the first round makes the second start from points outside it. The whole of
        // set 3 is used here, whatever restrict says.
        PointSet zone = PointSet::Minus(territory, m_sets[3]);
        zone.Grow();
        zone.Subtract(territory);
        zone.Grow();
        zone.Subtract(territory);
        // The same two rounds, started from one colour's points in set 3. The last Subtract can be
        // left out, because the zone holds no territory.
        auto near = [&](const PointSet& own) {
            PointSet g = PointSet::Intersection(own, m_sets[3]);
            g.Grow();
            g.Subtract(territory);
            g.Grow();
            return g.CountIntersection(zone);
        };
        const int kB = near(m_sets[0]);
        const int kW = near(m_sets[1]);
        // A point near both colours is counted twice here, while its two w4 terms cancel in the
        // score.
        if (outCount)
            *outCount += kB + kW;
        score = Q_add(Q_subtract(score, Weighted(w4, kB)), Weighted(w4, kW));
    }
    // This term and the next read sets 0 and 1 in full, so points excluded above still add their
    // fractions.
    score = Q_add(score, Weighted(Q_QUARTER, m_sets[15].CountIntersection(m_sets[0]) -
                                                 m_sets[15].CountIntersection(m_sets[1])));
    score = Q_add(score, Weighted(Q_THIRD, m_sets[4].CountIntersection(territory) -
                                               m_sets[5].CountIntersection(territory)));
    return Q_add(Q_from_sixteenths(m_base), score);
}

// Shifts a score by whole points. Territory of either colour in set 10 adds one and in set 9 takes
// one off: extraPoints 1, two black points in set 10 and one white point in set 9 give 1 + 2 - 1 =
// 2 points more.
int32_t TerritorySets::ScoreAdjustment(int32_t score, int extraPoints, bool restrict) const
{
    const PointSet excluded = Excluded(restrict);
    const PointSet black = PointSet::Minus(m_sets[0], excluded);
    const PointSet white = PointSet::Minus(m_sets[1], excluded);
    int bands = black.CountIntersection(m_sets[10]) - black.CountIntersection(m_sets[9]) +
                white.CountIntersection(m_sets[10]) - white.CountIntersection(m_sets[9]);
    return score + (extraPoints + bands) * SCORE_ONE;
}

int32_t TerritorySets::TerritoryBalance(int colour, int n) const
{
    if (n == 0)
        n = CurrentBoardSize();
    PointSet own = m_sets[colour == 1 ? 0 : 1];
    for (int k : {3, 2, 8, 4, 5})
        own.Subtract(m_sets[k]);
    // Every point that is not the colour's own goes to the opponent: own - (n * n - own). With 200
    // own points on a 19 board that is 400 - 361 = 39.
    int32_t points = 2 * own.Count() - n * n;
    // The base is in sixteenths, and 1 << 14 is a sixteenth of SCORE_ONE. It is added from Black's
    // side for both colours.
    return (colour == 1 ? points : -points) * SCORE_ONE + m_base * (1 << 14);
}

// The base and sets 6 to 10, 13 and 16 are not compared, so equal estimates may still differ in
// those.
bool TerritorySets::SameEstimate(const TerritorySets& other) const
{
    for (int k : {0, 1, 2, 3, 4, 5, 11, 12, 14, 15})
        if (m_sets[k] != other.m_sets[k])
            return false;
    return true;
}

// True when the colour holds here at least the points it holds in other and the opponent holds no
// point beyond those in other. This is a partial order: two estimates can each fail against the
// other.
bool TerritorySets::IsNoWorseFor(const TerritorySets& other, int colour) const
{
    const int own = colour == 1 ? 0 : 1;
    const int opp = 1 - own;
    PointSet ownThis = PointSet::Minus(m_sets[own], m_sets[3]);
    PointSet oppThis = PointSet::Minus(m_sets[opp], m_sets[3]);
    PointSet ownOther = PointSet::Minus(other.m_sets[own], other.m_sets[3]);
    PointSet oppOther = PointSet::Minus(other.m_sets[opp], other.m_sets[3]);
    if (!ownThis.ContainsAll(ownOther) || !oppOther.ContainsAll(oppThis))
        return false;
    // The second test is needed because a point held in both estimates may lie in set 2 in this
    // one only, which the first test does not see.
    ownThis.Subtract(m_sets[2]);
    oppThis.Subtract(m_sets[2]);
    ownOther.Subtract(other.m_sets[2]);
    oppOther.Subtract(other.m_sets[2]);
    return ownThis.ContainsAll(ownOther) && oppOther.ContainsAll(oppThis);
}

void TerritorySets::SettledPoints(PointSet& out) const
{
    // out is overwritten before the other sets are read, so it must not be one of the sets
    // subtracted below.
    out = PointSet::Union(m_sets[0], m_sets[1]);
    for (int k : {2, 3, 4, 5, 11, 12, 14})
        out.Subtract(m_sets[k]);
}

// Sets 9, 10 and 16 and the base are not touched and stay this object's own.
void TerritorySets::MaskedAssign(const TerritorySets& source, const PointSet& area)
{
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15})
        m_sets[k].MaskedAssign(source.m_sets[k], area);
}

void TerritorySets::Swap(TerritorySets& other)
{
    int32_t base = m_base;
    m_base = other.m_base;
    other.m_base = base;
    for (int k = 0; k < SETS; ++k)
        m_sets[k].Swap(other.m_sets[k]);
}

// Copies first and then swaps, so other keeps its contents and the old sets go away with the copy.
void TerritorySets::SetFrom(const TerritorySets& other)
{
    TerritorySets copy(other);
    Swap(copy);
}

void TerritorySets::ClearSets()
{
    for (PointSet& set : m_sets)
        set.Clear();
}

bool TerritorySets::HasGroupPoints() const
{
    // The pair GroupStones is sets 0 and 1, the same two that Score counts as territory.
    return Set(GroupStones, BLACK).NotEmpty() || Set(GroupStones, WHITE).NotEmpty();
}
