// The territory pass: empty points claimed for a colour from the shapes its living stones make
// with each other and with the edge, and the points each colour has secured.
#include <initializer_list>
#include <utility>

#include "board/GoBoardConst.h"
#include "board/Symmetry.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/PatternObserver.h"
#include "engine/tactics/SafeExtensions.h"

namespace {

// The liveness test of the shapes: a stone whose block is neither dead nor of a weak group.
constexpr uint32_t NotLive = EvalBlockFlag::Dead | EvalBlockFlag::WeakGroup;

bool IsLiveStone(const GoBoard& board, int p, int c)
{
    return board.IsOnBoard(p) && board.GetColour(p) == c && board.LacksBlockFlags(p, NotLive);
}

// 2x2 square codes, cells in the order corner, first step, second step, both steps.
constexpr uint32_t SquareCode(int corner, int first, int second, int far)
{
    return static_cast<uint32_t>(corner | first << 2 | second << 4 | far << 6);
}
constexpr int WhiteCell = 1;
constexpr int BlackCell = 2;
constexpr int EmptyCell = 3;
// A stone at the corner, the point beside it open, an opponent stone under the corner.
constexpr uint32_t ReservationSquare[3] = {0, SquareCode(BlackCell, EmptyCell, WhiteCell, EmptyCell),
                                           SquareCode(WhiteCell, EmptyCell, BlackCell, EmptyCell)};
// A diagonal pair of the colour with an opponent stone in one of its two cutting points.
constexpr uint32_t CutSquare[3] = {0, SquareCode(BlackCell, EmptyCell, WhiteCell, BlackCell),
                                   SquareCode(WhiteCell, EmptyCell, BlackCell, WhiteCell)};
static_assert(ReservationSquare[BLACK] == 222 && ReservationSquare[WHITE] == 237);
static_assert(CutSquare[BLACK] == 158 && CutSquare[WHITE] == 109);

// Walks one colour's shape rules over a board; every test answers false off the board.
class TerritoryShapes
{
public:
    TerritoryShapes(MivoBoard& board, const AreaRegion& region, const PointSet& keyPoints)
        : m_board(board), m_geometry(GoBoardConst::Get(board.Size())), m_region(region), m_keyPoints(keyPoints)
    {
    }

    void ApplyShapeRules(int p, int c);
    void ClaimExtension(int p, int c, int d, int e);

private:
    bool On(int p) const { return m_board.IsOnBoard(p); }
    bool Empty(int p) const { return On(p) && m_board.IsEmpty(p); }
    bool InArea(int p) const { return m_region.area.Contains(p); }
    int Line(int p) const { return m_geometry.MinLine(p); }
    bool Holds(int p, int c) const { return On(p) && m_board.GetColour(p) == c; }
    bool ReservedFor(int p, int c) const { return !m_board.LacksStateBits(p, ReservedMark(c)); }
    bool IsOpenFor(int p, int c) const { return PositionEvaluator::IsOpenFor(m_board, p, c); }
    bool IsLiveStone(int p, int c) const { return ::IsLiveStone(m_board, p, c); }
    bool HasLiveNeighbour(int p, int c) const
    {
        for (const uint16_t* q = m_geometry.neighbours4[p]; *q; ++q)
            if (m_board.GetColour(*q) == c && m_board.LacksBlockFlags(*q, EvalBlockFlag::Dead))
                return true;
        return false;
    }
    bool IsFullyOpen(int p) const { return Empty(p) && m_board.NumNeighbours(p, EMPTY) == 4; }
    bool IsLowLineShape(int p, int a, int b) const
    {
        if (Line(p) > 3)
            return false;
        for (int x : {a, b})
        {
            const int liberties = m_board.NumLibertiesQuiet(x);
            const int line = Line(x);
            if (!((line == 1 && liberties >= 3) || (line == 2 && liberties >= 4) || (line == 3 && liberties >= 3)))
                return false;
        }
        return true;
    }
    bool FreeOf(int c, std::initializer_list<int> points) const
    {
        for (int x : points)
            if (Holds(x, c))
                return false;
        return true;
    }
    // Claims apply to empty points only: the owner bit, with the secure bit when asked.
    void Claim(int p, int c, bool secure)
    {
        if (Empty(p))
            m_board.SetStateBits(p, OwnerMark(c) | (secure ? EvalMark::Secure : 0u));
    }

    void ClaimDiagonals(int p, int c);
    void ClaimEdge(int p, int c, int d, int e, int distanceFromEdge);
    void ClaimTable(int p, int c, int along, int across);
    void ClaimKnightMoves(int p, int c);
    void ClaimLargeKnightMove(int p, int c, int d, int e);

    MivoBoard& m_board;
    const GoBoardConst& m_geometry;
    const AreaRegion& m_region;
    const PointSet& m_keyPoints;
};

void TerritoryShapes::ApplyShapeRules(int p, int c)
{
    ClaimDiagonals(p, c);
    ClaimExtension(p, c, 1, -20);
    ClaimExtension(p, c, 20, 1);
    ClaimEdge(p, c, -1, 20, m_geometry.Column(p));
    ClaimEdge(p, c, -20, 1, m_geometry.Row(p));
    ClaimTable(p, c, 1, 20);
    ClaimTable(p, c, 20, 1);
    ClaimKnightMoves(p, c);
    ClaimLargeKnightMove(p, c, 1, 20);
    ClaimLargeKnightMove(p, c, 20, 1);
}

void TerritoryShapes::ClaimDiagonals(int p, int c)
{
    const int o = Opponent(c);
    const int e = p + 1;
    if (!Empty(e) || !InArea(e) || m_keyPoints.Contains(e))
        return;
    for (const auto& [n, partner] : {std::pair{p - 20, p - 19}, std::pair{p + 20, p + 21}})
    {
        if (!IsLiveStone(partner, c) || !Empty(n) || !InArea(n) || m_keyPoints.Contains(n))
            continue;
        const bool eTouches = HasLiveNeighbour(e, o);
        const bool nTouches = HasLiveNeighbour(n, o);
        if (!(eTouches && !nTouches))
            Claim(e, c, false);
        if (!(nTouches && !eTouches))
            Claim(n, c, false);
    }
}

void TerritoryShapes::ClaimExtension(int p, int c, int d, int e)
{
    const int o = Opponent(c);
    const int a = p + d;
    const int b = p + 2 * d;
    const int f = p + 3 * d;
    if (!Empty(a))
        return;
    if (!ReservedFor(a, o) && InArea(a))
    {
        if (!IsOpenFor(b, c))
        {
            if (On(b) && !IsLiveStone(b, c))
                return;
            if (HasLiveNeighbour(a, o))
            {
                bool sideFree = false;
                for (int s : {p + e, p - e})
                    sideFree = sideFree || (Empty(s) && m_board.NumNeighbours8(s, o) == 0);
                if (Line(a) > 4 || !sideFree)
                    return;
            }
            Claim(a, c, !IsOneJumpShapeSafe(m_board, p, d));
        }
        else if (!IsOpenFor(f, c))
        {
            if (!On(f))
            {
                Claim(a, c, true);
                Claim(b, c, true);
            }
        }
        else if (!On(p + 4 * d) && Line(p) >= 3)
        {
            const bool secure = FreeOf(o, {p - 2 * e + d, p - 2 * e + 2 * d, p + 2 * e + d, p + 2 * e + 2 * d});
            for (int x : {a, b, f})
                Claim(x, c, secure);
        }
        return;
    }
    // The extension point is the opponent's: the point beside it one line lower may still be.
    if (Line(p) > 4 || !On(b) || !IsLiveStone(b, c))
        return;
    for (int s : {p - e, p + e})
        if (On(s) && Line(s) == Line(p) - 1 && IsFullyOpen(s + d))
        {
            Claim(s + d, c, true);
            return;
        }
}

void TerritoryShapes::ClaimEdge(int p, int c, int d, int e, int distanceFromEdge)
{
    const int o = Opponent(c);
    const int w = p + d;
    if (distanceFromEdge > 4 || !Empty(w) || ReservedFor(w, o) || !InArea(w))
        return;
    if (!On(p + 2 * d))
        Claim(w, c, true);
    else if (!On(p + 3 * d))
    {
        Claim(w, c, true);
        Claim(p + 2 * d, c, true);
    }
    else if (!On(p + 4 * d) && Line(p) >= 3)
    {
        const bool secure = FreeOf(o, {p + d - 2 * e, p + 2 * d - 2 * e, p + d + 2 * e, p + 2 * d + 2 * e});
        for (int k = 1; k <= 3; ++k)
            Claim(p + k * d, c, secure);
    }
}

void TerritoryShapes::ClaimTable(int p, int c, int along, int across)
{
    const int o = Opponent(c);
    const int mid = p + along;
    const int low = p + along + across;
    if (!Holds(p + 2 * along, c) || !Holds(p + 2 * across, c) || !Empty(mid) || !InArea(mid) || !Empty(low)
        || !Holds(low + along, c))
        return;
    const bool midReserved = ReservedFor(mid, o);
    const bool lowReserved = ReservedFor(low, o);
    if (midReserved && !lowReserved)
        Claim(low, c, true);
    else if (lowReserved && !midReserved)
        Claim(mid, c, true);
    else
    {
        Claim(mid, c, true);
        Claim(low, c, true);
    }
}

void TerritoryShapes::ClaimKnightMoves(int p, int c)
{
    const int o = Opponent(c);
    if (!On(p + 40))
        return;
    auto claimBetween = [&](int other, int x) {
        if (m_board.NumNeighbours8(x, o) == 0 || IsLowLineShape(x, p, other))
            Claim(x, c, true);
    };
    if (On(p + 2) && Empty(p + 1) && Empty(p + 20) && Empty(p + 21) && InArea(p + 21))
    {
        if (IsLiveStone(p + 22, c))
            for (int x : {p + 1, p + 21})
                claimBetween(p + 22, x);
        if (IsLiveStone(p + 41, c))
            for (int x : {p + 20, p + 21})
                claimBetween(p + 41, x);
    }
    if (On(p - 2) && Empty(p - 1) && Empty(p + 20) && Empty(p + 19) && InArea(p + 19))
    {
        if (IsLiveStone(p + 18, c))
            for (int x : {p - 1, p + 19})
                claimBetween(p + 18, x);
        if (IsLiveStone(p + 39, c))
            for (int x : {p + 20, p + 19})
                claimBetween(p + 39, x);
    }
}

// d the direction of the jump (east or south), e the other axis.
void TerritoryShapes::ClaimLargeKnightMove(int p, int c, int d, int e)
{
    const int o = Opponent(c);
    const int a = p + d;
    if (!Empty(a) || ReservedFor(a, o) || !InArea(a))
        return;
    // The stone two steps along and one across, on either side; the second point claimed is
    // the one beside it towards p.
    for (int side : {e, -e})
    {
        const int stone = p + 3 * d + side;
        const int second = p + 2 * d + side;
        if (IsLiveStone(stone, c) && IsOpenFor(second, c) && IsOpenFor(p + d + side, c) && IsOpenFor(p + 2 * d, c))
        {
            const bool secure = Line(a) <= 4 && Line(stone) <= 4;
            Claim(a, c, secure);
            Claim(second, c, secure);
            return;
        }
    }
}

} // namespace

void PositionEvaluator::MarkProtectedLiberties(const PointSet& keyPoints)
{
    MivoBoard& board = *m_board;
    for (PointSetIterator it(PointSet::Intersection(m_region.all, board.EmptyPoints())); it.NotDone(); ++it)
    {
        const int p = *it;
        if (keyPoints.ContainsNeighbourOf(p))
            continue;
        if (IsProtectedLiberty(board, BLACK, p))
            board.SetStateBits(p, ClaimMarks(BLACK) | ProtectedMark(BLACK));
        else if (IsProtectedLiberty(board, WHITE, p))
            board.SetStateBits(p, ClaimMarks(WHITE) | ProtectedMark(WHITE));
    }
}

void PositionEvaluator::MarkReservations()
{
    MivoBoard& board = *m_board;
    CellList anchors;
    board.BlocksInSet(m_region.all, anchors);
    for (uint32_t anchor : anchors)
    {
        const int block = static_cast<int>(anchor);
        int c = board.GetColour(block);
        if (board.HasBlockFlags(block, EvalBlockFlag::Dead))
            c = Opponent(c);
        else if (board.HasBlockFlags(block, EvalBlockFlag::Weak | EvalBlockFlag::WeakGroup))
            continue;
        const uint32_t opponentProtected = ProtectedMark(Opponent(c));
        board.ForEachLiberty(block, [&](int liberty) {
            if (m_region.area.Contains(liberty) && board.LacksStateBits(liberty, opponentProtected))
                board.SetStateBits(liberty, ReservedMark(c));
        });
    }
    MarkPatternReservations();
}

// A stone of c beside an open point m with an opponent stone diagonally below it: when a
// second opponent stone closes on m from beyond, the opponent pushes in at m before c can
// claim it.
void PositionEvaluator::MarkPatternReservations()
{
    MivoBoard& board = *m_board;
    for (int c : {BLACK, WHITE})
    {
        const int o = Opponent(c);
        for (PatternIterator it(board.Patterns(), ReservationSquare[c], m_region.all); it.NotDone(); ++it)
        {
            const SymmetryFrame frame(*it);
            if (!frame.Contains(2, 0))
                continue;
            const int m = frame.PointAt(1, 0);
            if (!m_region.area.Contains(m) || !IsLiveStone(board, frame.PointAt(0, 1), o))
                continue;
            const bool closed = IsLiveStone(board, frame.PointAt(2, 0), o) || IsLiveStone(board, frame.PointAt(2, 1), o)
                || (frame.Contains(1, 2) && IsLiveStone(board, frame.PointAt(1, 2), o));
            // A protected liberty or a bamboo joint keeps m for c all the same.
            if (closed && board.LacksStateBits(m, ProtectedMark(c)) && !FindBambooJoint(board, m, nullptr))
                board.SetStateBits(m, ReservedMark(o));
        }
    }
}

void PositionEvaluator::MarkTerritory()
{
    MivoBoard& board = *m_board;
    PointSet keyPoints;
    board.ConnectionKeyPoints(m_region.all, keyPoints);
    MarkProtectedLiberties(keyPoints);
    MarkReservations();

    TerritoryShapes shapes(board, m_region, keyPoints);
    for (int c : {BLACK, WHITE})
        for (PointSetIterator it(PointSet::Intersection(m_region.all, board.Stones(c))); it.NotDone(); ++it)
            if (board.LacksBlockFlags(*it, EvalBlockFlag::Weak | EvalBlockFlag::Dead | EvalBlockFlag::WeakGroup))
                shapes.ApplyShapeRules(*it, c);
    ClaimFirstLineGaps();
    ClaimEdgeCaptures();
    if (m_influenceStale)
        ClaimInfluenceAreas();
    RemoveCutClaims();
    RemoveInvadableClaims();
    FinishTerritoryMarks();
    CollectSecurePoints();
}

void PositionEvaluator::ClaimFirstLineGaps()
{
    MivoBoard& board = *m_board;
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    auto emptyOn = [&](int p) { return board.IsOnBoard(p) && board.IsEmpty(p); };
    for (PointSetIterator it(PointSet::Intersection(geometry.lineSets[0], m_region.area)); it.NotDone(); ++it)
    {
        const int q = *it;
        const int i = geometry.TowardsCentre(q);
        const int a = geometry.SideDirection(q, 0);
        const int b = geometry.SideDirection(q, 1);
        if (!board.IsEmpty(q) || !emptyOn(q + a) || !emptyOn(q + b) || !emptyOn(q + i))
            continue;
        for (int c : {BLACK, WHITE})
        {
            bool held = true;
            for (int d : {a, b})
            {
                const int s = q + i + d;
                if (!board.IsOnBoard(s) || board.GetColour(s) != c)
                {
                    held = false;
                    break;
                }
                // A short stone needs a second-line stone two steps on to hold the gap.
                if (board.NumLiberties(s) < 4)
                {
                    const int backer = s + 2 * d;
                    held = board.NumLiberties(s) == 3 && board.IsOnBoard(backer) && board.GetColour(backer) == c
                        && geometry.MinLine(backer) == 2 && board.NumLiberties(backer) >= 2;
                    if (!held)
                        break;
                }
            }
            if (held)
                board.SetStateBits(q, OwnerMark(c));
        }
    }
}

void PositionEvaluator::ClaimEdgeCaptures()
{
    MivoBoard& board = *m_board;
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    auto emptyOn = [&](int p) { return board.IsOnBoard(p) && board.IsEmpty(p); };
    for (PointSetIterator it(PointSet::Intersection(geometry.lineSets[0], m_region.area)); it.NotDone(); ++it)
    {
        const int q = *it;
        const int s = board.GetColour(q);
        const int i = geometry.TowardsCentre(q);
        if (s == EMPTY || !board.IsOnBoard(q + i) || board.GetColour(q + i) != s)
            continue;
        const int other = Opponent(s);
        for (int k = 0; k < 2; ++k)
        {
            const int d = geometry.SideDirection(q, k);
            if (!board.IsOnBoard(q + 3 * d) || !board.IsOnBoard(q + i + 3 * d))
                continue;
            if (!emptyOn(q + d) || board.GetColour(q + i + d) != other || !emptyOn(q + 2 * d) || !emptyOn(q + i + 2 * d)
                || !emptyOn(q + 3 * d) || !emptyOn(q + i + 3 * d))
                continue;
            // The hane under the stone: when it captures the edge stone, the points behind are
            // the other colour's.
            BoardMoveGuard hane(board, MakeMove(q + d, other));
            if (hane.IsLegal() && board.CanCapture(q, other, 2))
            {
                board.SetStateBits(q + 2 * d, OwnerMark(other));
                board.SetStateBits(q + i + 2 * d, OwnerMark(other));
            }
        }
    }
}

void PositionEvaluator::ClaimInfluenceAreas()
{
    MivoBoard& board = *m_board;
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    for (PointSetIterator it(PointSet::Intersection(m_region.area, board.EmptyPoints())); it.NotDone(); ++it)
    {
        const int x = *it;
        if (geometry.MinLine(x) < 3 || board.NumEmpty8(x) < 4
            || (!board.LacksStateBits(x, EvalMark::Owner) && !board.LacksStateBits(x, EvalMark::Secure)))
            continue;
        int colour = 0;
        bool strong = false;
        if (!m_influence.IsInfluenceArea(x, colour, strong) || (colour != BLACK && colour != WHITE)
            || board.NumNeighbours(x, Opponent(colour)) > 0)
            continue;
        board.SetStateBits(x, OwnerMark(colour) | (strong ? EvalMark::Secure : 0u));
    }
}

// A diagonal pair of c with an opponent stone in one cutting point: c's claim on the other
// cutting point m does not hold when the opponent already has a stone beyond m, nor when
// either stone of the pair is short of liberties, unless the far side of m is c's region or
// m is c's protected liberty.
void PositionEvaluator::RemoveCutClaims()
{
    MivoBoard& board = *m_board;
    for (int c : {BLACK, WHITE})
    {
        const int o = Opponent(c);
        const uint32_t region = static_cast<uint32_t>(c) << EvalMark::RegionShift;
        for (PatternIterator it(board.Patterns(), CutSquare[c], m_region.all); it.NotDone(); ++it)
        {
            const SymmetryFrame frame(*it);
            if (!frame.Contains(2, 0))
                continue;
            const int m = frame.PointAt(1, 0);
            if (!m_region.area.Contains(m) || board.LacksStateBits(m, OwnerMark(c)))
                continue;
            const int beyond = frame.PointAt(2, 0);
            bool refuted = IsLiveStone(board, frame.PointAt(0, 1), o) && IsLiveStone(board, beyond, o);
            if (!refuted)
            {
                const bool pairHasRoom = board.NumLiberties(frame.PointAt(0, 0)) > 2
                    && board.NumLiberties(frame.PointAt(1, 1)) > 2;
                refuted = !pairHasRoom && board.LacksStateBits(beyond, region)
                    && board.LacksStateBits(m, ProtectedMark(c));
            }
            if (refuted)
                board.ClearStateBits(m, ClaimMarks(c));
        }
    }
}

void PositionEvaluator::RemoveInvadableClaims()
{
    MivoBoard& board = *m_board;
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    for (PointSetIterator it(PointSet::Intersection(m_region.all, board.EmptyPoints())); it.NotDone(); ++it)
    {
        const int x = *it;
        const uint32_t owner = board.GetStateBits(x, EvalMark::Owner);
        if ((owner != EvalMark::BlackOwner && owner != EvalMark::WhiteOwner) || !board.LacksStateBits(x, EvalMark::Secure)
            || geometry.MinLine(x) < 4)
            continue;
        const int c = owner == EvalMark::BlackOwner ? BLACK : WHITE;
        auto claimed = [&](int p) { return board.IsOnBoard(p) && !board.LacksStateBits(p, owner); };
        if ((claimed(x - 20) || claimed(x + 20)) && (claimed(x - 1) || claimed(x + 1)))
            continue;
        bool invadable = false;
        {
            BoardMoveGuard invasion(board, MakeMove(x, Opponent(c)));
            invadable = invasion.IsLegal() && board.NumLiberties(x) >= 2 && !board.CanCapture(x, c, 2);
        }
        if (invadable)
            board.ClearStateBits(x, owner);
    }
}

void PositionEvaluator::FinishTerritoryMarks()
{
    MivoBoard& board = *m_board;
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    for (PointSetIterator it(m_region.area); it.NotDone(); ++it)
    {
        const int p = *it;
        if (board.LacksStateBits(p, EvalMark::Owner))
        {
            if (board.IsEmpty(p))
            {
                if (board.NumNeighbours(p, EMPTY) == 4)
                    continue;
                for (const uint16_t* q = geometry.neighbours4[p]; *q; ++q)
                    if (board.IsOccupied(*q) && board.HasBlockFlags(*q, EvalBlockFlag::Dead))
                    {
                        board.SetStateBits(p, OwnerMark(Opponent(board.GetColour(*q))));
                        break;
                    }
            }
            else if (board.LacksBlockFlags(p, EvalBlockFlag::Dead))
                board.SetStateBits(p, OwnerMark(board.GetColour(p)));
            else
            {
                const int dead = board.GetColour(p);
                board.SetStateBits(p, OwnerMark(Opponent(dead)));
                if (board.IsAnchor(p))
                    board.ForEachLiberty(p, [&](int liberty) {
                        board.ReplaceStateBits(liberty, EvalMark::Owner | EvalMark::Secure, ClaimMarks(Opponent(dead)));
                    });
            }
            continue;
        }
        if (board.GetStateBits(p, EvalMark::Owner) == EvalMark::Owner)
            board.ClearStateBits(p, EvalMark::Owner);
        else if (board.LacksStateBits(p, EvalMark::Secure))
            board.SetStateBits(p, EvalMark::Tentative);
    }
}

void PositionEvaluator::CollectSecurePoints()
{
    MivoBoard& board = *m_board;
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());

    PointSetPair strong;
    for (PointSetIterator it(PointSet::Intersection(m_region.all, PointSet::Union(board.Stones(BLACK), board.Stones(WHITE))));
         it.NotDone(); ++it)
    {
        const int x = *it;
        const int c = board.GetColour(x);
        if (board.HasBlockFlags(x, EvalBlockFlag::Dead))
            strong[Opponent(c)].Add(x);
        else if (board.LacksBlockFlags(x, EvalBlockFlag::Unsafe | EvalBlockFlag::Weak | EvalBlockFlag::WeakGroup)
                 && board.NumLibertiesQuiet(x) >= 2)
            strong[c].Add(x);
    }
    PointSetPair open;
    for (int c : {BLACK, WHITE})
    {
        open[c] = board.EmptyPoints();
        for (PointSetIterator it(board.EmptyPoints()); it.NotDone(); ++it)
            if (board.NumNeighbours(*it, EMPTY) < 3 && board.NumNeighbours(*it, Opponent(c)) >= 2)
                open[c].Remove(*it);
    }

    // The gaps between strong stones: one- and two-point jumps, knight's and large knight's
    // moves, each as (points between, the far stone's offset).
    struct Gap
    {
        int between[4];
        int count;
        int far;
    };
    static constexpr Gap gaps[] = {
        {{1}, 1, 2},
        {{20}, 1, 40},
        {{1, 2}, 2, 3},
        {{20, 40}, 2, 60},
        {{1, 21}, 2, 22},
        {{20, 21}, 2, 41},
        {{20, 19}, 2, 39},
        {{-1, 19}, 2, 18},
        {{1, 2, 21, 22}, 4, 23},
        {{20, 40, 21, 41}, 4, 61},
        {{20, 40, 19, 39}, 4, 59},
        {{-1, -2, 19, 18}, 4, 17},
    };
    PointSetPair gapPoints;
    for (int c : {BLACK, WHITE})
        for (PointSetIterator it(strong[c]); it.NotDone(); ++it)
        {
            const int x = *it;
            for (const Gap& gap : gaps)
            {
                if (!strong[c].Contains(x + gap.far))
                    continue;
                bool allOpen = true;
                for (int k = 0; k < gap.count; ++k)
                    allOpen = allOpen && open[c].Contains(x + gap.between[k]);
                if (allOpen)
                    for (int k = 0; k < gap.count; ++k)
                        gapPoints[c].Add(x + gap.between[k]);
            }
        }

    // Edge points under a strong stone, up to three lines in.
    PointSetPair edgePoints;
    for (int c : {BLACK, WHITE})
    {
        const PointSet& otherGaps = gapPoints[Opponent(c)];
        auto usable = [&](int p) { return open[c].Contains(p) && !otherGaps.Contains(p); };
        for (PointSetIterator it(geometry.lineSets[0]); it.NotDone(); ++it)
        {
            const int q = *it;
            if (!usable(q) || geometry.MaxLine(q) < 2)
                continue;
            const int i = geometry.TowardsCentre(q);
            if (strong[c].Contains(q + i))
                edgePoints[c].Add(q);
            else if (usable(q + i))
            {
                if (strong[c].Contains(q + 2 * i))
                {
                    edgePoints[c].Add(q);
                    edgePoints[c].Add(q + i);
                }
                else if (usable(q + 2 * i) && strong[c].Contains(q + 3 * i))
                    for (int k = 0; k < 3; ++k)
                        edgePoints[c].Add(q + k * i);
            }
        }
    }

    for (int c : {BLACK, WHITE})
    {
        m_scratch[c] = strong[c];
        m_scratch[c] |= gapPoints[c];
        m_scratch[c] |= edgePoints[c];
        for (PointSetIterator it(m_region.all); it.NotDone(); ++it)
            if (HasStateBits(*it, ClaimMarks(c)))
                m_scratch[c].Add(*it);
    }
}
