// ShapeGenerator: the point tests the steps share and the corner moves (empty corners,
// enclosures, approaches, the 3-3 invasion and its prevention; the centre on small boards).
#include "engine/analysis/GroupTable.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PlayerContext.h"
#include "engine/generation/PointTests.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/NamedWeights.h"

using namespace gen;

namespace {

// Proposes moves for the corners and, on boards under nine lines, for the middle.
// GenAllCornerMoves finds out which kind of corner comes first and calls GenCornerMoves with a
// corner's 4-4 point p and the unit steps a and b from p towards its two edges; a second call
// swaps them, so one body serves both orientations. GenCornerMoves matches the stones near p and
// passes points, values and reasons to the Add functions. The point tests build on each other,
// from open point and open square to wide open area, and the two masks are the per-colour marks
// read by MarkedFor.
constexpr uint32_t BLACK_MARK = 1u << 16;
constexpr uint32_t WHITE_MARK = 1u << 17;

// The stones of colour in the 3 x 3 square around p, counting only points on the board.
int StonesInSquare(const GoBoard& board, int p, int colour)
{
    int count = 0;
    // Rows lie 20 apart in the point numbering, so dy moves by whole rows and dx by columns.
    for (int dy = -20; dy <= 20; dy += 20)
        for (int dx = -1; dx <= 1; ++dx)
            count += Holds(board, p + dy + dx, colour) ? 1 : 0;
    return count;
}

} // namespace

// ---- point tests

bool ShapeGenerator::IsOpenPoint(int p) const
{
    if (!EmptyAt(m_board, p))
        return false;
    for (int d : DIRECT_STEPS)
        if (!EmptyAt(m_board, p + d))
            return false;
    return true;
}

bool ShapeGenerator::IsOpenArea(int p) const
{
    if (!EmptyAt(m_board, p))
        return false;
    for (int dy = -20; dy <= 20; dy += 20)
        for (int dx = -1; dx <= 1; ++dx)
            if (!EmptyAt(m_board, p + dy + dx))
                return false;
    return true;
}

// Adds to the open square a cross of five points centred two steps away in each direction. One
// point of each cross already lies in the square, so 9 + 4 x 4 = 25 different points must be
// empty; p + 42 and the other far diagonals are not looked at.
bool ShapeGenerator::IsWideOpen(int p) const
{
    if (!IsOpenArea(p))
        return false;
    // p +- 40 may lie past the array's ends: EmptyAt tests every point before reading it.
    for (int far : {p - 40, p - 2, p + 2, p + 40})
        if (!IsOpenPoint(far))
            return false;
    return true;
}

// Wants exactly one stone, of either colour, among the 21 points left of the 5 x 5 square without
// its corners. For a 4-4 point the stone is on neither p nor the 3-3 point, as both must be empty.
bool ShapeGenerator::HasOneStoneNear(int p) const
{
    if (!EmptyAt(m_board, p) || !EmptyAt(m_board, p - TowardsCentre(m_board, p)))
        return false;
    int stones = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            if ((dx == -2 || dx == 2) && (dy == -2 || dy == 2))
                continue;
            // A step off the side of the board would wrap into the next row: test the column.
            const int column = PointColumn(p) + dx;
            if (column < 1 || column > m_board.Size())
                continue;
            stones += StoneAt(m_board, p + 20 * dy + dx) ? 1 : 0;
        }
    return stones == 1;
}

bool ShapeGenerator::IsLoneContactPoint(int p, int c) const
{
    if (!EmptyAt(m_board, p))
        return false;
    int empty = 0;
    int contact = NO_MOVE;
    for (int d : DIRECT_STEPS)
    {
        if (EmptyAt(m_board, p + d))
            ++empty;
        else if (Holds(m_board, p + d, Opponent(c)))
            contact = p + d;
    }
    for (int d : {-21, -19, 19, 21})
        if (!EmptyAt(m_board, p + d))
            return false;
    // With three empty neighbours only one other is left, so contact is unique; it stays NO_MOVE,
    // and the test fails, when that neighbour is not an opponent's stone.
    if (empty != 3 || contact == NO_MOVE)
        return false;
    return m_board.IsSingleStoneQuiet(contact) || m_board.HasBlockFlags(contact, PrePassFlag::Unsafe);
}

// Gives null off the board before the table is asked, so callers can pass points computed by
// offset.
GroupRecord* ShapeGenerator::GroupOf(int p)
{
    if (!m_board.IsOnBoard(p))
        return nullptr;
    return m_owner.Groups().GroupAt(p);
}

bool ShapeGenerator::MarkedFor(int p, int colour) const
{
    return m_board.IsOnBoard(p) && m_board.GetStateBits(p, colour == BLACK ? BLACK_MARK : WHITE_MARK) != 0;
}

// ---- corner moves

void ShapeGenerator::GenAllCornerMoves()
{
    const int n = m_board.Size();
    const GoBoardConst& geometry = GoBoardConst::Get(n);
    if (n < 9)
    {
        // The four points around the middle: on 7 x 7 columns and rows 3 and 4, on 8 x 8 columns
        // and rows 4 and 5.
        for (int row = n / 2; row <= n / 2 + 1; ++row)
            for (int column = n / 2; column <= n / 2 + 1; ++column)
            {
                const int p = MakePoint(column, row);
                if (column <= n && row <= n && IsOpenPoint(p))
                    AddMoveUnlessExcluded(Own(p), WeightValue(Own(p), 13.0, MoveReason(motive::EmptyCorner)),
                                          MoveReason(motive::EmptyCorner), 1.0);
            }
        return;
    }
    if (m_board.StoneCount(BLACK) == 0 && m_board.StoneCount(WHITE) == 0)
    {
        // On an empty board the corners are alike, so one corner in one orientation is enough. The
        // call must have a < b, here -20 < 1, or the points on the corner's diagonal would be left
        // out.
        GenCornerMoves(n + 3 * geometry.TowardsCentre(n), -20, 1, true, false);
        if (n == 9 || n == 11)
            AddWeightedMove(Own(MakePoint(n / 2 + 1, n / 2 + 1)), 13.0, MoveReason(motive::EmptyCorner));
        return;
    }
    bool emptyCorner = false;
    bool lightCorner = false;
    for (const uint16_t* c = geometry.corners; *c; ++c)
        emptyCorner = emptyCorner || IsWideOpen(*c + 3 * geometry.TowardsCentre(*c));
    // Light corners matter only when no corner is wide open, so they are not looked for otherwise.
    if (!emptyCorner)
        for (const uint16_t* c = geometry.corners; *c; ++c)
            lightCorner = lightCorner || HasOneStoneNear(*c + 3 * geometry.TowardsCentre(*c));
    for (const uint16_t* c = geometry.corners; *c; ++c)
    {
        const int d = geometry.TowardsCentre(*c);
        if (d == 0)
            continue;
        const int p = *c + 3 * d;
        // The side directions lead away from the corner; negated, they lead from p to the edges.
        // So p + a + b is the 3-3 point, p + a a 3-4 point, p - a + b a 5-3 point and p - a a 5-4
        // point.
        const int a = -geometry.SideDirection(*c, 0);
        const int b = -geometry.SideDirection(*c, 1);
        GenCornerMoves(p, a, b, emptyCorner, lightCorner);
        GenCornerMoves(p, b, a, emptyCorner, lightCorner);
    }
}

// Tries the cases in a fixed order: empty corner, then a stone on p, p + a, p - a + b or p - a.
// The first four return once entered, so a stone on an earlier point hides the later cases in this
// orientation.
void ShapeGenerator::GenCornerMoves(int p, int a, int b, bool emptyCornerExists, bool lightCornerExists)
{
    if (!m_board.IsOnBoard(p) || m_excluded.Contains(p))
        return;
    const int corner = p - 3 * TowardsCentre(m_board, p);
    // The second test is the looser one: an empty square around the 3-3 point still counts as an
    // empty corner when stones stand further out.
    if (IsWideOpen(p) || IsOpenArea(p - TowardsCentre(m_board, p)))
    {
        struct EmptyCornerPoint
        {
            int point;
            double low;
            double high;
            bool bothOrientations;
        };
        const EmptyCornerPoint points[] = {
            {p, 13.0, 14.0, false},         {p + a + b, 13.0, 13.8, false}, {p + a, 13.0, 14.0, true},
            {p - a + b, 13.0, 13.8, true}, {p - a, 13.0, 13.6, true},
        };
        // Points on the diagonal stay the same when a and b are swapped; a < b is true in just one
        // of the two calls, so they are offered once.
        for (const EmptyCornerPoint& e : points)
            if ((e.bothOrientations || a < b) && IsOpenPoint(e.point))
                AddWeightedMove(Own(e.point), PickValue(e.low, e.high), MoveReason(motive::EmptyCorner, p));
        return;
    }
    // An empty corner elsewhere silences this one; failing that, a light corner silences those
    // that are not light. The test comes after the empty-corner case, which must still run.
    if (emptyCornerExists || (lightCornerExists && !HasOneStoneNear(p)))
        return;

    int owner = EMPTY;
    uint32_t invasion = NO_MOVE;
    double invasionValue = 0.0;
    PointSet invasionArea;
    bool sideFlag = false;
    // Fills the locals above by reference, so it has to run before invasion, invasionValue or
    // sideFlag is read. It is called only in the cases that need it.
    auto askInvasion = [&]() {
        return PositionEvaluator::EdgeHaneShape(m_board, corner, owner, invasion, invasionValue, invasionArea,
                                                sideFlag);
    };

    if (StoneAt(m_board, p))
    {
        const int k = m_board.GetColour(p);
        const bool invades = askInvasion();
        if (invades && k == m_toPlay)
        {
            const bool ownNearA = StonesInSquare(m_board, p - 2 * a, m_toPlay) > 0;
            const bool oppOnlyNearB =
                StonesInSquare(m_board, p - 2 * b, m_opponent) > 0 && StonesInSquare(m_board, p - 2 * b, m_toPlay) == 0;
            bool noneNear = !StoneAt(m_board, p - 2 * a);
            for (int d : DIRECT_STEPS)
                noneNear = noneNear && !StoneAt(m_board, p - 2 * a + d);
            noneNear = noneNear && StonesInSquare(m_board, p - 2 * b, BLACK) + StonesInSquare(m_board, p - 2 * b, WHITE) == 0;
            // p + a guards the corner on the side of p - 2 * b. It is offered when own stones
            // already cover the other side, when only the opponent is near on this side, or when
            // both sides are bare; in the last case the swapped call offers p + b too.
            if (ownNearA || oppOnlyNearB || noneNear)
                AddShapedMove(p + a, invasionValue, MoveReason(motive::ProtectCorner, p));
        }
        else if (invades && k == m_opponent && a < b && MoveColour(invasion) == m_toPlay)
        {
            // The invasion point does not depend on the orientation, hence the a < b above. Groups
            // found on either side of the corner stone add to its value.
            MoveDetail detail;
            for (int g : {p - 2 * b + a, p - 2 * a + b})
                if (GroupOf(g))
                    AddGroupAtToDetail(g, detail, true);
            AddMove(invasion, detail.Value() + invasionValue, MoveReason(motive::InvadeAt33, p));
        }
        const int enclosure = k == m_toPlay ? motive::Shimari : motive::Kakari;
        // The open square around p - 2 * a also contains s and p - 3 * a + b, so this one test
        // covers the three points offered below.
        if (!IsOpenArea(p - 2 * a) || !IsMarkedGroupPoint(p - 2 * a) || !(invades || sideFlag))
            return;
        const int s = p - 2 * a + b;
        const LineStone line = FindStoneAlongLine(s, -a);
        const bool far = (line.kind == 3 && line.opponent) || ((line.kind == 2 || line.kind == 4) && line.own)
                         || enclosure == motive::Kakari;
        const bool nearSame = StonesInSquare(m_board, p - 2 * b, k) > 0;
        const bool nearOther = StonesInSquare(m_board, p - 2 * b, Opponent(k)) > 0;
        const double base = GroupOf(s) ? GetParam(ShapeWeights::ShimariInTerritory) * 12.0 : 12.0;
        const double bonus = nearOther ? GetParam(ShapeWeights::HasKakariBonus) * 3.0 : 0.0;
        // Only the high move p - 2 * a takes this factor. For an approach, far is true whatever
        // the line scan finds.
        const double w1 = far && !nearOther ? GetParam(ShapeWeights::HighShimari44F1) : 1.0;
        const double w2 = nearSame ? GetParam(ShapeWeights::HasShimariFactor) : 1.0;
        const MoveReason reason(enclosure, p);
        // With all weights at 1 the value is 12, or 15 when a stone of the other colour stands
        // near p - 2 * b.
        AddShapedMove(s, (base + bonus) * w2, reason);
        AddShapedMove(p - 2 * a, (base + bonus) * w1 * w2, reason);
        if (enclosure == motive::Shimari)
            AddShapedMove(p - 3 * a + b, (base + bonus) * w2, reason);
        return;
    }

    if (StoneAt(m_board, p + a))
    {
        const int k = m_board.GetColour(p + a);
        if (IsOpenArea(p + a + 2 * b) && IsOpenArea(p - a) && IsMarkedGroupPoint(p + a + 2 * b)
            && IsMarkedGroupPoint(p - a))
        {
            const MoveReason reason(k == m_toPlay ? motive::Shimari : motive::Kakari, p);
            // Looks along the third line, away from the corner, for the next stone; the result
            // weights only the high move p - a.
            const LineStone line = FindStoneAlongLine(p - a + b, -a);
            const bool high = (line.kind == 3 && line.opponent) || ((line.kind == 2 || line.kind == 4) && line.own);
            const double w = high ? GetParam(ShapeWeights::HighShimari34F1) : 1.0;
            const double base = GroupOf(p - a) ? GetParam(ShapeWeights::ShimariInTerritory) * 13.0 : 13.0;
            AddShapedMove(p - a + b, base, reason);
            AddShapedMove(p - a, base * w, reason);
            if (IsOpenArea(p + a + 3 * b))
                AddShapedMove(p - 2 * a + b, base, reason);
        }
        // Asked whether or not an enclosure or approach was offered above; an answer meant for the
        // other colour is dropped.
        if (askInvasion() && MoveColour(invasion) == m_toPlay)
            AddMove(invasion, invasionValue, MoveReason(motive::InvadeEnclosure, p));
        return;
    }

    if (StoneAt(m_board, p - a + b))
    {
        const int k = m_board.GetColour(p - a + b);
        if (IsOpenArea(p + a + b) && IsOpenArea(p + a) && IsMarkedGroupPoint(p + a + b))
        {
            const double value = GroupOf(p + a) ? GetParam(ShapeWeights::ShimariInTerritory) * 12.5 : 12.5;
            AddShapedMove(p + a, value, MoveReason(k == m_toPlay ? motive::Shimari : motive::Kakari, p - a + b));
        }
        return;
    }

    // The lookup runs only if the stone is there. Either colour of stone leads to the same point p
    // + a; just the reason differs.
    if (StoneAt(m_board, p - a) && askInvasion())
    {
        const int motiveId = m_board.GetColour(p - a) == m_toPlay ? motive::ProtectCorner : motive::CornerUnderApproach;
        AddMove(Own(p + a), invasionValue, MoveReason(motiveId, p - a));
    }
}
