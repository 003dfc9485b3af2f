// The eye-shape classifier: small shapes by size, neighbour counts and symmetry classes.
#include "engine/solver/SolverEyes.h"

#include "engine/solver/SolverWalks.h"

#include <cstdlib>
#include <initializer_list>

namespace {

// Decides from a small shape's size, its points' neighbour counts and their board classes whether
// its verdict is settled. ClassifyEyeShape picks one branch by comparing the size with the mode,
// so a mode 1 shape falls in the same branch as a mode 0 shape one point smaller. The branches use
// NeighbourTest for shapes with a key point, and CountOutsideLiberties with SettledByKoRule where
// the surrounding chain matters. The position is read and not changed, and point lists run from
// index 1 up to and including count.
inline int ClassOf(SolverPoint p) { return SolverSymClass[SolverCell(p.x, p.y)]; }

bool HasEmptyCornerNeighbour(const SolverPosition& position, SolverPoint p)
{
    for (int d : {1, -1, kSolverWidth, -kSolverWidth})
    {
        int n = SolverCell(p.x, p.y) + d;
        if (position.cells[n] == kSolverEmpty && SolverSymClass[n] == 1)
            return true;
    }
    return false;
}

// A result of 0 means that no chain stands here, so a test for exactly 1 liberty fails on an empty
// point.
int ChainLibertiesAt(const SolverPosition& position, SolverPoint p)
{
    int cell = SolverCell(p.x, p.y);
    return position.chainOf[cell] != 0 ? position.chainLiberties[position.chainOf[cell]] : 0;
}

// Settled unless the ko balance lets the defender (the colour opposite to colour) retake.
bool SettledByKoRule(const SolverPosition& position, int colour)
{
    return !((position.koBalance < 0 && colour == 1) || (position.koBalance > 0 && colour == -1));
}

// The last step of the shapes with a key point: in mode 1 the attacker stones at the end of a
// line must sit next to the key point.
SolverEyeShape NeighbourTest(const SolverPointList<>& shape, const uint8_t counts[kSolverCells], int mode,
                             const SolverPosition& position, SolverPoint key, int colour)
{
    SolverEyeShape out;
    // Mode 0 skips the loop and is settled at once.
    if (mode == 1)
        for (int i = 1; i <= shape.count; ++i)
        {
            SolverPoint p = shape[i];
            int cell = SolverCell(p.x, p.y);
            // With the key at (3, 3), an attacker stone at (3, 5) with one neighbour is 0 + 2 = 2
            // away and leaves the shape unsettled; one at (3, 4) is 1 away and passes.
            if (counts[cell] == 1 && position.cells[cell] == colour &&
                std::abs(p.x - key.x) + std::abs(p.y - key.y) > 1)
                return out;
        }
    out.settled = true;
    return out;
}

} // namespace

int CountLibertiesNotInList(const SolverPointList<>& list, const SolverPointList<>& liberties,
                            const SolverPosition& position)
{
    int count = 0;
    // The loop ends at the second hit, so a result of 2 means two or more.
    for (int i = 1; i <= liberties.count && count < 2; ++i)
    {
        SolverPoint p = liberties[i];
        if (position.cells[SolverCell(p.x, p.y)] == kSolverEmpty && !ListContainsPoint(list, p))
            ++count;
    }
    return count;
}

int CountOutsideLiberties(const SolverPointList<>& shape, int mode, const SolverPosition& position,
                          SolverPoint chainPoint, int colour)
{
    // This 0 looks the same as a chain with no outside liberties, so a caller that must tell them
    // apart checks for a chain first.
    if (!IsOnSolverBoard(chainPoint.x, chainPoint.y) || shape.count == 0)
        return 0;
    SolverPointList<> liberties;
    ListChainNeighbourPoints(position.cells, chainPoint.x, chainPoint.y, liberties);
    if (mode == 1)
        return CountLibertiesNotInList(shape, liberties, position);
    SolverPointList<> area;
    // Mode 0 shapes are stones, so the area around the first stone stands in for the shape;
    // liberties inside that area do not count as outside.
    CollectOpenArea(position.cells, shape[1].x, shape[1].y, area, -colour);
    return CountLibertiesNotInList(area, liberties, position);
}

// The plain out means not settled. A return of it in mid-branch carries whatever flags were set up
// to then, so the order of flag writes and returns matters.
SolverEyeShape ClassifyEyeShape(const SolverPointList<>& shape, const uint8_t counts[kSolverCells], int mode,
                                const SolverPosition& position, SolverPoint chainPoint, int colour)
{
    SolverEyeShape out;
    SolverEyeShape settled;
    settled.settled = true;
    const int n = shape.count;
    const int m = mode;
    auto d = [&](int i) { return counts[SolverCell(shape[i].x, shape[i].y)]; };
    const bool hasChain = IsOnSolverBoard(chainPoint.x, chainPoint.y);

    if (n > m + 7)
        return out;

    if (n < m + 4)
    {
        if (m == 1 || n <= 1)
            return settled;
        // Reached in mode 0 with two or three stones. A single stone outside atari, or a point
        // without a chain, clears the flag.
        bool allInAtari = true;
        for (int i = 1; i <= n; ++i)
            if (ChainLibertiesAt(position, shape[i]) != 1)
                allInAtari = false;
        for (int i = 1; i <= n; ++i)
        {
            // Stones with an attacker neighbour pass. One without must be of class 2 beside an
            // empty class 1 point, or the shape stays unsettled.
            if (d(i) != 0)
                continue;
            if (ClassOf(shape[i]) != 2 || !HasEmptyCornerNeighbour(position, shape[i]))
                return out;
            if (ChainLibertiesAt(position, shape[i]) == 1 && allInAtari)
                return out;
        }
        return settled;
    }

    if (n == m + 4)
    {
        int twos = 0;
        int sum = 0;
        for (int i = 1; i <= n; ++i)
        {
            int c = ClassOf(shape[i]);
            // Classes of 3 and more add nothing, so the sum measures how far the shape sits in the
            // corner: classes 1, 2, 2 and 3 give 1 + 2 + 2 = 5.
            if (c < 3)
                sum += c;
            if (m == 0 && d(i) == 3)
                return settled;
            if (m == 1 && (d(i) == 4 || d(i) == 3))
                return settled;
            // A 2 by 2 block has four counts of 2 and settles at the third. A straight four has
            // counts 1, 2, 2, 1 and goes on to the class sum.
            if (d(i) == 2 && ++twos == 3 && m == 0)
                return settled;
        }
        if (m == 1)
        {
            if (sum > 3)
            {
                settled.corner = true;
                return settled;
            }
            return out;
        }
        if (sum != 5)
            return out;
        out.corner = true;
        if (!hasChain)
        {
            out.settled = true;
            return out;
        }
        // Two or more outside liberties leave the shape unsettled, yet corner stays set in the
        // result.
        if (CountOutsideLiberties(shape, m, position, chainPoint, colour) == 2)
            return out;
        out.libertyBound = true;
        out.settled = SettledByKoRule(position, colour);
        return out;
    }

    if (n == m + 5)
    {
        int twos = 0, threes = 0;
        SolverPoint key;
        for (int i = 1; i <= n; ++i)
        {
            if (d(i) == 4)
            {
                // Counts of 2 are included as far as the loop has come, so the order of the list
                // decides whether this or NeighbourTest gives the verdict.
                if (twos > 1)
                    return settled;
                return NeighbourTest(shape, counts, m, position, shape[i], colour);
            }
            if (d(i) == 3 && threes++ == 0)
                key = shape[i];
            else if (d(i) == 2)
                ++twos;
        }
        if (threes > 1)
            return twos > 1 ? settled : out;
        // A 2 by 2 block with one stone attached has counts 3, 2, 2, 2, 1 in mode 0: one three,
        // which is the key, and three twos.
        if (threes == 1 && twos > 2)
            return NeighbourTest(shape, counts, m, position, key, colour);
        return out;
    }

    if (n == m + 6)
    {
        int twos = 0, threes = 0;
        bool four = false, corner = false;
        SolverPoint key;
        for (int i = 1; i <= n; ++i)
        {
            if (d(i) == 4)
            {
                four = true;
                key = shape[i];
            }
            else if (d(i) == 3)
                ++threes;
            else if (d(i) == 2)
            {
                ++twos;
                if (ClassOf(shape[i]) == 1)
                    corner = true;
            }
            // Tested again on each point after the four, because the twos and threes that decide
            // may come later in the list.
            if (four)
            {
                if (twos >= 3)
                    return settled;
                if (threes > 0)
                    return NeighbourTest(shape, counts, m, position, key, colour);
            }
        }
        // A 2 by 3 block in the corner has two counts of 3 and four of 2 in mode 0, one of the
        // latter on the class 1 point, and so passes. Mode 1 needs three threes.
        if (threes < m + 2 || !corner)
            return out;
        if (m == 1)
            return settled;
        if (twos <= 2)
            return out;
        out.libertyBound = true;
        if (!hasChain)
        {
            out.settled = true;
            return out;
        }
        // Two or more outside liberties: unsettled and not liberty bound. None: settled outright.
        // Exactly one: liberty bound, with the ko balance deciding.
        int outside = CountOutsideLiberties(shape, m, position, chainPoint, colour);
        if (outside == 2)
            out.libertyBound = false;
        else if (outside == 0)
        {
            out.libertyBound = false;
            out.settled = true;
        }
        else
            out.settled = SettledByKoRule(position, colour);
        return out;
    }

    // n == m + 7: only the outside liberties can decide.
    const int k22 = SolverSymClass[SolverCell(2, 2)];
    const int k23 = SolverSymClass[SolverCell(2, 3)];
    bool endPoint = false, sidePoint = false;
    int cornerPoints = 0, c3 = 0;
    SolverPoint chain = chainPoint;
    bool chainKnown = hasChain;
    for (int i = 1; i <= n; ++i)
    {
        SolverPoint p = shape[i];
        int c = ClassOf(p);
        switch (d(i))
        {
        case 1:
            // One point with a single neighbour must lie on class 4. Mode 1 also takes one of
            // class k23; a second of either kind ends the test.
            if (c == 4)
            {
                if (endPoint)
                    return out;
                endPoint = true;
            }
            else if (m == 0 || c != k23 || sidePoint)
                return out;
            else
                sidePoint = true;
            break;
        case 2:
            if (c != 1 && c != 2 && c != k23)
                return out;
            ++cornerPoints;
            if (c == 1 && !chainKnown)
            {
                // Without a given chain, the point two steps in from the corner on both axes is
                // used: corner (1, 1) gives (3, 3), and (SolverSize, 1) gives (SolverSize - 2, 3).
                chain.x = static_cast<int16_t>(p.x == 1 ? 3 : SolverSize - 2);
                chain.y = static_cast<int16_t>(p.y == 1 ? 3 : SolverSize - 2);
                chainKnown = true;
            }
            break;
        case 3:
            if (c == 2 || c == 3 || (m == 0 && c == k22))
                ++c3;
            else
                return out;
            break;
        case 4:
            if (m == 0 || c != k22)
                return out;
            break;
        default:
            break;
        }
    }
    if (!endPoint)
        return out;
    // In mode 0 the seven stones are used up as 1 end point, 3 threes and 3 twos. In mode 1 the
    // end point, side point, 2 threes and 3 twos make seven of the eight. Even a full match sets
    // libertyBound and leaves settled false.
    bool qualifies = (m == 0 && c3 == 3) || (m == 1 && sidePoint && c3 == 2);
    if (qualifies && cornerPoints == 3 && chainKnown && CountOutsideLiberties(shape, m, position, chain, colour) == 0)
        out.libertyBound = true;
    return out;
}
