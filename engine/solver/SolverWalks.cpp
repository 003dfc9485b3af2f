// Region walks over the solver board and the growth neighbourhood of a point.
#include "engine/solver/SolverWalks.h"

#include <algorithm>
#include <limits>

namespace {

// Visiting order of the walks: (x, y - 1), (x, y + 1), (x - 1, y), (x + 1, y).
constexpr int kWalkOrder[4] = {-1, 1, -kSolverWidth, kSolverWidth};
// Order of the chain tests: (x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1).
constexpr int kTestOrder[4] = {-kSolverWidth, kSolverWidth, -1, 1};
// Order of GrowPointList: (x, y - 1), (x - 1, y), (x, y + 1), (x + 1, y).
constexpr int kGrowOrder[4] = {-1, -kSolverWidth, 1, kSolverWidth};

// The cap counts stones already listed, and GrowBreadthFirst tests it before expanding a stone, so
// a walk can end slightly above it.
constexpr int kMaxChainWalk = 250;
// Limits only the point list of CollectBoundaryPacked; the packed board still receives every cell
// met.
constexpr int kBoundaryListLimit = 150;

// Accepts the border ring as well as the board, so a cell that passes can be read but not
// necessarily expanded.
inline bool OnGrid(int x, int y) { return x >= 0 && x < kSolverWidth && y >= 0 && y < kSolverWidth; }

// Only board cells are expanded: a walk that starts on the border ring takes that cell alone,
// and never looks past the ring.
inline bool Expandable(int cell) { return IsOnSolverBoard(cell / kSolverWidth, cell % kSolverWidth); }

// Visits the region of the start cell's value depth first; for every other cell met, calls
// boundary(cell). The start and every region cell go to region(cell).
template <typename Region, typename Boundary>
void WalkDepthFirst(const int16_t cells[kSolverCells], int start, Region region, Boundary boundary)
{
    int value = cells[start];
    // Cells are marked before they are pushed, so none enters twice and one slot per grid cell is
    // enough.
    int16_t stack[kSolverCells];
    int top = 0;
    // The start is taken without asking whether it is already marked, so a walk that continues the
    // caller's marks still processes its start cell.
    MarkSolverVisited(start);
    region(start);
    stack[top++] = static_cast<int16_t>(start);
    while (top > 0)
    {
        // The last neighbour pushed is expanded first: if all four neighbours of (5, 5) belong to
        // the region, the walk goes on from (6, 5), although region() saw (5, 4) first.
        int s = stack[--top];
        if (!Expandable(s))
            continue;
        for (int d : kWalkOrder)
        {
            int n = s + d;
            if (IsSolverVisited(n))
                continue;
            // Marking comes before the value test, so a foreign cell that touches several region
            // cells reaches boundary() once. Ring cells already count as visited and reach neither
            // callback.
            MarkSolverVisited(n);
            if (cells[n] == value)
            {
                region(n);
                stack[top++] = static_cast<int16_t>(n);
            }
            else
                boundary(n);
        }
    }
}

// Grows the list breadth first from its entry first on, appending every unvisited neighbour
// that accept(cell) takes, while fewer than limit entries stand from first on.
template <typename Accept>
void GrowBreadthFirst(SolverPointList<>& list, int first, int limit, Accept accept)
{
    // The list is its own queue: i reads entries while new ones are appended behind it. The limit
    // is checked per expansion, not per append. With limit 5 and 4 entries present, one more point
    // is expanded and may add up to 4, leaving 8. Entries before first are never expanded.
    for (int i = first; i <= list.count && list.count - first + 1 < limit; ++i)
    {
        int s = SolverCellOf(list[i]);
        if (!Expandable(s))
            continue;
        for (int d : kWalkOrder)
        {
            int n = s + d;
            if (IsSolverVisited(n))
                continue;
            // Refused cells are marked too, so accept() is asked once per cell in a walk.
            MarkSolverVisited(n);
            if (accept(n))
                AppendPoint(list, SolverPointOfCell(n));
        }
    }
}

} // namespace

// The walk follows equal cell values, not chain ids, so an empty start yields the connected empty
// region. The start is listed whatever the limit, so a start on the grid returns at least 1.
int CollectChainStones(int x, int y, const int16_t cells[kSolverCells], SolverPointList<>& list, int limit)
{
    list.Clear();
    if (!OnGrid(x, y))
        return 0;
    NextSolverMark();
    int start = SolverCell(x, y);
    int value = cells[start];
    // Because of the per-expansion test the result can pass this cap by up to 3 points.
    int cap = std::min(limit, kMaxChainWalk);
    MarkSolverVisited(start);
    AppendPoint(list, MakeSolverPoint(x, y));
    GrowBreadthFirst(list, 1, cap, [&](int n) { return cells[n] == value; });
    return list.count;
}

int CollectRegion(int x, int y, const int16_t cells[kSolverCells], SolverPointList<>& list, int limit)
{
    // Unlike CollectChainStones, this keeps what the list holds; a full list or a start off the
    // grid adds nothing and returns 0.
    if (!OnGrid(x, y) || list.count >= list.kCapacity)
        return 0;
    NextSolverMark();
    int start = SolverCell(x, y);
    int value = cells[start];
    // Growth and the returned number both count from here: with 7 points in the list first is 8,
    // and a final count of 12 returns 5.
    int first = list.count + 1;
    MarkSolverVisited(start);
    MarkSolverVisited2(start);
    AppendPoint(list, MakeSolverPoint(x, y));
    GrowBreadthFirst(list, first, limit,
                     [&](int n)
                     {
                         // A refused cell is marked only in the walk's own marks. It stays
                         // unmarked in SolverMarks2, so the caller can still start a region from
                         // it later.
                         if (cells[n] != value)
                             return false;
                         MarkSolverVisited2(n);
                         return true;
                     });
    return list.count - first + 1;
}

void ListChainNeighbourPoints(const int16_t cells[kSolverCells], int x, int y, SolverPointList<>& list)
{
    list.Clear();
    if (!OnGrid(x, y))
        return;
    NextSolverMark();
    // Only the boundary matters here, so region cells are walked but not reported.
    WalkDepthFirst(cells, SolverCell(x, y), [](int) {}, [&](int n) { AppendPoint(list, SolverPointOfCell(n)); });
}

void CollectBoundaryMap(const int16_t cells[kSolverCells], int x, int y, uint8_t byteBoard[kSolverCells],
                        SolverPointList<>& list)
{
    // Neither the list nor byteBoard is cleared, so results add up over several calls. Each call
    // starts a new walk, so a cell that borders two regions is listed once per call.
    if (!OnGrid(x, y))
        return;
    NextSolverMark();
    WalkDepthFirst(cells, SolverCell(x, y), [](int) {},
                   [&](int n)
                   {
                       byteBoard[n] = 1;
                       AppendPoint(list, SolverPointOfCell(n));
                   });
}

void CollectBoundaryPacked(const int16_t cells[kSolverCells], int x, int y, SolverPackedBoard& packed,
                           SolverPointList<>& list)
{
    // There is no NextSolverMark here: the caller must have started a walk, and cells marked
    // earlier in that walk are neither written to packed nor listed again.
    if (!OnGrid(x, y))
        return;
    WalkDepthFirst(
        cells, SolverCell(x, y),
        [&](int n)
        {
            SolverPoint p = SolverPointOfCell(n);
            SetPackedCell(p.x, p.y, packed, 0);
        },
        [&](int n)
        {
            SolverPoint p = SolverPointOfCell(n);
            SetPackedCell(p.x, p.y, packed, 1);
            // Stones met are set on packed but not listed; the list is meant for empty contact
            // points and is not cleared first.
            if (cells[n] == kSolverEmpty && list.count < kBoundaryListLimit)
                AppendPoint(list, p);
        });
}

void CollectOpenArea(const int16_t cells[kSolverCells], int x, int y, SolverPointList<>& list, int colour)
{
    list.Clear();
    if (!OnGrid(x, y))
        return;
    NextSolverMark();
    // Open means empty or a stone of the other colour, so the area runs through opposing stones
    // and stops at stones of colour.
    auto open = [&](int cell) { return cells[cell] != colour && cells[cell] != kSolverBorder; };
    int start = SolverCell(x, y);
    MarkSolverVisited(start);
    if (!open(start))
        return;
    AppendPoint(list, MakeSolverPoint(x, y));
    // No limit is needed, since each cell is marked once and the grid is finite.
    GrowBreadthFirst(list, 1, std::numeric_limits<int>::max(), open);
}

int GrowPointList(SolverPointList<>& list, int from, int to, int capacity, bool useLiberties,
                  const SolverPosition& position, int colour)
{
    // At least 1 keeps list[count] a valid 1-based slot even for a capacity of 0 or less; the
    // upper clamp keeps writes within the list.
    capacity = std::clamp(capacity, 1, static_cast<int>(list.kCapacity));
    to = std::min(to, static_cast<int>(list.kCapacity));
    // Appending starts right after entry to, so entries the list held beyond it are overwritten.
    int count = to;
    auto offer = [&](SolverPoint p)
    {
        int cell = SolverCellOf(p);
        if (IsSolverVisited(cell))
            return;
        MarkSolverVisited(cell);
        // When full, count stays and the next line overwrites the last slot: with to 2 and
        // capacity 3, offering p, q, r leaves r at position 3. A point pushed out this way stays
        // marked and is not offered again in this walk.
        if (count < capacity)
            ++count;
        list[count] = p;
    };
    for (int i = from + 1; i <= to; ++i)
    {
        // Taken as a copy, because offer() can overwrite this very entry when capacity is not
        // above to.
        SolverPoint p = list[i];
        if (!IsOnSolverBoard(p.x, p.y))
            continue;
        if (useLiberties)
        {
            // Ten is the most GrowthNeighbourhood can list: 4 neighbours, 4 diagonals and 2 edge
            // jumps. Points it lists twice are dropped by the visit marks in offer().
            SolverPointList<10> around;
            GrowthNeighbourhood(position, around, p, colour);
            for (int j = 1; j <= around.count; ++j)
                offer(around[j]);
        }
        else
            for (int d : kGrowOrder)
                offer(SolverPointOfCell(SolverCellOf(p) + d));
    }
    list.count = static_cast<int16_t>(count);
    return count;
}

// Counts stones of chainA, so the arguments are not interchangeable: a single stone of chainA
// touching two stones of chainB gives 1, the reverse call gives 2. An id out of range or a chain
// without stones gives 0; chainB is only compared.
int CountContactStones(int chainA, int chainB, const SolverPosition& position)
{
    if (chainA <= 0 || chainA > kSolverMaxChainId || position.chainStones[chainA] == 0)
        return 0;
    SolverPointList<> stones;
    SolverPoint origin = position.chainOrigin[chainA];
    CollectChainStones(origin.x, origin.y, position.cells, stones, kMaxChainWalk);
    int touching = 0;
    for (int i = 1; i <= stones.count; ++i)
    {
        int s = SolverCellOf(stones[i]);
        for (int d : kWalkOrder)
        {
            int n = s + d;
            // The value tests keep empty and border cells out whatever chainOf holds for them,
            // which matters when chainB is 0.
            if (position.chainOf[n] == chainB && position.cells[n] != kSolverEmpty &&
                position.cells[n] != kSolverBorder)
            {
                ++touching;
                // A stone that touches chainB on two sides counts once.
                break;
            }
        }
    }
    return touching;
}

namespace {

// The circle of the eight neighbours, starting with direction (1, 0) and turning (dx, dy) to
// (dy, -dx). The flag is set while inside a run of open neighbours.
void ScanCircle(int x, int y, int colour, const int16_t cells[kSolverCells], SolverNeighbourRuns* runs,
                SolverPointList<8>& open, SolverPointList<8>& closed)
{
    open.Clear();
    closed.Clear();
    if (runs != nullptr)
        runs->count = 0;
    auto isClosed = [&](int a, int b)
    {
        int v = cells[SolverCell(a, b)];
        return v == kSolverBorder || v == colour;
    };
    // The turn visits (1, 0), (0, -1), (-1, 0), (0, 1); after an open neighbour the diagonal
    // before the next one is examined, first (x + 1, y - 1).
    int dx = 1, dy = 0;
    bool inRun = false;
    for (int step = 0; step < 4; ++step)
    {
        bool first = step == 0;
        int ox = x + dx, oy = y + dy;
        if (isClosed(ox, oy))
        {
            // One closed point stands for a whole gap: it is recorded when it ends a run, or at
            // the first step, where the gap may have begun earlier on the circle. Further closed
            // neighbours in the same gap are skipped.
            if (inRun || first)
            {
                AppendPoint(closed, MakeSolverPoint(ox, oy));
                inRun = false;
            }
        }
        else
        {
            bool starts = !inRun || first;
            // With runs every open orthogonal neighbour is listed; without, only the first of each
            // run, so open.count is then the number of runs.
            if (runs != nullptr || starts)
                AppendPoint(open, MakeSolverPoint(ox, oy));
            // Stores the 1-based list position of the run's first point. Four steps give at most
            // four runs, which fits start[1] to start[4].
            if (starts && runs != nullptr)
                runs->start[++runs->count] = open.count;
            inRun = true;
            int ddx = x + dx + dy, ddy = y + dy - dx;
            // A closed diagonal cuts the run even when the next orthogonal neighbour is open. Open
            // diagonals just let the run go on and are not listed.
            if (isClosed(ddx, ddy))
            {
                AppendPoint(closed, MakeSolverPoint(ddx, ddy));
                inRun = false;
            }
        }
        int t = dx;
        dx = dy;
        dy = -t;
    }
}

} // namespace

void ScanNeighbourRuns(int x, int y, int colour, const int16_t cells[kSolverCells], SolverNeighbourRuns& runs,
                       SolverPointList<8>& open, SolverPointList<8>& closed)
{
    if (!IsOnSolverBoard(x, y))
    {
        open.Clear();
        closed.Clear();
        runs.count = 0;
        return;
    }
    ScanCircle(x, y, colour, cells, &runs, open, closed);
    // Gaps and runs alternate on the circle, so the counts differ by at most one, and a difference
    // means the scan split one gap or run at its starting direction. The extra closed point is
    // dropped, except when there is no run at all and it is the only entry.
    int c = closed.count, r = runs.count;
    if (c > r && r != 0)
        --closed.count;
    else if (c < r && c != 0)
    {
        // The last run continues into the first one across the starting direction: rotate
        // the open list so that the joined run starts at position 1.
        int shift = runs.start[r] - 1;
        SolverPoint rotated[9];
        for (int i = 1; i <= open.count; ++i)
            rotated[(i - 1 - shift + open.count) % open.count + 1] = open[i];
        for (int i = 1; i <= open.count; ++i)
            open[i] = rotated[i];
        // In that example run 2 moves from 2 to 2 - 2 + 4 = 4. The old first run needs no start of
        // its own, as it now ends the joined run.
        for (int j = 2; j < r; ++j)
            runs.start[j] = static_cast<int16_t>(runs.start[j] - shift + open.count);
        runs.start[1] = 1;
        runs.count = static_cast<int16_t>(r - 1);
    }
}

void ScanNeighbourRing(int x, int y, int colour, const int16_t cells[kSolverCells], SolverPointList<8>& open,
                       SolverPointList<8>& closed)
{
    if (!IsOnSolverBoard(x, y))
    {
        open.Clear();
        closed.Clear();
        return;
    }
    ScanCircle(x, y, colour, cells, nullptr, open, closed);
    // Removes the entry counted twice across the starting direction, which leaves both lists
    // equally long. There is no exception for a circle of one kind: all open or all closed leaves
    // both lists empty, unlike ScanNeighbourRuns.
    if (open.count > closed.count)
        --open.count;
    else if (closed.count > open.count)
        --closed.count;
}

void CollectAdjacentChains(const SolverPointList<>& points, const SolverPosition& position, int colour,
                           int minLiberties, const uint8_t chainStatus[kSolverChainSlots], SolverAdjacentChains& table)
{
    int minimum = std::max(minLiberties, 2);
    for (int i = 1; i <= points.count; ++i)
    {
        SolverPoint p = points[i];
        if (!IsOnSolverBoard(p.x, p.y))
            continue;
        for (int d : kTestOrder)
        {
            int n = SolverCellOf(p) + d;
            if (position.cells[n] != colour)
                continue;
            int id = position.chainOf[n];
            int status = chainStatus[id];
            // Statuses 1 to 20 are skipped; 0 and 21 upwards pass.
            if (position.chainLiberties[id] < minimum || (status != 0 && status < 21))
                continue;
            SolverAdjacentChain* record = nullptr;
            for (int r = 0; r < table.count; ++r)
                if (table.records[r].chain == id)
                    record = &table.records[r];
            if (record == nullptr)
            {
                // A full table refuses new chains only; the loop goes on, because chains already
                // recorded can still gain points.
                if (table.count >= kSolverAdjacentChains)
                    continue;
                record = &table.records[table.count++];
                *record = SolverAdjacentChain{};
                record->chain = static_cast<uint8_t>(id);
                record->points[record->pointCount++] = p;
                continue;
            }
            // The same point turns up again when it touches the chain on two sides or is listed
            // twice; it must not count as a second contact.
            if (record->pointCount >= 3 ||
                std::find(record->points, record->points + record->pointCount, p) != record->points + record->pointCount)
                continue;
            record->points[record->pointCount++] = p;
            record->flag = 0;
        }
    }
}

void CheckStrongNeighbour(uint8_t& flag, SolverPoint p, int colour, const SolverPosition& position,
                          const uint8_t chainStatus[kSolverChainSlots])
{
    // The flag is only ever cleared, so a caller can run several points through one flag and it
    // survives only if each has a strong neighbour. A point off the board clears it.
    if (IsOnSolverBoard(p.x, p.y))
        for (int d : kTestOrder)
        {
            int n = SolverCellOf(p) + d;
            if (position.cells[n] != colour)
                continue;
            int id = position.chainOf[n];
            if (chainStatus[id] <= 20 && position.chainLiberties[id] >= 3)
                return;
        }
    flag = 0;
}

namespace {

class Neighbourhood
{
public:
    Neighbourhood(const SolverPosition& position, SolverPointList<10>& list, int colour)
        : m_position(position), m_list(list), m_colour(colour)
    {
    }

    // Does no bounds check; callers must keep both coordinates on the grid.
    int Cell(int x, int y) const { return m_position.cells[SolverCell(x, y)]; }
    bool StoneOfColour(int x, int y) const { return Cell(x, y) == m_colour; }

    // Border cells and stones of the colour are never listed.
    void Add(int x, int y)
    {
        // The grid test has to come first, since edge jumps can ask for points past the ring.
        if (!OnGrid(x, y) || Cell(x, y) == kSolverBorder || StoneOfColour(x, y))
            return;
        if (m_list.count < m_list.kCapacity)
            AppendPoint(m_list, MakeSolverPoint(x, y));
    }

    void AddDiagonal(int x, int y, int dx, int dy)
    {
        auto firstLine = [](int v) { return SolverLineOf(v) == 1; };
        auto inside = [](int v) { return v > 0 && v < 2 * SolverHalf; };
        bool open = (Cell(x + dx, y) == kSolverEmpty && Cell(x, y + dy) == kSolverEmpty) ||
                    (firstLine(x) && !StoneOfColour(x, y + dy) && inside(y + 2 * dy) &&
                     !StoneOfColour(x, y + 2 * dy)) ||
                    (firstLine(y) && Cell(x + dx, y) == kSolverEmpty && inside(x + 2 * dx) &&
                     !StoneOfColour(x + 2 * dx, y)) ||
                    (firstLine(x + dx) && !StoneOfColour(x + dx, y) && !StoneOfColour(x + dx, y - dy)) ||
                    (firstLine(y + dy) && !StoneOfColour(x, y + dy) && !StoneOfColour(x - dx, y + dy));
        if (open)
            Add(x + dx, y + dy);
    }

    // Two steps along the edge, when the point between is empty and not cut off from inside.
    void AddEdgeJumps(int x, int y)
    {
        int n = SolverSize;
        // A corner takes this branch, so it gets its jump along y only.
        if (x == 1 || x == n)
        {
            int in = x == 1 ? 2 : n - 1;
            // Next to the far corner y + 2 is a border cell, which Add() drops.
            if (Cell(x, y + 1) == kSolverEmpty && !StoneOfColour(in, y + 1))
                Add(x, y + 2);
            if (Cell(x, y - 1) == kSolverEmpty && !StoneOfColour(in, y - 1))
                Add(x, y - 2);
        }
        else if (y == 1 || y == n)
        {
            int in = y == 1 ? 2 : n - 1;
            if (Cell(x + 1, y) == kSolverEmpty && !StoneOfColour(x + 1, in))
                Add(x + 2, y);
            if (Cell(x - 1, y) == kSolverEmpty && !StoneOfColour(x - 1, in))
                Add(x - 2, y);
        }
    }

private:
    const SolverPosition& m_position;
    SolverPointList<10>& m_list;
    int m_colour;
};

} // namespace

void GrowthNeighbourhood(const SolverPosition& position, SolverPointList<10>& list, SolverPoint p, int colour)
{
    list.Clear();
    if (!IsOnSolverBoard(p.x, p.y))
        return;
    Neighbourhood around(position, list, colour);
    int x = p.x, y = p.y;
    // The order matters to GrowPointList: once its list is full, the later points replace the
    // earlier ones in the last slot.
    around.Add(x + 1, y);
    around.Add(x - 1, y);
    around.Add(x, y + 1);
    around.Add(x, y - 1);
    around.AddDiagonal(x, y, 1, 1);
    around.AddDiagonal(x, y, -1, 1);
    around.AddDiagonal(x, y, 1, -1);
    around.AddDiagonal(x, y, -1, -1);
    around.AddEdgeJumps(x, y);
}
