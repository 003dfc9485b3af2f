// Chain safety and area tests of the region builder and the wall marking.
#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Decides whether chains and walls hold by flooding or walking outwards over the framed board
// until a fixed limit is met. The two floods append to the same list they are reading, so the end
// of the current layer is saved before new points go in, and lists are indexed from 1. When its
// first ring is narrow, the enclosure test falls back on the open room test, stone by stone.
// Visited marks are solver-wide state, so a flood must not be mixed with another that uses the
// same marks.
inline bool OnGrid(int x, int y) { return x >= 0 && x < kSolverWidth && y >= 0 && y < kSolverWidth; }

// Growth stops as open once more than this many cells have been admitted, so the 31st cell is
// decisive.
constexpr int kEnclosedRoom = 30;
// Compared with ring + 1, so the growth stops after ring 11 at the latest.
constexpr int kEnclosedRings = 12;

inline bool Visited2(int cell) { return IsSolverVisited2(cell); }
inline void Mark2(int cell) { MarkSolverVisited2(cell); }

} // namespace

// Grows rings outwards from the chain's region and reports true when a ring comes out too thin.
// Unusable ids, chains without stones and chains with at most one liberty count as enclosed
// without any search.
bool IsChainEnclosed(int chain, const SolverPosition& position, const int16_t influence[kSolverCells],
                     const uint8_t codes[kSolverCells])
{
    if (chain <= 0 || chain > kSolverMaxChainId)
        return true;
    if (position.chainStones[chain] == 0 || position.chainLiberties[chain] <= 1)
        return true;
    SolverPoint origin = position.chainOrigin[chain];
    const int colour = position.cells[SolverCellOf(origin)];
    NextSolverMark2();
    SolverPointList<> list;
    CollectRegion(origin.x, origin.y, position.cells, list, kSolverMaxChainId);
    // Multiplying by the colour makes positive values favour the chain, so one range test serves
    // both sides: influence -12 for colour -1 becomes 12.
    auto value = [&](int cell) { return influence[cell] * colour; };
    int room = 0;
    auto offer = [&](int x, int y)
    {
        if (!OnGrid(x, y))
            return;
        int cell = SolverCell(x, y);
        if (Visited2(cell) || SolverBorderMap[cell] != 0)
            return;
        // Marked before the value test, so a rejected cell is not weighed again when another point
        // of the ring offers it.
        Mark2(cell);
        int v = value(cell);
        // A cell of value 1, or one leaning to the other side, stops the growth; a neutral cell
        // passes only if it is empty.
        if ((v == 0 && position.cells[cell] == kSolverEmpty) || (v >= 2 && v <= 50))
        {
            // A full list drops the point but room still counts it, so only the ring size suffers
            // from the capacity.
            if (list.count < list.kCapacity)
                AppendPoint(list, MakeSolverPoint(x, y));
            ++room;
        }
    };
    int ringStart = 1;
    int ringEnd = list.count;
    int ring = 1;
    int secondRing = -1;
    bool early = false;
    while (ringStart <= ringEnd)
    {
        for (int i = ringStart; i <= ringEnd; ++i)
        {
            SolverPoint p = list[i];
            offer(p.x, p.y - 1);
            offer(p.x + 1, p.y);
            offer(p.x, p.y + 1);
            offer(p.x - 1, p.y);
            // A diagonal step needs both cells beside it empty, so the growth cannot slip between
            // two stones that touch only at their corners.
            for (int dx : {-1, 1})
                for (int dy : {-1, 1})
                    if (position.cells[SolverCell(p.x + dx, p.y)] == kSolverEmpty &&
                        position.cells[SolverCell(p.x, p.y + dy)] == kSolverEmpty)
                        offer(p.x + dx, p.y + dy);
        }
        int added = list.count - ringEnd;
        if (ring == 1)
            secondRing = added;
        // Ring n must add more than n cells. Ring 3 adding 3 ends the search as enclosed, while 4
        // lets it go on.
        if (added <= ring)
            return true;
        if (room > kEnclosedRoom || ring + 1 >= kEnclosedRings)
        {
            early = true;
            break;
        }
        ringStart = ringEnd + 1;
        ringEnd = list.count;
        ++ring;
    }
    // Reached only when the region list was empty at the start, because a ring that passes the
    // test above leaves points for the next one.
    if (!early)
        return true;
    // Ring 1 added at least two cells to get this far, so what remains below is the case of
    // exactly two, which one stone with open room can still settle.
    if (secondRing > 2)
        return false;
    SolverPointList<> stones;
    CollectChainStones(origin.x, origin.y, position.cells, stones, kSolverMaxChainId);
    for (int i = 1; i <= stones.count; ++i)
        if (HasOpenRoom(stones[i], colour, position.cells, codes))
            return false;
    return true;
}

// Three or more liberties are enough and leave endangered untouched, so the caller must not read
// it then. With two liberties the chain is safe if no capturing move is found against it or the
// weak chains beside its liberties.
bool IsChainSafe(int chain, SolverPosition& position, const uint8_t chainStatus[kSolverChainSlots],
                 SolverChainSet<>& endangered)
{
    int libs = position.chainLiberties[chain];
    if (libs > 2)
        return true;
    if (libs <= 1)
    {
        endangered.Clear();
        AddToByteSet(endangered, chain, kSolverProblemSetCapacity);
        return false;
    }
    endangered.Clear();
    SolverPoint origin = position.chainOrigin[chain];
    int colour = position.cells[SolverCellOf(origin)];
    SolverLibertyList two;
    ChainLibertiesUpTo(2, origin.x, origin.y, position, two);
    for (int i = 1; i <= two.count; ++i)
        AddWeakNeighbourChains(position, two.points[i], colour, endangered, kSolverProblemSetCapacity, 4);
    AddToByteSet(endangered, chain, kSolverProblemSetCapacity);
    SolverMoveList moves;
    FindCaptureMoves(endangered, position, chainStatus, moves, nullptr, true, true, false, true, 0);
    return moves.count == 0;
}

namespace {

bool OpenCell(int x, int y, int colour, const int16_t cells[kSolverCells], const uint8_t codes[kSolverCells])
{
    if (!OnGrid(x, y))
        return false;
    int cell = SolverCell(x, y);
    int v = cells[cell];
    return v != kSolverBorder && (codes[cell] == kWallCode || codes[cell] == kWallUntouched) &&
           (v == kSolverEmpty || v == colour);
}

// k steps from (x, y) in direction (dx, dy); a run cut by the border after more than 4 steps
// still holds.
bool RunHolds(int x, int y, int dx, int dy, int k, int colour, const int16_t cells[kSolverCells],
              const uint8_t codes[kSolverCells])
{
    for (int i = 1; i <= k; ++i)
    {
        int cx = x + i * dx, cy = y + i * dy;
        // The grid test comes first because it guards the array read. With k = 6 a border at step
        // 6 follows five open cells and passes, but at step 5 it fails; with k = 5 the exception
        // never applies.
        if (!OpenCell(cx, cy, colour, cells, codes))
            return OnGrid(cx, cy) && cells[SolverCell(cx, cy)] == kSolverBorder && i - 1 > 4;
    }
    return true;
}

} // namespace

// Looks in four directions for a long open run at least two lanes wide, then judges by how many
// directions qualify and how wide the best two are.
bool HasOpenRoom(SolverPoint p, int colour, const int16_t cells[kSolverCells], const uint8_t codes[kSolverCells])
{
    if (!IsOnSolverBoard(p.x, p.y))
        return false;
    constexpr int kDirections[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    int counting = 0, largest = 0, second = 0;
    for (const auto& d : kDirections)
    {
        int nx = p.x + d[0], ny = p.y + d[1];
        if (!OpenCell(nx, ny, colour, cells, codes))
            continue;
        if (SolverLineOf(nx) < SolverLineOf(p.x) && SolverLineOf(nx) <= 5)
            continue;
        if (SolverLineOf(ny) < SolverLineOf(p.y) && SolverLineOf(ny) <= 5)
            continue;
        if (!RunHolds(nx, ny, d[0], d[1], 6, colour, cells, codes))
            continue;
        int width = 1;
        int px = d[1], py = -d[0];  // across the direction
        // Each side adds one to the width only if both lanes next to the run are open as well, so
        // the width lies between 1 and 3.
        for (int side : {1, -1})
        {
            int ax = nx + side * px, ay = ny + side * py;
            int bx = nx + 2 * side * px, by = ny + 2 * side * py;
            if (OpenCell(ax, ay, colour, cells, codes) && OpenCell(bx, by, colour, cells, codes) &&
                RunHolds(ax, ay, d[0], d[1], 5, colour, cells, codes) &&
                RunHolds(bx, by, d[0], d[1], 5, colour, cells, codes))
                ++width;
        }
        if (width < 2)
            continue;
        ++counting;
        if (width > largest)
        {
            second = largest;
            largest = width;
        }
        else if (width > second)
            second = width;
    }
    if (counting == 3)
        return true;
    // Widths 3 and 2 pass anywhere, while 2 and 2 pass only for a point on the second line.
    return second >= 2 && (largest > 2 || (largest == 2 && (SolverLineOf(p.x) == 2 || SolverLineOf(p.y) == 2)));
}

bool EdgeWalkHolds(SolverPoint start, int dx, int dy, const int16_t cells[kSolverCells], int attacker,
                   const SolverPosition& position, const uint8_t chainStatus[kSolverChainSlots])
{
    if (!IsOnSolverBoard(start.x, start.y))
        return true;
    // The inner neighbour of a first-line point, across the edge towards the centre.
    auto inner = [](SolverPoint q)
    {
        int ix = q.x == 1 ? 1 : q.x == SolverSize ? -1 : 0;
        int iy = q.y == 1 ? 1 : q.y == SolverSize ? -1 : 0;
        // A corner has two inward directions; keeping only x makes (1, 1) look at (2, 1).
        if (ix != 0 && iy != 0)
            iy = 0;
        return MakeSolverPoint(q.x + ix, q.y + iy);
    };
    bool firstLine = SolverLineOf(start.x) == 1 || SolverLineOf(start.y) == 1;
    if (!firstLine)
        return true;
    SolverPoint in = inner(start);
    int inCell = SolverCellOf(in);
    // The colour is tested first, so the chain status is looked up only for an attacker stone.
    if (cells[inCell] != attacker || chainStatus[position.chainOf[inCell]] != kCoreWallChain)
        return true;
    SolverPoint q = start;
    // The first stone met on the edge or just inside it decides: attacker gives false, otherwise
    // true. Over empty pairs the walk goes on until it leaves the board or reaches a cell of class
    // 1, which fails.
    if (SolverSymClass[SolverCellOf(q)] != 1 && (dx != 0 || dy != 0))
        for (int guard = 0; guard < kSolverWidth; ++guard)
        {
            SolverPoint next = MakeSolverPoint(q.x + dx, q.y + dy);
            if (!IsOnSolverBoard(next.x, next.y))
                break;
            q = next;
            int v = cells[SolverCellOf(q)];
            int w = cells[SolverCellOf(inner(q))];
            if (v == kSolverEmpty && w == kSolverEmpty)
            {
                if (SolverSymClass[SolverCellOf(q)] == 1)
                    break;
                continue;
            }
            if (v == attacker || (v == kSolverEmpty && w == attacker))
                return false;
            return true;
        }
    return SolverSymClass[SolverCellOf(q)] != 1;
}

bool WallFloodHolds(SolverPoint p, const uint8_t codes[kSolverCells], const SolverPosition& position, int attacker,
                    const uint8_t chainStatus[kSolverChainSlots])
{
    if (!IsOnSolverBoard(p.x, p.y))
        return false;
    SolverPointList<> list;
    ListChainNeighbourPoints(position.cells, p.x, p.y, list);
    auto prune = [&](int from) -> bool
    {
        for (int i = from; i <= list.count;)
        {
            int cell = SolverCellOf(list[i]);
            if (position.cells[cell] == attacker && chainStatus[position.chainOf[cell]] <= kWallChain)
            {
                // The last point fills the gap and i stays put, so the moved point is examined
                // too. Points before from are not disturbed, which keeps earlier layers intact.
                list[i] = list[list.count--];
                continue;
            }
            if (codes[cell] != kWallUntouched)
                return false;
            ++i;
        }
        return true;
    };
    if (!prune(1))
        return false;
    constexpr int kLayerOrder[4] = {-1, -kSolverWidth, 1, kSolverWidth};
    int from = 0;
    for (int layer = 0; layer < 3; ++layer)
    {
        int to = list.count;
        for (int i = from + 1; i <= to && list.count < 120; ++i)
            for (int d : kLayerOrder)
            {
                int n = SolverCellOf(list[i]) + d;
                if (IsSolverVisited(n) || list.count >= 120)
                    continue;
                MarkSolverVisited(n);
                // The cell index is x * kSolverWidth + y, so division and remainder give the point
                // back.
                AppendPoint(list, MakeSolverPoint(n / kSolverWidth, n % kSolverWidth));
            }
        if (!prune(to + 1))
            return false;
        // The next layer starts after the old end, so only points that survived pruning are
        // expanded.
        from = to;
    }
    return true;
}

// Tries the chain as a core wall and rebuilds the area from it alone. The new status and area stay
// in the problem even when the result is false.
bool MakeChainSafe(SolverPoint p, SolverPosition& position, int colour, SolverProblem& problem)
{
    int chain = position.chainOf[SolverCellOf(p)];
    if (chain == 0)
        return false;
    problem.chainStatus[chain] = kCoreWallChain;
    SolverChainSet<> single;
    AddToByteSet(single, chain, kSolverProblemSetCapacity);
    BuildChainAreaMap(position, problem.area, colour, problem, single);
    for (int i = 1; i <= problem.targets.count; ++i)
        if (problem.chainStatus[problem.targets.ids[i]] <= kWallChain)
            return true;
    return false;
}
