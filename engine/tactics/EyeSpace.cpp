// Eye-space values and shapes.
#include "engine/tactics/EyeSpace.h"

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/Search.h"

#include <algorithm>

namespace {

bool InSetEmptyNeighbour(GoBoard& board, int p, const PointSet& set)
{
    for (int d : {-20, -1, 1, 20})
        if (set.Contains(p + d) && board.IsEmpty(p + d))
            return true;
    return false;
}

} // namespace

int NumNeighboursInSet(int p, const PointSet& set)
{
    return (set.Contains(p - 20) ? 1 : 0) + (set.Contains(p - 1) ? 1 : 0) + (set.Contains(p + 1) ? 1 : 0)
           + (set.Contains(p + 20) ? 1 : 0);
}

int MaxInSetNeighbours(const PointSet& set)
{
    int best = 0;
    for (PointSetIterator it(set); it.NotDone(); ++it)
        best = std::max(best, NumNeighboursInSet(*it, set));
    return best;
}

bool ContainsSquare(const PointSet& set)
{
    for (PointSetIterator it(set); it.NotDone(); ++it)
    {
        const int p = *it;
        if (p + 21 < POINT_ARRAY_SIZE && set.Contains(p + 1) && set.Contains(p + 20) && set.Contains(p + 21))
            return true;
    }
    return false;
}

int VitalPoint(GoBoard& board, const PointSet& set)
{
    int best = NO_MOVE;
    int most = 0;
    for (PointSetIterator it(set); it.NotDone(); ++it)
    {
        board.Touch(*it);
        if (!board.IsEmpty(*it))
            continue;
        const int n = NumNeighboursInSet(*it, set);
        if (n > most)
        {
            most = n;
            best = *it;
        }
    }
    return best;
}

double EyeSpaceValue(GoBoard& board, const PointSet& set, int* vitalPoint)
{
    const int n = set.Count();
    auto vital = [&]() {
        if (vitalPoint)
            *vitalPoint = VitalPoint(board, set);
    };
    auto occupiedWith = [&](int neighbours, bool needsEmpty) {
        for (PointSetIterator it(set); it.NotDone(); ++it)
            if (!board.IsEmpty(*it) && NumNeighboursInSet(*it, set) >= neighbours
                && (!needsEmpty || InSetEmptyNeighbour(board, *it, set)))
                return true;
        return false;
    };
    switch (n)
    {
    case 0:
        return 0;
    case 1:
    case 2:
        return 1;
    case 3:
        if (occupiedWith(2, false))
            return 1;
        vital();
        return 1.5;
    case 4:
    {
        if (ContainsSquare(set))
            return 1;
        if (MaxInSetNeighbours(set) == 3)
        {
            if (occupiedWith(3, true))
                return 1;
            vital();
            return 1.5;
        }
        double value = 2;
        for (PointSetIterator it(set); it.NotDone(); ++it)
            if (!board.IsEmpty(*it) && NumNeighboursInSet(*it, set) == 2 && InSetEmptyNeighbour(board, *it, set))
                value -= 0.5;
        if (value == 1.5)
            vital();
        return value;
    }
    case 5:
    {
        const bool square = ContainsSquare(set);
        for (PointSetIterator it(set); it.NotDone(); ++it)
        {
            const int k = NumNeighboursInSet(*it, set);
            if (!board.IsEmpty(*it) && k >= 3)
                return square ? 1 : 1.5;
            if (board.IsEmpty(*it) && k == 4)
            {
                if (vitalPoint)
                    *vitalPoint = *it;
                return 1.5;
            }
        }
        if (MaxInSetNeighbours(set) < 3)
            return 2;
        if (square)
        {
            vital();
            return 1.5;
        }
        return 2;
    }
    case 6:
    {
        double value = MaxInSetNeighbours(set) < 4 ? 2 : (ContainsSquare(set) ? 1.5 : 2);
        for (PointSetIterator it(set); it.NotDone(); ++it)
        {
            if (board.IsEmpty(*it))
                continue;
            const int k = NumNeighboursInSet(*it, set);
            if (k >= 4 && InSetEmptyNeighbour(board, *it, set))
                return 1;
            if (k >= 3 && InSetEmptyNeighbour(board, *it, set))
            {
                value = 1.5;
                vital();
            }
        }
        return value;
    }
    default:
        return n / 3;
    }
}

double SumEyeValues(GoBoard& board, const PointSet& set, int colour, int& components, int* vitalPoint)
{
    (void)colour;
    components = 0;
    double total = 0;
    for (PointSetComponentIterator it(set, board.Size()); it.NotDone(); it.Next())
    {
        total += EyeSpaceValue(board, *it, vitalPoint);
        ++components;
        if (total >= 2 && vitalPoint)
            *vitalPoint = NO_MOVE;
    }
    return total;
}

bool IsNakadeShape(const PointSet& set)
{
    switch (set.Count())
    {
    case 1:
    case 2:
    case 3:
        return true;
    case 4:
        return ContainsSquare(set) || MaxInSetNeighbours(set) == 3;
    case 5:
        return ContainsSquare(set);
    case 6:
        return MaxInSetNeighbours(set) >= 4 && ContainsSquare(set);
    default:
        return false;
    }
}

bool IsSacrificeShape(GoBoard& board, int colour, int p)
{
    board.Touch(p);
    const int n = board.BlockSizeAfterMove(p, colour, 7);
    if (n < 4)
        return true;
    if (n >= 7)
        return false;
    PointSet shape;
    shape.Add(p);
    for (NibbleIterator it(p, board.Masks().DirectNibble(p, colour)); it.NotDone(); ++it)
        board.AddStonesToSet(*it, shape);
    return IsNakadeShape(shape);
}

// ---- eye counts

namespace {

struct EyeView
{
    GoBoard& board;
    int colour;
    int opp;
    const PointSet& safe;
    const PointSet& dead;
    bool pessimistic;

    // An opponent stone that counts against the eyes in this view.
    bool Counts(int q) const
    {
        if (board.GetColour(q) != opp)
            return false;
        return safe.Contains(q) || (pessimistic && !dead.Contains(q));
    }
    const uint16_t* Direct(int p) const { return CurrentBoardConst()->neighbours4[p]; }
    const uint16_t* Diagonals(int p) const { return CurrentBoardConst()->diagonals[p]; }
    int Line(int p) const { return CurrentBoardConst()->MinLine(p); }
};

bool IsControlled(const EyeView& v, int q, int p)
{
    GoBoard& board = v.board;
    board.Touch(q);
    if (board.NumNeighbours(q, v.opp) == 0 && !board.HasDiagonal(q, v.opp))
        return false;
    for (const uint16_t* n = v.Direct(q); *n; ++n)
        if (v.Counts(*n))
            return true;
    for (const uint16_t* d = v.Diagonals(q); *d; ++d)
    {
        if (!v.Counts(*d))
            continue;
        // The two points next to both q and d.
        const int dx = PointColumn(*d) - PointColumn(q);
        const int dy = PointRow(*d) - PointRow(q);
        const int a = q + dx;
        const int b = q + 20 * dy;
        const bool aEmpty = board.IsEmpty(a);
        const bool bEmpty = board.IsEmpty(b);
        if (aEmpty && bEmpty && !IsAdjacent(p, a) && !IsAdjacent(p, b))
            return true;
        if (aEmpty && MakesProtectedLiberty(board, v.opp, q, a))
            return true;
        if (bEmpty && MakesProtectedLiberty(board, v.opp, q, b))
            return true;
    }
    if (v.Line(q) == 1)
    {
        const int inward = CurrentBoardConst()->TowardsCentre(q);
        if (IsDirectDirection(inward))
            for (EdgeDirections s(q); s.NotDone(); ++s)
            {
                const int step = *s;
                if (step == 0 || !board.IsOnBoard(q + step))
                    continue;
                if (!board.IsEmpty(q + step) || !board.IsEmpty(q + inward) || !v.Counts(q + step + inward))
                    continue;
                const int far = q + 2 * step;
                if (!board.IsOnBoard(far) || board.IsEmpty(far))
                    return true;
                if (board.GetColour(far) == v.opp && board.NumLiberties(far) > 1)
                    return true;
            }
    }
    return false;
}

bool ThreatensDefender(GoBoard& board, int q, int p, int colour)
{
    int blocks[5];
    const int count = board.NeighbourBlocksMaxLib(q, colour, 2, blocks);
    for (int i = 0; i < count; ++i)
        if (board.NumLiberties(blocks[i]) < 2 || board.OtherLiberty(blocks[i], q) == p)
            return true;
    return false;
}

// The eye points of region in one view; reducing, when given, collects reducing points.
void ClassifyEyePoints(const EyeView& v, const PointSet& region, const PointSet& eyeSpace, PointSet& eyes,
                       PointSet* reducing)
{
    GoBoard& board = v.board;
    eyes.Clear();
    PointSet candidates;
    PointSet falseEyes;
    for (PointSetIterator it(region); it.NotDone(); ++it)
    {
        const int p = *it;
        board.Touch(p);
        if (board.IsEmpty(p) && board.NumNeighbours(p, v.opp) > 0)
            continue;
        int allowance = v.Line(p) == 1 ? 1 : 2;
        int emptyCounted = 0;
        int emptySeen = 0;
        for (const uint16_t* d = v.Diagonals(p); *d && allowance > 0; ++d)
        {
            if (v.Counts(*d))
                --allowance;
            else if (v.pessimistic && board.IsEmpty(*d) && (eyeSpace.Contains(*d) || region.Contains(*d))
                     && ThreatensDefender(board, *d, p, v.colour) && !IsProtectedLiberty(board, v.colour, *d))
            {
                // Such empty diagonals count one in two.
                if (emptySeen++ % 2 == 0)
                {
                    --allowance;
                    ++emptyCounted;
                }
            }
        }
        if (allowance > 0)
            candidates.Add(p);
        else if (emptyCounted == 0)
            falseEyes.Add(p);
    }
    for (PointSetIterator it(candidates); it.NotDone(); ++it)
    {
        const int p = *it;
        bool nextToFalse = false;
        int a = 0;
        int b = 0;
        bool safeDiagonal = false;
        for (const uint16_t* n = v.Direct(p); *n; ++n)
        {
            nextToFalse |= v.pessimistic && falseEyes.Contains(*n);
            if (board.IsEmpty(*n) && IsControlled(v, *n, p))
                ++a;
        }
        for (const uint16_t* d = v.Diagonals(p); *d; ++d)
        {
            if (board.IsEmpty(*d) && IsControlled(v, *d, p))
                ++b;
            safeDiagonal |= board.GetColour(*d) == v.opp && v.safe.Contains(*d);
        }
        const bool edge = v.Line(p) == 1;
        bool accepted = a < 2 && a + b < 4 && (!safeDiagonal || a + b < 2) && (!edge || a + b < 2);
        if (v.pessimistic)
            accepted = accepted && a + b < 3 && (!edge || a + b == 0);
        if (!accepted)
            continue;
        if (nextToFalse)
        {
            if (reducing)
                for (const uint16_t* n = v.Direct(p); *n; ++n)
                    if (falseEyes.Contains(*n))
                        reducing->Add(*n);
            continue;
        }
        eyes.Add(p);
    }
    if (reducing)
        for (PointSetIterator it(eyes); it.NotDone(); ++it)
        {
            const int p = *it;
            if (board.NumEmpty8(p) >= 4)
                continue;
            for (const uint16_t* n = v.Direct(p); *n; ++n)
                if (board.IsEmpty(*n) && !eyes.Contains(*n))
                    reducing->Add(*n);
            for (const uint16_t* d = v.Diagonals(p); *d; ++d)
                if (!eyes.Contains(*d) && !IsProtectedLiberty(board, v.colour, *d))
                    reducing->Add(*d);
        }
}

PointSet PessimisticRegion(const EyeView& v, const PointSet& region, const PointSet& eyes)
{
    GoBoard& board = v.board;
    PointSet result = region;
    for (PointSetIterator it(region); it.NotDone(); ++it)
    {
        const int p = *it;
        if (board.GetColour(p) == v.opp)
            continue;
        bool opponentInside = false;
        bool weakOutside = false;
        for (const uint16_t* n = v.Direct(p); *n; ++n)
        {
            if (eyes.Contains(*n))
                opponentInside |= board.GetColour(*n) == v.opp;
            else if (board.GetColour(*n) != v.colour && board.IsNotSelfAtari(*n, v.opp))
                weakOutside = true;
        }
        if (!opponentInside && weakOutside)
            result.Remove(p);
    }
    return result;
}

bool IsHalfEye(const EyeView& v, int p, const PointSet& eyes)
{
    GoBoard& board = v.board;
    if (board.NumNeighbours(p, v.opp) > 0)
        return false;
    const int e = board.NumNeighbours(p, EMPTY);
    if (e > 1)
        return false;
    int strong = 0;
    int bad = 0;
    int freeBad = 0;
    for (const uint16_t* d = v.Diagonals(p); *d; ++d)
    {
        const int q = *d;
        board.Touch(q);
        if (board.IsEmpty(q))
        {
            if (!eyes.Contains(q) && !IsProtectedLiberty(board, v.colour, q))
            {
                ++bad;
                ++freeBad;
            }
        }
        else if (board.GetColour(q) == v.opp)
        {
            if (board.NumLiberties(q) >= 2 || board.IsRecaptureTrap(q))
                ++strong;
            else
                ++bad;
        }
    }
    if (strong >= 2)
        return false;
    const bool edge = v.Line(p) == 1;
    const int s = edge ? strong : strong - 1;
    const int x = std::max(s + bad, 0);
    if (edge && x == 1 && e == 1 && bad == 1 && freeBad == 1)
    {
        const int q = board.Masks().FirstEmptyNeighbour(p);
        const int away = q - p;
        const int inward = CurrentBoardConst()->TowardsCentre(q);
        if (IsDirectDirection(inward) && board.IsOccupied(q + inward))
            return false;
        for (int k = 1; k <= 4; ++k)
        {
            const int along = q + k * away;
            if (!board.IsOnBoard(along))
                break;
            if (board.GetColour(along) == v.opp && (k <= 3 || v.Line(along) == 1))
                return false;
            if (k <= 3 && IsDirectDirection(inward) && board.IsOnBoard(along + inward)
                && board.GetColour(along + inward) == v.opp)
                return false;
        }
        return true;
    }
    return x + e < 2;
}

double CountOf(GoBoard& board, const PointSet& eyes, int colour, int* vital)
{
    const int n = eyes.Count();
    if (n < 2)
        return n;
    int components = 0;
    return SumEyeValues(board, eyes, colour, components, vital);
}

} // namespace

int CountEyes(GoBoard& board, const PointSet& region, const PointSet& eyeSpace, int colour,
              const PointSet& safeOpponent, const PointSet& deadOpponent, EyeCount& out)
{
    out = EyeCount();
    const int opp = Opponent(colour);
    EyeView optimistic{board, colour, opp, safeOpponent, deadOpponent, false};
    ClassifyEyePoints(optimistic, eyeSpace, eyeSpace, out.optimisticPoints, &out.reducing);
    out.optimistic = CountOf(board, out.optimisticPoints, colour, &out.vitalPoint);
    if (out.optimistic < 1.5)
    {
        out.pessimistic = -1;
        return 1;
    }
    EyeView pessimistic{board, colour, opp, safeOpponent, deadOpponent, true};
    const PointSet pessimisticRegion = PessimisticRegion(pessimistic, region, out.optimisticPoints);
    ClassifyEyePoints(pessimistic, pessimisticRegion, out.optimisticPoints, out.pessimisticPoints, nullptr);
    PointSet& eyes = out.pessimisticPoints;
    out.pessimistic = CountOf(board, eyes, colour, nullptr);
    if (out.pessimistic == 2)
    {
        int components = 0;
        SumEyeValues(board, eyes, colour, components);
        if (components == 2 && eyes.Count() == 2)
        {
            const int a = eyes.First();
            PointSet rest = eyes;
            rest.Remove(a);
            const int b = rest.First();
            for (const uint16_t* n = CurrentBoardConst()->neighbours4[a]; *n; ++n)
                if (IsAdjacent(*n, b) && board.IsEmpty(*n) && eyeSpace.Contains(*n) && board.IsLegal(*n, opp))
                {
                    out.pessimistic = 1.5;
                    break;
                }
        }
        if (out.pessimistic == 2 && eyes.Count() <= 4)
            for (int k : {4, 3})
                for (PointSetIterator it(out.optimisticPoints); it.NotDone(); ++it)
                {
                    const int p = *it;
                    if (!board.IsEmpty(p) || board.NumNeighbours(p, EMPTY) != k || eyes.Contains(p)
                        || !eyes.ContainsNeighbourOf(p))
                        continue;
                    eyes.Add(p);
                    const double recount = CountOf(board, eyes, colour, nullptr);
                    if (recount < out.pessimistic)
                    {
                        out.pessimistic = recount;
                        break;
                    }
                    eyes.Remove(p);
                }
    }
    for (PointSetIterator it(out.optimisticPoints); it.NotDone(); ++it)
    {
        const int p = *it;
        if (!board.IsEmpty(p) || eyes.Contains(p) || eyes.ContainsNeighbourOf(p))
            continue;
        bool diagonalTaken = false;
        for (const uint16_t* d = CurrentBoardConst()->diagonals[p]; *d; ++d)
            diagonalTaken |= out.halfEyes.Contains(*d);
        if (diagonalTaken || !IsHalfEye(pessimistic, p, eyes))
            continue;
        out.halfEyes.Add(p);
    }
    for (PointSetComponentIterator it(out.halfEyes, board.Size()); it.NotDone(); it.Next())
        out.pessimistic += 0.5;
    out.pessimistic = std::min(out.pessimistic, out.optimistic);
    if (out.pessimistic >= 2 || (out.pessimistic >= 1 && out.optimistic >= 6))
        return 13;
    if (out.pessimistic < 1.5 || out.optimistic < 4.5)
        return 6;
    return 13;
}
