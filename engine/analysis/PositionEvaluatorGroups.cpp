// The evaluator's group passes: building one group per region of one colour, grouping the
// rest of the area, the joining loop, and writing the groups' conclusions back to the board.
#include <algorithm>

#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/EvaluatorTactics.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/PositionEvaluator.h"

namespace {

constexpr uint32_t GroupingBits = EvalMark::Region | EvalMark::FlaggedNear;

int RegionColour(const GoBoard& board, int p)
{
    return static_cast<int>(board.GetStateBits(p, EvalMark::Region) >> EvalMark::RegionShift);
}

// The dead codes of the joining loop's give-ups.
constexpr int DeadSurrounded = 5;
constexpr int DeadEnclosed = 6;

} // namespace

void PositionEvaluator::RunPasses(int depth, int effort, int32_t taskBudget)
{
    MarkLifeAreas();
    MarkExpendableStones();
    RefreshInfluence();
    MarkTerritory();
    MarkAreas();
    if (m_tactics)
        m_tactics->SetBudget(std::max(depth / 8, 3));
    BuildGroups(taskBudget, effort);
    if (m_tactics)
        m_tactics->SetBudget(std::max(depth / 18, 1));
    RefineGroups();
}

void PositionEvaluator::BuildGroups(int32_t taskBudget, int effort)
{
    MivoBoard& board = *m_board;
    m_taskBudget = taskBudget;
    m_effort = effort;
    m_groups.SetRaceEffort(effort);

    // Endangered blocks that still live mark their stones and liberties, so that a group's
    // region stops where they begin.
    for (PointSetIterator it(m_region.all); it.NotDone(); ++it)
    {
        const int p = *it;
        if (!board.IsOccupied(p) || !board.LacksStateBits(p, EvalMark::FlaggedNear)
            || board.LacksBlockFlags(p, EvalBlockFlag::Endangered) || board.HasBlockFlags(p, EvalBlockFlag::NotDead))
            continue;
        PointSet marked;
        board.AddStonesToSet(p, marked);
        board.AddLibertiesToSet(p, marked);
        for (PointSetIterator q(marked); q.NotDone(); ++q)
            board.SetStateBits(*q, EvalMark::FlaggedNear);
    }

    auto regionAt = [&](int p) { return board.ConnectedArea(p, GroupingBits, board.GetStateBits(p, GroupingBits)); };
    PointSet visited;
    for (PointSetIterator it(m_region.all); it.NotDone(); ++it)
    {
        const int x = *it;
        const int c = RegionColour(board, x);
        if (visited.Contains(x) || (c != BLACK && c != WHITE))
            continue;
        PointSet points = regionAt(x);
        CellList anchors;
        for (PointSetIterator s(PointSet::Intersection(points, board.Stones(c))); s.NotDone(); ++s)
            if (!board.LacksStateBits(*s, EvalMark::Settled) || board.IsAnchor(*s))
                anchors.AddIfAbsent(static_cast<uint32_t>(board.AnchorQuiet(*s)));
        if (anchors.IsEmpty())
        {
            visited |= points;
            continue;
        }
        // The chains of its blocks bring their own regions.
        CellList chainBlocks;
        board.ChainBlocksOf(anchors, chainBlocks);
        const uint32_t near = board.GetStateBits(x, EvalMark::FlaggedNear);
        for (uint32_t block : chainBlocks)
        {
            PointSet stones;
            board.AddStonesToSet(static_cast<int>(block), stones);
            stones.Intersect(m_region.all);
            stones.Subtract(visited);
            stones.Subtract(points);
            for (PointSetIterator s(stones); s.NotDone(); ++s)
                if (!points.Contains(*s) && board.GetStateBits(*s, EvalMark::FlaggedNear) == near)
                    points |= regionAt(*s);
        }
        bool settled = false;
        for (PointSetIterator s(PointSet::Intersection(points, board.Stones(c))); s.NotDone() && !settled; ++s)
            settled = !board.LacksStateBits(*s, EvalMark::Settled);
        if (settled)
            for (PointSetIterator s(m_region.extra[c]); s.NotDone(); ++s)
                if (board.IsOccupied(*s) && !points.Contains(*s))
                    points |= regionAt(*s);

        auto record = std::make_unique<GroupRecord>(board, m_tactics, &m_influence, &m_distances, c,
                                                    MergeReason::NotMerged, taskBudget);
        record->SetAreaSets(points, PointSet(), PointSet(), true, false);
        m_groups.Insert(std::move(record));
        visited |= points;
    }

    for (PointSetIterator it(m_region.area); it.NotDone(); ++it)
        board.ClearStateBits(*it, EvalMark::Walked);
    for (const auto& g : m_groups.Groups())
        for (PointSetIterator it(g->moyo); it.NotDone(); ++it)
            board.SetStateBits(*it, EvalMark::Walked);
}

void PositionEvaluator::RefineGroups()
{
    m_groups.RemoveContestedLiberties(true);
    JoinUntilStable();
    // Each grouping round may hand regions to groups that then join; the rounds are bounded
    // like the joining itself.
    bool needsRound = false;
    for (int round = 0; round < MaxJoinIterations && GroupUngroupedRegions(needsRound); ++round)
    {
        if (needsRound && m_groups.FoldChanges())
            JoinRounds();
        needsRound = false;
    }
    m_groups.RemoveContestedLiberties(false);
    for (PointSetIterator it(m_region.all); it.NotDone(); ++it)
        m_board->ClearStateBits(*it, EvalMark::Region);
    WriteBackGroups();
    m_groups.MarkSoftPoints();
}

void PositionEvaluator::WriteBackGroups()
{
    MivoBoard& board = *m_board;
    for (const auto& gPtr : m_groups.Groups())
    {
        GroupRecord& g = *gPtr;
        const int owner = g.ownerColour;
        if (g.status != GroupStatus::Dead)
            g.Extension();
        const uint32_t ownerRegion = owner == BLACK || owner == WHITE ? static_cast<uint32_t>(owner) << EvalMark::RegionShift : 0;
        for (PointSetIterator it(g.area); it.NotDone(); ++it)
        {
            const int x = *it;
            board.SetStateBits(x, ownerRegion);
            if (!board.IsOccupied(x) || !board.LacksStateBits(x, EvalMark::Settled) || !m_region.area.Contains(x))
                continue;
            if (board.GetColour(x) != owner)
            {
                board.SetBlockFlags(x, EvalBlockFlag::Dead | EvalBlockFlag::DeadGroup);
                continue;
            }
            const bool blockDead = board.HasBlockFlags(x, EvalBlockFlag::Dead);
            if (IsUndecidedStatus(g.status) && !blockDead)
                board.SetBlockFlags(x, EvalBlockFlag::Weak);
            else if (g.status != GroupStatus::Dead && !blockDead)
            {
                board.ClearBlockFlags(x, EvalBlockFlag::AllBlocksTested);
                if (board.HasBlockFlags(x, EvalBlockFlag::Tactical))
                {
                    // A tactically weak block whose every attacker lies inside the group is
                    // safe with the group.
                    NeighbourBlockList adjacent;
                    board.AdjacentBlocks(x, adjacent);
                    bool enclosed = true;
                    for (int i = 0; i < adjacent.count && enclosed; ++i)
                        enclosed = g.area.Contains(adjacent.anchors[i]);
                    if (enclosed)
                    {
                        board.ClearBlockFlags(x, EvalBlockFlag::Tactical);
                        g.ForgetBlock(x);
                    }
                }
            }
            else
                board.ClearBlockFlags(x, EvalBlockFlag::TacticalAndTested);
        }
    }
}

bool PositionEvaluator::JoinRounds()
{
    bool joined = false;
    for (int i = 0; i < MaxJoinIterations; ++i)
    {
        joined = JoinGroups();
        m_groups.FoldChanges();
        if (!joined)
            break;
    }
    return joined;
}

bool PositionEvaluator::JoinUntilStable()
{
    if (!m_groups.FoldChanges())
        return false;
    return JoinRounds();
}

bool PositionEvaluator::GroupUngroupedRegions(bool& needsRound)
{
    MivoBoard& board = *m_board;
    const PointSet ungrouped = PointSet::Minus(m_region.area, m_groups.Indexed());
    const PointSet black = board.PointsWithStateBits(EvalMark::RegionBlack);
    const PointSet white = board.PointsWithStateBits(EvalMark::RegionWhite);
    const PointSet& onBoard = PointSet::AllPoints(board.Size());
    bool grouped = false;
    bool left = false;
    PointSet visited;
    for (PointSetIterator it(ungrouped); it.NotDone(); ++it)
    {
        const int x = *it;
        if (visited.Contains(x))
            continue;
        PointSet mask = ungrouped;
        if (black.Contains(x))
            mask.Intersect(black);
        else
            mask.Subtract(black);
        if (white.Contains(x))
            mask.Intersect(white);
        else
            mask.Subtract(white);
        PointSet component;
        mask.ConnectedComponent(x, component);
        visited |= component;

        PointSet border;
        component.Border(border);
        border.Intersect(onBoard);
        GroupRecord* holder = nullptr;
        bool leave = false;
        for (PointSetIterator q(border); q.NotDone() && !leave; ++q)
        {
            GroupRecord* g = m_groups.GroupAt(*q);
            if (!g || g->status == GroupStatus::Dead || g == holder)
                continue;
            if (!holder)
                holder = g;
            else if (!IsSafeStatus(holder->status) || !IsSafeStatus(g->status) || holder->ownerColour != g->ownerColour)
                leave = true;
        }
        // Open board around a group is not yet its area.
        if (leave || !holder || IsOpenBoard(component))
        {
            left = true;
            continue;
        }
        for (PointSetIterator q(PointSet::Intersection(component, m_region.area)); q.NotDone(); ++q)
            board.ClearStateBits(*q, EvalMark::Walked);
        const int before = holder->status;
        m_groups.AddToArea(holder, component, true);
        if (holder->area.Overlaps(component))
            grouped = true;
        if (holder->status != before)
            needsRound = true;
    }
    return grouped && left;
}

bool PositionEvaluator::JoinGroups()
{
    std::vector<ScoredGroup> list;
    for (const auto& g : m_groups.Groups())
        list.push_back({g.get(), g->status * 380 + g->FirstStone()});
    SortByScore(list);

    for (size_t i = 0; i < list.size(); ++i)
    {
        GroupRecord* g = list[i].group;
        if (g->status == GroupStatus::Alive && g->reason == StatusReason::Seki && m_groups.ReviewSekiGroup(g))
            return true;
        for (size_t j = i + 1; j < list.size(); ++j)
        {
            GroupRecord* h = list[j].group;
            if (h->colour == g->colour && (g->changed || h->changed) && TryJoinPair(g, h))
                return true;
        }
    }

    for (const ScoredGroup& entry : list)
    {
        GroupRecord* g = entry.group;
        if (m_groups.IsEnclosedByStronger(g))
        {
            m_groups.GiveUpGroup(g, DeadEnclosed);
            return true;
        }
        if (!g->changed)
            continue;
        if (m_groups.RaceWithNeighbours(g) || TryJoinBySafeExtension(g))
            return true;
        if (g->status == GroupStatus::Weak && g->statusFloor <= GroupStatus::Weak && g->CanBeGivenUp()
            && m_groups.IsSurroundedWeakGroup(g, m_scratch) && !m_groups.KeepsLastGroup(g))
        {
            m_groups.GiveUpGroup(g, DeadSurrounded);
            return true;
        }
        if (m_groups.JoinWithSingleNeighbour(g, MergeReason::OnlyNearbyGroup))
            return true;
        g->changed = false;
    }
    return false;
}

void PositionEvaluator::SortByScore(std::vector<ScoredGroup>& list)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        size_t best = i;
        for (size_t j = i + 1; j < list.size(); ++j)
            if (list[j].score > list[best].score)
                best = j;
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(best),
                    list.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
}
