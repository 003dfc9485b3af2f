// The move step of the search: plays one move and keeps the child's problem current, by cheap
// updates where the move stays inside, and by rebuilding the wall board, the region or the
// scan where it changes the enclosure.
#include "engine/solver/SolverMove.h"

#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverHash.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverSearch.h"
#include "engine/solver/SolverStatic.h"
#include "engine/solver/SolverWalks.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// These limits are passed to AddToByteSet, or checked against the candidate count, by the code
// below. Point and chain lists here run from index 1 to count, so a zero can stand for "not
// listed".
constexpr int kTargetLimit = 8;
constexpr int kLifeChainLimit = 15;
constexpr int kCapturedCandidateLimit = 50;

// Carries one stone through the problem. Run plays it, repairs the target ids, lets AttackerMove
// or TargetMove adjust the wall, then ends in either IncrementalUpdate or Rescan. The stages talk
// through the member flags: once one of them has rebuilt or handled the wall, later stages skip
// work that would repeat or undo it. An object serves a single move, since no flag or list is
// cleared between runs.
class MoveStep
{
public:
    MoveStep(int colour, SolverPoint move, int parentCore, SolverPosition& to, SolverProblem& problem,
             SolverWallList& wallList, int ply, uint32_t& status, bool freeze)
        : m_colour(colour), m_move(move), m_position(to), m_problem(problem), m_wallList(wallList), m_ply(ply),
          m_status(status), m_freeze(freeze), m_attacker(problem.attackerColour), m_target(problem.targetColour),
          m_parentCore(parentCore)
    {
    }

    void Run(bool logged);

private:
    int Cell(SolverPoint p) const { return m_position.cells[SolverCellOf(p)]; }
    int ChainAt(SolverPoint p) const { return m_position.chainOf[SolverCellOf(p)]; }
    int Liberties(int chain) const { return m_position.chainLiberties[chain]; }
    int Stones(int chain) const { return m_position.chainStones[chain]; }
    uint8_t& Status(int chain) { return m_problem.chainStatus[chain]; }
    int Area(SolverPoint p) const { return GetPackedCell(p.x, p.y, m_problem.area); }
    // Without a wall list each point reads as kWallUntouched, so the tests on codes need no null
    // check of their own.
    int Code(SolverPoint p) const { return m_wallList ? m_wallList->codes[SolverCellOf(p)] : kWallUntouched; }
    const uint8_t* Codes() const
    {
        // Stands in for a missing wall list when a helper wants a whole board of codes. It is
        // refilled on each call, so nothing written to it earlier can leak into the next use.
        static uint8_t untouched[kSolverCells];
        if (m_wallList)
            return m_wallList->codes;
        std::fill(std::begin(untouched), std::end(untouched), kWallUntouched);
        return untouched;
    }

    // The played move reports its chains in the small set type, while RemoveFromWall takes the
    // wide one.
    static SolverChainSet<> Widen(const SolverChainSet8& set)
    {
        SolverChainSet<> wide;
        for (int i = 1; i <= set.count; ++i)
            AddToByteSet(wide, set.ids[i], kSolverProblemSetCapacity);
        return wide;
    }

    // The solve cannot go on with a wall that lacks chains.
    void CheckWallRoom() const
    {
        // Run clears the flag at its start, so a set flag stems from this move. The check follows
        // the calls that can add chains to the wall.
        if (SolverWallOverflow)
            AbandonSolve();
    }

    // m_coreFlag is overwritten, not accumulated: after this call it speaks of the latest removal
    // and forgets what Run found before the stone was played. m_wallHandled is different, as a
    // removal that changes nothing leaves it alone.
    SolverWallRemoval RemoveFromWall(const SolverChainSet<>& chains)
    {
        SolverWallRemoval removal = RemoveChainsFromWall(m_problem, chains);
        m_coreFlag = removal.core;
        if (removal.changed)
            m_wallHandled = true;
        return removal;
    }
    void RebuildRegion()
    {
        SolverChainSet<> none;
        BuildSolverRegion(m_position, m_wallList, m_problem, none, m_ply, m_status, 0);
        CheckWallRoom();
        m_regionRebuilt = true;
        m_wallHandled = true;
    }
    // Unlike RebuildRegion, this leaves m_wallHandled as it is. A caller that wants the later wall
    // checks skipped must set the flag itself.
    void RebuildWallBoard(uint8_t extra)
    {
        m_status = RebuildSolverWallBoard(m_position, m_problem, m_wallList, m_ply, extra);
        CheckWallRoom();
        m_regionRebuilt = true;
    }
    // Cuts the wall back to its core; the chains beyond leave it.
    void CutWallToCore()
    {
        // Relies on the core chains filling places 1 to wallCoreCount of the wall. With five
        // chains and a core of two, places 3 to 5 become enclosed and the count drops to 2. The
        // area map is drawn from the wall, so it has to be rebuilt after the cut.
        SolverChainSet<>& wall = m_problem.wallChains;
        for (int i = m_problem.wallCoreCount + 1; i <= wall.count; ++i)
            Status(wall.ids[i]) = kEnclosedChain;
        wall.count = static_cast<uint8_t>(std::max(0, m_problem.wallCoreCount));
        BuildChainAreaMap(m_position, m_problem.area, m_attacker, m_problem, m_problem.wallChains);
        CheckWallRoom();
    }
    void JoinWall(int chain, bool core)
    {
        SolverChainSet<>& wall = m_problem.wallChains;
        if (!AddWallChain(wall, m_problem, chain, core ? kCoreWallChain : kWallChain))
            CheckWallRoom();
        if (!core)
            return;
        // The chain moves to the end of the core; the chain that stood there goes last.
        int at = 0;
        for (int i = 1; i <= wall.count; ++i)
            if (wall.ids[i] == chain)
                at = i;
        // With a core of 2 and the wall A B C D, a new chain X lands in place 5 and swaps with C,
        // giving A B X D C and a core of 3. If X already stood in place 4 of A B C X E, the second
        // swap also sends C to the end: A B X E C. A chain already inside the core stays where it
        // is.
        int corePlace = m_problem.wallCoreCount + 1;
        if (at > m_problem.wallCoreCount)
        {
            std::swap(wall.ids[at], wall.ids[corePlace]);
            if (at != wall.count && corePlace != at)
                std::swap(wall.ids[at], wall.ids[wall.count]);
            ++m_problem.wallCoreCount;
        }
    }

    void UpdateTargets();
    bool RemoveGoneChains(SolverChainSet<kTargetLimit>& set, int limit);
    template <int N>
    bool RemoveGoneFrom(SolverChainSet<N>& set, int limit);
    void AttackerMove();
    void AttackerWallChecks();
    void TargetMove();
    void IncrementalUpdate();
    void Rescan();
    void Regroup();
    void ScanWith(const SolverChainSet8& targets, uint8_t index[400]);

    const int m_colour;
    const SolverPoint m_move;
    SolverPosition& m_position;
    SolverProblem& m_problem;
    SolverWallList& m_wallList;
    const int m_ply;
    uint32_t& m_status;
    const bool m_freeze;
    const int m_attacker;
    const int m_target;
    // The parent's core size, kept because JoinWall can raise the count in the problem before
    // AttackerWallChecks needs the old one.
    const int m_parentCore;

    SolverMoveEffects m_effects;
    int m_chain = 0;  // the played stone's chain
    // Set by both kinds of rebuild. It stops later stages from patching wall codes that have just
    // been drawn afresh.
    bool m_regionRebuilt = false;
    // The wall already fits the new position, so AttackerWallChecks and the weak chain test of
    // TargetMove have nothing left to do. It also forces a rescan.
    bool m_wallHandled = false;
    bool m_areaChanged = false;
    // A core chain is involved. For the attacker it makes JoinWall put the played chain into the
    // core; for the target it holds back the later wall repairs.
    bool m_coreFlag = false;
    bool m_wallCodesTouched = false;
    bool m_rescanNeeded = false;
    // The stone joined two or more friendly chains on an inner point and kept more than one
    // liberty.
    bool m_mergedInside = false;
    SolverPointList<150> m_innerPoints;  // the points MarkInnerPoint listed in this move
    SolverChainSet<> m_parentWall;
    // One stone of each parent wall chain. Chain ids can vanish or merge during the move, but a
    // point still finds whichever chain stands there afterwards.
    SolverPoint m_parentOrigins[kSolverProblemSetCapacity + 1];
};

// Drops the chains that no longer have stones. For a target move those ids were swallowed by the
// played chain, which is added in their place; for an attacker move they were captured and nothing
// replaces them. The result is false when the set ends up empty.
template <int N>
bool MoveStep::RemoveGoneFrom(SolverChainSet<N>& set, int limit)
{
    int removed = 0;
    for (int i = 1; i <= set.count;)
    {
        if (Stones(set.ids[i]) == 0)
        {
            // The last id fills the gap, so the index stays put and the moved id is tested next.
            set.ids[i] = set.ids[set.count--];
            ++removed;
            continue;
        }
        ++i;
    }
    if (m_colour == m_target)
        for (int k = 0; k < removed; ++k)
            AddToByteSet(set, m_chain, limit);
    return set.count > 0;
}

void MoveStep::UpdateTargets()
{
    // Ids in the two sets can disappear only when the target connects or the attacker captures, so
    // other moves skip the cleaning.
    bool touched = (m_colour == m_target && m_effects.friendChains.count > 0) ||
                   (m_colour == m_attacker && m_effects.capturedChains.count > 0);
    if (!touched)
        return;
    // When no target is left the life chains stay uncleaned, because Run stops right after this
    // call.
    if (!RemoveGoneFrom(m_problem.targets, kTargetLimit))
        return;
    RemoveGoneFrom(m_problem.lifeChains, kLifeChainLimit);
}

void MoveStep::Run(bool logged)
{
    SolverWallOverflow = false;
    const SolverPoint p = m_move;
    // Must run before the stone is played, while the neighbouring points and their chains are
    // still those of the parent.
    if (m_colour == m_attacker && Area(p) != kAreaInner)
        for (SolverPoint n : {MakeSolverPoint(p.x - 1, p.y), MakeSolverPoint(p.x + 1, p.y),
                              MakeSolverPoint(p.x, p.y - 1), MakeSolverPoint(p.x, p.y + 1)})
            if (TouchesAreaPointChain(n, m_position, m_problem))
                m_coreFlag = true;

    m_parentWall = m_problem.wallChains;
    for (int i = 1; i <= m_parentWall.count; ++i)
        m_parentOrigins[i] = m_position.chainOrigin[m_parentWall.ids[i]];

    if (logged)
        PlaySolverStoneLogged(m_colour, p.x, p.y, m_position, 0, m_effects);
    else
        PlaySolverStone(m_colour, p.x, p.y, m_position, 0, m_effects);
    m_chain = ChainAt(p);

    UpdateTargets();
    // With no targets left there is nothing to solve, so the wall, area and candidates are not
    // brought up to date.
    if (m_problem.targets.count == 0)
        return;

    if (m_colour != m_target)
        AttackerMove();
    else
    {
        TargetMove();
        // The target has reached safety and the status already says so; no scan follows.
        if (m_status == kMoveTargetJoinedWall)
            return;
    }

    if (m_areaChanged || m_wallHandled || m_wallCodesTouched)
        m_rescanNeeded = true;
    // A capture by the target may open ground beside an area point, which the cheap update does
    // not follow. A distance sum of 1 means side by side: (4,5) and (5,5) count, while (4,5) and
    // (5,6) give 2 and do not.
    if (m_colour == m_target && !m_rescanNeeded)
        for (int i = 1; i <= m_effects.capturedStones.count && !m_rescanNeeded; ++i)
            for (int k = 1; k <= m_problem.areaPoints.count; ++k)
            {
                SolverPoint s = m_effects.capturedStones[i];
                SolverPoint a = m_problem.areaPoints[k];
                if (std::abs(s.x - a.x) + std::abs(s.y - a.y) == 1)
                    m_rescanNeeded = true;
            }
    if (m_rescanNeeded)
        Rescan();
    else
        IncrementalUpdate();
    CheckWallRoom();
}

void MoveStep::AttackerMove()
{
    const SolverPoint p = m_move;
    const int friends = m_effects.friendChains.count;
    if (m_effects.capturedChains.count > 0)
        m_rescanNeeded = true;
    // A lone stone starts as enclosed. With one friend the status is left as it stands, and a
    // merge takes the lowest of the joined chains. Wall statuses are the low ones, so a merge with
    // a wall chain remains wall.
    if (friends == 0)
        Status(m_chain) = kEnclosedChain;
    else if (friends >= 2)
    {
        int lowest = 255;
        for (int i = 1; i <= friends; ++i)
            lowest = std::min<int>(lowest, m_problem.chainStatus[m_effects.friendChains.ids[i]]);
        Status(m_chain) = static_cast<uint8_t>(lowest);
    }

    if (Code(p) >= 12 && Status(m_chain) >= 21)
    {
        SolverPointList<8> open;
        SolverPointList<8> closed;
        ScanNeighbourRing(p.x, p.y, m_colour, m_position.cells, open, closed);
        int counted = 0;
        // Fewer than two closed points can never reach the count of two needed for the full
        // rebuild, so the loop is skipped. An attacker stone on the ring counts if its chain is in
        // the wall, or whatever its status once the played chain has three liberties.
        if (closed.count > 1)
            for (int i = 1; i <= closed.count; ++i)
            {
                int v = Cell(closed[i]);
                if (v == kSolverBorder || (v == m_attacker && (m_problem.chainStatus[ChainAt(closed[i])] <= kWallChain ||
                                                                Liberties(m_chain) >= 3)))
                    ++counted;
            }
        if (counted >= 2)
            RebuildRegion();
        else
        {
            RebuildWallBoard(1);
            m_wallHandled = true;
        }
    }

    if (Area(p) == kAreaInner)
    {
        SolverChainSet<> friendSet = Widen(m_effects.friendChains);
        // In atari the new chain cannot hold the wall: its friends leave it, the chain becomes
        // enclosed, and the area is redrawn from the chains that remain.
        if (Liberties(m_chain) == 1)
        {
            RemoveFromWall(friendSet);
            Status(m_chain) = kEnclosedChain;
            BuildChainAreaMap(m_position, m_problem.area, m_attacker, m_problem, m_problem.wallChains);
            CheckWallRoom();
            m_wallHandled = true;
        }
        else
        {
            m_areaChanged = true;
            SetPackedCell(p.x, p.y, m_problem.area, kAreaOutside);
            if (friends >= 2)
            {
                m_mergedInside = true;
                RemoveFromWall(friendSet);
                // Removing the friends may have set this flag, but the merged chain is put back by
                // JoinWall below. Clearing it lets AttackerWallChecks examine the new wall.
                m_wallHandled = false;
                // The origins of the remaining wall chains are marked before the boundary is
                // collected from the played point. The collected list itself is not read
                // afterwards.
                NextSolverMark();
                for (int i = 1; i <= m_problem.wallChains.count; ++i)
                    MarkSolverVisited(SolverCellOf(m_position.chainOrigin[m_problem.wallChains.ids[i]]));
                SolverPointList<> redrawn;
                CollectBoundaryPacked(m_position.cells, p.x, p.y, m_problem.area, redrawn);
            }
            else if (friends == 1)
            {
                for (SolverPoint n : {MakeSolverPoint(p.x - 1, p.y), MakeSolverPoint(p.x + 1, p.y),
                                      MakeSolverPoint(p.x, p.y - 1), MakeSolverPoint(p.x, p.y + 1)})
                    if (ChainAt(n) != m_effects.friendChains.ids[1] || Cell(n) != m_attacker)
                        MarkInnerPoint(n, m_position, m_problem, m_innerPoints);
            }
        }
    }

    if (!m_regionRebuilt)
    {
        // A lone stone with two liberties on an untouched point founds a new piece of wall. Its
        // code alone already sends it to the core, whereas a merged chain on a coded point gets
        // there only through m_coreFlag.
        bool singleJoin = Code(p) == kWallUntouched && Stones(m_chain) == 1 && Liberties(m_chain) >= 2;
        if (m_mergedInside || singleJoin)
        {
            JoinWall(m_chain, Code(p) == kWallUntouched || m_coreFlag);
            if (!m_mergedInside)
            {
                m_areaChanged = true;
                for (SolverPoint n : {MakeSolverPoint(p.x - 1, p.y), MakeSolverPoint(p.x + 1, p.y),
                                      MakeSolverPoint(p.x, p.y - 1), MakeSolverPoint(p.x, p.y + 1)})
                    MarkInnerPoint(n, m_position, m_problem, m_innerPoints);
            }
        }
    }

    if (!m_regionRebuilt)
    {
        // Looks at the eight points around the stone, not at the stone's own point. One closing
        // code is enough, and the board is rebuilt once after the loops however many were found.
        bool closing = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if ((dx != 0 || dy != 0) && IsWallClosingCode(MakeSolverPoint(p.x + dx, p.y + dy), Codes()))
                    closing = true;
        if (closing)
        {
            RebuildWallBoard(1);
            m_wallHandled = true;
        }
    }
    AttackerWallChecks();
}

void MoveStep::AttackerWallChecks()
{
    const SolverPoint p = m_move;
    // When a pair no longer holds, the outer wall chains cannot be relied on and the wall falls
    // back to its core.
    if (!m_wallHandled &&
        IsWallPairBroken(m_target, m_attacker, m_problem.chainStatus, m_problem.pointPairs, m_position))
    {
        CutWallToCore();
        m_wallHandled = true;
        if (!m_regionRebuilt)
            for (int i = m_parentCore + 1; i <= m_parentWall.count; ++i)
            {
                SolverPoint origin = m_parentOrigins[i];
                int there = ChainAt(origin);
                if (there != 0 && m_problem.chainStatus[there] > kWallChain && Code(origin) == kWallUntouched)
                {
                    RebuildWallBoard(0);
                    break;
                }
            }
    }
    if (m_wallHandled)
        return;

    // Captured stones on inner ground join the points that MarkInnerPoint listed, so
    // ReviseWallAfterCapture judges them together.
    for (int i = 1; i <= m_effects.capturedStones.count; ++i)
    {
        SolverPoint s = m_effects.capturedStones[i];
        if (Area(s) == kAreaInner && m_innerPoints.count < m_innerPoints.kCapacity)
            AppendPoint(m_innerPoints, s);
    }
    if (m_innerPoints.count > 0)
    {
        SolverPointList<> points;
        for (int i = 1; i <= m_innerPoints.count; ++i)
            AppendPoint(points, m_innerPoints[i]);
        bool rebuilt = false;
        bool dealt = ReviseWallAfterCapture(m_position, m_problem, m_wallList, points, m_ply, rebuilt);
        CheckWallRoom();
        if (rebuilt)
            m_regionRebuilt = true;
        if (dealt)
            return;
    }
    if (Status(m_chain) < 21)
        return;
    bool revise = false;
    if (m_effects.capturedChains.count == 0)
        revise = true;
    else
    {
        // After a capture the wall is revised only if the relieved chains all lie outside it and
        // one of them had a single liberty before. A chain that now has 3 liberties and gained 2
        // had 3 - 2 = 1. With no relieved chain, nothing is revised.
        bool allOutside = true;
        bool oneWasInAtari = false;
        for (int i = 1; i <= m_effects.gainedChains.count; ++i)
        {
            int chain = m_effects.gainedChains.ids[i];
            if (m_problem.chainStatus[chain] <= kWallChain)
                allOutside = false;
            if (Liberties(chain) - m_effects.gains[i] == 1)
                oneWasInAtari = true;
        }
        revise = allOutside && oneWasInAtari;
    }
    if (revise)
    {
        ReviseWallAfterMove(p, m_position, m_problem, m_effects.friendChains.count, m_effects.mergedLiberties);
        CheckWallRoom();
    }
}

void MoveStep::TargetMove()
{
    const SolverPoint p = m_move;
    const int friends = m_effects.friendChains.count;
    // Captured attackers leave the wall first, since the steps below test m_coreFlag and
    // m_wallHandled as this removal sets them.
    RemoveFromWall(Widen(m_effects.capturedChains));

    if (friends == 1)
    {
        if (Code(p) == kWallCode)
        {
            if (Status(m_chain) < kEnclosedChain)
                RemoveFromByteSet(m_problem.innerChains, m_chain);
            if (Liberties(m_chain) > 1)
                AddToByteSet(m_problem.lifeChains, m_chain, kLifeChainLimit);
        }
    }
    else
    {
        // The starting value is also a ceiling: a merged chain never ends above kEnclosedChain,
        // even if its parts stood higher.
        int status = kEnclosedChain;
        if (friends == 0)
            status = Code(p) == kWallCode ? kCoreWallChain : kEnclosedChain;
        else
            for (int i = 1; i <= friends; ++i)
                status = std::min<int>(status, m_problem.chainStatus[m_effects.friendChains.ids[i]]);
        if (friends >= 2)
        {
            SolverChainSet<>& inner = m_problem.innerChains;
            // The first inner chain keeps its place through a merge. With inner chains 4 7 9 and a
            // stone that joins 4 and 9 under id 9, both leave the list, 7 moves to place 2 and 9
            // goes in front: 9 7.
            bool firstMerged = inner.count > 0 && ByteSetContains(m_effects.friendChains, inner.ids[1]);
            for (int i = 1; i <= friends; ++i)
                if (m_effects.friendChains.ids[i] != m_chain)
                    RemoveFromByteSet(inner, m_effects.friendChains.ids[i]);
            if (firstMerged)
            {
                RemoveFromByteSet(inner, m_chain);
                if (inner.count < kSolverProblemSetCapacity)
                {
                    // Runs from the end downwards so that no id is overwritten before it has been
                    // moved.
                    for (int i = inner.count; i >= 1; --i)
                        inner.ids[i + 1] = inner.ids[i];
                    inner.ids[1] = static_cast<uint8_t>(m_chain);
                    ++inner.count;
                }
            }
        }
        Status(m_chain) = static_cast<uint8_t>(status);
        if (status == kEnclosedChain)
            AddToByteSet(m_problem.innerChains, m_chain, kSolverProblemSetCapacity);
        else
            AddToByteSet(m_problem.lifeChains, m_chain, kLifeChainLimit);
    }

    // MakeChainSafe is called only for a stone on a wall code. If it succeeds, the move is decided
    // and the repairs below are skipped.
    if (Code(p) == kWallCode && MakeChainSafe(p, m_position, m_target, m_problem))
    {
        m_status = kMoveTargetJoinedWall;
        return;
    }

    if (!m_wallHandled && !m_coreFlag)
    {
        // The chain id kept at an empty single closing point is 0, the id of no stone: its
        // entry sends the step to a rebuild when the corner border cell carries code 15 and
        // otherwise cuts the wall back to its core.
        SolverChainSet<> weak;
        for (SolverPoint n : {MakeSolverPoint(p.x - 1, p.y), MakeSolverPoint(p.x + 1, p.y),
                              MakeSolverPoint(p.x, p.y - 1), MakeSolverPoint(p.x, p.y + 1)})
            if (weak.count < 8)
                CollectWeakAttackerChains(n, m_position, m_problem, Codes(), weak);
        bool rebuild = false;
        // A weak chain whose origin is untouched is not covered by the wall codes, so taking it
        // out of the wall is not enough and the region is rebuilt.
        for (int i = 1; i <= weak.count; ++i)
            if (Code(m_position.chainOrigin[weak.ids[i]]) == kWallUntouched)
                rebuild = true;
        bool cut = false;
        if (rebuild)
        {
            RebuildRegion();
            cut = true;
        }
        else if (weak.count > 0)
            cut = RemoveFromWall(weak).changed;
        if (cut)
            CutWallToCore();
    }

    if (!m_regionRebuilt && !m_coreFlag)
    {
        int code = Code(p);
        if (code == 11)
            RebuildRegion();
        else if (code != kWallCode && m_wallList != nullptr)
        {
            SolverPointList<> walled;
            SolverWallCodeStep step{m_position, m_problem, m_wallList, m_ply, walled};
            // Covers the played point and its eight neighbours, and stops as soon as one of them
            // asks for a rebuild.
            for (int dx = -1; dx <= 1 && !step.rebuild; ++dx)
                for (int dy = -1; dy <= 1 && !step.rebuild; ++dy)
                {
                    SolverPoint q = MakeSolverPoint(p.x + dx, p.y + dy);
                    if (IsOnSolverBoard(q.x, q.y))
                        ExtendWallCode(step, p, q);
                }
            m_wallCodesTouched = step.copyMade;
            if (step.rebuild)
                RebuildRegion();
            else
            {
                // The second pass needs the complete list of walled points from the first. It can
                // also change codes, so copyMade is read again after it.
                for (int i = 1; i <= walled.count; ++i)
                {
                    SolverPoint w = walled[i];
                    for (SolverPoint n : {MakeSolverPoint(w.x - 1, w.y), MakeSolverPoint(w.x + 1, w.y),
                                          MakeSolverPoint(w.x, w.y - 1), MakeSolverPoint(w.x, w.y + 1)})
                        RefreshWallCode(step, p, n);
                }
                m_wallCodesTouched = step.copyMade;
            }
        }
    }

    // No code has changed here, yet a stone beside an exit point still calls for a new scan.
    // Setting the flag is how Run is told.
    if (!m_regionRebuilt && !m_coreFlag && !m_wallCodesTouched && Code(p) >= 11)
        for (SolverPoint n : {MakeSolverPoint(p.x - 1, p.y), MakeSolverPoint(p.x + 1, p.y),
                              MakeSolverPoint(p.x, p.y - 1), MakeSolverPoint(p.x, p.y + 1)})
            if (Area(n) == kAreaExit)
                m_wallCodesTouched = true;
}

void MoveStep::IncrementalUpdate()
{
    const SolverPoint p = m_move;
    // Gives the place of a point in the candidate list, or 0 if it is not there. The slot is x *
    // 20 + y, so (3,4) uses 64 and (19,19) uses 399, the last one.
    uint8_t index[400] = {};
    SolverPointList<140>& candidates = m_problem.candidates;
    for (int i = 1; i <= candidates.count; ++i)
        index[candidates[i].x * 20 + candidates[i].y] = static_cast<uint8_t>(i);

    // Life chains short of liberties come back into the fight. A target move that leaves its own
    // chain with three or more liberties skips this.
    if (m_colour == m_attacker || Liberties(m_chain) < 3)
        for (int i = 1; i <= m_problem.lifeChains.count; ++i)
        {
            int chain = m_problem.lifeChains.ids[i];
            if (m_problem.chainStatus[chain] < kEnclosedChain && Liberties(chain) < 3)
                AddToByteSet(m_problem.innerChains, chain, kSolverProblemSetCapacity);
        }

    SolverChainSet<>& attackers = m_problem.attackerChains;
    for (int i = 1; i <= attackers.count;)
    {
        int chain = attackers.ids[i];
        // Wall chains and captured chains do not belong among the enclosed attackers. The last id
        // takes the free place and is tested in turn.
        if (m_problem.chainStatus[chain] < kEnclosedChain || Stones(chain) == 0)
        {
            attackers.ids[i] = attackers.ids[attackers.count--];
            continue;
        }
        ++i;
    }
    if (m_colour == m_attacker && Stones(m_chain) == 1 && Status(m_chain) == kEnclosedChain)
        AddToByteSet(attackers, m_chain, kSolverProblemSetCapacity);

    // The played point stops being a candidate. If it stood at place 2 of 5, candidate 5 moves to
    // place 2 and its index entry follows; without that, later lookups would point past the end.
    int at = index[p.x * 20 + p.y];
    if (at != 0)
    {
        index[p.x * 20 + p.y] = 0;
        if (at != candidates.count)
        {
            candidates[at] = candidates[candidates.count];
            index[candidates[at].x * 20 + candidates[at].y] = static_cast<uint8_t>(at);
        }
        --candidates.count;
    }
    // Refuses points that are occupied, already listed or beyond the limit. It does not test the
    // board edge, so neighbours are checked before they are passed in.
    auto addCandidate = [&](SolverPoint q, int limit)
    {
        if (candidates.count < limit && index[q.x * 20 + q.y] == 0 && Cell(q) == kSolverEmpty)
        {
            candidates[++candidates.count] = q;
            index[q.x * 20 + q.y] = static_cast<uint8_t>(candidates.count);
        }
    };
    for (int i = 1; i <= m_effects.capturedStones.count; ++i)
        addCandidate(m_effects.capturedStones[i], kCapturedCandidateLimit);
    if (m_colour == m_target)
        for (SolverPoint n : {MakeSolverPoint(p.x + 1, p.y), MakeSolverPoint(p.x - 1, p.y),
                              MakeSolverPoint(p.x, p.y + 1), MakeSolverPoint(p.x, p.y - 1)})
            if (IsOnSolverBoard(n.x, n.y))
                addCandidate(n, kSolverCandidateLimit);

    if (m_colour == m_attacker)
    {
        SolverPointList<20>& pairs = m_problem.pointPairs;
        // Pairs lie at places 1-2, 3-4 and so on. The first pair that contains the played point is
        // overwritten by the last one: with six entries and a hit at 1-2, entries 5 and 6 move
        // there and the count becomes 4.
        for (int i = 1; i + 1 <= pairs.count; i += 2)
            if (SamePoint(pairs[i], p) || SamePoint(pairs[i + 1], p))
            {
                pairs[i] = pairs[pairs.count - 1];
                pairs[i + 1] = pairs[pairs.count];
                pairs.count = static_cast<int16_t>(pairs.count - 2);
                break;
            }
    }

    SolverPointList<> listed;
    if (m_colour == m_target)
    {
        if (Liberties(m_chain) > 1 && Code(p) == kWallCode)
            AddToByteSet(m_problem.lifeChains, m_chain, kLifeChainLimit);
        // A target stone on the boundary turns the point into outside ground. The point is listed
        // so that the inner areas around it are classified again.
        if (Area(p) == kAreaBoundary)
        {
            SetPackedCell(p.x, p.y, m_problem.area, kAreaOutside);
            if (m_problem.outerPointCount > 0)
                --m_problem.outerPointCount;
            AppendPoint(listed, p);
        }
        if (ListContainsPoint(m_problem.areaPoints, p))
        {
            RemoveFirstPoint(m_problem.areaPoints, p);
            SetPackedCell(p.x, p.y, m_problem.area, kAreaOutside);
        }
    }
    else if (ListContainsPoint(m_problem.areaPoints, p))
    {
        // An attacker stone on an area point can affect ground along its whole chain, so the
        // points around the chain are reset as well as the four neighbours.
        SolverPointList<255> reset;
        for (SolverPoint n : {MakeSolverPoint(p.x - 1, p.y), MakeSolverPoint(p.x + 1, p.y),
                              MakeSolverPoint(p.x, p.y - 1), MakeSolverPoint(p.x, p.y + 1)})
            ResetOuterPoint(n, m_problem, reset);
        SolverPointList<> around;
        ListChainNeighbourPoints(m_position.cells, p.x, p.y, around);
        for (int i = 1; i <= around.count; ++i)
            ResetOuterPoint(around[i], m_problem, reset);
        for (int i = 1; i <= reset.count; ++i)
            AppendPoint(listed, reset[i]);
        if (m_problem.areaPointChains.count < 15)
            m_problem.areaPointChains.ids[++m_problem.areaPointChains.count] = static_cast<uint8_t>(m_chain);
    }
    if (listed.count > 0)
        ClassifyInnerAreas(m_position, listed, m_problem, Codes());

    // Moves that capture a chain in atari next to the fight, or a wall chain.
    SolverChainSet<> inAtari;
    // A single stone in atari is left out; only chains of two or more are searched for captures
    // here.
    for (int i = 1; i <= attackers.count; ++i)
        if (Liberties(attackers.ids[i]) == 1 && Stones(attackers.ids[i]) >= 2)
            AddToByteSet(inAtari, attackers.ids[i], kSolverProblemSetCapacity);
    // Cleared once, before both searches, because each appends its capturing moves to the same
    // list.
    m_problem.wallPoints.Clear();
    auto listCaptures = [&](const SolverChainSet<>& chains)
    {
        if (chains.count == 0)
            return;
        SolverMoveList moves;
        FindCaptureMoves(chains, m_position, m_problem.chainStatus, moves, nullptr, true, true, false, true, 0);
        for (int i = 1; i <= moves.count; ++i)
        {
            AppendPoint(m_problem.wallPoints, moves[i]);
            addCandidate(moves[i], kSolverCandidateLimit);
        }
    };
    listCaptures(inAtari);
    listCaptures(m_problem.wallChains);
}

void MoveStep::ScanWith(const SolverChainSet8& targets, uint8_t index[400])
{
    // The target set is swapped only for the scan. The other results, such as innerChains, stay in
    // the problem, and Regroup reads them to see which targets were reached.
    SolverChainSet8 all = m_problem.targets;
    m_problem.targets = targets;
    ScanProblemRegion(m_position, m_problem, index, Codes());
    m_problem.targets = all;
}

void MoveStep::Rescan()
{
    // Has to be set before the scans below. ExecuteSolverMove clears it at the start of each move,
    // so a freeze does not carry over by itself.
    if (m_freeze)
        m_problem.candidatesFrozen = 1;
    uint8_t index[400] = {};
    for (int i = 1; i <= m_problem.candidates.count; ++i)
        index[m_problem.candidates[i].x * 20 + m_problem.candidates[i].y] = static_cast<uint8_t>(i);
    // Regroup may drop dead targets and leaves the problem as its last partial scan made it. The
    // full scan must therefore come after it, with the targets that remain.
    if (m_colour != m_target)
        Regroup();
    ScanProblemRegion(m_position, m_problem, index, Codes());
}

// After an attacker move the targets may have fallen apart: each group of targets that one
// scan reaches is judged, and a group that is dead without a ko leaves the targets.
void MoveStep::Regroup()
{
    SolverChainSet8& targets = m_problem.targets;
    uint8_t index[400];
    auto judgeDead = [&]()
    {
        // Judges the state left by the latest ScanWith, so it must directly follow the scan of the
        // group in question. A result that depends on a ko does not count as dead.
        SolverStaticAttack a = StaticAttackTest(m_target, m_problem, m_position, m_wallList, 2, true);
        return a.result >= 4 && a.tag == 0 && !a.whiteKo && !a.blackKo;
    };
    auto scanned = [&](int chain) { return ByteSetContains(m_problem.innerChains, chain); };

    int groupEnd = 0;
    while (targets.count > 0)
    {
        SolverChainSet8 first;
        AddToByteSet(first, targets.ids[1], kTargetLimit);
        std::memset(index, 0, sizeof index);
        ScanWith(first, index);
        bool allReached = true;
        for (int i = 2; i <= targets.count; ++i)
            if (!scanned(targets.ids[i]))
                allReached = false;
        // One connected group needs no judging here, and a single target ends here too. Since a
        // drop happens only when some target was not reached, the loop cannot empty the set.
        if (allReached)
            return;
        // The reached targets follow the first one, in order.
        groupEnd = 1;
        // With targets 3 5 8 and a scan from 3 that reaches 8, the order becomes 3 8 5 and
        // groupEnd is 2.
        for (int i = 2; i <= targets.count; ++i)
            if (scanned(targets.ids[i]))
                std::swap(targets.ids[i], targets.ids[++groupEnd]);
        if (!judgeDead())
            break;
        // Closes the gap left by the dead group: with groupEnd 2 and three targets, the third
        // moves to place 1 and the count becomes 1. The loop then starts again from the new first
        // target.
        for (int i = groupEnd + 1; i <= targets.count; ++i)
            targets.ids[i - groupEnd] = targets.ids[i];
        targets.count = static_cast<uint8_t>(targets.count - groupEnd);
        groupEnd = 0;
    }
    if (targets.count == 0)
        return;

    // The first group was found not to be dead and is kept, so at least one target survives
    // whatever is dropped from here on.
    for (int k = groupEnd + 1; k <= targets.count;)
    {
        SolverChainSet8 alone;
        AddToByteSet(alone, targets.ids[k], kTargetLimit);
        std::memset(index, 0, sizeof index);
        ScanWith(alone, index);
        if (judgeDead())
        {
            // The target goes, and with it every later target that its scan reached.
            targets.ids[k] = targets.ids[targets.count--];
            for (int i = k; i <= targets.count;)
            {
                if (scanned(targets.ids[i]))
                {
                    targets.ids[i] = targets.ids[targets.count--];
                    continue;
                }
                ++i;
            }
            // Place k now holds another target, or lies past the end, so k does not advance.
            continue;
        }
        // The living group is gathered right behind k and skipped as a whole. With k at 2 and
        // place 4 reached, that target moves to place 3 and the next group starts at 4.
        int end = k;
        for (int i = k + 1; i <= targets.count; ++i)
            if (scanned(targets.ids[i]))
                std::swap(targets.ids[i], targets.ids[++end]);
        k = end + 1;
    }
}

} // namespace

void ExecuteSolverMove(int colour, int x, int y, const SolverPosition& from, SolverPosition& to,
                       const SolverProblem& fromProblem, SolverProblem& toProblem, SolverWallList& wallList, int ply,
                       uint32_t& status, bool logged, bool freezeCandidates)
{
    status = kRegionSearchable;
    // Read before the copies and the move, because both problems may be the same object and its
    // count would then change.
    const int parentCore = fromProblem.wallCoreCount;
    if (&from != &to)
        to = from;
    if (&fromProblem != &toProblem)
        toProblem = fromProblem;
    toProblem.candidatesFrozen = 0;
    // The point (0,0) is a pass. It places no stone, so the wall and the target sets stay as
    // copied.
    if (x == 0 && y == 0)
    {
        SolverMoveEffects effects;
        if (logged)
            PlaySolverStoneLogged(colour, 0, 0, to, 0, effects);
        else if (to.koActive)
        {
            // The ko point is part of the hash key, so it is updated while the ko coordinates are
            // still in force, and the ko is then cleared.
            UpdateSolverHash(0, to.koX, to.koY, to.hashKey);
            to.koActive = 0;
        }
        return;
    }
    // The step holds several point lists and chain sets; on the heap they take no stack space in
    // the caller's frame.
    auto step = std::make_unique<MoveStep>(colour, MakeSolverPoint(x, y), parentCore, to, toProblem, wallList, ply,
                                           status, freezeCandidates);
    step->Run(logged);
}
