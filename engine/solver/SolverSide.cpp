// Side preparation: before the search, attacker stones close the wall and fill its outside
// where the fight cannot depend on them, so that the search starts from a smaller, closed
// problem. The stones stay on the solve's position.
#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverRegion.h"
#include "engine/solver/SolverSearch.h"

#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

// WalkRegion's lists stop at these sizes. A point met when its list is full is still marked
// visited but not stored, so the walk does not go on from it and the filling never uses it.
constexpr int kRegionCapacity = 249;
constexpr int kFillCapacity = 151;
// With radical above 0, a closing point whose collected group reaches this size passes without the
// HasOpenRoom test.
constexpr int kOpenAreaForClosing = 30;
// Every step adds a stone, so no loop can run longer than the board has points.
constexpr int kMaxSteps = kSolverCells;

// Working state of one preparation. Rebuild overwrites problem and wallList in place, so chain
// ids, statuses and wall codes describe the position last given to Rebuild, and ids read earlier
// must be saved or dropped.
struct SidePreparation
{
    SidePreparation(SolverPosition& board, SolverProblem& record, SolverWallList& walls, int setting)
        : position(board), problem(record), wallList(walls), radical(setting)
    {
    }

    SolverPosition& position;
    SolverProblem& problem;
    SolverWallList& wallList;
    // At 0 or below only neighbours of lower status close the wall; above 0 any neighbour of
    // another status with enough liberties does. From 2 on, chains of equal status near a corner
    // also count, and the fill points themselves take stones.
    int radical;
    // The targets are kept as points, not chain ids, so that Rebuild can look up whichever chain
    // stands there after more stones.
    SolverPointList<8> origins;
    int target = 0;
    int attacker = 0;

    // Needs a wallList that is not null; after each Rebuild the callers check this before they
    // read codes again.
    const uint8_t* Codes() const { return wallList->codes; }

    // Derives the problem again from pos with the targets found at the saved origins.
    uint32_t Rebuild(const SolverPosition& pos)
    {
        problem.targets.Clear();
        for (int i = 1; i <= origins.count; ++i)
        {
            // An origin that no longer holds a stone of the target colour is skipped, so the
            // target set can come out empty.
            int cell = SolverCellOf(origins[i]);
            if (pos.cells[cell] == target)
                AddToByteSet(problem.targets, pos.chainOf[cell], 8);
        }
        SolverChainSet<> none;
        uint32_t status = 0;
        PrepareSolverProblem(pos, problem, wallList, status, 0, none);
        // Without a wall list the status is forced to kRegionNothing, which makes the searchable
        // tests in PrepareSolverSide fail.
        if (wallList == nullptr)
            status = kRegionNothing;
        return status;
    }

    // Legal for colour, or refused only because of the ko rule.
    static bool MayPlayIgnoringKo(int colour, SolverPoint p, const SolverPosition& pos)
    {
        char reason;
        // The reason is read only after a refusal, because the || stops at a legal move.
        return IsLegalSolverMove(colour, p.x, p.y, pos, reason) || reason == 'k';
    }
    // Does nothing on an occupied or off-board point, so the same stone can be offered to both the
    // position and the trial copy. Legality is left to the caller.
    static void Play(int colour, SolverPoint p, SolverPosition& pos)
    {
        if (IsOnSolverBoard(p.x, p.y) && pos.cells[SolverCellOf(p)] == kSolverEmpty)
            PlaySolverStoneCounted(colour, p.x, p.y, pos);
    }

    bool WallNeighbourTest(SolverPoint n, int status, int wallChain) const;
    bool CloseWall();
    void WalkRegion(uint8_t visit[kSolverCells], SolverPointList<>& region, SolverPointList<>& fill);
};

// Decides whether the attacker stone at n is a partner that a stone on the closing point would
// join to wallChain, whose status is passed in. The wall chain itself never passes: its status
// equals the given one, and the last case excludes its id.
bool SidePreparation::WallNeighbourTest(SolverPoint n, int status, int wallChain) const
{
    int cell = SolverCellOf(n);
    if (SolverBorderMap[cell] != 0 || position.cells[cell] != attacker)
        return false;
    int chain = position.chainOf[cell];
    int s = problem.chainStatus[chain];
    if (radical <= 0)
        return s < kEnclosedChain && s < status;
    // A partner with one or two liberties is too weak to close the wall with.
    if (position.chainLiberties[chain] <= 2)
        return false;
    if (s != status)
        return true;
    return radical >= 2 && chain != wallChain && SolverLineOf(n.x) <= 3 && SolverLineOf(n.y) <= 3;
}

// Plays the first attacker stone that closes the wall; false when there is none.
bool SidePreparation::CloseWall()
{
    for (int i = 1; i <= problem.wallChains.count; ++i)
    {
        int w = problem.wallChains.ids[i];
        int s = problem.chainStatus[w];
        SolverPoint origin = position.chainOrigin[w];
        SolverPointList<> around;
        ListChainNeighbourPoints(position.cells, origin.x, origin.y, around);
        for (int j = 1; j <= around.count; ++j)
        {
            SolverPoint q = around[j];
            int cell = SolverCellOf(q);
            char reason;
            // Ko counts as a refusal here, unlike in the filling, since this stone is tested with
            // the full legality rule.
            if (!IsOnSolverBoard(q.x, q.y) || position.cells[cell] != kSolverEmpty || Codes()[cell] < kWallCode ||
                !IsLegalSolverMove(attacker, q.x, q.y, position, reason))
                continue;
            bool neighbour = false;
            for (const auto& d : {MakeSolverPoint(-1, 0), MakeSolverPoint(1, 0),
                                  MakeSolverPoint(0, -1), MakeSolverPoint(0, 1)})
                if (WallNeighbourTest(MakeSolverPoint(q.x + d.x, q.y + d.y), s, w))
                    neighbour = true;
            if (!neighbour)
                continue;
            bool room = false;
            if (radical > 0)
            {
                SolverPointList<> open;
                room = CollectChainStones(q.x, q.y, position.cells, open, kOpenAreaForClosing) >= kOpenAreaForClosing;
            }
            if (!room && !HasOpenRoom(q, target, position.cells, Codes()))
                continue;
            PlaySolverStoneCounted(attacker, q.x, q.y, position);
            // The rebuild replaces the wall chain list that both loops run over, so the method
            // must return at once. The caller calls it again to look for the next closing point.
            Rebuild(position);
            return true;
        }
    }
    return false;
}

// Breadth-first walk from the first target, with region as its own queue. Empty outside points go
// to fill and are not walked further; other points go to region and are expanded, except core
// attacker stones, which stop the walk. Needs at least one target and a wall list.
void SidePreparation::WalkRegion(uint8_t visit[kSolverCells], SolverPointList<>& region, SolverPointList<>& fill)
{
    region.Clear();
    fill.Clear();
    // Starting from the border map makes off-board cells count as visited, so the walk cannot
    // leave the board.
    std::memcpy(visit, SolverBorderMap, kSolverCells);
    // Describes the region point being expanded: when that point has open room, its empty
    // neighbours count as outside whatever their own wall code is.
    bool expansionOpen = false;
    auto visitPoint = [&](SolverPoint p)
    {
        int cell = SolverCellOf(p);
        if (visit[cell])
            return;
        visit[cell] = 1;
        bool empty = position.cells[cell] == kSolverEmpty;
        bool outside = expansionOpen || (radical >= 2 && HasOpenRoom(p, target, position.cells, Codes())) ||
                       Codes()[cell] == kWallCode;
        if (outside && empty)
        {
            if (fill.count < kFillCapacity)
                AppendPoint(fill, p);
            return;
        }
        bool core = position.cells[cell] == attacker && problem.chainStatus[position.chainOf[cell]] <= kCoreWallChain;
        if (!core && region.count < kRegionCapacity)
            AppendPoint(region, p);
    };
    visitPoint(position.chainOrigin[problem.targets.ids[1]]);
    for (int i = 1; i <= region.count; ++i)
    {
        SolverPoint p = region[i];
        expansionOpen = HasOpenRoom(p, target, position.cells, Codes());
        visitPoint(MakeSolverPoint(p.x, p.y - 1));
        visitPoint(MakeSolverPoint(p.x, p.y + 1));
        visitPoint(MakeSolverPoint(p.x - 1, p.y));
        visitPoint(MakeSolverPoint(p.x + 1, p.y));
    }
}

} // namespace

// Works in a fixed order: close the wall, fill the outside, cut first-line links, then test the
// core on a trial copy full of defender stones and copy the protecting stones back. When ok comes
// back 0 after the first check, the stones already played stay on the position.
void PrepareSolverSide(SolverPosition& position, SolverProblem& problem, SolverWallList& wallList, uint8_t& ok,
                       int32_t radical)
{
    if (problem.targets.count == 0 || wallList == nullptr)
    {
        ok = 0;
        return;
    }
    ok = 1;
    SidePreparation side(position, problem, wallList, radical);
    for (int i = 1; i <= problem.targets.count; ++i)
        AppendPoint(side.origins, position.chainOrigin[problem.targets.ids[i]]);
    side.target = problem.targetColour;
    side.attacker = problem.attackerColour;
    const int a = side.attacker;
    const int t = side.target;

    // CloseWall does all the work and reads the wall codes, so the null test has to come before
    // the call.
    for (int step = 0; step < kMaxSteps && wallList != nullptr && side.CloseWall(); ++step)
    {
    }
    // The closing rebuilds may have left no target, and WalkRegion reads the first one.
    if (wallList == nullptr || problem.targets.count == 0)
    {
        ok = 0;
        return;
    }

    uint8_t visit[kSolverCells];
    SolverPointList<> region, fill;
    side.WalkRegion(visit, region, fill);

    auto fillPoint = [&](SolverPoint p)
    {
        if (!IsOnSolverBoard(p.x, p.y))
            return;
        int cell = SolverCellOf(p);
        // The wall codes date from the last rebuild and do not change while stones are added. The
        // point is marked whatever the outcome, so a refused one is not tried again.
        if (!visit[cell] && side.Codes()[cell] == kWallUntouched && SidePreparation::MayPlayIgnoringKo(a, p, position))
            SidePreparation::Play(a, p, position);
        visit[cell] = 1;
    };
    for (int i = 1; i <= fill.count; ++i)
    {
        SolverPoint r = fill[i];
        if (radical >= 2)
        {
            // WalkRegion marked the fill points visited, so the mark is cleared to let the point
            // itself take a stone. With a lower radical the fill points stay empty and only their
            // unvisited neighbours are filled, one step further out.
            visit[SolverCellOf(r)] = 0;
            fillPoint(r);
        }
        else
            for (const auto& d : {MakeSolverPoint(1, 0), MakeSolverPoint(-1, 0),
                                  MakeSolverPoint(0, 1), MakeSolverPoint(0, -1)})
                fillPoint(MakeSolverPoint(r.x + d.x, r.y + d.y));
    }

    // A lone stone on the first line that could link two attacker chains: close the link.
    const int n = SolverSize;
    for (int v = 1; v <= n; ++v)
        for (SolverPoint p :
             {MakeSolverPoint(v, 1), MakeSolverPoint(v, n), MakeSolverPoint(1, v), MakeSolverPoint(n, v)})
        {
            int cell = SolverCellOf(p);
            int chain = position.chainOf[cell];
            if (chain == 0 || position.chainStones[chain] != 1 || SolverSymClass[cell] >= SolverOrbitRowStart[2])
                continue;
            for (int d : {1, -1, kSolverWidth, -kSolverWidth})
            {
                int m = cell + d;
                // visit still holds the border map, the walk's points and those tried by the
                // filling, so only untouched points on the board remain.
                if (position.cells[m] != kSolverEmpty || visit[m])
                    continue;
                SolverChainSet8 attackers;
                // A cell index is x * kSolverWidth + y, so a step of 1 changes y and a step of
                // kSolverWidth changes x.
                SolverPoint q = MakeSolverPoint(m / kSolverWidth, m % kSolverWidth);
                NeighbourChainsOfColour(position, q, a, attackers);
                if (attackers.count >= 2)
                {
                    char reason;
                    if (IsLegalSolverMove(a, q.x, q.y, position, reason))
                        PlaySolverStoneCounted(a, q.x, q.y, position);
                    // One linking point is tried for each lone stone, even when the move there
                    // turns out to be illegal.
                    break;
                }
            }
        }

    uint32_t status = side.Rebuild(position);
    if (status != kRegionSearchable && status != kRegionWide)
    {
        ok = 0;
        return;
    }

    auto trial = std::make_unique<SolverPosition>(position);
    // The copied pointer would still lead to the position's undo stack; cleared, it keeps the
    // trial's stones out of that record.
    trial->undoStack = nullptr;
    for (int i = 1; i <= region.count; ++i)
    {
        SolverPoint q = region[i];
        bool nextToWall = false;
        for (int d : {-kSolverWidth, -1, kSolverWidth, 1})
        {
            int m = SolverCellOf(q) + d;
            // Chain ids and statuses here belong to the position, so the wall is looked up there,
            // while legality is tested on the trial, which fills up as the loop runs.
            if (SolverBorderMap[m] == 0 && position.cells[m] == a && problem.chainStatus[position.chainOf[m]] < kEnclosedChain)
                nextToWall = true;
        }
        if (nextToWall && SidePreparation::MayPlayIgnoringKo(t, q, *trial))
            SidePreparation::Play(t, q, *trial);
    }

    // Protect the core against the defender's stones of the trial copy.
    SolverChainSet<> savedCore;
    for (int i = 1; i <= problem.wallCoreCount && i <= problem.wallChains.count; ++i)
        AddToByteSet(savedCore, problem.wallChains.ids[i], kSolverProblemSetCapacity);
    side.Rebuild(*trial);
    if (wallList != nullptr)
    {
        // Cuts the list to the core so that only core chains enter the capture search. The next
        // Rebuild restores the full list.
        problem.wallChains.count = static_cast<uint8_t>(std::min<int>(problem.wallCoreCount, problem.wallChains.count));
        SolverMoveList moves;
        FindCaptureMoves(problem.wallChains, *trial, problem.chainStatus, moves, nullptr, true, false, false, true, 0);
        for (int i = 1; i <= moves.count; ++i)
        {
            SolverPoint w = moves[i];
            if (!SidePreparation::MayPlayIgnoringKo(t, w, position))
                continue;
            // The stone goes on both boards so that the trial keeps matching the protection
            // already given to the position.
            SidePreparation::Play(a, w, position);
            SidePreparation::Play(a, w, *trial);
            side.Rebuild(*trial);
            if (wallList == nullptr)
                break;
        }
    }

    // Each pass plays at most one protecting stone and then rebuilds, because that stone changes
    // liberties and statuses. The loop ends when no core chain needs an answer.
    for (int step = 0; step < kMaxSteps && wallList != nullptr; ++step)
    {
        SolverChainSet<> core;
        for (int i = 1; i <= problem.wallCoreCount && i <= problem.wallChains.count; ++i)
            AddToByteSet(core, problem.wallChains.ids[i], kSolverProblemSetCapacity);
        for (int i = 1; i <= savedCore.count; ++i)
            AddToByteSet(core, savedCore.ids[i], kSolverProblemSetCapacity);
        bool played = false;
        for (int i = 1; i <= core.count && !played; ++i)
        {
            int c = core.ids[i];
            if (trial->chainStones[c] == 0)
                continue;
            SolverPoint origin = trial->chainOrigin[c];
            if (trial->chainLiberties[c] == 1)
            {
                SolverLibertyList lib;
                ChainLibertiesUpTo(1, origin.x, origin.y, *trial, lib);
                if (lib.count > 0)
                {
                    SidePreparation::Play(a, lib.points[1], position);
                    SidePreparation::Play(a, lib.points[1], *trial);
                    played = true;
                }
                // A chain with a single liberty ends the pass whether or not a stone was found for
                // it.
                break;
            }
            if (trial->chainLiberties[c] != 2)
                continue;
            SolverLibertyList libs;
            ChainLibertiesUpTo(2, origin.x, origin.y, *trial, libs);
            for (int j = 1; j <= libs.count && !played;)
            {
                SolverPoint l = libs.points[j];
                // A defender stone with fewer than two liberties could be taken at once, so this
                // point is no threat. The last entry moves into slot j and j stays: with two
                // liberties and j = 1, the second is moved to slot 1 and tested next.
                if (AnalyseMoveLibertiesAt(l.x, l.y, t, *trial).liberties < 2)
                {
                    libs.points[j] = libs.points[libs.count--];
                    continue;
                }
                bool take = false;
                for (int d : {-kSolverWidth, -1, kSolverWidth, 1})
                {
                    int m = SolverCellOf(l) + d;
                    int other = trial->chainOf[m];
                    // Looks for a point where one defender stone would press two core chains. If c
                    // has 2 liberties and the other chain 3, that stone would leave them 1 and 2.
                    if (trial->cells[m] == a && other != c && trial->chainLiberties[other] < 4 &&
                        problem.chainStatus[other] == kCoreWallChain)
                        take = true;
                }
                if (take)
                {
                    // The position takes the stone only where the defender could play, but the
                    // trial takes it either way, so that the next pass does not pick the same
                    // point again.
                    if (SidePreparation::MayPlayIgnoringKo(t, l, position))
                        SidePreparation::Play(a, l, position);
                    SidePreparation::Play(a, l, *trial);
                    played = true;
                }
                ++j;
            }
        }
        if (!played)
            break;
        side.Rebuild(*trial);
    }
    // problem and wallList have described the trial until now; the caller needs them to match the
    // position again.
    status = side.Rebuild(position);
    ok = (status == kRegionSearchable || status == kRegionWide) ? 1 : 0;
}
