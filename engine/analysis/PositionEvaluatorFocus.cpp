// The focus of the full-board search: the points near the last move, and the groups it may
// have changed, that the search looks at again in its next evaluation.
#include "engine/analysis/PositionEvaluator.h"

#include "board/TerritorySets.h"

namespace {

constexpr int FocusGrowthSteps = 4;
constexpr int SearchFocusGrowthSteps = 2;

PointSet WithNeighbours(int p)
{
    PointSet set;
    set.Add(p);
    set.Grow();
    return set;
}

// The last move's point and its neighbours, and the points the move changed with theirs.
PointSet PointsOfLastMove(const GoBoard& board, int last)
{
    PointSet points = WithNeighbours(last);
    PointSet changed;
    for (uint32_t p : board.ChangedPoints())
        changed.Add(static_cast<int>(p));
    changed.Grow();
    points |= changed;
    return points;
}

bool IsWeakOrVulnerable(const TerritorySets& record, int p)
{
    return record.Set(TerritorySets::Weak).Contains(p) || record.Set(TerritorySets::Vulnerable).Contains(p);
}

// Grows the set by at most steps steps within the mask; stops at a step that adds nothing.
void GrowUntilStill(PointSet& set, const PointSet& mask, int steps)
{
    for (int step = 0; step < steps; ++step)
    {
        PointSet added;
        set.GrowBorderWithin(mask, added);
        if (added.IsEmpty())
            return;
    }
}

} // namespace

void PositionEvaluator::GroupComponentAt(const TerritorySets& record, int p, PointSet& out)
{
    const PointSet& black = record.Set(TerritorySets::GroupStones, BLACK);
    const PointSet& white = record.Set(TerritorySets::GroupStones, WHITE);
    out.Clear();
    if (!black.Contains(p) && !white.Contains(p))
    {
        out.Add(p);
        return;
    }
    const PointSet grouped = PointSet::Union(black, white);
    const PointSet& weak = record.Set(TerritorySets::Weak);
    const PointSet component = weak.Contains(p) ? PointSet::Intersection(weak, grouped)
                                                : PointSet::Minus(black.Contains(p) ? black : white, weak);
    PointSet grown = component;
    grown.GrowWithin(PointSet::Union(component, grouped.GetComplement()));
    grown.ConnectedComponent(p, out);
}

void PositionEvaluator::FocusRegion(const GoBoard& board, const TerritorySets& previous, const TerritorySets& current,
                                    PointSet& focus)
{
    focus.Clear();
    const int last = MovePoint(board.GetLastMove(1));
    if (IsSpecialMove(last))
        return;
    focus = PointsOfLastMove(board, last);
    if (board.IsOccupied(last))
    {
        NeighbourBlockList adjacent;
        board.AdjacentBlocks(last, adjacent);
        for (int i = 0; i < adjacent.count; ++i)
            board.AddStonesToSet(adjacent.anchors[i], focus);
    }

    const PointSet& onBoard = PointSet::AllPoints(board.Size());
    const PointSet previousStones = PointSet::Union(previous.Set(TerritorySets::Stones, BLACK),
                                                    previous.Set(TerritorySets::Stones, WHITE));
    const PointSet free = PointSet::Minus(onBoard, previousStones);
    for (int step = 0; step < 3; ++step)
        focus.GrowWithin(free);
    for (int step = 0; step < 2; ++step)
        focus.Grow();

    PointSet groups;
    for (PointSetIterator it(focus); it.NotDone(); ++it)
        for (const TerritorySets* record : {&previous, &current})
        {
            PointSet component;
            GroupComponentAt(*record, *it, component);
            groups |= component;
        }
    focus |= groups;
    GrowUntilStill(focus, PointSet::Minus(free, previous.Set(TerritorySets::Claimed)), FocusGrowthSteps);
}

void PositionEvaluator::FocusRegionForSearch(const GoBoard& board, const TerritorySets& previous,
                                             const TerritorySets& current, PointSet& focus)
{
    const PointSet& onBoard = PointSet::AllPoints(board.Size());
    const int last = MovePoint(board.GetLastMove(1));
    if (IsSpecialMove(last))
    {
        focus = onBoard;
        return;
    }
    PointSet settledBefore, settledNow;
    previous.SettledPoints(settledBefore);
    current.SettledPoints(settledNow);
    const PointSet settled = PointSet::Intersection(settledBefore, settledNow);

    focus = PointsOfLastMove(board, last);
    for (const TerritorySets* record : {&previous, &current})
        if (IsWeakOrVulnerable(*record, last))
        {
            PointSet component;
            GroupComponentAt(*record, last, component);
            focus |= component;
        }
    focus |= PointSet::Minus(current.Set(TerritorySets::Weak), previous.Set(TerritorySets::Weak));

    PointSet open = PointSet::Minus(onBoard, previous.Set(TerritorySets::Stones, BLACK));
    open.Subtract(previous.Set(TerritorySets::Stones, WHITE));
    open.Subtract(settled);
    focus.GrowWithin(open);
    focus.Grow();
    GrowUntilStill(focus, PointSet::Minus(open, previous.Set(TerritorySets::Claimed)), SearchFocusGrowthSteps);

    // Undecided groups the focus touches come in whole.
    PointSet taken;
    for (PointSetIterator it(focus); it.NotDone(); ++it)
        for (const TerritorySets* record : {&previous, &current})
            if (!taken.Contains(*it) && IsWeakOrVulnerable(*record, *it))
            {
                PointSet component;
                GroupComponentAt(*record, *it, component);
                component.GrowWithin(open);
                taken |= component;
            }
    focus |= taken;
}
