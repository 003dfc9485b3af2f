// The five shape tests of an added move and the adding of the better-shaped alternatives.
#include "engine/generation/ShapeChecks.h"

#include "engine/generation/PointTests.h"
#include "engine/generation/SharedGenerator.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"

using namespace gen;

namespace {

// A block of colour at p with at least n liberties.
bool HoldsWithLiberties(GoBoard& board, int p, int colour, int n)
{
    // Holds comes first, so liberties are asked only of a stone that is on the board.
    return Holds(board, p, colour) && board.NumLiberties(p) >= n;
}

// Some empty direct neighbour of the stone just played at p is no protected liberty.
bool LeavesUnprotectedLiberty(GoBoard& board, int colour, int p)
{
    for (int d : DIRECT_STEPS)
        if (EmptyAt(board, p + d) && !IsProtectedLiberty(board, colour, p + d))
            return true;
    return false;
}

// Five points from the edge through q along d (q itself when q - d is off the board):
// the index of the one point that is not empty, -1 when all are empty, -2 when more are.
int RunFromEdge(const GoBoard& board, int q, int d, int& stone)
{
    // A start off the board gives -2, which callers reject just like a crowded run.
    if (!board.IsOnBoard(q))
        return -2;
    // Walks back against d to the edge, so index 0 is the edge point whatever point of the line q
    // was.
    int e = q;
    while (board.IsOnBoard(e - d))
        e -= d;
    int found = -1;
    for (int i = 0; i < 5; ++i)
    {
        const int r = e + i * d;
        if (EmptyAt(board, r))
            continue;
        // A second point that is not empty ends the scan. By then stone already holds the first
        // one, so it means something only when the result is 0 or more.
        if (found != -1)
            return -2;
        found = i;
        stone = r;
    }
    return found;
}

// Copies the reason and adds p, the point first proposed, with the motive for leaving it. The
// colour flags are read only when the reason has a detail.
MoveReason WithSecondMotive(const MoveReason& reason, int p, int secondMotive)
{
    MoveReason out = reason;
    const bool hasDetail = reason.HasDetail();
    PackReason(out, reason.Motive(), reason.PointA(), reason.PointB(), p, hasDetail,
               hasDetail && reason.FlagFor(BLACK), hasDetail && reason.FlagFor(WHITE), secondMotive);
    return out;
}

} // namespace

// Looks for own stones at p + b and p + a + b with p + a empty, so that a stone at p completes the
// triangle. With a = 1, b = 20 and p = 105 these are 125, 126 and 106, and the usual alternative
// is 85. The first orientation that passes decides, and alternative is written only when the
// answer is true.
bool IsEmptyTriangleMove(GoBoard& board, int colour, int p, int* alternative)
{
    if (!EmptyAt(board, p) || board.NumNeighbours(p, EMPTY) < 2)
        return false;
    const int opponent = Opponent(colour);
    for (const Orientation& o : ORIENTATIONS)
    {
        const int a = o.a;
        const int b = o.b;
        if (!board.IsOnBoard(p - a) || !board.IsOnBoard(p - b) || !board.IsOnBoard(p + b))
            continue;
        if (!EmptyAt(board, p + a) || !EmptyAt(board, p - b) || !Holds(board, p + b, colour)
            || !Holds(board, p + a + b, colour))
            continue;
        // The triangle is accepted as a move when enemy blocks with three or more liberties stand
        // on both p - a and p + a - b.
        if (HoldsWithLiberties(board, p - a, opponent, 3) && HoldsWithLiberties(board, p + a - b, opponent, 3))
            continue;
        if (board.NumNeighbours(p - b, colour) > 1)
            continue;
        if (Line(board, p) == 2 && Line(board, p - b) == 1)
            continue;
        bool unprotected = false;
        {
            // Protected liberties depend on the stone at p, so it is really played. The inner
            // scope takes it back before the alternative is worked out.
            MoveGuard trial(board, MakeMove(p, colour));
            unprotected = trial.IsLegal() && board.IsOccupied(p) && LeavesUnprotectedLiberty(board, colour, p);
        }
        if (!unprotected)
            continue;
        // If own stones also stand at p - a and p - a - b, the far diagonal is preferred: 86
        // instead of 85 in the example, given stones on 104 and 84.
        if (alternative)
            *alternative = Holds(board, p - a, colour) && Holds(board, p - a - b, colour) && EmptyAt(board, p + a - b)
                               ? p + a - b
                               : p - b;
        return true;
    }
    return false;
}

// Finds a connection at p that a bamboo joint can replace: two own stones on one side, one on the
// other, and p and p + a empty between them. With a = 1, b = 20, p = 105 and stones on 125, 126
// and 85, the alternative is 86.
bool IsBambooInsteadMove(const GoBoard& board, int colour, int p, int* alternative)
{
    if (!EmptyAt(board, p) || !board.HasEmptyNeighbour(p))
        return false;
    for (const Orientation& o : ORIENTATIONS)
    {
        const int a = o.a;
        const int b = o.b;
        if (!board.IsOnBoard(p + a) || !board.IsOnBoard(p - b) || !board.IsOnBoard(p + b))
            continue;
        if (!board.IsEmpty(p + a) || !Holds(board, p + b, colour) || !Holds(board, p + a + b, colour))
            continue;
        const bool diagonalEmpty = EmptyAt(board, p + a - b);
        const bool sideEmpty = board.IsEmpty(p - b);
        if (!((Holds(board, p - b, colour) && diagonalEmpty) || (Holds(board, p + a - b, colour) && sideEmpty)))
            continue;
        // If the diagonal is empty, the stone at p - b made the match and the diagonal completes
        // the pair; otherwise the stone is on the diagonal and p - b is missing.
        if (alternative)
            *alternative = diagonalEmpty ? p + a - b : p - b;
        return true;
    }
    return false;
}

// Reads four columns onward from p: the first and third must be empty for five points from the
// edge, the second may hold one lone enemy stone, and the fourth must have an own stone level with
// p or one sideStep back.
bool TestThirdLineShape(const GoBoard& board, int p, int colour, int step, int sideStep)
{
    if (!board.IsOnBoard(p) || Line(board, p) != 3)
        return false;
    int stone = NO_MOVE;
    if (RunFromEdge(board, p + step, sideStep, stone) != -1 || RunFromEdge(board, p + 3 * step, sideStep, stone) != -1)
        return false;
    const int index = RunFromEdge(board, p + 2 * step, sideStep, stone);
    // Index 0 is a stone on the edge itself, and negative results mean none or too many, so only 1
    // to 4 go on. The stone is valid here because this last scan found exactly one.
    if (index < 1 || !Holds(board, stone, Opponent(colour)) || !board.IsSingleStoneQuiet(stone))
        return false;
    return Holds(board, p + 4 * step, colour) || Holds(board, p + 4 * step - sideStep, colour);
}

bool Generator_ND::IsJumpBetter(int p, int* alternative)
{
    if (!EmptyAt(m_board, p) || m_board.NumDiagonals(p, EMPTY) != 4 || m_board.NumNeighbours(p, EMPTY) != 3
        || m_board.NumNeighbours(p, m_toPlay) != 1)
        return false;
    const int line = Line(m_board, p);
    if (line == 3 || line == 4)
        return false;
    const int s = m_board.Masks().FirstNeighbourOfColour(p, m_toPlay);
    const int q = 2 * p - s;
    if (!m_board.IsOnBoard(q) || m_board.NumEmpty8(q) != 8 || !m_board.IsEmpty(q))
        return false;
    if (alternative)
        *alternative = q;
    return true;
}

// Asks whether an atari at p would be better played as an extension beside it. No neighbouring
// enemy block may already be in atari and exactly one may have two liberties; that block is the
// target.
bool Generator_ND::IsThreatBetter(int p, int* alternative)
{
    if (!EmptyAt(m_board, p) || m_board.NumNeighbours(p, EMPTY) < 2 || m_board.HasNeighbourBlockMaxLib(p, m_opponent, 1)
        || m_board.NumNeighbourBlocksMaxLib(p, m_opponent, 2) != 1)
        return false;
    const int target = m_board.NeighbourBlockMaxLib(p, m_opponent, 2);
    // If the target can already be captured, no threat has to be built.
    if (m_engine.CanCapture(target, m_toPlay, 2))
        return false;
    // The liberties of a stone at p set the mark to beat. If p gives 3, an extension needs 4, and
    // a later one with 4 no longer qualifies because the comparison is strict.
    int best = 0;
    {
        MoveGuard trial(m_board, MakeMove(p, m_toPlay));
        if (trial.IsLegal() && m_board.IsOccupied(p))
            best = m_board.NumLiberties(p);
    }
    int candidate = NO_MOVE;
    for (int d : DIRECT_STEPS)
    {
        const int e = p + d;
        if (!EmptyAt(m_board, e))
            continue;
        MoveGuard extend(m_board, MakeMove(e, m_toPlay));
        // The target must still be on the board, since the capture search below is asked about it.
        if (!extend.IsLegal() || !m_board.IsOccupied(e) || !m_board.IsOccupied(target))
            continue;
        const int liberties = m_board.NumLiberties(e);
        if (liberties <= best || !m_engine.CanCapture(target, m_toPlay, 2))
            continue;
        // The threat counts only when the opponent's atari at p does not then catch it.
        bool caught = false;
        {
            MoveGuard answer(m_board, MakeMove(p, m_opponent));
            caught = answer.IsLegal() && m_engine.CanCapture(e, m_toPlay, 2);
        }
        if (!caught)
        {
            best = liberties;
            candidate = e;
        }
    }
    if (candidate == NO_MOVE)
        return false;
    if (alternative)
        *alternative = candidate;
    return true;
}

// Adds p and any better-shaped alternatives, so that the search can compare them. Alternatives
// from the shape tests come back through this method with checkShapes false, which stops them from
// proposing further shapes, though the threat test still runs on them. Factor cuts multiply: a p
// that meets both the first-line ko test and the threat test is added with 0.6 * 0.85 = 0.51 of
// its factor.
void Generator_ND::AddMoveWithShapeCheck(int p, double value, const MoveReason& reason, const MoveDetail* detail,
                                         double factor, bool checkShapes)
{
    if (p == NO_MOVE || p == PASS_MOVE || IsExcluded(MakeMove(p, m_toPlay)))
        return;
    int q = NO_MOVE;
    if (checkShapes)
    {
        // The first call writes q, so the three tests on q must follow it. They drop an
        // alternative that would itself be an empty triangle, a first-line ko or a protected
        // liberty, and then p keeps its full factor.
        if (IsEmptyTriangleMove(m_board, m_toPlay, p, &q) && !IsEmptyTriangleMove(m_board, m_toPlay, q)
            && !IsKoOnFirstLineMove(m_board, m_toPlay, q) && !IsProtectedLiberty(m_board, m_toPlay, q))
        {
            AddMoveWithShapeCheck(q, value, WithSecondMotive(reason, p, motive::AvoidEmptyTriangle1), detail, factor,
                                  false);
            // Lowered only after the alternative was added, so q gets the factor as it stood
            // before.
            factor *= m_shapeWeight;
        }
        // The bamboo point is offered beside p without a cut, so p keeps its factor.
        if (IsBambooInsteadMove(m_board, m_toPlay, p, &q))
            AddMoveWithShapeCheck(q, value, WithSecondMotive(reason, p, motive::Bamboo), detail, factor, false);
        if (IsKoOnFirstLineMove(m_board, m_toPlay, p, &q))
        {
            AddMoveWithShapeCheck(q, value, WithSecondMotive(reason, p, motive::AvoidKoOnLine1), detail, factor,
                                  false);
            factor *= 0.6;
        }
        if (IsJumpBetter(p, &q))
        {
            // Jump and threat moves get a reason of their own that points back to p, and go
            // straight to AddMoveChecked without another round of tests.
            AddMoveChecked(q, value, MoveReason(motive::JumpNotExtend, p), detail, factor, false);
            factor *= 0.5;
        }
    }
    if (IsThreatBetter(p, &q))
    {
        AddMoveChecked(q, value, MoveReason(motive::ThreatNotAtari, p), detail, factor, false);
        factor *= 0.85;
    }
    AddMoveChecked(p, value, reason, detail, factor, false);
}
