// Safe extension tests of blocks.
#include "engine/tactics/SafeExtensions.h"

#include "board/GoBoardConst.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/Search.h"

namespace {

// Points are single numbers with neighbouring rows 20 apart, so these are the four direct steps.
// The order matters where a loop keeps its last match, as in AddCentreExtensions.
constexpr int DIRECTS[4] = {-20, 1, 20, -1};

const GoBoardConst& Geometry(const GoBoard& board)
{
    return GoBoardConst::Get(board.Size());
}

// Every helper below asks this first, so a point off the board is neither touched nor read. The
// touch happens even when the caller's test then fails, because the answer still depended on that
// point.
bool OnBoard(GoBoard& board, int p)
{
    if (!board.IsOnBoard(p))
        return false;
    board.Touch(p);
    return true;
}

bool Empty(GoBoard& board, int p)
{
    return OnBoard(board, p) && board.IsEmpty(p);
}

bool HasColour(GoBoard& board, int p, int c)
{
    return OnBoard(board, p) && board.GetColour(p) == c;
}

// The occupied test must come before InSameBlock, since an empty point belongs to no block.
bool InBlock(GoBoard& board, int p, int x)
{
    return OnBoard(board, p) && board.IsOccupied(p) && board.InSameBlock(p, x);
}

// Off the board the answer is -1, not 0, so comparisons such as == 3 or > 2 fail there without a
// separate board test.
int Empties(GoBoard& board, int p)
{
    return OnBoard(board, p) ? board.NumNeighbours(p, EMPTY) : -1;
}

// Off the board this gives 0, which looks like a point with no stone around it. Where the point
// must also exist, use NoStoneNearby, which answers false there.
int Nearby(GoBoard& board, int p, int c)
{
    return OnBoard(board, p) ? board.NumNeighbours8(p, c) : 0;
}

bool NoStoneNearby(GoBoard& board, int p, int c)
{
    return OnBoard(board, p) && board.NumNeighbours8(p, c) == 0;
}

// Looks at the four direct neighbours, unlike NoStoneNearby, which also counts the diagonals.
bool NoNeighbourOf(GoBoard& board, int p, int c)
{
    return OnBoard(board, p) && board.NumNeighbours(p, c) == 0;
}

// The step perpendicular to the side direction along that leads away from its edge.
int AwayFromEdge(int centre, int along)
{
    // A diagonal centre direction is the sum of two direct steps, so taking off the one along the
    // edge leaves the other: 21 - 1 = 20, or 21 - 20 = 1.
    return IsDirectDirection(centre) ? centre : centre - along;
}

// The neighbour of a second-line point towards its edge; 0 where that is not one step.
int TowardsEdge(const GoBoard& board, int s)
{
    const int centre = Geometry(board).TowardsCentre(s);
    return IsDirectDirection(centre) ? s - centre : 0;
}

// Tries both directions along the edge from one liberty. The block must have a stone at lib - d,
// so the extension continues a line away from it; the line of the liberty then decides which shape
// is tested.
void AddLineExtensions(MivoBoard& board, int x, int lib, PointSet& ext)
{
    const GoBoardConst& geometry = Geometry(board);
    const int c = board.GetColour(x);
    const int o = Opponent(c);
    const int line = geometry.MinLine(lib);
    if (geometry.Region(lib) == 8 || line > 3)
        return;
    const int centre = geometry.RegionDirection(lib);
    const int liberties = board.NumLiberties(x);
    for (int k : {0, 1})
    {
        const int d = geometry.RegionSideDirection(lib, k);
        if (d == 0)
            continue;
        const int e = AwayFromEdge(centre, d);
        if (!InBlock(board, lib - d, x))
            continue;
        if (line == 3)
        {
            // Four empty neighbours of lib + d also prove lib + 2d empty, which is why the next
            // test does not ask for it. They say nothing about lib + d itself, so that point gets
            // its own test further down.
            if (Empties(board, lib + d) != 4 || Nearby(board, lib, o) != 0)
                continue;
            if (Empties(board, lib + 2 * d) == 4 && NoStoneNearby(board, lib + 2 * d, o))
                ext.Add(lib + 2 * d);
            // The nearer point tolerates one opponent stone around it, while the farther one
            // tolerates none.
            if (Empty(board, lib + d) && Nearby(board, lib + d, o) < 2)
                ext.Add(lib + d);
        }
        else if (line == 2 && liberties >= 3)
        {
            // lib - e lies on the first line, where a point has three neighbours at most. A count
            // of 3 thus means that all are empty, and it rules out the corner, which has two.
            if (Empty(board, lib - e) && Empties(board, lib - e) == 3 && Empty(board, lib + d - e)
                && Empties(board, lib + d - e) == 3)
            {
                ext.Add(lib + d - e);
                if (Empty(board, lib + 2 * d - e) && Empties(board, lib + 2 * d - e) == 3)
                    ext.Add(lib + 2 * d - e);
            }
        }
        else if (line == 1 && liberties >= 3)
        {
            // The extension climbs from the first to the second line, so the four points lib, lib
            // + d, lib + e and lib + d + e must all be free. With d = 1 and e = 20 the first point
            // added is lib + 21, and lib + 22 and lib + 2 may follow.
            if (!OnBoard(board, lib + d) || !Empty(board, lib + e) || Empties(board, lib + e) <= 2
                || !Empty(board, lib + d) || !Empty(board, lib + d + e) || Empties(board, lib + d + e) <= 2)
                continue;
            // A lone stone reaches along the edge only with a protected point behind it.
            if (board.IsSingleStone(x)
                && !(Empty(board, lib - 2 * d) && IsProtectedLiberty(board, c, lib - 2 * d)))
                continue;
            ext.Add(lib + d + e);
            if (Empty(board, lib + 2 * d))
            {
                if (Empty(board, lib + 2 * d + e) && Empties(board, lib + 2 * d + e) > 2
                    && NoNeighbourOf(board, lib + 2 * d + e, o))
                    ext.Add(lib + 2 * d + e);
                if (Empties(board, lib + 2 * d) == 3)
                    ext.Add(lib + 2 * d);
            }
        }
    }
}

// Looks for diagonal steps from a liberty on the third or fourth line. It first derives n, the
// step towards the centre, from a stone of the block beside the liberty, then tests the points one
// step sideways and one step towards the edge or the centre.
void AddCentreExtensions(MivoBoard& board, int x, int lib, PointSet& ext)
{
    const GoBoardConst& geometry = Geometry(board);
    const int o = Opponent(board.GetColour(x));
    const int line = geometry.MinLine(lib);
    if ((line != 3 && line != 4) || geometry.MaxLine(lib) < 4)
        return;
    // Stays 0 when no neighbouring stone yields a direct step. If several do, the last one in
    // DIRECTS order wins.
    int n = 0;
    for (int step : DIRECTS)
    {
        const int q = lib + step;
        if (!InBlock(board, q, x))
            continue;
        if (geometry.MinLine(q) == line)
        {
            if (IsDirectDirection(geometry.TowardsCentre(q)))
                n = geometry.TowardsCentre(q);
            else if (IsDirectDirection(geometry.TowardsCentre(lib)))
                n = geometry.TowardsCentre(lib);
        }
        else if (geometry.MinLine(q) == 3 && line == 4 && geometry.MaxLine(lib) == 4)
        {
            // The liberty is on the 4-4 point and the stone q on the third line beside it. The
            // side step chosen is the one leading away from the corner: from 3-4 it goes to 3-5,
            // whose larger line is 5, and not to 3-3.
            const int first = geometry.SideDirection(q, 0);
            n = board.IsOnBoard(q + first) && geometry.MaxLine(q + first) == 5 ? first : geometry.SideDirection(q, 1);
        }
    }
    if (n == 0)
        return;
    // The point one step from the liberty towards the edge; its side directions drive the loop
    // below.
    const int b = lib - n;
    if (!OnBoard(board, b))
        return;
    for (int k : {0, 1})
    {
        const int s = geometry.SideDirection(b, k);
        // Asks for a stone of the block at lib - s, so that b + s and lib + n + s lie diagonally
        // ahead of the liberty as seen from that stone.
        if (s == 0 || !InBlock(board, lib - s, x))
            continue;
        if (Empties(board, b) == 4 && Empty(board, b + s) && NoNeighbourOf(board, b + s, o) && Nearby(board, b, o) == 0)
            ext.Add(b + s);
        // The step towards the centre is offered from the third line and not from the fourth.
        if (line == 3 && Empties(board, b) == 4 && Empty(board, lib + n + s) && NoNeighbourOf(board, lib + n + s, o)
            && NoStoneNearby(board, lib + n, o))
            ext.Add(lib + n + s);
    }
}

} // namespace

// Points are added to what ext already holds, so one set can gather the extensions of several
// blocks. The liberties and the shapes around them come first, then the points gained by capturing
// neighbours.
void AddSafeExtensions(MivoBoard& board, int x, PointSet& ext)
{
    const int c = board.GetColour(x);
    CellList liberties;
    board.Touch(x);
    board.GetLiberties(x, liberties);
    for (uint32_t word : liberties)
    {
        const int lib = static_cast<int>(word);
        board.Touch(lib);
        // The set lookup comes first and saves the self-atari question for known points. The shape
        // tests below run even if the liberty itself is refused.
        if (!ext.Contains(lib) && board.IsNotSelfAtari(lib, c))
            ext.Add(lib);
        AddLineExtensions(board, x, lib, ext);
        AddCentreExtensions(board, x, lib, ext);
    }
    NeighbourBlockList weak;
    board.AdjacentBlocksMaxLib(x, 5, weak);
    for (int i = 0; i < weak.count; ++i)
    {
        const int y = weak.anchors[i];
        board.Touch(y);
        if (board.InAtari(y))
        {
            // Playing the last liberty captures the block, but the point counts only if the
            // capturing stone is not left in atari.
            const int lib = board.TheLiberty(y);
            if (!ext.Contains(lib) && board.IsNotSelfAtari(lib, c))
                ext.Add(lib);
        }
        else if (board.HasBlockFlags(y, 0x1))
        {
            CellList moves;
            // The result of the capture question is not used, only its move list: an empty list
            // means there is no point to add.
            board.CaptureResult(CellList(static_cast<uint32_t>(y)), c, 0, &moves);
            if (!moves.IsEmpty())
            {
                // List entries are packed moves, so the point has to be extracted, and a special
                // move has no place in a point set.
                const int first = MovePoint(moves.First());
                if (board.IsOnBoard(first) && !IsSpecialMove(first))
                    ext.Add(first);
            }
        }
    }
}

// Visits the four neighbours of each liberty. A block in atari gets no ordinary extensions, but
// the hane along the edge is still tried for it.
void AddSafeLiberties(MivoBoard& board, int x, PointSet& ext)
{
    const GoBoardConst& geometry = Geometry(board);
    const int c = board.GetColour(x);
    const bool inAtari = board.InAtari(x);
    CellList liberties;
    board.GetLiberties(x, liberties);
    for (uint32_t word : liberties)
    {
        const int s = static_cast<int>(word);
        for (int step : DIRECTS)
        {
            const int q = s + step;
            // A point can lie next to several liberties; once accepted it is skipped when met
            // again.
            if (!Empty(board, q) || ext.Contains(q))
                continue;
            if (!inAtari && IsSafeExtension(board, x, q) && board.IsNotSelfAtari(q, c))
                ext.Add(q);
            int hane = NO_MOVE;
            // Both points must be on the first line, and the point added is then neither of them
            // but one on the second line.
            if (geometry.MinLine(s) == 1 && geometry.MinLine(q) == 1 && EdgeHanePoint(board, x, s, q, hane))
                ext.Add(hane);
        }
    }
}

// A chain of tests from cheap to costly in which the first that holds decides. After the early
// ones exactly one empty point s links q to the block, and the rest ask whether the opponent could
// cut there.
bool IsSafeExtension(GoBoard& board, int x, int q)
{
    const GoBoardConst& geometry = Geometry(board);
    const int c = board.GetColour(x);
    const int o = Opponent(c);
    board.Touch(q);
    if (board.IsAdjacentToBlock(q, x))
        return true;
    int joining = 0;
    int s = NO_MOVE;
    for (int step : DIRECTS)
        if (Empty(board, q + step) && board.IsAdjacentToBlock(q + step, x))
        {
            ++joining;
            s = q + step;
        }
    // With two linking points the opponent can take one and the block still connects through the
    // other.
    if (joining >= 2)
        return true;
    if (joining == 0)
        return false;
    // From here on joining is 1, so s is the only link and not merely the last one found.
    if (MakesProtectedLiberty(board, c, q, s))
        return true;
    int blocks[5];
    const int own = board.NeighbourBlocks(q, c, blocks);
    for (int i = 0; i < own; ++i)
    {
        if (board.InSameBlock(blocks[i], x) || board.NumLiberties(blocks[i]) < 3)
            continue;
        bool farLiberty = false;
        board.ForEachLiberty(blocks[i], [&](int lib) {
            farLiberty = farLiberty || !IsAdjacent(lib, q);
            return !farLiberty;
        });
        if (farLiberty)
            return true;
    }
    const int opponents = board.NeighbourBlocks(q, o, blocks);
    // An opponent block beside q with at most two liberties helps if it touches x, unless it also
    // reaches the linking point s.
    for (int i = 0; i < opponents; ++i)
        if (board.NumLiberties(blocks[i]) <= 2 && board.AreAdjacentBlocks(blocks[i], x)
            && !board.IsAdjacentToBlock(s, blocks[i]))
            return true;
    // The mirror image of q across s: for s = 105 and q = 106 it is 104. If the block has a stone
    // there, q is a one-point jump from it.
    const int t = 2 * s - q;
    const int towardsEdge = TowardsEdge(board, s);
    if (InBlock(board, t, x) && board.NumLiberties(x) >= 3)
    {
        const int nearQ = Nearby(board, q, o);
        if (board.NumEmpty8(s) >= 4 && NoNeighbourOf(board, s, o) && Nearby(board, s, o) <= 2
            && (nearQ == 0 || (nearQ == 1 && HasNoStrongOpponentNeighbour(board, q, c))))
            return true;
        // For a jump along the second line the first-line point under the gap must be open too.
        // Its three empty neighbours are s and the points on either side along the edge.
        if (geometry.MinLine(q) == 2 && geometry.MinLine(t) == 2 && towardsEdge != 0 && Empty(board, towardsEdge)
            && Empties(board, towardsEdge) >= 3)
            return true;
    }
    // Here the block's stone need not lie opposite q. The zero test matters because TowardsEdge
    // returns 0 where no single step leads to the edge.
    if (geometry.MinLine(s) == 2 && NoNeighbourOf(board, s, o) && towardsEdge != 0
        && Empties(board, towardsEdge) == 3 && board.NumLiberties(x) >= 3
        && (geometry.MinLine(q) == 2 || geometry.MinLine(q) == 3))
        return board.NumNeighbours(q, EMPTY) >= 3 || board.LibertiesAfterMove(q, c, 2) >= 3;
    return false;
}

// With d = 1 and e = 20 the block stands at s + 20, its colour at s + 40 and an opponent stone at
// s + 21. The hane is s + 22, just past that stone. On failure point keeps the caller's value.
bool EdgeHanePoint(GoBoard& board, int x, int s, int l, int& point)
{
    const GoBoardConst& geometry = Geometry(board);
    const int d = l - s;
    const int e = geometry.TowardsCentre(s);
    // Excludes the corner point, and makes sure that the farthest column read, s + 3d, is on the
    // board.
    if (geometry.MaxLine(s) == 1 || !IsDirectDirection(e) || !board.IsOnBoard(s + 3 * d))
        return false;
    const int c = board.GetColour(x);
    if (!InBlock(board, s + e, x) || !HasColour(board, s + 2 * e, c) || !HasColour(board, l + e, Opponent(c)))
        return false;
    for (int p : {l + d, l + d + e, l + d + 2 * e, l + 2 * d, l + 2 * d + e, l + 2 * e})
        if (!Empty(board, p))
            return false;
    point = l + d + e;
    return true;
}

// The points go to out while the result tells whether a far one was among them, so out may hold
// points although the answer is false.
bool EdgeExtensionPoints(GoBoard& board, int p, int c, int d, int e, CellList& out)
{
    out.Clear();
    const GoBoardConst& geometry = Geometry(board);
    const int o = Opponent(c);
    bool answer = false;
    const auto append = [&](int q) { out.AddIfAbsent(static_cast<uint32_t>(q)); };
    int line = 1;
    while (board.IsOnBoard(p - line * e))
        ++line;
    if (line < 2 || line > 4)
        return false;
    // Empty neighbours a point next to p needs: three, or four when p itself is empty.
    const int open = Empty(board, p) ? 4 : 3;
    const int a = line == 2 ? p + d + e : line == 3 ? p + d : p + d - e;
    if (OnBoard(board, a + d) && Empties(board, a + d) == 4 && Empty(board, a + d) && NoStoneNearby(board, a, o))
    {
        if (OnBoard(board, a + 2 * d) && NoStoneNearby(board, a + 2 * d, o))
        {
            append(a + 2 * d);
            answer = true;
        }
        else if (OnBoard(board, a + 3 * d) && Nearby(board, a + 2 * d, o) <= 1 && HasColour(board, a + 3 * d + e, o))
        {
            append(a + 2 * d);
            answer = true;
        }
        append(a + d);
    }
    const auto safeAbove = [&](int q) {
        return Nearby(board, q, o) <= 2 && NoNeighbourOf(board, q, o) && Empty(board, q);
    };
    if (line == 2)
    {
        // If p holds a stone, three empty neighbours of p + d are all but p, so p + 2d is known to
        // be empty.
        if (!OnBoard(board, p + 2 * d) || Empties(board, p + d) != open || Nearby(board, p + d, o) > 1
            || !NoStoneNearby(board, p + 2 * d, o))
            return answer;
        append(p + 2 * d);
        if (safeAbove(p + 2 * d + e))
            append(p + 2 * d + e);
        if (geometry.MaxLine(p) >= 4 && Empty(board, p + 3 * d) && NoStoneNearby(board, p + 3 * d, o))
        {
            append(p + 3 * d);
            if (safeAbove(p + 3 * d + e))
                append(p + 3 * d + e);
        }
        return answer;
    }
    if (!OnBoard(board, p + 2 * d))
        return answer;
    // Tried when no far point was found: a slide one line lower. It is listed but still answers
    // false, because it is not one of the far points.
    if (!answer && Empty(board, p + 2 * d - e) && NoNeighbourOf(board, p + 2 * d - e, o)
        && Empties(board, p + d - e) == 4 && NoStoneNearby(board, p + d - e, o))
    {
        append(p + 2 * d - e);
        return false;
    }
    if (Empties(board, p - e) == open && Nearby(board, p + d - e, o) <= 1 && geometry.MinLine(p + d - e) == line - 1
        && geometry.MaxLine(p + d - e) == 3 && Empty(board, p + d - e))
    {
        append(p + d - e);
        answer = true;
    }
    if (line == 4 && Empties(board, p + d) == open && Nearby(board, p + d, o) <= 1 && Empties(board, p + 2 * d) == 4
        && NoStoneNearby(board, p + 2 * d, o))
    {
        if (OnBoard(board, p + 3 * d) && NoStoneNearby(board, p + 3 * d, o) && Empties(board, p + 3 * d) == 4)
        {
            append(p + 3 * d);
            answer = true;
        }
        append(p + 2 * d);
    }
    return answer;
}

bool IsOneJumpShapeSafe(GoBoard& board, int p, int d)
{
    const int gap = p + d;
    if (!Empty(board, gap) || !board.IsOnBoard(p + 2 * d) || !HasColour(board, p + 2 * d, board.GetColour(p)))
        return false;
    // Eight neighbours less the two stones of the jump leave six, so all others must be empty. A
    // gap on the first line has fewer neighbours and always fails.
    if (board.NumEmpty8(gap) != 6)
        return false;
    const int o = Opponent(board.GetColour(p));
    for (int step : DIRECTS)
        if (Empty(board, gap + step) && board.NumNeighbours8(gap + step, o) < 2)
            return false;
    return true;
}

// Single opponent stones are tolerated, and neighbours off the board do not count.
bool HasNoStrongOpponentNeighbour(GoBoard& board, int p, int c)
{
    for (int step : DIRECTS)
    {
        const int q = p + step;
        if (HasColour(board, q, Opponent(c)) && board.NumStones(q) >= 2)
            return false;
    }
    return true;
}
