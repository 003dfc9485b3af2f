// Wall escape tests, the closing point pairs of the wall and the area map of a set of chains.
#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

bool SolverWallOverflow = false;

namespace {

inline SolverPoint MakePoint(int x, int y) { return SolverPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }
inline SolverPoint Pass() { return SolverPoint{SolverPassX, SolverPassY}; }
inline bool IsPass(SolverPoint p) { return p.x == SolverPassX && p.y == SolverPassY; }
inline int CellOf(SolverPoint p) { return SolverCell(p.x, p.y); }

constexpr int kMaxPairPoints = 20;
constexpr int kAppendLimit = 18;
constexpr int kSweeps = 4;

int EntryCount(const SolverPointList<20>& pairs) { return pairs.count / 2; }
SolverPoint First(const SolverPointList<20>& pairs, int entry) { return pairs[2 * entry - 1]; }
SolverPoint Second(const SolverPointList<20>& pairs, int entry) { return pairs[2 * entry]; }
bool IsSingle(const SolverPointList<20>& pairs, int entry) { return IsPass(Second(pairs, entry)); }

int SingleCount(const SolverPointList<20>& pairs)
{
    int n = 0;
    for (int e = 1; e <= EntryCount(pairs); ++e)
        if (IsSingle(pairs, e))
            ++n;
    return n;
}

} // namespace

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

bool TestEscapePoint(int wallColour, SolverPoint p, SolverPosition& position,
                     const uint8_t chainStatus[kSolverChainSlots])
{
    const int escape = -wallColour;
    char reason;
    if (!IsLegalSolverMove(escape, p.x, p.y, position, reason) && reason != 'k')
        return true;
    PlaySolverStoneLoggedCounted(escape, p.x, p.y, position);
    bool closed = true;
    int chain = position.chainOf[CellOf(p)];
    if (chain != 0)
    {
        SolverChainSet<> set;
        AddToByteSet(set, chain, kSolverProblemSetCapacity);
        SolverMoveList moves;
        FindCaptureMoves(set, position, chainStatus, moves, nullptr, false, true, true, true, 0);
        closed = moves.count > 0;
    }
    UndoSolverMove(position);
    return closed;
}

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
    if (chain != 0 && position.chainLiberties[chain] > 1 && index >= 1 && index <= EntryCount(pairs))
    {
        closed = TestEscapePoint(wallColour, First(pairs, index), position, chainStatus);
        for (int e = index + 1; e <= EntryCount(pairs) && closed; ++e)
            if (IsSingle(pairs, e))
                closed = TestEscapePoint(wallColour, First(pairs, e), position, chainStatus);
    }
    UndoSolverMove(position);
    return closed;
}

SolverPairAnswer RecordPointPair(SolverPoint a, SolverPoint b, int wallColour, SolverPosition& position,
                                 const uint8_t chainStatus[kSolverChainSlots], SolverPointList<20>& pairs)
{
    SolverPairAnswer answer;
    if (IsPass(b))
    {
        for (int e = 1; e <= EntryCount(pairs); ++e)
        {
            if (!IsSingle(pairs, e))
            {
                if (SamePoint(First(pairs, e), a) || SamePoint(Second(pairs, e), a))
                {
                    pairs[2 * e - 1] = a;
                    pairs[2 * e] = Pass();
                    return answer;
                }
                continue;
            }
            SolverPoint f = First(pairs, e);
            if (SamePoint(f, a))
                return answer;
            for (const auto& d : {MakePoint(-1, 0), MakePoint(1, 0), MakePoint(0, -1), MakePoint(0, 1)})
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
                int entry = (i + 1) / 2;
                if (IsSingle(pairs, entry))
                    return answer;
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

bool IsWallPairBroken(int escapeColour, int wallColour, const uint8_t chainStatus[kSolverChainSlots],
                      const SolverPointList<20>& pairs, SolverPosition& position)
{
    for (int e = 1; e <= EntryCount(pairs); ++e)
    {
        SolverPoint f = First(pairs, e);
        int fv = position.cells[CellOf(f)];
        if (!IsSingle(pairs, e))
        {
            SolverPoint s = Second(pairs, e);
            int sv = position.cells[CellOf(s)];
            if ((fv == escapeColour && sv != wallColour) || (sv == escapeColour && fv != wallColour))
                return true;
            continue;
        }
        if (fv == escapeColour && position.chainLiberties[position.chainOf[CellOf(f)]] > 1)
            return true;
        if (fv == kSolverEmpty && !TestEscapePoint(wallColour, f, position, chainStatus))
            return true;
    }
    return false;
}

bool SettleEscapeRecords(SolverPosition& position, SolverAdjacentChains& records, int wallColour,
                         SolverProblem& problem, SolverChainSet<>& wallChains)
{
    bool settled = false;
    const uint8_t* status = problem.chainStatus;
    SolverPointList<20>& pairs = problem.pointPairs;
    auto remove = [&](int i) { records.records[i] = records.records[--records.count]; };
    for (int i = 0; i < records.count;)
    {
        SolverAdjacentChain& r = records.records[i];
        bool settle = false;
        if (r.pointCount >= 3)
            settle = true;
        else if (r.pointCount == 2)
        {
            SolverPoint a = r.points[0], b = r.points[1];
            SolverPairAnswer ans = RecordPointPair(a, b, wallColour, position, status, pairs);
            uint8_t strong = 1;
            if (ans.ok)
            {
                CheckStrongNeighbour(strong, a, wallColour, position, status);
                CheckStrongNeighbour(strong, b, wallColour, position, status);
            }
            if (ans.ok && strong)
                settle = true;
            else if (!r.flag && TestEscapePoint(wallColour, a, position, status))
            {
                r.pointCount = 1;
                settle = RecordPointPair(a, Pass(), wallColour, position, status, pairs).ok;
            }
            else if (TestEscapePoint(wallColour, b, position, status))
                settle = RecordPointPair(b, Pass(), wallColour, position, status, pairs).ok;
            else if (ans.listed)
            {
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
                r.flag = 1;
                if (closed)
                    settle = RecordPointPair(r.points[0], Pass(), wallColour, position, status, pairs).ok;
            }
        }
        else
        {
            remove(i);
            continue;
        }
        if (settle)
        {
            AddWallChain(wallChains, problem, r.chain, kWallChain);
            settled = true;
            remove(i);
            continue;
        }
        ++i;
    }
    return settled;
}

bool BuildChainAreaMap(SolverPosition& position, SolverPackedBoard& area, int c, SolverProblem& problem,
                       SolverChainSet<>& chains)
{
    area = SolverEmptyPacked;
    bool settledAny = false;
    uint8_t walked[kSolverChainSlots] = {};
    int sweep = 1;
    int start = 1;
    while (sweep < kSweeps && start <= chains.count)
    {
        int end = chains.count;
        SolverPointList<> boundary;
        for (int i = start; i <= end; ++i)
        {
            int id = chains.ids[i];
            if (walked[id] || position.chainStones[id] == 0)
                continue;
            walked[id] = 1;
            SolverPoint origin = position.chainOrigin[id];
            NextSolverMark();
            CollectBoundaryPacked(position.cells, origin.x, origin.y, area, boundary);
        }
        SolverAdjacentChains records;
        CollectAdjacentChains(boundary, position, c, std::max(sweep, 2), problem.chainStatus, records);
        int singlesBefore = SingleCount(problem.pointPairs);
        bool settled = SettleEscapeRecords(position, records, c, problem, chains);
        if (!settled)
            break;
        settledAny = true;
        if (SingleCount(problem.pointPairs) == singlesBefore + 1)
            ++sweep;
        start = end + 1;
    }
    return settledAny;
}
