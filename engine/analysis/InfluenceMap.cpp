/*
 * Spreads influence from the stones over the board and answers questions about the result. Four
 * sweeps, one from each corner, carry each colour's influence row by row into m_directional;
 * Compute then merges the four directions into one value from 0 to 1 per point and colour in
 * m_influence. The queries compare those values, or the signed difference between the colours,
 * with the INFLU weights. The weights must therefore be registered before a map is built, and both
 * arrays are indexed by colour - 1.
 */
#include "engine/analysis/InfluenceMap.h"

#include <algorithm>
#include <cstring>

#include "board/BoardContext.h"
#include "board/GoBoard.h"
#include "board/GoBoardConst.h"
#include "board/Symmetry.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/tactics/NamedWeights.h"

using W = InfluWeights;

int W::START_INFLU, W::MinInfluence, W::MinNeighborInfluence, W::MinAverageInfluence, W::MinStrongInfluence,
    W::MinStrongNbInfluence, W::MaxOppInfluence, W::MinimumPropagate, W::InfluAdjOppFactor, W::InfluDiagonal,
    W::InfluStraight, W::InfluAllThree, W::InfluTwoDiags, W::InfluDiagStraight, W::InfluStraightOnly,
    W::InfluOneDiagOnly, W::InfluConnectBonus, W::InfluWeakerFactor, W::MinAverageStrongInfluence, W::MinOwnEnough,
    W::MaxOppEnough, W::MinOwnDominant, W::MaxOppDominant, W::InfluOnlyTwoLibs, W::InfluOnlyThreeLibs,
    W::InfluOppStone, W::InfluOppTwoLibs, W::InfluLine1Factor, W::InfluLine2Factor, W::InfluLine3Factor,
    W::InfluLine4Factor, W::InfluLine5Factor, W::InfluLine6Factor, W::MinLine3Influ, W::MinLine2Influ,
    W::MinLine3StrongInflu, W::MinLine2StrongInflu, W::END_INFLU;

// The chain stops at the first call that returns false, so the order of opening, registering and
// closing the block has to stay.
bool InitInfluence()
{
    return StartWeightBlock(W::START_INFLU, "INFLU")
        && RegisterWeight(W::MinInfluence, "MinInfluence", 0.45)
        && RegisterWeight(W::MinNeighborInfluence, "MinNeighborInfluence", 0.37)
        && RegisterWeight(W::MinAverageInfluence, "MinAverageInfluence", 0.45)
        && RegisterWeight(W::MinStrongInfluence, "MinStrongInfluence", 0.95)
        && RegisterWeight(W::MinStrongNbInfluence, "MinStrongNbInfluence", 0.7)
        && RegisterWeight(W::MaxOppInfluence, "MaxOppInfluence", 0.71)
        && RegisterWeight(W::MinimumPropagate, "MinimumPropagate", 0.06)
        && RegisterWeight(W::InfluAdjOppFactor, "InfluAdjOppFactor", 0.38)
        && RegisterWeight(W::InfluDiagonal, "InfluDiagonal", 0.32)
        && RegisterWeight(W::InfluStraight, "InfluStraight", 0.91)
        && RegisterWeight(W::InfluAllThree, "InfluAllThree", 0.62)
        && RegisterWeight(W::InfluTwoDiags, "InfluTwoDiags", 0.68)
        && RegisterWeight(W::InfluDiagStraight, "InfluDiagStraight", 0.65)
        && RegisterWeight(W::InfluStraightOnly, "InfluStraightOnly", 0.4)
        && RegisterWeight(W::InfluOneDiagOnly, "InfluOneDiagOnly", 0.95)
        && RegisterWeight(W::InfluConnectBonus, "InfluConnectBonus", 0.84)
        && RegisterWeight(W::InfluWeakerFactor, "InfluWeakerFactor", 0.95)
        && RegisterWeight(W::MinAverageStrongInfluence, "MinAverageStrongInfluence", 0.89)
        && RegisterWeight(W::MinOwnEnough, "MinOwnEnough", 0.05)
        && RegisterWeight(W::MaxOppEnough, "MaxOppEnough", 0.48)
        && RegisterWeight(W::MinOwnDominant, "MinOwnDominant", 0.05)
        && RegisterWeight(W::MaxOppDominant, "MaxOppDominant", 0.0)
        && RegisterWeight(W::InfluOnlyTwoLibs, "InfluOnlyTwoLibs", 0.25)
        && RegisterWeight(W::InfluOnlyThreeLibs, "InfluOnlyThreeLibs", 0.8)
        && RegisterWeight(W::InfluOppStone, "InfluOppStone", 0.7)
        && RegisterWeight(W::InfluOppTwoLibs, "InfluOppTwoLibs", 0.45)
        && RegisterWeight(W::InfluLine1Factor, "InfluLine1Factor", 0.6)
        && RegisterWeight(W::InfluLine2Factor, "InfluLine2Factor", 0.52)
        && RegisterWeight(W::InfluLine3Factor, "InfluLine3Factor", 0.5)
        && RegisterWeight(W::InfluLine4Factor, "InfluLine4Factor", 0.5)
        && RegisterWeight(W::InfluLine5Factor, "InfluLine5Factor", 0.5)
        && RegisterWeight(W::InfluLine6Factor, "InfluLine6Factor", 0.49)
        && RegisterWeight(W::MinLine3Influ, "MinLine3Influ", 0.75)
        && RegisterWeight(W::MinLine2Influ, "MinLine2Influ", 0.85)
        && RegisterWeight(W::MinLine3StrongInflu, "MinLine3StrongInflu", 0.79)
        && RegisterWeight(W::MinLine2StrongInflu, "MinLine2StrongInflu", 0.99)
        && EndWeightBlock(W::END_INFLU, "INFLU");
}

namespace {

// The swept symmetries, one from each corner; the corner index is the sweep's direction.
constexpr int SweepSymmetries[4] = {0, 3, 5, 6};

double LineFactor(int line)
{
    static const int* const factors[6] = {&W::InfluLine1Factor, &W::InfluLine2Factor, &W::InfluLine3Factor,
                                          &W::InfluLine4Factor, &W::InfluLine5Factor, &W::InfluLine6Factor};
    return GetParam(*factors[std::clamp(line, 1, 6) - 1]);
}

} // namespace

// Keeps a pointer to the board, not a copy, and computes once. Later moves on the board do not
// change the values until Compute runs again.
InfluenceMap::InfluenceMap(const GoBoard& board) : m_board(&board)
{
    Compute();
}

// Copies the values but leaves m_board alone, so a later Compute would still read this map's own
// board. The self test is needed because memcpy must not be given overlapping memory.
InfluenceMap& InfluenceMap::operator=(const InfluenceMap& other)
{
    if (this != &other)
    {
        std::memcpy(m_influence, other.m_influence, sizeof m_influence);
        std::memcpy(m_directional, other.m_directional, sizeof m_directional);
    }
    return *this;
}

// Gives the influence at an empty point from the three points of the previous row, which must
// already hold their final values for this direction and colour. The side points lie in the same
// row and are looked at for their stones, not their values. The result is either 0 or between
// MinimumPropagate and 1.
double InfluenceMap::Sweep(int p, int behind, int diagonalA, int diagonalB, int sideA, int sideB, int direction,
                           int colour) const
{
    const GoBoard& board = *m_board;
    const int opp = Opponent(colour);
    const int index = colour - 1;
    // Point 0 stands for a place outside the board: it holds no stone and carries no influence.
    auto holds = [&](int q, int c) { return q != 0 && board.GetColour(q) == c; };
    auto value = [&](int q) { return q != 0 ? m_directional[q][direction][index] : 0.0; };

    double s = value(behind), a = value(diagonalA), b = value(diagonalB);
    // An opponent stone straight behind cuts a diagonal source that has an opponent stone
    // beside it.
    if (holds(behind, opp))
    {
        if (holds(sideA, opp))
            a = 0.0;
        if (holds(sideB, opp))
            b = 0.0;
    }
    // An opponent stone on the shoulder of our own stone weakens what passes it.
    if (holds(behind, colour) && board.NumNeighbours(p, EMPTY) >= 2)
    {
        // An opponent stone with fewer than three liberties takes off less, 0.45 instead of 0.7.
        // Two strong ones around a full source give 1.0 - 1.4 = -0.4, and the negative sum then
        // ends as 0 below.
        for (auto [diagonal, side] : {std::pair{diagonalA, sideA}, {diagonalB, sideB}})
            if (holds(diagonal, opp) && side != 0 && board.IsEmpty(side))
                s -= GetParam(board.NumLibertiesQuiet(diagonal) < 3 ? W::InfluOppTwoLibs : W::InfluOppStone);
    }

    // The second factor depends on which sources are present. A full source straight behind alone
    // gives 0.91 * 0.4 = 0.364; one full diagonal alone gives 0.16 * 2 * 0.95 = 0.304; all three
    // full give 1.23 * 0.62, about 0.76.
    double v = GetParam(W::InfluStraight) * s + GetParam(W::InfluDiagonal) * (a + b) / 2;
    if (v <= 0.0)
        return 0.0;
    const bool hasA = a != 0.0, hasS = s != 0.0, hasB = b != 0.0;
    if (hasS)
        v *= hasA && hasB ? GetParam(W::InfluAllThree) : hasA || hasB ? GetParam(W::InfluDiagStraight)
                                                                     : GetParam(W::InfluStraightOnly);
    else
        v *= hasA && hasB ? 2 * GetParam(W::InfluTwoDiags) : 2 * GetParam(W::InfluOneDiagOnly);

    if (v > 0.0)
    {
        const GoBoardConst& geometry = *CurrentBoardConst();
        // A sweep that runs along its edge loses more on the low lines.
        if (geometry.MinLine(p) == geometry.MinLine(behind))
            v *= 2 * LineFactor(geometry.MinLine(p));
        // The reduction applies once, however many opponent stones touch p. Stones flagged
        // NoInfluence do not count.
        for (const uint16_t* q = geometry.neighbours4[p]; q && *q; ++q)
            if (holds(*q, opp) && !board.HasBlockFlags(*q, EvalBlockFlag::NoInfluence))
            {
                v *= GetParam(W::InfluAdjOppFactor);
                break;
            }
    }
    // Small remainders become exactly 0, which matters because the source tests above and the
    // connection test in Compute ask whether a value differs from 0.
    if (v < GetParam(W::MinimumPropagate))
        return 0.0;
    return std::min(v, 1.0);
}

void InfluenceMap::Compute()
{
    const GoBoard& board = *m_board;
    // The sweeps skip opponent stones, flagged stones and the empty points of their first row, yet
    // later rows read those entries, so they have to start at 0.
    std::memset(m_influence, 0, sizeof m_influence);
    std::memset(m_directional, 0, sizeof m_directional);

    for (int symmetryIndex : SweepSymmetries)
    {
        BoardSymmetry symmetry;
        symmetry.Set(symmetryIndex);
        const SymmetryFrame frame(symmetry.word);
        const int direction = SymmetryCornerIndex[symmetryIndex];
        // The point at row r, column k of the sweep; 0 outside the board.
        auto at = [&](int r, int k) { return frame.Contains(r, k) ? frame.PointAt(r, k) : 0; };
        // Rows must be the outer of the two point loops, since Sweep reads the row behind. The
        // order within a row is free.
        for (int colour = BLACK; colour <= WHITE; ++colour)
            for (int r = frame.min1; r <= frame.max1; ++r)
                for (int k = frame.min2; k <= frame.max2; ++k)
                {
                    const int p = frame.PointAt(r, k);
                    double& value = m_directional[p][direction][colour - 1];
                    if (board.IsOccupied(p))
                    {
                        // Such a stone keeps the value 0 and so blocks the flow of this colour
                        // through its point.
                        if (board.GetColour(p) != colour || board.HasBlockFlags(p, EvalBlockFlag::NoInfluence))
                            continue;
                        const int liberties = board.NumLibertiesQuiet(p);
                        // Stones are sources whose strength depends on their liberties: 0.25 with
                        // two or fewer, 0.8 with three, full strength with more.
                        value = liberties <= 2   ? GetParam(W::InfluOnlyTwoLibs)
                                : liberties == 3 ? GetParam(W::InfluOnlyThreeLibs)
                                                 : 1.0;
                    }
                    else if (r > frame.min1)
                    {
                        // The first row has nothing behind it, so its empty points get no value
                        // from this corner. From the second row on, the point behind is always on
                        // the board.
                        value = Sweep(p, at(r - 1, k), at(r - 1, k - 1), at(r - 1, k + 1), at(r, k - 1),
                                      at(r, k + 1), direction, colour);
                    }
                }
    }

    const PointSet& onBoard = PointSet::AllPoints(board.Size());
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
    {
        if (!onBoard.Contains(p))
            continue;
        for (int index = 0; index < 2; ++index)
        {
            const double d0 = m_directional[p][0][index], d1 = m_directional[p][1][index];
            const double d2 = m_directional[p][2][index], d3 = m_directional[p][3][index];
            // Directions add up without passing 1: two of 0.3 give 1 - 0.7 * 0.7 = 0.51. If they
            // come from opposite corners, the bonus raises that to 0.51 * 1.84, about 0.94. Even a
            // stone with two liberties ends at 1, as four times 0.25 gives about 0.68 and the
            // bonus takes it past the cap.
            double v = 1 - (1 - d0) * (1 - d1) * (1 - d2) * (1 - d3);
            // Influence from both sides of an axis connects.
            if ((d0 > 0 && d3 > 0) || (d1 > 0 && d2 > 0))
                v += GetParam(W::InfluConnectBonus) * v;
            m_influence[p][index] = std::min(v, 1.0);
        }
    }
}

// Positive means Black and negative White. The weaker side is scaled down before it is subtracted:
// Black 0.6 against White 0.5 gives 0.6 - 0.95 * 0.5 = 0.125. Equal values give exactly 0, so
// HasNetInfluence is then false for both colours.
double InfluenceMap::NetInfluence(int p) const
{
    const double b = m_influence[p][0], w = m_influence[p][1];
    const double f = GetParam(W::InfluWeakerFactor);
    if (b > w)
        return b - f * w;
    if (b < w)
        return f * b - w;
    return 0.0;
}

bool InfluenceMap::HasNetInfluence(int p, int colour) const
{
    if (colour == BLACK)
        return NetInfluence(p) > 0;
    if (colour == WHITE)
        return NetInfluence(p) < 0;
    return false;
}

// Tests the point itself, then its neighbours one by one, then their sum. The outputs are written
// only when the result is true, so a caller must not read them after false.
bool InfluenceMap::IsInfluenceArea(int p, int& colour, bool& strong) const
{
    const GoBoardConst& geometry = *CurrentBoardConst();
    const double n = NetInfluence(p);
    // White's test is Black's on the negated values.
    const double sign = n >= GetParam(W::MinInfluence) ? 1.0 : n <= -GetParam(W::MinInfluence) ? -1.0 : 0.0;
    if (sign == 0.0)
        return false;
    bool isStrong = sign * n >= GetParam(W::MinStrongInfluence);
    double sum = 0.0;
    for (const uint16_t* q = geometry.neighbours4[p]; q && *q; ++q)
    {
        const double m = sign * NetInfluence(*q);
        // From the fourth line up a single weak neighbour rejects the point. Nearer the edge it
        // merely lowers the sum.
        if (m < GetParam(W::MinNeighborInfluence) && geometry.MinLine(p) >= 4)
            return false;
        if (m < GetParam(W::MinStrongNbInfluence))
            isStrong = false;
        sum += m;
    }
    // Four neighbours' worth, even on the edge.
    if (sum < 4 * GetParam(W::MinAverageInfluence))
        return false;
    colour = sign > 0 ? BLACK : WHITE;
    // A point is strong if it and each neighbour pass their own limits, or if the sum reaches 4 *
    // 0.89 = 3.56. Net values never exceed 1, so with three neighbours or fewer the second way is
    // out of reach.
    strong = isStrong || sum >= 4 * GetParam(W::MinAverageStrongInfluence);
    return true;
}

bool InfluenceMap::HasEnoughInfluence(int p, int colour) const
{
    return Influence(p, colour) >= GetParam(W::MinOwnEnough) &&
           Influence(p, Opponent(colour)) <= GetParam(W::MaxOppEnough);
}

// Black is tried first, which would decide a point that suits both. With the registered limits
// that cannot happen, because the other colour must have no influence at all. The output is left
// unchanged when neither colour fits.
bool InfluenceMap::DominantColour(int p, int& colour) const
{
    for (int c = BLACK; c <= WHITE; ++c)
        if (Influence(p, c) >= GetParam(W::MinOwnDominant) && Influence(p, Opponent(c)) <= GetParam(W::MaxOppDominant))
        {
            colour = c;
            return true;
        }
    return false;
}
