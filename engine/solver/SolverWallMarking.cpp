// Wall marking: grows the fighting area ring by ring from the targets over the cells the
// influence board leaves to them, and turns the chains and points where it stops into wall.
#include "engine/solver/SolverRegion.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Grows an area outward from the origins of the target chains and writes a code for each cell it
// settles. The area list is both result and work queue: one pass over it steps to the four
// neighbours of an entry, and PointStep decides whether the cell joins the area, becomes a
// boundary entry or leads to a look at an attacker chain. The ring number is the code written for
// cells that join. The second set of visit marks is started once and lasts the whole run, while
// the first set is restarted for each wall layer. Boundary entries are turned into wall only after
// growth has ended, so MarkSolverWall must run these phases in that order.
inline bool Visited2(int cell) { return IsSolverVisited2(cell); }
inline void Mark2(int cell) { MarkSolverVisited2(cell); }

constexpr int kAreaCapacity = 360;
// A boundary point found once 47 are stored is dropped, so no wall is closed from it later.
constexpr int kBoundaryCapacity = 47;

// The step is the one by which growth first reached the point: one of dx and dy is 1 or -1 and the
// other is 0, or both are 0 for a start point. CloseWallPoint needs it to find the cell behind.
struct BoundaryEntry
{
    SolverPoint p;
    int8_t dx = 0;
    int8_t dy = 0;
};

// State of one marking run. It holds references to the caller's board, codes and problem, so these
// must outlive it. The lists count from 1, which is why boundary has one slot more than its
// capacity.
struct WallMarking
{
    WallMarking(SolverPosition& board, SolverWallBoard& codes, const int16_t* sums, SolverProblem& record,
                uint32_t& result)
        : position(board), version(codes), influence(sums), problem(record), status(result)
    {
    }

    SolverPosition& position;
    SolverWallBoard& version;
    const int16_t* influence;
    SolverProblem& problem;
    uint32_t& status;
    int target = 0;
    int attacker = 0;
    int ring = 0;
    SolverPointList<> area;
    BoundaryEntry boundary[kBoundaryCapacity + 1];
    int boundaryCount = 0;

    // A coded cell can only move to a higher code, while an untouched cell accepts any. A cell
    // holding 3 takes 5 but ignores a later 2. The wall counter follows each change into or out of
    // kWallCode, so codes must not be written around this method during marking.
    void SetCode(int cell, int code)
    {
        uint8_t old = version.codes[cell];
        if (old != kWallUntouched && old >= code)
            return;
        if (old == kWallCode && code != kWallCode)
            --version.wallCount;
        if (old != kWallCode && code == kWallCode)
            ++version.wallCount;
        version.codes[cell] = static_cast<uint8_t>(code);
    }
    // When the list is full the newest point replaces the last one. The count then stays put,
    // which also lets the growth loop come to an end.
    void JoinArea(SolverPoint p)
    {
        if (area.count < kAreaCapacity)
            AppendPoint(area, p);
        else
            area[kAreaCapacity] = p;
    }
    bool LivingAttacker(int cell) const
    {
        return position.cells[cell] == attacker && problem.chainStatus[position.chainOf[cell]] <= kWallChain;
    }

    void PointStep(int x, int y, int dx, int dy);
    void ChainStep(SolverPoint p);
    void ExamineAttacker(int cell);
    void OpenOrInward(SolverPoint p, int dx, int dy);
    void LayerStep(SolverPointList<>& list, int first, int last, int code, bool markForMarking);
    void MarkWallLayer(int chain);
    void CloseWallPoint(const BoundaryEntry& entry);
};

// Adds one layer around entries first + 1 to last of the list and recodes it. The points that
// survive stay in the list, because the next layer grows from them.
void WallMarking::LayerStep(SolverPointList<>& list, int first, int last, int code, bool markForMarking)
{
    int before = list.count;
    GrowPointList(list, first, last, kAreaCapacity, false, position, attacker);
    for (int i = before + 1; i <= list.count;)
    {
        int cell = SolverCellOf(list[i]);
        if (!IsOnSolverBoard(list[i].x, list[i].y) || LivingAttacker(cell))
        {
            // The last entry moves into the freed slot, and i stays where it is so that the moved
            // entry is checked too.
            list[i] = list[list.count--];
            continue;
        }
        // An untouched cell is coded only by the wall layer itself. The weaker layers just raise
        // cells that already have a code, so they don't spread codes over ground the growth never
        // reached.
        if (version.codes[cell] == kWallUntouched)
        {
            if (code == kWallCode)
                SetCode(cell, code);
        }
        else
            SetCode(cell, code);
        // Marking the cell keeps the area growth from entering it afterwards.
        if (markForMarking)
            Mark2(cell);
        ++i;
    }
}

void WallMarking::MarkWallLayer(int chain)
{
    SolverPoint origin = position.chainOrigin[chain];
    SolverPointList<> list;
    CollectChainStones(origin.x, origin.y, position.cells, list, kSolverMaxChainId);
    // The chain's own stones count as visited so that no layer grows back into it.
    NextSolverMark();
    for (int i = 1; i <= list.count; ++i)
        MarkSolverVisited(SolverCellOf(list[i]));
    int first = 0;
    int last = list.count;
    // Each pass grows only from what the pass before it added. With 4 stones and 6 cells in the
    // first layer, the window goes from entries 1 to 4 to entries 5 to 10.
    for (int code : {14, 13, 12})
    {
        LayerStep(list, first, last, code, code == kWallCode);
        first = last;
        last = list.count;
    }
}

// Takes in the whole chain of a target stone at once, so its stones share one ring however long
// the chain is. A chain with status below 21 becomes wall instead of area.
void WallMarking::ChainStep(SolverPoint p)
{
    int chain = position.chainOf[SolverCellOf(p)];
    if (chain == 0)
        return;
    int before = area.count;
    if (area.count < kAreaCapacity)
        CollectRegion(p.x, p.y, position.cells, area, kAreaCapacity - area.count);
    if (problem.chainStatus[chain] < 21)
    {
        SolverPoint origin = position.chainOrigin[chain];
        // The code on the origin doubles as a sign that the layers are laid, so reaching the same
        // chain again costs nothing.
        if (version.codes[SolverCellOf(origin)] != kWallCode)
        {
            SetCode(SolverCellOf(origin), kWallCode);
            MarkWallLayer(chain);
        }
        // Takes the stones just collected back off the list. Left there, they would serve as
        // starting points for the next ring.
        area.count = static_cast<int16_t>(before);
        return;
    }
    for (int i = before + 1; i <= area.count; ++i)
        SetCode(SolverCellOf(area[i]), ring);
}

// Decides the fate of an attacker chain that the growth ran into. A safe one goes into the wall
// set. Otherwise the chains that IsChainSafe reported as endangered become enclosed, leave the
// wall set, and hand their stones to the area with the current ring.
void WallMarking::ExamineAttacker(int cell)
{
    int chain = position.chainOf[cell];
    if (chain == 0 || problem.chainStatus[chain] == kEnclosedChain)
        return;
    SolverChainSet<> endangered;
    if (IsChainSafe(chain, position, problem.chainStatus, endangered))
    {
        AddWallChain(problem.wallChains, problem, chain,
                     problem.chainStatus[chain] == 0 ? kCoreWallChain : problem.chainStatus[chain]);
        return;
    }
    SolverChainSet<>& wall = problem.wallChains;
    for (int i = 1; i <= endangered.count; ++i)
    {
        int dead = endangered.ids[i];
        problem.chainStatus[dead] = kEnclosedChain;
        for (int j = 1; j <= wall.count; ++j)
            if (wall.ids[j] == dead)
            {
                // Core chains fill the first wallCoreCount places of the set. Removing one
                // therefore moves two ids: the last core chain fills the gap, and the last chain
                // of the set fills the place that core chain left.
                if (j <= problem.wallCoreCount)
                {
                    int lastCore = problem.wallCoreCount;
                    wall.ids[j] = wall.ids[lastCore];
                    wall.ids[lastCore] = wall.ids[wall.count];
                    --problem.wallCoreCount;
                }
                else
                    wall.ids[j] = wall.ids[wall.count];
                --wall.count;
                break;
            }
        SolverPoint origin = position.chainOrigin[dead];
        int before = area.count;
        if (area.count < kAreaCapacity)
            CollectRegion(origin.x, origin.y, position.cells, area, kAreaCapacity - area.count);
        for (int k = before + 1; k <= area.count; ++k)
            SetCode(SolverCellOf(area[k]), ring);
    }
}

// Handles a point that growth may not simply enter. Attackers are examined first because that can
// write codes which HasOpenRoom then reads. Only the first attacker found beside the point is
// examined.
void WallMarking::OpenOrInward(SolverPoint p, int dx, int dy)
{
    const int cell = SolverCellOf(p);
    for (int d : {-kSolverWidth, kSolverWidth, -1, 1})
        if (position.cells[cell + d] == attacker)
        {
            ExamineAttacker(cell + d);
            break;
        }
    if (HasOpenRoom(p, target, position.cells, version.codes))
    {
        if (boundaryCount < kBoundaryCapacity)
            boundary[++boundaryCount] = BoundaryEntry{p, static_cast<int8_t>(dx), static_cast<int8_t>(dy)};
        return;
    }
    // Walks from the point over empty cells and stops at the first stone or the edge. Only an
    // attacker stone at the end of the walk matters.
    auto lookInward = [&](int sx, int sy)
    {
        int x = p.x + sx, y = p.y + sy;
        while (IsOnSolverBoard(x, y) && position.cells[SolverCell(x, y)] == kSolverEmpty)
        {
            x += sx;
            y += sy;
        }
        if (IsOnSolverBoard(x, y) && position.cells[SolverCell(x, y)] == attacker)
            ExamineAttacker(SolverCell(x, y));
    };
    // Looks towards the middle only from points near an edge. On the centre line neither side is
    // nearer, so there is no inward direction.
    if (SolverLineOf(p.x) <= SolverEdgeDepth && p.x != SolverHalf)
        lookInward(p.x < SolverHalf ? 1 : -1, 0);
    if (SolverLineOf(p.y) <= SolverEdgeDepth && p.y != SolverHalf)
        lookInward(0, p.y < SolverHalf ? 1 : -1);
}

void WallMarking::PointStep(int x, int y, int dx, int dy)
{
    if (!IsOnSolverBoard(x, y))
        return;
    const int cell = SolverCell(x, y);
    if (Visited2(cell))
        return;
    // Marked before it is classified, so the first direction to arrive decides the cell and later
    // arrivals return early.
    Mark2(cell);
    const SolverPoint p = MakeSolverPoint(x, y);
    // Multiplying by the target's colour makes positive mean the target's side for both colours:
    // influence -12 with target -1 gives 12.
    const int v = influence[cell] * target;
    const int stone = position.cells[cell];
    if (stone == target)
    {
        ChainStep(p);
        return;
    }
    if (stone == attacker)
    {
        // Growth passes through attacker stones only when their chain is already enclosed. Other
        // attacker stones stop it.
        if (problem.chainStatus[position.chainOf[cell]] != kEnclosedChain)
            return;
        SetCode(cell, ring);
        JoinArea(p);
        return;
    }
    if (v < 0)
    {
        OpenOrInward(p, dx, dy);
        return;
    }
    bool seed = dx == 0 && dy == 0;
    if (!seed && !EdgeWalkHolds(p, dx, dy, position.cells, attacker, position, problem.chainStatus))
    {
        if (v > 0)
            return;
        OpenOrInward(p, dx, dy);
        return;
    }
    if (!HasOpenRoom(p, target, position.cells, version.codes))
    {
        SetCode(cell, ring);
        JoinArea(p);
        // Target stones the growth has not reached yet join the area with this ring.
        for (int d : {-kSolverWidth, kSolverWidth, -1, 1})
            if (position.cells[cell + d] == target && !Visited2(cell + d))
            {
                Mark2(cell + d);
                ChainStep(MakeSolverPoint((cell + d) / kSolverWidth, (cell + d) % kSolverWidth));
            }
    }
    else if (boundaryCount < kBoundaryCapacity)
        boundary[++boundaryCount] = BoundaryEntry{p, static_cast<int8_t>(dx), static_cast<int8_t>(dy)};
}

// Turns a boundary point into wall together with those direct neighbours that are empty, uncoded,
// unvisited and still have open room.
void WallMarking::CloseWallPoint(const BoundaryEntry& entry)
{
    SolverPoint p = entry.p;
    SolverPointList<> scratch;
    AppendPoint(scratch, p);
    for (const auto& d : {MakeSolverPoint(-1, 0), MakeSolverPoint(0, -1), MakeSolverPoint(1, 0), MakeSolverPoint(0, 1)})
    {
        SolverPoint q = MakeSolverPoint(p.x + d.x, p.y + d.y);
        int cell = SolverCellOf(q);
        if (!IsOnSolverBoard(q.x, q.y) || Visited2(cell) || version.codes[cell] != kWallUntouched ||
            position.cells[cell] != kSolverEmpty || !HasOpenRoom(q, target, position.cells, version.codes))
            continue;
        Mark2(cell);
        AppendPoint(scratch, q);
    }
    // Codes are written only after the four neighbours have been tested, so coding one of them
    // can't change the answer for the next. The fresh marks keep the final layer from growing back
    // into these cells.
    NextSolverMark();
    for (int i = 1; i <= scratch.count; ++i)
    {
        SetCode(SolverCellOf(scratch[i]), kWallCode);
        MarkSolverVisited(SolverCellOf(scratch[i]));
    }
    if (SolverSymClass[SolverCellOf(p)] < SolverOrbitRowStart[2] && (entry.dx != 0 || entry.dy != 0))
    {
        // q is the cell growth came from and r lies to the side. For a step of (1, 0) to (1, 5), q
        // is (0, 5) and r is (1, 4), or (1, 6) if that one is off the board.
        SolverPoint q = MakeSolverPoint(p.x - entry.dx, p.y - entry.dy);
        SolverPoint r = MakeSolverPoint(p.x + entry.dy, p.y - entry.dx);
        if (!IsOnSolverBoard(r.x, r.y))
            r = MakeSolverPoint(p.x - entry.dy, p.y + entry.dx);
        SolverPoint ahead = MakeSolverPoint(p.x + entry.dx, p.y + entry.dy);
        int rCell = SolverCellOf(r);
        if (IsOnSolverBoard(q.x, q.y) && version.codes[SolverCellOf(q)] != kWallCode &&
            position.cells[SolverCellOf(ahead)] != attacker && IsOnSolverBoard(r.x, r.y) &&
            position.cells[rCell] == target && problem.chainStatus[position.chainOf[rCell]] <= kWallChain)
        {
            SetCode(SolverCellOf(q), kWallCode);
            MarkSolverVisited(SolverCellOf(q));
            AppendPoint(scratch, q);
        }
    }
    LayerStep(scratch, 0, scratch.count, 13, false);
}

} // namespace

void MarkSolverWall(SolverPosition& position, SolverWallBoard& version, const int16_t influence[kSolverCells],
                    SolverProblem& problem, uint32_t& status)
{
    // The depth is 5 on a 19-line board and 4 on a 9-line board, where 5 would reach past the
    // centre line.
    SolverEdgeDepth = std::min(5, (SolverSize - 1) / 2);
    NextSolverMark2();
    WallMarking m(position, version, influence, problem, status);
    if (problem.targets.count == 0)
        return;
    SolverPoint first = position.chainOrigin[problem.targets.ids[1]];
    m.target = position.cells[SolverCellOf(first)];
    m.attacker = -m.target;
    m.ring = 0;
    for (int i = 1; i <= problem.targets.count; ++i)
    {
        SolverPoint origin = position.chainOrigin[problem.targets.ids[i]];
        m.PointStep(origin.x, origin.y, 0, 0);
    }
    m.ring = 1;
    int ringEnd = m.area.count;
    // The list grows while it is walked. ringEnd is the last entry of the ring being expanded, so
    // reaching it means that ring is complete.
    for (int i = 1; i <= m.area.count; ++i)
    {
        SolverPoint p = m.area[i];
        m.PointStep(p.x, p.y - 1, 0, -1);
        m.PointStep(p.x, p.y + 1, 0, 1);
        m.PointStep(p.x + 1, p.y, 1, 0);
        m.PointStep(p.x - 1, p.y, -1, 0);
        if (i != ringEnd)
            continue;
        int added = m.area.count - ringEnd;
        // Growth that has thinned to a single new empty point is stopped. With ringEnd at 4 and 5
        // entries in the list, the fifth one ends the loop if it is empty.
        if (ringEnd > 2 && added == 1 && position.cells[SolverCellOf(m.area[m.area.count])] == kSolverEmpty)
            break;
        ++m.ring;
        if (m.ring > 8 && added > 2)
            status = kRegionUnsettled;
        // The counter starts at 1 and reaches 11 after ten expansions, so ring codes stay at 10 or
        // less, below the codes used for wall layers.
        if (m.ring >= 11)
        {
            if (added > 1)
                status = kRegionUnsettled;
            break;
        }
        ringEnd = m.area.count;
    }
    // Entries are closed in the order they were found, and each one sees the codes left by those
    // before it.
    for (int i = 1; i <= m.boundaryCount; ++i)
        m.CloseWallPoint(m.boundary[i]);
}
