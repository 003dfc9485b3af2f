// Wall escape tests, the closing point pairs of the wall and the area map of a set of chains.
#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

// Set when a chain does not fit into the wall set. While it is set, further failures are not
// reported again, though AddWallChain still returns false.
bool SolverWallOverflow = false;

namespace {

constexpr int kMaxPairPoints = 20;
// An entry takes two points, so 18 is the highest count at which another one fits into the 20.
constexpr int kAppendLimit = 18;
// Exclusive bound: the sweep number of CollectWallArea runs from 1 to 3.
constexpr int kSweeps = 4;

// The list is read as entries of two points, numbered from 1: entry 3 is points 5 and 6. A pass as
// second point makes the entry a single, a point that closes the wall by itself.
int EntryCount(const SolverPointList<20>& pairs) { return pairs.count / 2; }
SolverPoint First(const SolverPointList<20>& pairs, int entry) { return pairs[2 * entry - 1]; }
SolverPoint Second(const SolverPointList<20>& pairs, int entry) { return pairs[2 * entry]; }
bool IsSingle(const SolverPointList<20>& pairs, int entry) { return IsSolverPass(Second(pairs, entry)); }

int SingleCount(const SolverPointList<20>& pairs)
{
    int n = 0;
    for (int e = 1; e <= EntryCount(pairs); ++e)
        if (IsSingle(pairs, e))
            ++n;
    return n;
}

} // namespace

// Adds a chain to the set and gives it the status. A chain already present only has its status
// replaced. When the set is full, the result is false and the chain keeps its old status.
bool AddWallChain(SolverChainSet<>& wall, SolverProblem& problem, int chain, uint8_t status)
{
    if (ByteSetContains(wall, chain))
    {
        problem.chainStatus[chain] = status;
        return true;
    }
    if (wall.count >= kSolverProblemSetCapacity)
    {
        if (!SolverWallOverflow)
        {
            std::printf("fehler! wall[0] zu klein.\n");
            ReportSolverOverflow("solver wall full: the problem is too large to solve");
        }
        SolverWallOverflow = true;
        return false;
    }
    AddToByteSet(wall, chain, kSolverProblemSetCapacity);
    problem.chainStatus[chain] = status;
    return true;
}

// True means closed: a stone of the side opposite to the wall at p gets nowhere. The stone is
// really played on the position and taken back before returning, so the position comes back as it
// was.
bool TestEscapePoint(int wallColour, SolverPoint p, SolverPosition& position,
                     const uint8_t chainStatus[kSolverChainSlots])
{
    const int escape = -wallColour;
    char reason;
    // An illegal point counts as closed, except for reason 'k', where the stone is played and
    // judged all the same. The reason is read only after the legality test has failed.
    if (!IsLegalSolverMove(escape, p.x, p.y, position, reason) && reason != 'k')
        return true;
    PlaySolverStoneLoggedCounted(escape, p.x, p.y, position);
    bool closed = true;
    int chain = position.chainOf[SolverCellOf(p)];
    // Without a chain at p after the move there is nothing to capture, and the point stays closed.
    if (chain != 0)
    {
        SolverChainSet<> set;
        AddToByteSet(set, chain, kSolverProblemSetCapacity);
        SolverMoveList moves;
        FindCaptureMoves(set, position, chainStatus, moves, nullptr, false, true, true, true, 0);
        // The point is closed if the search finds at least one move that captures the new chain.
        closed = moves.count > 0;
    }
    // Must match the logged play above; any return added between the two would leave the stone on
    // the board.
    UndoSolverMove(position);
    return closed;
}

// Plays an escape stone at (x, y) and asks whether entry index and the singles after it still
// hold. True also covers a move that is off the board or illegal.
bool TestEscapeAfterMove(int x, int y, int wallColour, const SolverPointList<20>& pairs, int index,
                         SolverPosition& position, const uint8_t chainStatus[kSolverChainSlots])
{
    const int escape = -wallColour;
    char reason;
    if (!IsOnSolverBoard(x, y) || !IsLegalSolverMoveWithKo(escape, x, y, position, reason))
        return true;
    PlaySolverStoneLoggedCounted(escape, x, y, position);
    bool closed = true;
    int chain = position.chainOf[SolverCell(x, y)];
    // A new chain with a single liberty is taken as no threat, so the entries are not tested
    // against it.
    if (chain != 0 && position.chainLiberties[chain] > 1 && index >= 1 && index <= EntryCount(pairs))
    {
        // Entry index is tested through its first point, later entries only if they are singles,
        // and the first open point ends the loop. TestEscapePoint plays on top of this move and
        // undoes its own stone, so the undo stack stays in order.
        closed = TestEscapePoint(wallColour, First(pairs, index), position, chainStatus);
        for (int e = index + 1; e <= EntryCount(pairs) && closed; ++e)
            if (IsSingle(pairs, e))
                closed = TestEscapePoint(wallColour, First(pairs, e), position, chainStatus);
    }
    UndoSolverMove(position);
    return closed;
}

// Enters a closing pair, or a single when b is a pass, and answers whether it can stand beside the
// entries already there. The list may change even if the caller later decides against the chain.
SolverPairAnswer RecordPointPair(SolverPoint a, SolverPoint b, int wallColour, SolverPosition& position,
                                 const uint8_t chainStatus[kSolverChainSlots], SolverPointList<20>& pairs)
{
    SolverPairAnswer answer;
    if (IsSolverPass(b))
    {
        for (int e = 1; e <= EntryCount(pairs); ++e)
        {
            if (!IsSingle(pairs, e))
            {
                // A point that closes alone replaces the pair it was part of: entry (p, q) becomes
                // (q, pass) when q arrives as a single. The list does not grow.
                if (SamePoint(First(pairs, e), a) || SamePoint(Second(pairs, e), a))
                {
                    pairs[2 * e - 1] = a;
                    pairs[2 * e] = SolverPass();
                    return answer;
                }
                continue;
            }
            SolverPoint f = First(pairs, e);
            if (SamePoint(f, a))
                return answer;
            // Every other single met must survive an escape move on each of its four neighbours;
            // otherwise one move could threaten two singles at once, and the new one is refused.
            for (const auto& d : {MakeSolverPoint(-1, 0), MakeSolverPoint(1, 0),
                                  MakeSolverPoint(0, -1), MakeSolverPoint(0, 1)})
                if (!TestEscapeAfterMove(f.x + d.x, f.y + d.y, wallColour, pairs, e, position, chainStatus))
                {
                    answer.ok = false;
                    return answer;
                }
        }
    }
    else
    {
        for (int i = 1; i <= pairs.count; ++i)
            if (SamePoint(pairs[i], a) || SamePoint(pairs[i], b))
            {
                // Both points of an entry map to it: i = 3 and i = 4 give entry 2.
                int entry = (i + 1) / 2;
                // A point that is already a single closes by itself, so the pair needs no entry of
                // its own.
                if (IsSingle(pairs, entry))
                    return answer;
                // A point may belong to one pair only, because a pair holds by answering at its
                // other point. The listed answer tells the caller that this sharing caused the
                // refusal.
                answer.listed = true;
                answer.ok = false;
                return answer;
            }
    }
    if (pairs.count <= kAppendLimit)
    {
        AppendPoint(pairs, a);
        AppendPoint(pairs, b);
    }
    return answer;
}

// Checks the recorded entries against the stones now on the board; one failing entry is enough for
// true.
bool IsWallPairBroken(int escapeColour, int wallColour, const uint8_t chainStatus[kSolverChainSlots],
                      const SolverPointList<20>& pairs, SolverPosition& position)
{
    for (int e = 1; e <= EntryCount(pairs); ++e)
    {
        SolverPoint f = First(pairs, e);
        int fv = position.cells[SolverCellOf(f)];
        if (!IsSingle(pairs, e))
        {
            SolverPoint s = Second(pairs, e);
            int sv = position.cells[SolverCellOf(s)];
            // A pair survives an escape stone on one point only if the wall holds the other. Two
            // empty points are still intact.
            if ((fv == escapeColour && sv != wallColour) || (sv == escapeColour && fv != wallColour))
                return true;
            continue;
        }
        // An escape stone on a single with one liberty left can still be captured, so it does not
        // break the wall.
        if (fv == escapeColour && position.chainLiberties[position.chainOf[SolverCellOf(f)]] > 1)
            return true;
        if (fv == kSolverEmpty && !TestEscapePoint(wallColour, f, position, chainStatus))
            return true;
    }
    return false;
}

// Decides for each recorded chain whether its contact points tie it to the wall. Settled chains
// join wallChains and leave the table; the others stay, possibly with fewer points.
bool SettleEscapeRecords(SolverPosition& position, SolverAdjacentChains& records, int wallColour,
                         SolverProblem& problem, SolverChainSet<>& wallChains)
{
    bool settled = false;
    // Points at the live statuses, so a chain settled in this loop already counts when later
    // records are tested.
    const uint8_t* status = problem.chainStatus;
    SolverPointList<20>& pairs = problem.pointPairs;
    // The last record fills the gap, so the loop must look at index i again instead of advancing.
    auto remove = [&](int i) { records.records[i] = records.records[--records.count]; };
    for (int i = 0; i < records.count;)
    {
        SolverAdjacentChain& r = records.records[i];
        bool settle = false;
        // Three contact points settle the chain without any test or entry in the pair list.
        if (r.pointCount >= 3)
            settle = true;
        else if (r.pointCount == 2)
        {
            SolverPoint a = r.points[0], b = r.points[1];
            // The pair is tried before its points are tested alone. If it is accepted but a strong
            // neighbour is missing, it is already in the list, and the single recorded further
            // down turns that entry into (a, pass) or (b, pass).
            SolverPairAnswer ans = RecordPointPair(a, b, wallColour, position, status, pairs);
            uint8_t strong = 1;
            if (ans.ok)
            {
                // Both points must pass, since either call can clear strong.
                CheckStrongNeighbour(strong, a, wallColour, position, status);
                CheckStrongNeighbour(strong, b, wallColour, position, status);
            }
            if (ans.ok && strong)
                settle = true;
            else if (!r.flag && TestEscapePoint(wallColour, a, position, status))
            {
                r.pointCount = 1;
                settle = RecordPointPair(a, SolverPass(), wallColour, position, status, pairs).ok;
            }
            else if (TestEscapePoint(wallColour, b, position, status))
                settle = RecordPointPair(b, SolverPass(), wallColour, position, status, pairs).ok;
            else if (ans.listed)
            {
                // The pair failed because a point was shared, and b was just found open. The
                // record keeps b alone, and flag 1 says that this point has been tested, so it is
                // not tried again until CollectAdjacentChains adds a point and clears the flag.
                r.points[0] = b;
                r.pointCount = 1;
                r.flag = 1;
            }
        }
        else if (r.pointCount == 1)
        {
            if (!r.flag)
            {
                bool closed = TestEscapePoint(wallColour, r.points[0], position, status);
                // Set whatever the result, so an open point is tested only once.
                r.flag = 1;
                if (closed)
                    settle = RecordPointPair(r.points[0], SolverPass(), wallColour, position, status, pairs).ok;
            }
        }
        else
        {
            remove(i);
            continue;
        }
        if (settle)
        {
            // This has to precede remove(), after which r refers to a different record.
            AddWallChain(wallChains, problem, r.chain, kWallChain);
            settled = true;
            remove(i);
            continue;
        }
        ++i;
    }
    return settled;
}

namespace {

// The sweeps of the area map from chain index start on; chains marked in walked are skipped.
bool CollectWallArea(SolverPosition& position, SolverPackedBoard& area, int c, SolverProblem& problem,
                     SolverChainSet<>& chains, int start, uint8_t walked[kSolverChainSlots])
{
    bool settledAny = false;
    int sweep = 1;
    // Ends when the sweep number reaches 4 or when the last round added no chain to walk.
    while (sweep < kSweeps && start <= chains.count)
    {
        // Fixed before the round, because settling appends to chains. With 3 chains at the start
        // and 2 added, this round walks 1 to 3 and the next 4 to 5.
        int end = chains.count;
        SolverPointList<> boundary;
        for (int i = start; i <= end; ++i)
        {
            int id = chains.ids[i];
            if (walked[id] || position.chainStones[id] == 0)
                continue;
            walked[id] = 1;
            SolverPoint origin = position.chainOrigin[id];
            // CollectBoundaryPacked continues the current walk, so each chain needs fresh marks. A
            // point shared by two chains is then listed twice, which CollectAdjacentChains
            // tolerates.
            NextSolverMark();
            CollectBoundaryPacked(position.cells, origin.x, origin.y, area, boundary);
        }
        SolverAdjacentChains records;
        // Sweeps 1 and 2 ask for 2 liberties, sweep 3 for 3.
        CollectAdjacentChains(boundary, position, c, std::max(sweep, 2), problem.chainStatus, records);
        int singlesBefore = SingleCount(problem.pointPairs);
        bool settled = SettleEscapeRecords(position, records, c, problem, chains);
        if (!settled)
            break;
        settledAny = true;
        // Only a round that leaves exactly one more single raises the sweep, and with it the
        // demand on liberties. Turning a pair into a single counts as well. Other rounds repeat at
        // the same level as long as chains are added.
        if (SingleCount(problem.pointPairs) == singlesBefore + 1)
            ++sweep;
        start = end + 1;
    }
    return settledAny;
}

} // namespace

bool BuildChainAreaMap(SolverPosition& position, SolverPackedBoard& area, int c, SolverProblem& problem,
                       SolverChainSet<>& chains)
{
    // The map is rebuilt from nothing, starting with the first chain of the set.
    area = SolverEmptyPacked;
    uint8_t walked[kSolverChainSlots] = {};
    return CollectWallArea(position, area, c, problem, chains, 1, walked);
}

// Extends an existing map by the chains from index from on and leaves the area in place. If from
// lies beyond the set, nothing changes and the result is false.
bool ContinueChainAreaMap(SolverPosition& position, SolverPackedBoard& area, int c, SolverProblem& problem,
                          SolverChainSet<>& chains, int from)
{
    uint8_t walked[kSolverChainSlots] = {};
    // With from = 4 the ids at 1 to 3 count as walked, so they are skipped even if one appears
    // again later.
    for (int i = 1; i < from && i <= chains.count; ++i)
        walked[chains.ids[i]] = 1;
    return CollectWallArea(position, area, c, problem, chains, from, walked);
}

// Brings the wall up to date after a capture in one of three ways: a full region rebuild, a new
// map from the core chains, or an extension by chains that the captured points now connect. True
// means that one of them took place.
bool ReviseWallAfterCapture(SolverPosition& position, SolverProblem& problem, SolverWallList& wallList,
                            const SolverPointList<>& captured, int ply, bool& rebuilt)
{
    const int wall = problem.attackerColour;
    rebuilt = false;
    bool found = false;
    for (int i = 1; i <= captured.count && !rebuilt; ++i)
    {
        SolverPoint p = captured[i];
        // Only listed points that now hold a stone of the side opposite to the wall count; a wall
        // colour of 0 matches none.
        if (position.cells[SolverCellOf(p)] != -wall || wall == 0)
            continue;
        found = true;
        for (const auto& d : {MakeSolverPoint(-1, 0), MakeSolverPoint(1, 0),
                              MakeSolverPoint(0, -1), MakeSolverPoint(0, 1)})
        {
            int n = SolverCell(p.x + d.x, p.y + d.y);
            int chain = position.chainOf[n];
            if (position.cells[n] != wall || problem.chainStatus[chain] != kWallChain || wallList == nullptr)
                continue;
            // An untouched code on the neighbouring cell or on its chain's origin asks for the
            // full rebuild. Without a wallList this is never reached.
            if (wallList->codes[n] == kWallUntouched ||
                wallList->codes[SolverCellOf(position.chainOrigin[chain])] == kWallUntouched)
                rebuilt = true;
        }
    }
    if (rebuilt)
    {
        uint32_t status = 0;
        SolverChainSet<> none;
        BuildSolverRegion(position, wallList, problem, none, ply, status, 0);
    }
    if (found)
    {
        if (!rebuilt)
        {
            SolverChainSet<>& chains = problem.wallChains;
            // Chains after the core lose their wall status before the count is cut, while their
            // ids can still be read: with a core of 3 and 5 chains, ids 4 and 5 are changed. The
            // sweeps below may then add chains again.
            for (int i = problem.wallCoreCount + 1; i <= chains.count; ++i)
                problem.chainStatus[chains.ids[i]] = kEnclosedChain;
            chains.count = static_cast<uint8_t>(std::min<int>(problem.wallCoreCount, chains.count));
            BuildChainAreaMap(position, problem.area, wall, problem, chains);
        }
        return true;
    }
    SolverAdjacentChains records;
    // No listed point holds such a stone, so the captured points are treated as contact points
    // through which further chains can join.
    CollectAdjacentChains(captured, position, wall, 2, problem.chainStatus, records);
    int before = problem.wallChains.count;
    if (!SettleEscapeRecords(position, records, wall, problem, problem.wallChains))
        return false;
    // Chains up to before are already on the map; only those just settled are walked.
    ContinueChainAreaMap(position, problem.area, wall, problem, problem.wallChains, before + 1);
    return true;
}

// Tries to add the chain of a wall move to the wall, first through a pair of inner-area points
// beside it, then through a single point. False means that the chain did not join.
bool ReviseWallAfterMove(SolverPoint move, SolverPosition& position, SolverProblem& problem, int friendChains,
                         const SolverPointList<>& mergedLiberties)
{
    const int wall = problem.attackerColour;
    const int chain = position.chainOf[SolverCellOf(move)];
    // A chain with fewer than two liberties could be captured at once and is not considered.
    if (chain == 0 || position.chainLiberties[chain] < 2)
        return false;
    SolverPoint a, b;
    int noted = 0;
    bool listed = false;
    bool ok = false;
    // Notes an inner-area neighbour of the move as one point of a closing pair.
    auto note = [&](SolverPoint p)
    {
        if (GetPackedCell(p.x, p.y, problem.area) != kAreaInner)
            return;
        ++noted;
        if (noted == 1)
        {
            a = p;
            return;
        }
        // From the third point on one partner is exchanged. After the refused pair (p1, p2), p3
        // replaces p1 if the refusal was listed, giving (p3, p2), and otherwise p2, giving (p1,
        // p3).
        if (noted == 2)
            b = p;
        else if (listed)
            a = p;
        else
            b = p;
        SolverPairAnswer answer = RecordPointPair(a, b, wall, position, problem.chainStatus, problem.pointPairs);
        listed = answer.listed;
        ok = answer.ok;
    };
    // With fewer than two friendly chains involved the empty neighbours of the move are enough;
    // otherwise the caller supplies the liberties of the merged chain.
    if (friendChains < 2)
    {
        for (const auto& d : {MakeSolverPoint(-1, 0), MakeSolverPoint(1, 0),
                              MakeSolverPoint(0, -1), MakeSolverPoint(0, 1)})
        {
            SolverPoint p = MakeSolverPoint(move.x + d.x, move.y + d.y);
            if (IsOnSolverBoard(p.x, p.y) && position.cells[SolverCellOf(p)] == kSolverEmpty)
                note(p);
            if (ok)
                break;
        }
    }
    else
        for (int i = 1; i <= mergedLiberties.count && !ok; ++i)
            note(mergedLiberties[i]);
    if (!ok)
    {
        // The counts ensure that a and b have been assigned before they are tested. Once a proves
        // closed, b is not tried, even if recording a fails.
        if (noted >= 1 && TestEscapePoint(wall, a, position, problem.chainStatus))
            ok = RecordPointPair(a, SolverPass(), wall, position, problem.chainStatus, problem.pointPairs).ok;
        else if (noted >= 2 && TestEscapePoint(wall, b, position, problem.chainStatus))
            ok = RecordPointPair(b, SolverPass(), wall, position, problem.chainStatus, problem.pointPairs).ok;
    }
    if (!ok)
        return false;
    int before = problem.wallChains.count;
    // A chain already in the wall succeeds without enlarging the set; the continuation then starts
    // past its end and does nothing.
    if (!AddWallChain(problem.wallChains, problem, chain, kWallChain))
        return false;
    ContinueChainAreaMap(position, problem.area, wall, problem, problem.wallChains, before + 1);
    return true;
}
