// SharedGenerator: the fillers of a move's detail region from points, blocks, groups and the
// region a capture or rescue puts at stake.
#include <vector>

#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/GroupTable.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PlayerContext.h"
#include "engine/generation/PointTests.h"
#include "engine/generation/SharedGenerator.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"

using namespace gen;

namespace {

// AddWeakNeighboursToDetail asks for both of these bits together, so a block that is open without
// being in ko does not pass on its flags alone.
constexpr uint32_t KoOpenFlags = PrePassFlag::Open | PrePassFlag::Ko;
constexpr uint32_t FlaggedBlock = PrePassFlag::Open | PrePassFlag::Unsafe | PrePassFlag::Captured;

// AddCaptureToDetail applies this to a block's status both before and after the key move; either
// one being unsettled or a ko puts the block in the shifted region.
bool IsShiftingStatus(int status)
{
    return status == STATUS_KO_OR_CAPTURED || status == STATUS_UNSETTLED || status == STATUS_UNSETTLED_KO
           || status == STATUS_KO_OR_ESCAPED;
}

// A stone of the block at p lies within one step (eight directions) of the group's boundary.
bool IsNearBlock(const GroupRecord& group, const GoBoard& board, int p)
{
    // The boundary is copied because growing changes the set in place; the group record must stay
    // as the analysis left it.
    PointSet near = group.boundary;
    near.Grow8();
    PointSet stones;
    board.AddStonesToSet(p, stones);
    return near.Overlaps(stones);
}

} // namespace

PointSet SharedGenerator::GroupStones(const GroupRecord& group) const
{
    PointSet stones;
    // The colour is tested bit by bit, so a group whose colour has both bits set yields the stones
    // of both colours.
    for (int c : {BLACK, WHITE})
        if (group.colour & c)
            stones |= PointSet::Intersection(group.area, m_board.Stones(c));
    return stones;
}

void SharedGenerator::AddPointAreaToDetail(int p, MoveDetail& detail, bool shifted)
{
    // A point with no empty neighbour has no surroundings to add, and the detail is left as it
    // was.
    if (!m_board.IsOnBoard(p) || !m_board.HasEmptyNeighbour(p))
        return;
    PointSet inner;
    inner.Add(p);
    for (int d : DIRECT_STEPS)
        if (EmptyAt(m_board, p + d))
            inner.Add(p + d);
    // A diagonal point joins only when both points leading to it are empty. On open ground the
    // inner set is the full 3 by 3 square of 9 points; with a stone on one side it is p, 3
    // neighbours and 2 diagonals, 6 points.
    if (m_board.NumNeighbours(p, EMPTY) >= 2)
        for (const Orientation& o : ORIENTATIONS)
            if (m_board.IsOnBoard(p + o.a + o.b) && EmptyAt(m_board, p + o.a) && EmptyAt(m_board, p + o.b))
                inner.Add(p + o.a + o.b);
    // The outer set is the next ring of empty points, less those the opponent's stones touch
    // directly.
    PointSet outer = inner;
    outer.GrowWithin(m_board.EmptyPoints());
    outer.Subtract(inner);
    PointSet opponentReach = m_board.Stones(m_opponent);
    opponentReach.GrowWithin(m_board.EmptyPoints());
    outer.Subtract(opponentReach);
    detail.AddSet(inner, shifted);
    detail.AddOuterSet(outer, shifted);
}

void SharedGenerator::AddBlockToDetail(int p, MoveDetail& detail, bool shifted)
{
    if (!StoneAt(m_board, p))
        return;
    detail.AddBlock(m_board, p, shifted);
    NeighbourBlockList adjacent;
    m_board.AdjacentBlocks(p, adjacent);
    // An important block also brings in the stones of its neighbours with at most two liberties,
    // but only in the outer set, since they matter less than the block itself.
    if (m_owner.Evaluator().IsImportantBlock(p))
    {
        detail.SetFlag(m_toPlay);
        for (int i = 0; i < adjacent.count; ++i)
            if (m_board.NumLiberties(adjacent.anchors[i]) <= 2)
            {
                PointSet stones;
                m_board.AddStonesToSet(adjacent.anchors[i], stones);
                detail.AddOuterSet(stones, shifted);
            }
    }
    // This pass runs for unimportant blocks too, and it adds the flagged neighbours as whole
    // blocks.
    for (int i = 0; i < adjacent.count; ++i)
        if (m_board.HasBlockFlags(adjacent.anchors[i], FlaggedBlock))
            detail.AddBlock(m_board, adjacent.anchors[i], shifted);
}

bool SharedGenerator::AddGroupToDetail(GroupRecord& group, MoveDetail& detail, bool shifted)
{
    // A vulnerable group counts only through its stones in the outer set; its surroundings are not
    // added.
    if (group.status == GroupStatus::Vulnerable)
    {
        detail.AddOuterSet(GroupStones(group), shifted);
        return true;
    }
    // The range test relies on the order of the GroupStatus values from Dead to KoOrAlive. A
    // status outside it adds nothing, and false tells the caller so.
    if (group.status < GroupStatus::Dead || group.status > GroupStatus::KoOrAlive)
        return false;
    GroupTable& groups = m_owner.Groups();
    detail.AddSet(GroupStones(group), shifted);
    detail.AddSet(group.NearbyPoints(groups.Indexed()), shifted);
    std::vector<GroupRecord*> nearby;
    groups.NearbyGroups(group, false, nearby);
    // Undecided groups nearby are added by their stones only, not by a recursive call, so the
    // region does not spread from group to group.
    for (GroupRecord* other : nearby)
        if (IsUndecidedStatus(other->status))
            detail.AddOuterSet(GroupStones(*other), shifted);
    return true;
}

bool SharedGenerator::AddGroupAtToDetail(int p, MoveDetail& detail, bool shifted)
{
    GroupRecord* group = m_board.IsOnBoard(p) ? m_owner.Groups().GroupAt(p) : nullptr;
    return group && AddGroupToDetail(*group, detail, shifted);
}

void SharedGenerator::AddGroupsOfTwoPointsToDetail(int p, int q, MoveDetail& detail)
{
    GroupTable& groups = m_owner.Groups();
    GroupRecord* first = m_board.IsOnBoard(p) ? groups.GroupAt(p) : nullptr;
    GroupRecord* second = m_board.IsOnBoard(q) ? groups.GroupAt(q) : nullptr;
    if (first)
        AddGroupToDetail(*first, detail, true);
    // Both points may lie in one group, which must not be added twice.
    if (second && second != first)
        AddGroupToDetail(*second, detail, true);
}

void SharedGenerator::AddGroupWithNeighboursToDetail(GroupRecord& group, MoveDetail& detail)
{
    GroupTable& groups = m_owner.Groups();
    // The three sets are filled directly, without a shift: the group's own stones go in the first,
    // its surroundings and undecided neighbours in the second, vulnerable neighbours in the third.
    detail.first |= GroupStones(group);
    detail.second |= group.NearbyPoints(groups.Indexed());
    std::vector<GroupRecord*> nearby;
    groups.NearbyGroups(group, false, nearby);
    for (GroupRecord* other : nearby)
    {
        if (IsUndecidedStatus(other->status))
            detail.second |= GroupStones(*other);
        else if (other->status == GroupStatus::Vulnerable)
            detail.third |= GroupStones(*other);
    }
}

void SharedGenerator::AddGroupReachToDetail(GroupRecord& group, int target, MoveDetail& detail)
{
    const PointSet stones = GroupStones(group);
    if (!m_board.IsOnBoard(target) || stones.Contains(target))
        return;
    const PointSet& empty = m_board.EmptyPoints();
    PointSet area = stones;
    bool reached = false;
    // The area grows from the stones through empty points, one ring at a time, and stops when it
    // meets the target. A target 3 steps away is met in the third ring; one 6 steps away is never
    // met and adds nothing.
    for (int ring = 0; ring < 5 && !reached; ++ring)
    {
        PointSet border;
        area.GrowBorderWithin(empty, border);
        reached = border.Contains(target);
    }
    if (!reached)
        return;
    // A group of both colours has no single opponent, so nothing is cut from its area.
    const int opponent = group.colour == BLACK || group.colour == WHITE ? Opponent(group.colour) : EMPTY;
    if (opponent != EMPTY)
    {
        // Two growth steps take away the empty points within distance two of the opponent's
        // stones, where the group cannot count on its reach.
        PointSet opponentReach = m_board.Stones(opponent);
        opponentReach.GrowWithin(empty);
        opponentReach.GrowWithin(empty);
        area.Subtract(opponentReach);
    }
    PointSet reach;
    // The region grows back from the target, so it holds the points between target and group
    // instead of everything around the group. The target itself stays in even when the opponent's
    // reach has removed it from the area.
    reach.Add(target);
    for (int step = 0; step < 3; ++step)
        reach.GrowWithin(area);
    detail.first |= PointSet::Minus(reach, stones);
    detail.second |= PointSet::Intersection(reach, group.moyo);
}

void SharedGenerator::AddGroupReachAtToDetail(int p, int target, MoveDetail& detail)
{
    GroupRecord* group = m_board.IsOnBoard(p) ? m_owner.Groups().GroupAt(p) : nullptr;
    if (group)
        AddGroupReachToDetail(*group, target, detail);
}

void SharedGenerator::AddNearbyBlocksToDetail(int p, MoveDetail& detail)
{
    if (!m_board.IsOnBoard(p))
        return;
    const bool crowded = m_board.NumNeighbours(p, EMPTY) < 3;
    // GetNeighbourBlocksMaxLib replaces a list's contents: each colour's blocks are gathered
    // apart.
    CellList blocks;
    for (int c : {BLACK, WHITE})
    {
        CellList ofColour;
        m_board.GetNeighbourBlocksMaxLib(p, c, 4, ofColour);
        blocks.AppendAll(ofColour);
    }
    for (uint32_t word : blocks)
    {
        const int block = static_cast<int>(word);
        const int colour = m_board.GetColour(block);
        if (colour == m_opponent && m_board.IsSingleStone(block))
            detail.SetFlag(m_toPlay);
        // The flag picks the shifted sets: a block with 4 liberties always uses them, one with 3
        // only when p has fewer than three empty neighbours.
        const bool distant = m_board.NumLiberties(block) >= 4 || crowded;
        CellList liberties;
        m_board.GetLiberties(block, liberties);
        for (uint32_t l : liberties)
        {
            const int lib = static_cast<int>(l);
            // Liberties that IsProtectedLiberty reports for the block's colour are left out,
            // together with the points around them.
            if (IsProtectedLiberty(m_board, colour, lib))
                continue;
            detail.Inner(distant).Add(lib);
            if (m_board.NumNeighbours(lib, EMPTY) >= 3)
                for (int d : DIRECT_STEPS)
                    if (EmptyAt(m_board, lib + d))
                        detail.Outer(distant).Add(lib + d);
        }
    }
}

void SharedGenerator::AddWeakNeighboursToDetail(int p, int colour, MoveDetail& detail, bool shifted)
{
    if (!m_board.IsOnBoard(p))
        return;
    CellList blocks;
    m_board.GetNeighbourBlocksMaxLib(p, colour, 4, blocks);
    GroupTable& groups = m_owner.Groups();
    for (uint32_t word : blocks)
    {
        NeighbourBlockList adjacent;
        m_board.AdjacentBlocksMaxLib(static_cast<int>(word), 4, adjacent);
        // The blocks beside p only lead the way: what is added are the blocks next to them with at
        // most 4 liberties that are both open and in ko, or that belong to an undecided group.
        for (int i = 0; i < adjacent.count; ++i)
        {
            const int other = adjacent.anchors[i];
            const GroupRecord* group = groups.GroupAt(other);
            if (m_board.HasAllBlockFlags(other, KoOpenFlags) || (group && IsUndecidedStatus(group->status)))
                AddBlockToDetail(other, detail, shifted);
        }
    }
}

void SharedGenerator::NearbyTacticalArea(int p, PointSet& out)
{
    out.Clear();
    if (!m_board.IsOnBoard(p))
        return;
    CellList blocks;
    // The list of neighbours ends with a zero entry, and the Includes test keeps a block that
    // touches several points from being listed twice.
    auto addBlocksAround = [&](int q) {
        for (int c : {BLACK, WHITE})
        {
            int around[5];
            m_board.NeighbourBlocksMaxLib(q, c, 3, around);
            for (int i = 0; around[i] != 0; ++i)
                if (!blocks.Includes(static_cast<uint32_t>(around[i])))
                    blocks.Append(static_cast<uint32_t>(around[i]));
        }
    };
    addBlocksAround(p);
    for (int d : DIRECT_STEPS)
        if (EmptyAt(m_board, p + d))
            addBlocksAround(p + d);
    // The walk needs a copy because addBlocksAround appends to the same list. It also limits the
    // search: blocks found from these liberties do not have their own liberties followed.
    const CellList near(blocks);
    for (uint32_t word : near)
        m_board.ForEachLiberty(static_cast<int>(word), addBlocksAround);
    // A second copy, for the same reason, bounds the last step to the neighbours of the blocks
    // found so far.
    const CellList found(blocks);
    for (uint32_t word : found)
    {
        NeighbourBlockList adjacent;
        m_board.AdjacentBlocksMaxLib(static_cast<int>(word), 3, adjacent);
        for (int i = 0; i < adjacent.count; ++i)
            if (!blocks.Includes(static_cast<uint32_t>(adjacent.anchors[i])))
                blocks.Append(static_cast<uint32_t>(adjacent.anchors[i]));
    }
    for (uint32_t word : blocks)
        m_board.AddStonesToSet(static_cast<int>(word), out);
}

void SharedGenerator::AddCaptureToDetail(int target, const uint32_t keyMoves[2], MoveDetail& detail, bool shifted)
{
    if (!StoneAt(m_board, target))
        return;
    const int targetColour = m_board.GetColour(target);
    detail.AddBlock(m_board, target, shifted);
    // The empty points next to the liberties are where the target could run; each goes into the
    // inner set.
    m_board.ForEachLiberty(target, [&](int lib) {
        for (int d : DIRECT_STEPS)
        {
            const int q = lib + d;
            if (!EmptyAt(m_board, q))
                continue;
            detail.Inner(shifted).Add(q);
            // Only where the state bit for the target's colour is set does the point raise the
            // capturing side's flag and, if it is open enough, bring in its own empty neighbours.
            if (m_board.GetStateBits(q, 1u << (15 + targetColour)) == 0)
                continue;
            detail.SetFlag(Opponent(targetColour));
            if (m_board.NumNeighbours(q, EMPTY) >= 3)
                for (int e : DIRECT_STEPS)
                    if (EmptyAt(m_board, q + e))
                        detail.Outer(shifted).Add(q + e);
        }
    });
    // The index gives the colour: entry 0 is played as colour 1 and entry 1 as colour 2. An entry
    // without a point on the board is skipped.
    for (int i = 0; i < 2; ++i)
    {
        const int key = MovePoint(keyMoves[i]);
        if (!m_board.IsOnBoard(key))
            continue;
        CellList changed;
        std::vector<bool> shiftOf;
        {
            // The guard lives in its own scope so that the trial move is taken back before the
            // detail is filled; only the lists of changed blocks and their shifts outlive it.
            MoveGuard play(m_board, MakeMove(key, i + 1));
            if (!play.IsLegal())
                continue;
            PointSet area;
            NearbyTacticalArea(key, area);
            CellList blocks;
            m_board.BlocksInSet(area, blocks);
            for (uint32_t word : blocks)
            {
                const int block = static_cast<int>(word);
                // The status read with the key move on the board is compared with the one the
                // owner context holds for the block; only blocks whose status the move changes are
                // at stake.
                const int now = m_engine.BlockStatus(CellList(word), 2);
                const int before = m_owner.BlockStatusCode(block);
                if (now == before)
                    continue;
                changed.Append(word);
                shiftOf.push_back(shifted || IsShiftingStatus(now) || IsShiftingStatus(before));
            }
        }
        // The two lists were filled in step, so the counter must advance for each block, including
        // those that are not added.
        int k = 0;
        for (uint32_t word : changed)
        {
            const bool shift = shiftOf[static_cast<size_t>(k++)];
            // The stone of the key move stood only during the trial, so its point can be empty
            // again here.
            if (StoneAt(m_board, static_cast<int>(word)))
                detail.AddBlock(m_board, static_cast<int>(word), shift);
        }
        if (!changed.IsEmpty())
            detail.SetFlag(i + 1);
    }
    GroupTable& groups = m_owner.Groups();
    std::vector<GroupRecord*> seen;
    auto considerBlock = [&](int block) {
        GroupRecord* group = groups.GroupAt(block);
        if (!group || !IsUndecidedStatus(group->status))
            return;
        for (GroupRecord* g : seen)
            if (g == group)
                return;
        // The group is noted before the distance test. That test depends on the group and the
        // target alone, so another block of the same group would give the same result.
        seen.push_back(group);
        if (IsNearBlock(*group, m_board, target))
        {
            AddGroupToDetail(*group, detail, true);
            detail.SetFlag(m_toPlay);
        }
    };
    NeighbourBlockList adjacent;
    m_board.AdjacentBlocks(target, adjacent);
    for (int i = 0; i < adjacent.count; ++i)
        considerBlock(adjacent.anchors[i]);
    // Blocks beside the key points come after those beside the target, and considerBlock drops the
    // groups already seen.
    for (int i = 0; i < 2; ++i)
    {
        const int key = MovePoint(keyMoves[i]);
        if (!m_board.IsOnBoard(key))
            continue;
        for (int c : {BLACK, WHITE})
        {
            int around[5];
            m_board.NeighbourBlocks(key, c, around);
            for (int j = 0; around[j] != 0; ++j)
                considerBlock(around[j]);
        }
    }
    // When the target keeps chains apart, its capture would join them, so the liberties of the
    // neighbours with at most 3 are at stake too and go into the shifted region.
    if (m_engine.SeparatesChains(target))
    {
        detail.SetFlag(targetColour);
        for (int i = 0; i < adjacent.count; ++i)
            if (m_board.NumLiberties(adjacent.anchors[i]) <= 3)
                detail.AddBlockLiberties(m_board, adjacent.anchors[i], true);
    }
}
