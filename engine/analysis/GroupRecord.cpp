/*
 * Keeps the point sets, status and key moves of one group in step as its area changes. A new area
 * is trimmed, then interior, boundary, blocks, moyo and weak liberties are derived from it, and,
 * if asked for, the old analysis is wiped before the group is classified again. SetStatus applies
 * the limits to a new status and may itself enlarge the area by a ko point. Extension is worked
 * out on first use and guarded by a bit in cached; an area changed without classification keeps
 * that result until the next reset.
 */
#include "engine/analysis/GroupRecord.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

#include "board/GoBoardConst.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/GroupWeights.h"
#include "board/TerritorySets.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/SafeExtensions.h"

namespace {

// Creation numbers: a record made later gets a larger one, on whichever thread it is made.
std::atomic<uint64_t> g_nextSequence{1};

constexpr int KeyMoveCapacity = 10;
// The reason a forced rebuild gives; no caller forces one.
constexpr int ForcedRebuildReason = 68;

// The motive is the low 12 bits of the first reason word, read as a signed number: shifting up by
// 20 drops the higher bits and shifting back spreads the sign. 0x28B gives 651, 0xFFF gives -1.
int FirstMotive(const GroupKeyMove& keyMove)
{
    return static_cast<int32_t>(keyMove.reason[0] << 20) >> 20;
}

std::unique_ptr<LifeProblem> CopyOf(const std::unique_ptr<LifeProblem>& problem)
{
    return problem ? std::make_unique<LifeProblem>(*problem) : nullptr;
}

bool IsCornerPoint(const GoBoardConst& geometry, int p)
{
    const int n = geometry.size;
    const int row = geometry.Row(p);
    const int column = geometry.Column(p);
    return (row == 1 || row == n) && (column == 1 || column == n);
}

} // namespace

// The board is kept as a plain pointer and has to outlive the record. The atomic increment gives
// records made on different threads different numbers.
GroupRecord::GroupRecord(MivoBoard& board, EvaluatorTactics* tactics, const InfluenceMap* influence,
                         const DistanceMap* levels, int colour, int mergeReason, int32_t taskBudget)
    : board(&board), tactics(tactics), influence(influence), levels(levels), taskBudget(taskBudget), colour(colour),
      ownerColour(colour), mergeReason(mergeReason), m_sequence(g_nextSequence.fetch_add(1))
{
    keyMoves.reserve(KeyMoveCapacity);
}

// A copy keeps the creation number of its source, so both sort to the same place. The fields are
// listed by hand: a new one has to be added here and in Swap, or it is silently left at its
// default.
GroupRecord::GroupRecord(const GroupRecord& other)
    : board(other.board), tactics(other.tactics), influence(other.influence), levels(other.levels),
      taskBudget(other.taskBudget), colour(other.colour), ownerColour(other.ownerColour), blocks(other.blocks),
      problemBlocks(other.problemBlocks), area(other.area), weakLiberties(other.weakLiberties), nearby(other.nearby),
      moyo(other.moyo), interior(other.interior), boundary(other.boundary), eyeSpace(other.eyeSpace),
      pessimisticEyePoints(other.pessimisticEyePoints), optimisticEyePoints(other.optimisticEyePoints),
      halfEyePoints(other.halfEyePoints), status(other.status), statusFloor(other.statusFloor),
      statusCap(other.statusCap), reason(other.reason), deadReason(other.deadReason), mergeReason(other.mergeReason),
      lifeResult(other.lifeResult), lifeResult2(other.lifeResult2), lifeResult3(other.lifeResult3),
      escapeResult(other.escapeResult), isEstimate(other.isEstimate), lifeNotFinal(other.lifeNotFinal),
      life2NotFinal(other.life2NotFinal), life3NotFinal(other.life3NotFinal), isMember(other.isMember),
      isCopyOfJoin(other.isCopyOfJoin), changed(other.changed), changePending(other.changePending),
      pessimisticEyes(other.pessimisticEyes), optimisticEyes(other.optimisticEyes), keyMoves(other.keyMoves),
      extension(other.extension), cutPoints(other.cutPoints), weakNeighbourBlocks(other.weakNeighbourBlocks),
      floorReason(other.floorReason), capReason(other.capReason), cached(other.cached),
      canExtendSideA(other.canExtendSideA), canExtendSideB(other.canExtendSideB),
      libertyPotential(other.libertyPotential), tacticalPoints(other.tacticalPoints),
      tacticalGoodPoints(other.tacticalGoodPoints), m_sequence(other.m_sequence)
{
    lifeProblem = CopyOf(other.lifeProblem);
    lifeProblem2 = CopyOf(other.lifeProblem2);
    lifeProblem3 = CopyOf(other.lifeProblem3);
    // Copying a vector does not carry over its spare capacity, so the room is reserved again.
    keyMoves.reserve(std::max<size_t>(KeyMoveCapacity, other.keyMoves.capacity()));
    // Members and joins are copied through this same constructor, so the whole tree below the
    // record is duplicated and shares no record with the source.
    members.reserve(other.members.size());
    for (const auto& member : other.members)
        members.push_back(std::make_unique<GroupRecord>(*member));
    joins.reserve(other.joins.size());
    for (const auto& join : other.joins)
        joins.push_back(std::make_unique<GroupRecord>(*join));
}

GroupRecord::~GroupRecord() = default;

// Because the board pointers stay put, both records must refer to the same position, or the
// exchanged anchors and points lose their meaning. Members, joins and life problems change hands
// as pointers, without copying a record.
void GroupRecord::Swap(GroupRecord& other)
{
    using std::swap;
    swap(colour, other.colour);
    swap(ownerColour, other.ownerColour);
    swap(blocks, other.blocks);
    swap(problemBlocks, other.problemBlocks);
    area.Swap(other.area);
    weakLiberties.Swap(other.weakLiberties);
    nearby.Swap(other.nearby);
    moyo.Swap(other.moyo);
    interior.Swap(other.interior);
    boundary.Swap(other.boundary);
    eyeSpace.Swap(other.eyeSpace);
    pessimisticEyePoints.Swap(other.pessimisticEyePoints);
    optimisticEyePoints.Swap(other.optimisticEyePoints);
    halfEyePoints.Swap(other.halfEyePoints);
    swap(status, other.status);
    swap(statusFloor, other.statusFloor);
    swap(statusCap, other.statusCap);
    swap(reason, other.reason);
    swap(deadReason, other.deadReason);
    swap(mergeReason, other.mergeReason);
    swap(lifeResult, other.lifeResult);
    swap(lifeResult2, other.lifeResult2);
    swap(lifeResult3, other.lifeResult3);
    swap(escapeResult, other.escapeResult);
    swap(isEstimate, other.isEstimate);
    swap(lifeNotFinal, other.lifeNotFinal);
    swap(life2NotFinal, other.life2NotFinal);
    swap(life3NotFinal, other.life3NotFinal);
    swap(isMember, other.isMember);
    swap(isCopyOfJoin, other.isCopyOfJoin);
    swap(changed, other.changed);
    swap(changePending, other.changePending);
    swap(pessimisticEyes, other.pessimisticEyes);
    swap(optimisticEyes, other.optimisticEyes);
    swap(members, other.members);
    swap(joins, other.joins);
    swap(keyMoves, other.keyMoves);
    extension.Swap(other.extension);
    swap(cutPoints, other.cutPoints);
    swap(weakNeighbourBlocks, other.weakNeighbourBlocks);
    swap(floorReason, other.floorReason);
    swap(capReason, other.capReason);
    swap(cached, other.cached);
    swap(canExtendSideA, other.canExtendSideA);
    swap(canExtendSideB, other.canExtendSideB);
    swap(libertyPotential, other.libertyPotential);
    tacticalPoints.Swap(other.tacticalPoints);
    tacticalGoodPoints.Swap(other.tacticalGoodPoints);
    swap(lifeProblem, other.lifeProblem);
    swap(lifeProblem2, other.lifeProblem2);
    swap(lifeProblem3, other.lifeProblem3);
}

int GroupRecord::SetAreaSets(const PointSet& newArea, const PointSet& newWeakLiberties, const PointSet& newMoyo,
                             bool classify, bool force)
{
    if (newArea == area && newWeakLiberties == weakLiberties && newMoyo == moyo)
        return 0;
    area = newArea;
    weakLiberties = newWeakLiberties;
    // The moyo is a starting set to which Rebuild may add marked regions, whereas weakLiberties is
    // derived afresh there.
    moyo = newMoyo;
    Rebuild(classify, force);
    return 0;
}

void GroupRecord::RemoveWeakLiberties(const PointSet& points, bool classify)
{
    if (!weakLiberties.Overlaps(points))
        return;
    weakLiberties.Subtract(points);
    if (!classify)
        return;
    ResetAnalysis();
    Classify();
}

int GroupRecord::AddToArea(const PointSet& points, bool classify)
{
    PointSet grown = PointSet::Union(area, points);
    TrimArea(grown);
    // The comparison comes after trimming, so adding a loose empty tail that is trimmed off again
    // costs no rebuild and returns -1.
    if (grown == area)
        return -1;
    area = grown;
    Rebuild(classify, false);
    return 0;
}

// An empty point that at most one neighbour holds in place (a neighbour in the area or a stone)
// is a tail, not enclosed: it goes, and so may the points it held. The corners, and an edge
// point backed by the area towards the centre, stay.
void GroupRecord::TrimArea(PointSet& points) const
{
    const GoBoardConst& geometry = GoBoardConst::Get(board->Size());
    // Tails of one pass are removed together, so the order of iteration does not matter. A string
    // of three empty points leading from a stone into the open loses its far end first, then the
    // middle, then the last point, which only the stone held. Each further pass follows a removal,
    // so the loop ends.
    for (;;)
    {
        PointSet tails;
        for (PointSetIterator it(points); it.NotDone(); ++it)
        {
            const int p = *it;
            if (!board->IsEmpty(p) || IsCornerPoint(geometry, p))
                continue;
            if (geometry.MinLine(p) == 1 && points.Contains(p + geometry.TowardsCentre(p)))
                continue;
            int holding = 0;
            for (const uint16_t* q = geometry.neighbours4[p]; *q; ++q)
                if (points.Contains(*q) || board->IsOccupied(*q))
                    ++holding;
            if (holding <= 1)
                tails.Add(p);
        }
        if (tails.IsEmpty())
            return;
        points.Subtract(tails);
    }
}

// The order is fixed: interior needs the trimmed area, boundary needs interior, and colour and
// moyo need boundary. Classification comes last because it works on all of them.
void GroupRecord::Rebuild(bool classify, bool force)
{
    MivoBoard& b = *board;
    TrimArea(area);

    PointSet outside;
    area.Border(outside);
    interior.Clear();
    // The board's edge is not outside, so a first-line point whose neighbours are all in the area
    // is interior. Opponent stones can be interior too.
    for (PointSetIterator it(area); it.NotDone(); ++it)
        if (!outside.ContainsNeighbourOf(*it) && b.GetColour(*it) != ownerColour)
            interior.Add(*it);
    boundary = PointSet::Minus(area, interior);

    // The colours act as bits, 1 and 2. Boundary stones of one colour settle the record on it,
    // stones of both give 3 again, and a boundary without stones leaves it at 3.
    if (colour == 3)
    {
        colour = 0;
        for (int c : {BLACK, WHITE})
            if (boundary.Overlaps(b.Stones(c)))
                colour |= c;
        if (colour == 0)
            colour = 3;
    }

    blocks.Clear();
    if (ownerColour == BLACK || ownerColour == WHITE)
        for (PointSetIterator it(PointSet::Intersection(area, b.Stones(ownerColour))); it.NotDone(); ++it)
            blocks.InsertSorted(static_cast<uint32_t>(b.AnchorQuiet(*it)));

    // Moyo marks inside the area: a marked region that reaches the group's boundary off the
    // first line is the group's moyo; one that does not has lost its group and its mark.
    const PointSet& firstLine = GoBoardConst::Get(b.Size()).lineSets[0];
    const PointSet boundaryRegion = PointSet::Minus(boundary, firstLine);
    for (PointSetIterator it(area); it.NotDone(); ++it)
    {
        const int p = *it;
        // Each region is handled once: its points are then either in moyo or without the mark, and
        // both cases are skipped here.
        if (moyo.Contains(p) || b.LacksStateBits(p, EvalMark::Walked))
            continue;
        const PointSet region = b.ConnectedArea(p, EvalMark::Walked, EvalMark::Walked);
        if (region.Overlaps(boundaryRegion))
            moyo |= region;
        else
            for (PointSetIterator r(region); r.NotDone(); ++r)
                b.ClearStateBits(*r, EvalMark::Walked);
    }

    PointSet endangered;
    for (int c : {BLACK, WHITE})
        if (colour & c)
            endangered |= PointSet::Intersection(area, b.Stones(c));
    // The flagged stones grow by one step, and what remains are empty area points. A liberty of an
    // endangered block outside the area is therefore not counted.
    endangered.Intersect(b.StonesWithBlockFlags(EvalBlockFlag::Endangered));
    endangered.Grow();
    weakLiberties = PointSet::Intersection(endangered, PointSet::Intersection(area, b.EmptyPoints()));

    if (!classify)
        return;
    ResetAnalysis();
    Classify();
    // This has to follow Classify, whose status it replaces. A cap or floor still applies to it.
    if (force)
        SetStatus(GroupStatus::Unsettled, isEstimate, ForcedRebuildReason);
}

// Clears what was concluded about the group but keeps its area, blocks, members, joins and status
// code. The sets and the guard bits must go together: with a bit left set, Extension would return
// the emptied set as a finished result.
void GroupRecord::ResetAnalysis()
{
    nearby.Clear();
    eyeSpace.Clear();
    pessimisticEyePoints.Clear();
    optimisticEyePoints.Clear();
    halfEyePoints.Clear();
    tacticalPoints.Clear();
    tacticalGoodPoints.Clear();
    keyMoves.clear();
    extension.Clear();
    cutPoints.Clear();
    weakNeighbourBlocks.Clear();
    problemBlocks.Clear();
    cached = 0;
    canExtendSideA = false;
    canExtendSideB = false;
    libertyPotential = 0;
    changed = true;
    changePending = true;
    lifeProblem.reset();
    lifeProblem2.reset();
    lifeProblem3.reset();
    pessimisticEyes = 0.0;
    optimisticEyes = 0.0;
    isEstimate = true;
    lifeNotFinal = true;
    life2NotFinal = true;
    life3NotFinal = true;
    statusFloor = 0;
    statusCap = 0;
    floorReason = 0;
    capReason = 0;
    reason = 0;
    deadReason = 0;
    lifeResult = 0;
    lifeResult2 = 0;
    lifeResult3 = 0;
    escapeResult = 0;
}

void GroupRecord::SetStatus(int newStatus, bool estimate, int newReason)
{
    // Codes are compared as numbers and 0 means no limit. Ko is let through under a cap of
    // Unsettled.
    if (statusCap != 0 && newStatus > statusCap && !(newStatus == GroupStatus::Ko && statusCap == GroupStatus::Unsettled))
    {
        newStatus = statusCap;
        newReason = capReason;
    }
    // Coming after the cap, the floor wins when the two conflict, and its reason is the one
    // recorded.
    if (statusFloor != 0 && newStatus < statusFloor)
    {
        newStatus = statusFloor;
        newReason = floorReason;
    }
    MivoBoard& b = *board;
    if (newStatus == GroupStatus::Alive && blocks.Length() == 1
        && (newReason == StatusReason::Seki || newReason == StatusReason::WinSemeai))
        b.ClearBlockFlags(static_cast<int>(blocks.Nth(1)), EvalBlockFlag::Tactical);
    if (newStatus == GroupStatus::KoOrAlive)
    {
        // The ko is the side to play's: the group can take it, so the ko point is its own.
        const int ko = b.KoPoint();
        if (ko != NO_MOVE && b.KoColour() == b.GetToPlay() && area.ContainsNeighbourOf(ko))
        {
            PointSet koPoint;
            koPoint.Add(ko);
            // Passing false matters: a classification here would reset the analysis while the
            // status is still being set. The point may also be trimmed off again.
            AddToArea(koPoint, false);
        }
    }
    status = newStatus;
    reason = newReason;
    isEstimate = estimate;
}

// Only the current status is known, not the one before earlier limits, so storing a lower floor or
// 0 does not bring back a status that was raised.
bool GroupRecord::SetFloor(int floor, int newFloorReason)
{
    statusFloor = floor;
    floorReason = newFloorReason;
    const int before = status;
    SetStatus(status, isEstimate, reason);
    return status != before;
}

void GroupRecord::SetCap(int cap, int newCapReason)
{
    statusCap = cap;
    capReason = newCapReason;
    SetStatus(status, isEstimate, reason);
}

int GroupRecord::FirstStone() const
{
    // The colour is used as a bit mask, so with colour 3 a stone of either colour matches.
    for (PointSetIterator it(area); it.NotDone(); ++it)
        if (board->GetColour(*it) & colour)
            return *it;
    return area.IsEmpty() ? NO_MOVE : area.First();
}

// Whole blocks are counted, including stones that lie outside the area.
int GroupRecord::TotalStones() const
{
    int stones = 0;
    for (uint32_t anchor : blocks)
        stones += board->NumStones(static_cast<int>(anchor));
    return stones;
}

bool GroupRecord::BlocksNextTo(int p, PointSet& out) const
{
    bool found = false;
    for (uint32_t anchor : blocks)
        if (board->IsAdjacentToBlock(p, static_cast<int>(anchor)))
        {
            out.Add(static_cast<int>(anchor));
            found = true;
        }
    return found;
}

// An empty p removes just that point. Area and blocks are left as they are.
void GroupRecord::ForgetBlock(int p)
{
    weakLiberties.Remove(p);
    if (board->IsOccupied(p))
    {
        PointSet stones;
        board->AddStonesToSet(p, stones);
        weakLiberties.Subtract(stones);
    }
}

void GroupRecord::AddKeyMove(uint32_t move, uint32_t reason0, uint32_t reason1)
{
    // Capacity starts at 10 or more, so doubling goes 10, 20, 40 and never stalls at zero. Growth
    // moves the entries, so references to them do not survive it.
    if (keyMoves.size() == keyMoves.capacity())
        keyMoves.reserve(keyMoves.capacity() * 2);
    keyMoves.push_back(GroupKeyMove{move, {reason0, reason1}});
}

bool GroupRecord::HasKeyMoveFor(int c) const
{
    for (const GroupKeyMove& keyMove : keyMoves)
        if (MoveColour(keyMove.move) == c)
            return true;
    return false;
}

bool GroupRecord::HasSeparateLiveAndConnectMoves() const
{
    int live = NO_MOVE;
    int connect = NO_MOVE;
    for (const GroupKeyMove& keyMove : keyMoves)
    {
        if (MoveColour(keyMove.move) != colour)
            continue;
        if (FirstMotive(keyMove) == GroupMotive::TacticLive)
            live = MovePoint(keyMove.move);
        else if (FirstMotive(keyMove) == GroupMotive::TacticConnect)
            connect = MovePoint(keyMove.move);
    }
    if (live == NO_MOVE || connect == NO_MOVE)
        return false;
    const GoBoardConst& geometry = GoBoardConst::Get(board->Size());
    const int rows = std::abs(geometry.Row(live) - geometry.Row(connect));
    const int columns = std::abs(geometry.Column(live) - geometry.Column(connect));
    // A distance of one row and one column gives false, two rows give true. One point that serves
    // both purposes also gives true.
    return live == connect || rows > 1 || columns > 1;
}

// The bit is set before the dead test, so a group found dead keeps an empty extension until the
// next reset, even if its status changes. The reference is to the member itself, and its content
// changes with a reset.
const PointSet& GroupRecord::Extension()
{
    if (cached & ExtensionDone)
        return extension;
    cached |= ExtensionDone;
    extension.Clear();
    if (status == GroupStatus::Dead)
        return extension;
    MivoBoard& b = *board;
    PointSet reach = area;
    for (uint32_t anchor : blocks)
        if (b.GetColour(static_cast<int>(anchor)) == colour)
            AddSafeExtensions(b, static_cast<int>(anchor), reach);
    for (uint32_t anchor : blocks)
        if (b.GetColour(static_cast<int>(anchor)) == colour)
            AddSafeLiberties(b, static_cast<int>(anchor), reach);
    reach.Subtract(area);

    // A point between two extensions that lead to different blocks joins them.
    PointSet border;
    reach.Border(border);
    border.Intersect(b.EmptyPoints());
    const GoBoardConst& geometry = GoBoardConst::Get(b.Size());
    PointSet bridges;
    for (PointSetIterator it(border); it.NotDone(); ++it)
    {
        // Blocks are counted over all neighbouring extension points together. If the left one
        // touches block A and the right one block B, the point joins them; if both touch only A it
        // does not. Dead blocks do not count.
        int extensionNeighbours = 0;
        CellList reachedBlocks;
        for (const uint16_t* q = geometry.neighbours4[*it]; *q; ++q)
        {
            if (!reach.Contains(*q))
                continue;
            ++extensionNeighbours;
            int neighbours[5];
            b.NeighbourBlocks(*q, colour, neighbours);
            for (int k = 0; neighbours[k] != 0; ++k)
                if (b.LacksBlockFlags(neighbours[k], EvalBlockFlag::Dead))
                    reachedBlocks.AddIfAbsent(static_cast<uint32_t>(neighbours[k]));
        }
        if (extensionNeighbours >= 2 && reachedBlocks.HasAtLeast(2))
            bridges.Add(*it);
    }
    reach |= bridges;
    extension = reach;
    return extension;
}

void GroupRecord::AreaCount(const PointSet& mask, int32_t counters[4], int32_t& output) const
{
    for (int k = 0; k < 4; ++k)
        counters[k] = 0;
    output = 0;
    if (ownerColour != BLACK && ownerColour != WHITE)
        return;
    const MivoBoard& b = *board;
    // Black's 1 and White's 2 become indexes 0 and 1. As a reference, it lets the code below empty
    // the owner's counter after moving its content elsewhere.
    int32_t& own = counters[ownerColour - 1];
    int moyoPoints = 0;
    for (PointSetIterator it(PointSet::Intersection(area, mask)); it.NotDone(); ++it)
    {
        const int p = *it;
        if (b.IsEmpty(p))
        {
            if (moyo.Contains(p))
                ++moyoPoints;
            else
                own += SCORE_ONE;
        }
        else if (b.HasBlockFlags(p, EvalBlockFlag::Endangered))
            counters[2] += SCORE_ONE;
        else
            own += SCORE_ONE;
    }
    // Four plain empty points, two sound stones and three moyo points give six times SCORE_ONE
    // plus three times the weight.
    own += moyoPoints * PackedMoyoWeight(b.MoveNumber());
    // Only the owner's share is moved. Endangered stones were already put in counters[2] and stay
    // there, even when the rest goes to output.
    const bool unsettled = status == GroupStatus::Unsettled || status == GroupStatus::Ko;
    if (unsettled && reason == StatusReason::LifeDeathUnsettled)
    {
        output = own;
        own = 0;
    }
    else if (unsettled || status == GroupStatus::Weak)
    {
        counters[2] += own;
        own = 0;
    }
}
