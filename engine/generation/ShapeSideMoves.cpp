// ShapeGenerator: the side moves: extensions, invasions and splits on the third line,
// reductions and defences on the fourth, one-point jumps, caps and double knight's moves from
// side stones, and the small side shapes (edge knight's move and diagonal, attachments, foot
// sweep, iron pillar).
#include <algorithm>
#include <cstdlib>

#include "engine/analysis/GroupTable.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PlayerContext.h"
#include "engine/generation/PointTests.h"
#include "engine/generation/ShapeFrame.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/NamedWeights.h"

using namespace gen;

namespace {

// All eight neighbours of p lie on the board and are empty.
bool EightEmptyNeighbours(const GoBoard& board, int p)
{
    return board.IsOnBoard(p) && board.NumEmpty8(p) == 8;
}

// The number of empty direct neighbours of an on-board point; 0 off the board.
int EmptyNeighbours(const GoBoard& board, int p)
{
    return board.IsOnBoard(p) ? board.NumNeighbours(p, EMPTY) : 0;
}

int SecondLine(const GoBoard& board, int p)
{
    return GoBoardConst::Get(board.Size()).MaxLine(p);
}

} // namespace

void ShapeGenerator::GenAllSideMoves()
{
    const int n = m_board.Size();
    const GoBoardConst& geometry = GoBoardConst::Get(n);
    // Shared by the GenSideExtensions calls of this pass: a stretch evaluated from one of its
    // points is skipped at the others, so its candidates are not added twice.
    PointSet walked;
    for (int line = 3; line <= 4; ++line)
        for (const uint16_t* edge = geometry.linePoints[0]; *edge; ++edge)
        {
            if (geometry.MaxLine(*edge) < 2)
                continue;
            const int d = AwayFromEdge(*edge, n);
            const int s0 = geometry.SideDirection2(d, 0);
            const int s1 = geometry.SideDirection2(d, 1);
            const int p = Shift(*edge, d, line - 1, n);
            if (p == 0)
                continue;
            // This size test covers only the block below; the edge moves from own stones further
            // down also run on boards smaller than 9.
            if (n >= 9 && geometry.MaxLine(p) >= 3)
            {
                // Empty points with MaxLine 5 or more are the side proper. The last branch
                // therefore sees empty points with MaxLine 3 or 4, which together with MinLine 3
                // leaves the 3-3 and 3-4 points.
                if (geometry.MaxLine(p) >= 5 && m_board.IsEmpty(p))
                {
                    if (line == 3 && n >= 11)
                    {
                        GenSideExtensions(p, walked);
                        GenSplitSide(p);
                    }
                    else if (line == 3)
                        GenSmallBoardSide(p);
                    else if (n >= 11)
                        GenReduceSide(p);
                }
                else if (m_board.IsOccupied(p))
                    GenIkkenTobi(p, d, s0, s1);
                else if (line == 3 && geometry.MinLine(p) == 3)
                {
                    if (n >= 11)
                        GenBelowFifth(p, d, s0, s1);
                    GenFootSweep(p, d, s0, s1);
                    GenIronPillar(p, d, s0, s1);
                }
            }
            if (m_board.GetColour(p) != m_toPlay || m_board.HasBlockFlags(p, PrePassFlag::Captured))
                continue;
            // A single stone with fewer than four liberties is already in contact with the
            // opponent; it goes on only with an own stone on a diagonal.
            if (m_board.IsSingleStoneQuiet(p) && m_board.NumLibertiesQuiet(p) < 4 && !m_board.HasDiagonal(p, m_toPlay))
                continue;
            for (int s : {s0, s1})
                if (EmptyAt(m_board, p + s))
                {
                    GenEdgeKeima(p, s, d);
                    GenEdgeAttach(p, s, d, line);
                }
        }
    // linePoints[3] is the fourth line, so k - 4 more steps reach line k: 5 to 9 on a 19-line
    // board, and no pass at all below size 10.
    for (int k = 5; k <= n / 2; ++k)
        for (const uint16_t* edge = geometry.linePoints[3]; *edge; ++edge)
        {
            if (geometry.MaxLine(*edge) < 5)
                continue;
            const int d = AwayFromEdge(*edge, n);
            const int p = Shift(*edge, d, k - 4, n);
            if (p == 0 || !m_board.IsOccupied(p))
                continue;
            const int s0 = geometry.SideDirection2(d, 0);
            const int s1 = geometry.SideDirection2(d, 1);
            GenIkkenTobi(p, d, s0, s1);
            GenIkkenTobi(p, -d, s0, s1);
        }
}

void ShapeGenerator::GenSmallBoardSide(int p)
{
    if (IsOpenArea(p))
        AddShapedMove(p, 12.0, MoveReason(motive::SideExtend));
}

void ShapeGenerator::GenSplitSide(int p)
{
    if (!IsOpenArea(p) || !IsMarkedGroupPoint(p))
        return;
    const int d = AwayFromEdge(p, m_board.Size());
    const GoBoardConst& geometry = GoBoardConst::Get(m_board.Size());
    const LineStone first = FindStoneAlongLine(p, geometry.SideDirection2(d, 0));
    const LineStone second = FindStoneAlongLine(p, geometry.SideDirection2(d, 1));
    // Distances 5 and 6 pass, 5 and 7 are too uneven, 4 and 5 too narrow. A direction without a
    // stone leaves opponent false and so fails as well.
    if (first.opponent && second.opponent && first.distance >= 5 && second.distance >= 5
        && std::abs(first.distance - second.distance) < 2)
        AddShapedMove(p, 12.5, MoveReason(motive::SplitSide, first.stone, second.stone));
}

void ShapeGenerator::GenReduceSide(int p)
{
    if (!IsOpenArea(p))
        return;
    int owner = EMPTY;
    const bool framework = IsFrameworkPoint(p, owner);
    bool groupAround = false;
    for (const uint16_t* q = GoBoardConst::Get(m_board.Size()).neighbours8[p]; *q; ++q)
        groupAround = groupAround || (m_board.IsOccupied(*q) && GroupOf(*q));
    if (!framework && groupAround)
        return;
    const int d = AwayFromEdge(p, m_board.Size());
    const GoBoardConst& geometry = GoBoardConst::Get(m_board.Size());
    LineStone sides[2];
    int opponentSides = 0;
    int ownSides = 0;
    for (int k = 0; k < 2; ++k)
    {
        sides[k] = FindStoneAlongLine(p - d, geometry.SideDirection2(d, k));
        // A side counts only from distance 2, and outside a framework only up to 4. One side
        // skipped here keeps both totals below 2, which ends the method.
        if (sides[k].kind == 0 || sides[k].distance < 2 || (!framework && sides[k].distance >= 5))
            continue;
        if (sides[k].opponent)
            ++opponentSides;
        else if (sides[k].own)
            ++ownSides;
    }
    const bool reduce = opponentSides == 2;
    const bool defend = ownSides == 2;
    if (!reduce && !defend)
        return;
    const int d0 = sides[0].distance;
    const int d1 = sides[1].distance;
    const int t0 = sides[0].stone;
    const int t1 = sides[1].stone;
    // Distances that differ by at most 1, such as 3 and 4, pass without this test. Beyond that
    // only a 4-and-2 pair can go on; 5 and 2 stops here.
    if (std::abs(d0 - d1) >= 2)
    {
        const bool longFirst = d0 == 4 && d1 == 2 && geometry.MaxLine(t1) < geometry.MaxLine(t0);
        const bool longSecond = defend && d0 == 2 && d1 == 4 && geometry.MaxLine(t0) < geometry.MaxLine(t1);
        if (!longFirst && !longSecond)
            return;
    }
    if (reduce)
        AddShapedMove(p, 12.2, MoveReason(motive::ReduceSide, t0, t1));
    else
        AddShapedMove(p, 11.1, MoveReason(motive::DefendSide, t0, t1));
}

// Offers the third-line point two steps below a lone stone q on the fifth line, whichever colour q
// has.
void ShapeGenerator::GenBelowFifth(int p, int d, int s0, int s1)
{
    const int n = m_board.Size();
    const int q = Shift(p, d, 2, n);
    if (!StoneAt(m_board, q) || !m_board.IsSingleStoneQuiet(q) || m_board.HasBlockFlags(q, PrePassFlag::Captured)
        || !m_board.HasBlockFlags(q, PrePassFlag::Open))
        return;
    const int below = p - d;
    // From the 3-3 point, two steps towards the corner land on the first line, where fewer than
    // eight neighbours exist, so only the 3-4 point can get through.
    for (int x : {p, below, Shift(p, s0, 2, n), Shift(p, s1, 2, n)})
        if (!EightEmptyNeighbours(m_board, x))
            return;
    MoveDetail detail;
    const GoBoardConst& geometry = GoBoardConst::Get(n);
    for (const uint16_t* x = geometry.neighbours8[below]; *x; ++x)
    {
        detail.first.Add(*x);
        for (const uint16_t* y = geometry.neighbours4[*x]; *y; ++y)
            detail.second.Add(*y);
    }
    AddShapedDetailMove(p, detail, MoveReason(motive::BelowFifth, q), 1.0);
}

// The move goes to p - d, on the second line under the empty p, next to the point below the
// opposing contact stone. It needs backing from the other side: support is the point diagonally
// above p, away from the contact.
void ShapeGenerator::GenFootSweep(int p, int d, int s0, int s1)
{
    const int e = StoneAt(m_board, p + s0) ? s0 : s1;
    const int contact = p + e;
    const int support = p - e + d;
    if (!Holds(m_board, contact, m_opponent) || m_board.HasBlockFlags(contact, PrePassFlag::Captured))
        return;
    for (int x : {p - e, p - d, p - d + e, p - d - e, Shift(p, d, -2, m_board.Size())})
        if (!EmptyAt(m_board, x))
            return;
    // An own stone directly next to support is enough, so support itself may be empty; hence the
    // occupied test before its group's reach is added below.
    if (!m_board.IsOnBoard(support)
        || !(m_board.GetColour(support) == m_toPlay || m_board.NumNeighbours(support, m_toPlay) > 0)
        || MarkedFor(support, m_opponent))
        return;
    MoveDetail detail;
    AddPointAreaToDetail(p - d, detail, true);
    if (m_board.IsOccupied(support))
        AddGroupReachAtToDetail(support, p - d, detail);
    AddGroupAtToDetail(contact, detail, true);
    AddShapedDetailMove(p - d, detail, MoveReason(motive::FootSweep, contact, support), 1.0);
}

// Plays directly below an own stone that has no neighbours yet. At least one walk along the third
// line must end at an own stone; the other may end at an opposing one or find nothing.
void ShapeGenerator::GenIronPillar(int p, int d, int s0, int s1)
{
    if (!Holds(m_board, p + d, m_toPlay) || !m_board.AllNeighbours8Empty(p + d) || !IsOpenArea(p - d))
        return;
    const LineStone walks[2] = {FindStoneAlongLine(p, s0), FindStoneAlongLine(p, s1)};
    if (walks[0].opponent && walks[1].opponent)
        return;
    if (!walks[0].own && !walks[1].own)
        return;
    for (const LineStone& walk : walks)
        if (walk.own && walk.kind == 3 && walk.distance == 2)
            return;
    MoveDetail detail;
    AddPointAreaToDetail(p, detail, true);
    AddGroupAtToDetail(p + d, detail, true);
    for (const LineStone& walk : walks)
        if (walk.kind != 0)
        {
            AddGroupReachAtToDetail(walk.stone, p, detail);
            AddGroupAtToDetail(walk.stone, detail, true);
        }
    AddShapedDetailMove(p, detail, MoveReason(motive::IronPillar, walks[0].stone, walks[1].stone), 1.0);
}

// Tries two moves from the own stone p to the next line towards the edge, the diagonal and the
// knight's move; one call can add both. Frame coordinates are steps along s, then steps along d.
// The caller has checked that p + s is empty.
void ShapeGenerator::GenEdgeKeima(int p, int s, int d)
{
    const int n = m_board.Size();
    const GoBoardConst& geometry = GoBoardConst::Get(n);
    if (!EmptyAt(m_board, p - d) || !EmptyAt(m_board, p - d + s) || geometry.MaxLine(p) < 3 || geometry.MinLine(p) < 3)
        return;
    const LocalFrame at(p, s, d, n);

    // The diagonal move towards the edge.
    const int kosumi = at(1, -1);
    const int near[4] = {at(2, 0), at(2, -1), at(3, 0), at(3, -1)};
    int firstOpponent = NO_MOVE;
    for (int x : near)
        if (Holds(m_board, x, m_opponent))
        {
            firstOpponent = x;
            break;
        }
    if (!Holds(m_board, near[0], m_toPlay) && !Holds(m_board, near[1], m_toPlay) && firstOpponent != NO_MOVE
        && EmptyAt(m_board, at(0, -2)) && EmptyAt(m_board, at(1, -2)) && !MarkedFor(kosumi, m_toPlay))
    {
        MoveDetail detail;
        AddGroupAtToDetail(p, detail, true);
        AddGroupReachAtToDetail(p, kosumi, detail);
        AddGroupAtToDetail(firstOpponent, detail, true);
        AddGroupReachAtToDetail(firstOpponent, kosumi, detail);
        AddPointAreaToDetail(kosumi, detail, true);
        if (geometry.InCornerRegion(kosumi))
            detail.SetFlag(m_toPlay);
        AddNearbyBlocksToDetail(kosumi, detail);
        AddShapedDetailMove(kosumi, detail, MoveReason(motive::EdgeKosumi, p), 1.0);
    }

    // The knight's move towards the edge.
    const int keima = at(2, -1);
    // A (3,0) off the board counts as not empty: the knight's move then stands.
    if (!EmptyAt(m_board, at(2, 0)) || !IsOpenPoint(keima) || MarkedFor(keima, m_toPlay) || IsOpenArea(at(3, 0))
        || geometry.MinLine(keima) != geometry.MinLine(p) - 1)
        return;
    MoveDetail detail;
    AddGroupAtToDetail(p, detail, true);
    AddGroupReachAtToDetail(p, keima, detail);
    AddPointAreaToDetail(keima, detail, true);
    const bool thirdLine = geometry.MinLine(p) == 3;
    const bool opponentAbove = Holds(m_board, at(2, 1), m_opponent);
    if (thirdLine && !opponentAbove
        && (Holds(m_board, at(3, 1), m_opponent) || (m_board.IsOnBoard(at(3, 1)) && m_board.NumNeighbours(at(3, 1), m_opponent) > 0))
        && EmptyNeighbours(m_board, at(2, 0)) == 4 && EmptyNeighbours(m_board, at(3, -1)) == 4)
        AddShapedDetailMove(at(3, -1), detail, MoveReason(motive::EdgeKeimaLong, p), 1.1);
    if (Holds(m_board, at(3, -1), m_opponent))
        if (GroupRecord* group = GroupOf(at(3, -1)); group && group->MayNeedEyes())
            AddGroupToDetail(*group, detail, true);
    // At most one of the two moves gets 1.1: the longer one needs (2, 1) free of an opposing
    // stone, the knight's move needs one there.
    AddShapedDetailMove(keima, detail, MoveReason(motive::EdgeKeima, p), thirdLine && opponentAbove ? 1.1 : 1.0);
}

// Looks two steps along the side for a single opposing stone to touch. The two cases exclude each
// other: the first needs that stone on (2, 0), the second needs (2, 0) empty because it plays
// there.
void ShapeGenerator::GenEdgeAttach(int p, int s, int d, int line)
{
    const int n = m_board.Size();
    if (SecondLine(m_board, p) < 3 || Shift(p, s, 3, n) == 0)
        return;
    const LocalFrame at(p, s, d, n);
    auto weightOf = [&](int stone) {
        GroupRecord* group = GroupOf(stone);
        return group && group->MayNeedEyes() ? 0.75 : 1.0;
    };
    auto add = [&](int move, int motiveId, double weight) {
        MoveDetail detail;
        AddGroupAtToDetail(p, detail, true);
        AddGroupReachAtToDetail(p, move, detail);
        AddNearbyBlocksToDetail(move, detail);
        AddPointAreaToDetail(move, detail, true);
        AddShapedDetailMove(move, detail, MoveReason(motiveId, p), weight);
    };
    auto lone = [&](int x) { return Holds(m_board, x, m_opponent) && m_board.IsSingleStoneQuiet(x); };
    auto allEmpty = [&](std::initializer_list<int> points) {
        return std::all_of(points.begin(), points.end(), [&](int x) { return EmptyAt(m_board, x); });
    };

    if (lone(at(2, 0)) && allEmpty({at(2, -1), at(3, 0), at(1, -1), at(2, 1), at(3, -1)}))
        add(at(2, -1), motive::EdgeAttachKeima, weightOf(at(2, 0)));
    const int e = line == 3 ? -1 : 1;
    if (lone(at(2, -e)) && allEmpty({at(2, 0), at(3, 0), at(1, e), at(2, e), at(3, e)}))
        add(at(2, 0), motive::EdgeAttachJump, weightOf(at(2, -e)));
}

// p may hold either colour, and that decides the result: from an own stone the target two steps
// along d is a one-point jump, from an opposing stone it is a cap. Both share the tests, the
// detail region and the double knight's moves.
void ShapeGenerator::GenIkkenTobi(int p, int d, int s0, int s1)
{
    const int n = m_board.Size();
    const GoBoardConst& geometry = GoBoardConst::Get(n);
    const int colour = m_board.GetColour(p);
    const int target = Shift(p, d, 2, n);
    if (!EmptyAt(m_board, target) || !EmptyAt(m_board, p + d) || !EmptyAt(m_board, p + d + s0)
        || !EmptyAt(m_board, p + d + s1) || m_board.HasBlockFlags(p, PrePassFlag::Captured | PrePassFlag::Open))
        return;
    // NumEmpty8 counts neighbours on the board only: eight of them means none is off it.
    const int empty8 = m_board.NumEmpty8(target);
    // Seven empty neighbours suffice when the eighth point holds an opposing stone; an own stone
    // there does not. A target on the edge has at most five neighbours, so it is never open.
    const bool open = empty8 == 8 || (empty8 == 7 && m_board.NumNeighbours8(target, m_opponent) == 1);
    if (!open && !(m_board.HasBlockFlags(p, PrePassFlag::Unsafe) && IsLoneContactPoint(target, m_toPlay)))
        return;
    if (GroupRecord* group = GroupOf(target); group && (group->colour == m_toPlay || group->moyo.Contains(target)))
        return;
    int blocked = 0;
    for (int s : {s0, s1})
    {
        const int x = p + s;
        if (StoneAt(m_board, x)
            && ((m_board.GetColour(x) == colour && GroupOf(x)) || m_board.HasBlockFlags(x, PrePassFlag::Open)))
            ++blocked;
    }
    if (blocked == 2)
        return;
    if (geometry.MinLine(p) <= 4)
        for (int s : {s0, s1})
        {
            const int two = Shift(p, s, 2, n);
            const int three = Shift(p, s, 3, n);
            if (IsOpenArea(two) && IsOpenArea(three) && !GroupOf(two) && !GroupOf(three))
                return;
        }

    MoveDetail detail;
    AddGroupAtToDetail(p, detail, true);
    AddGroupReachAtToDetail(p, target, detail);
    if (colour == m_toPlay)
        for (int s : {s0, s1})
        {
            if (!EmptyAt(m_board, target + s) || Shift(target, s, 4, n) == 0)
                continue;
            for (int x : {Shift(target, s, 2, n), Shift(target, s, 2, n) + d, Shift(target, s, 3, n)})
                if (Holds(m_board, x, m_opponent) && GroupOf(x))
                {
                    AddGroupAtToDetail(x, detail, true);
                    break;
                }
        }
    for (EdgeDirections it(p); it.NotDone(); ++it)
    {
        const int e = *it;
        if (e == 0 || !EmptyAt(m_board, p + e) || !Holds(m_board, Shift(p, e, 2, n), Opponent(colour))
            || !EmptyAt(m_board, p - e) || !EmptyAt(m_board, Shift(p, e, -2, n)))
            continue;
        // r is two steps along d and one along e: a knight's move from p, and also from the
        // opposing stone at p + 2e, seen from its other side.
        const int r = Shift(Shift(p, d, 2, n), e, 1, n);
        if (r == 0)
            continue;
        // The detail is shared with the jump or cap below, so this reach stays in it even when r
        // itself is not offered.
        AddGroupReachAtToDetail(p, r, detail);
        if (EightEmptyNeighbours(m_board, r))
            AddShapedDetailMove(r, detail, MoveReason(motive::DoubleKeima, p, Shift(p, e, 2, n)), 1.0);
    }
    double weight = d != geometry.TowardsCentre(p) && geometry.MinLine(p) <= 6 ? GetParam(ShapeWeights::IkkenTobiSideways)
                                                                               : 1.0;
    if (colour == m_toPlay)
    {
        int owner = EMPTY;
        if (IsOpenArea(target) && IsFrameworkPoint(target, owner))
            weight *= 1.2;
        AddShapedDetailMove(target, detail, MoveReason(motive::IkkenTobi, p), weight);
        return;
    }
    if (!IsOpenArea(target) || geometry.MinLine(target) <= geometry.MinLine(p))
        return;
    if (Holds(m_board, p + s0, m_toPlay) || Holds(m_board, p + s1, m_toPlay))
        weight *= GetParam(ShapeWeights::IkkenTobiOppReduced);
    AddShapedDetailMove(target, detail, MoveReason(motive::Boshi, p), weight);
}

int ShapeGenerator::WallHeight(int q, int d, int t) const
{
    const int n = m_board.Size();
    if (n / 2 < 3 || !m_board.IsOnBoard(q))
        return 0;
    int counts[3] = {0, 0, 0};
    auto count = [&](int x) {
        const int colour = m_board.GetColour(x);
        counts[m_board.HasBlockFlags(x, PrePassFlag::Captured) ? Opponent(colour) : colour] += 1;
    };
    bool closed = false;
    int c = q;
    for (int line = 3; line <= n / 2;)
    {
        const int beside = Shift(c, t, -1, n);
        if (StoneAt(m_board, c))
            count(c);
        else if (StoneAt(m_board, beside))
            count(beside);
        else if (!closed)
        {
            // One gap is bridged: an empty point between two stones of one colour, with no
            // opposing neighbour, sets closed. After that the next empty point reached ends the
            // climb.
            const int above = Shift(c, d, 1, n);
            const int below = Shift(c, d, -1, n);
            if (StoneAt(m_board, above) && StoneAt(m_board, below)
                && m_board.GetColour(above) == m_board.GetColour(below)
                && m_board.NumNeighbours(c, Opponent(m_board.GetColour(above))) == 0)
                closed = true;
        }
        c = Shift(c, d, 1, n);
        ++line;
        if (c == 0)
            break;
        // A stone one step into the stretch shifts the column onto it, so the count follows the
        // wall's front; if the point before that stone is not empty, the climb ends.
        if (StoneAt(m_board, Shift(c, t, 1, n)))
        {
            if (!EmptyAt(m_board, Shift(c, t, 2, n)))
                break;
            c = Shift(c, t, 1, n);
        }
        if (m_board.IsEmpty(c) && closed)
            break;
    }
    // With one colour the count is the height. With both, the difference loses one more: 3 against
    // 1 gives 1, and 2 against 2 gives 0, not -1.
    const int black = counts[BLACK];
    const int white = counts[WHITE];
    if (black == 0)
        return white;
    if (white == 0)
        return black;
    return std::max(std::abs(black - white) - 1, 0);
}

namespace {

// One end of a stretch of the third line: the stone found, where the stretch ends on the
// line, and the candidate sets of the end.
struct StretchEnd
{
    Generator_ND::LineStone stone;
    int step = 0;     // along the line, from the evaluated point towards this end
    int endPoint = 0; // the end's point on the line
    bool high = false;
    int wall = 1;
    // Points are chosen by their distance from this end, so one that is in a set of both ends
    // suits both. first holds the preferred spacing, second and rest weaker ones.
    PointSet first;
    PointSet second;
    PointSet rest;
    PointSet zone;
    double value = 0.0;
};

} // namespace

// Evaluates the whole stretch of the third line around p, not p alone. It finds the stones that
// bound the stretch, derives spacings from the wall at each end and, with two ends, adds the
// candidates on which both agree best. With a single end, that end alone sets the distance.
void ShapeGenerator::GenSideExtensions(int p, PointSet& walked)
{
    if (walked.Contains(p) || !IsOpenArea(p) || !IsMarkedGroupPoint(p))
        return;
    const int n = m_board.Size();
    const GoBoardConst& geometry = GoBoardConst::Get(n);
    const int d = AwayFromEdge(p, n);
    StretchEnd ends[2];
    walked.Add(p);
    for (int k = 0; k < 2; ++k)
    {
        StretchEnd& end = ends[k];
        end.step = geometry.SideDirection2(d, k);
        end.stone = FindStoneAlongLine(p, end.step);
        // Marked before the returns below, so a stretch that yields nothing is not evaluated again
        // from its other points.
        for (int i = 1; i <= end.stone.distance; ++i)
            if (const int x = Shift(p, end.step, i, n))
                walked.Add(x);
        if (end.stone.kind == 3)
            end.endPoint = end.stone.stone;
        else if (end.stone.kind == 4)
            end.endPoint = end.stone.stone - d;
        else if (end.stone.kind == 2)
            end.endPoint = end.stone.stone + d;
    }
    const bool has0 = ends[0].stone.kind != 0;
    const bool has1 = ends[1].stone.kind != 0;
    if (!has0 && !has1)
        return;

    // The detail value of the end stone's group, and the zone where it counts.
    auto endValue = [&](StretchEnd& end) {
        MoveDetail detail;
        if (AddGroupAtToDetail(end.stone.stone, detail, false))
        {
            detail.SetFlag(Opponent(m_board.GetColour(end.stone.stone)));
            end.zone.Add(end.stone.stone);
            for (int i = 0; i < 4; ++i)
                end.zone.Grow();
            end.zone &= PointSet::AllPoints(n);
            end.value = detail.Value();
        }
    };

    if (!has0 || !has1)
    {
        StretchEnd& end = has0 ? ends[0] : ends[1];
        const int h = std::max(1, WallHeight(end.endPoint, d, -end.step));
        // An own end of height 1 gives 3 steps, height 2 gives 4; an opposing end gives 2 steps,
        // but 5 from height 2. The cap that follows allows at most 4 when the end has MaxLine 6.
        int e = end.stone.own ? h + 2 : (h == 1 ? 2 : h + 3);
        e = std::min(e, geometry.MaxLine(end.endPoint) - 2);
        if (e < 1)
            return;
        auto onLine = [&](int i) { return Shift(end.endPoint, end.step, -i, n); };
        auto above = [&](int i) { return onLine(i) ? onLine(i) + d : 0; };
        PointSet points;
        if (end.stone.own && h == 1 && end.stone.kind != 4)
            for (int x : {onLine(e), above(e + 1)})
                points.Add(x);
        else if (end.stone.own && h == 1)
            for (int x : {onLine(e + 1), above(e), above(e + 1)})
                points.Add(x);
        else
            for (int x : {onLine(e), above(e)})
                points.Add(x);
        points.Remove(0);
        endValue(end);
        const MoveReason reason(motive::ExtendOneSide, ends[0].stone.stone, ends[1].stone.stone);
        for (PointSetIterator it(points); it.NotDone(); ++it)
            AddShapedMove(*it, end.value + 12.5, reason);
        return;
    }

    // The points strictly between the ends: 3 steps to one and 4 to the other give 6.
    const int between = ends[0].stone.distance + ends[1].stone.distance - 1;
    bool invasion = false;
    // With at most 4 points between two opposing ends, a move is considered only if an own stone
    // stands within 3 steps behind one of them.
    if (ends[0].stone.opponent && ends[1].stone.opponent && between <= 4)
    {
        for (const StretchEnd& end : ends)
        {
            const LineStone beyond = FindStoneAlongLine(end.endPoint, end.step);
            invasion = invasion || (beyond.own && beyond.distance <= 3);
        }
        if (!invasion)
            return;
    }
    for (StretchEnd& end : ends)
    {
        end.high = end.stone.kind == 4;
        end.wall = std::max(1, WallHeight(end.endPoint, d, -end.step));
    }
    const bool eitherOpponent = ends[0].stone.opponent || ends[1].stone.opponent;
    // Two low own stones with walls of height 1 leave line3 false and line4 true, so addUnderFlags
    // takes fourth-line points only. If one of them is the opponent's, it is the reverse. Points
    // added through addPoint are not filtered by these flags.
    const bool line3 = ends[0].high || ends[1].high || eitherOpponent;
    const bool bothHigh = (ends[0].high && ends[1].high) || !eitherOpponent;
    const bool line4 = bothHigh || ends[0].wall >= 2 || ends[1].wall >= 2;
    const bool bothOwn = ends[0].stone.own && ends[1].stone.own;
    const bool noUnsafeEnd = !m_board.HasBlockFlags(ends[0].stone.stone, PrePassFlag::Unsafe)
                             && !m_board.HasBlockFlags(ends[1].stone.stone, PrePassFlag::Unsafe);

    auto onLine = [&](const StretchEnd& end, int i) { return Shift(end.endPoint, end.step, -i, n); };
    auto above = [&](const StretchEnd& end, int i) { return onLine(end, i) ? onLine(end, i) + d : 0; };
    auto addUnderFlags = [&](PointSet& set, const StretchEnd& end, int i) {
        if (line3 && onLine(end, i))
            set.Add(onLine(end, i));
        if (line4 && above(end, i))
            set.Add(above(end, i));
    };
    auto addMiddle = [&](PointSet& set, const StretchEnd& end) {
        // An odd count has one middle and an even one two: 9 gives offset 5, 10 gives offsets 5
        // and 6.
        for (int i = (between + 1) / 2; i <= (between + 2) / 2; ++i)
            addUnderFlags(set, end, i);
    };
    auto addPoint = [](PointSet& set, int x) {
        if (x)
            set.Add(x);
    };
    for (int k = 0; k < 2; ++k)
    {
        StretchEnd& end = ends[k];
        StretchEnd& other = ends[1 - k];
        if (end.stone.own)
        {
            // The cap keeps the offset inside the stretch. For two low own stones with walls of
            // height 1 and 5 points between, e is 3 from both ends; that is the same third-line
            // point, which therefore reaches the top tier.
            const int e = std::min(end.wall + 2, between - 1);
            if (end.wall == 1)
            {
                const int m = std::min(between - 1, e + 1);
                if (!end.high)
                {
                    addPoint(end.first, line3 || e <= 3 ? onLine(end, e) : above(end, e));
                    if (between >= 4)
                        addPoint(end.first, bothHigh ? above(end, m) : onLine(end, m));
                }
                else
                {
                    if (line4)
                        addPoint(end.second, above(end, e));
                    if (between >= 4)
                        addUnderFlags(end.first, end, m);
                }
            }
            else
            {
                addUnderFlags(end.first, end, e);
                // Entering the spacing of a higher wall in the other end's second set makes sure
                // it meets this end's first set, so the second tier has it even if the other end
                // prefers something else.
                addUnderFlags(other.second, end, e);
            }
            if (((end.first.IsEmpty() && end.wall == 1 && bothOwn) || between >= 9) && noUnsafeEnd)
                addMiddle(end.second, end);
            // Offsets 6 to 8 stay at least 3 steps from the other end. For a low end with 10
            // points between, 6 and 7 give fourth-line points and 8 gives points on both lines.
            if (bothOwn && between >= 8)
                for (int i = 6; i <= 8 && between >= i + 2; ++i)
                {
                    if (between == i + 2 || (line3 && end.high))
                        addPoint(end.second, onLine(end, i));
                    if (line4)
                        addPoint(end.second, above(end, i));
                }
            for (int i = 2; i <= between - 1; ++i)
                addUnderFlags(end.rest, end, i);
        }
        else
        {
            // A wall of height 2 with 9 points between gives the smaller of 5 and 7, so j is 5 and
            // rest takes 6 and 7.
            int j = end.wall == 1 ? 2 : std::max(std::min(end.wall + 3, between - 2), 2);
            if (j >= between)
                j = 2;
            if (between > 2)
                addUnderFlags(end.first, end, j);
            if (between >= 9 && noUnsafeEnd)
                addMiddle(end.second, end);
            for (int i = j + 1; i <= between - 2; ++i)
                addUnderFlags(end.rest, end, i);
        }
    }
    for (StretchEnd& end : ends)
        endValue(end);

    struct Tier
    {
        PointSet points;
        double base;
        int extend;
        int invade;
    };
    // Only the best tier that has a point is used. Even the last one needs a first choice of one
    // end, so a point that is merely in both rest sets is dropped.
    Tier tiers[3] = {
        {PointSet::Intersection(ends[0].first, ends[1].first), 14.5, motive::SideExtend1, motive::SideInvade1},
        {PointSet::Union(PointSet::Intersection(ends[0].first, ends[1].second),
                         PointSet::Intersection(ends[0].second, ends[1].first)),
         12.5, motive::SideExtend2, motive::SideInvade2},
        {PointSet::Union(PointSet::Intersection(ends[0].first, ends[1].rest),
                         PointSet::Intersection(ends[0].rest, ends[1].first)),
         10.5, motive::SideExtend3, motive::SideInvade3},
    };
    for (const Tier& tier : tiers)
    {
        if (tier.points.IsEmpty())
            continue;
        const MoveReason reason(invasion ? tier.invade : tier.extend, ends[0].stone.stone, ends[1].stone.stone);
        for (PointSetIterator it(tier.points); it.NotDone(); ++it)
        {
            const int x = *it;
            double value = tier.base;
            for (const StretchEnd& end : ends)
                if (end.zone.Contains(x))
                    value += end.value;
            // A point in contact with an opposing stone is replaced by the one a step further from
            // the centre.
            const int move = m_board.NumNeighbours(x, m_opponent) > 0 ? x - geometry.TowardsCentre(x) : x;
            AddMoveWithShapeCheck(move, WeightValue(Own(move), value, reason), reason, nullptr, 1.0, true);
        }
        return;
    }
}
