// Eye-space values and shapes.
#include "engine/tactics/EyeSpace.h"

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"

namespace {

// Judges eye spaces held as point sets on a board whose rows lie 20 apart, so direct neighbours
// are at 1 and 20. Shapes are told apart by three facts: the number of points, the highest count
// of neighbours inside the set, and whether a two-by-two square occurs. EyeSpaceValue combines
// these with the stones already inside, and SumEyeValues applies it to each connected part.
// IsNakadeShape uses the same facts without the stones, and IsSacrificeShape builds the set it
// needs from a move.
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
        // p is the lowest-numbered corner of the square; the bound keeps the lookups inside the
        // point array.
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
        // Occupied points can't be chosen but still count as neighbours. In an empty row of three
        // the middle has 2 and the ends 1, so the middle wins.
        const int n = NumNeighboursInSet(*it, set);
        if (n > most)
        {
            most = n;
            best = *it;
        }
    }
    return best;
}

// Expects a connected set, since the shapes are inferred from counts alone. vitalPoint is not
// reset, so the caller should give it a starting value.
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
        // A stone on the middle point has already split the space, leaving one eye.
        if (occupiedWith(2, false))
            return 1;
        vital();
        return 1.5;
    case 4:
    {
        if (ContainsSquare(set))
            return 1;
        // Without a square, a point with three neighbours means a T shape, whose centre decides
        // it.
        if (MaxInSetNeighbours(set) == 3)
        {
            if (occupiedWith(3, true))
                return 1;
            vital();
            return 1.5;
        }
        double value = 2;
        // A row or bend of four has two inner points, and each one taken costs half. With one
        // taken the value is 1.5 and the vital point is the other inner point; with both taken it
        // is 1.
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
        // A square with a fifth point attached: the corner it hangs on has three neighbours and is
        // the vital point.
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
            // Must be tested before the weaker condition below, which a point with four neighbours
            // also meets.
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
        // Integer division: 7 and 8 points give 2, 9 gives 3.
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
        // Every component is worth at least 1, so two of them already reach 2. A vital point
        // therefore survives only from a single space below 2.
        if (total >= 2 && vitalPoint)
            *vitalPoint = NO_MOVE;
    }
    return total;
}

// Looks only at counts, so the set must be connected; two separate points would pass as well.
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
    // Joins the new stone with the blocks of its colour beside it. A stone next to the middle of a
    // row of three makes a T and passes; one at its end makes a row of four and fails.
    for (NibbleIterator it(p, board.Masks().DirectNibble(p, colour)); it.NotDone(); ++it)
        board.AddStonesToSet(*it, shape);
    return IsNakadeShape(shape);
}
