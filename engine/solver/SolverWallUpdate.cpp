// Wall set and wall-code maintenance after a move of the search.
#include "engine/solver/SolverRegion.h"

#include <initializer_list>
#include <memory>

namespace {

// Keeps the wall chain set, the packed area map and the wall codes in step with a move of the
// search. Code boards form a linked list with the newest in front. ExtendWallCode and
// RefreshWallCode change codes only through WritableBoard, which copies that board before the
// first change of a move, so older boards stay as they were for when the search steps back. When a
// local change can't settle the codes, the step's rebuild flag is raised instead. The remaining
// functions answer questions about single points or edit the area map and chain set directly.
bool LivingAttacker(const SolverPosition& position, const SolverProblem& problem, int cell)
{
    return position.cells[cell] == problem.attackerColour && problem.attackerColour != 0 &&
           problem.chainStatus[position.chainOf[cell]] <= kWallChain;
}

// The newest board, copied once per move before its first change.
SolverWallBoard& WritableBoard(SolverWallCodeStep& step)
{
    if (!step.copyMade)
    {
        auto copy = std::make_unique<SolverWallBoard>(*step.wallList);
        copy->madeAtPly = static_cast<int16_t>(step.ply);
        // The link must be set before wallList moves on, or the earlier boards would be lost.
        // After release the list owns the copy through a plain pointer.
        copy->older = step.wallList;
        step.wallList = copy.release();
        step.copyMade = true;
    }
    return *step.wallList;
}

} // namespace

// Marks the given chains as enclosed and takes them out of the wall set. The result says whether a
// status changed and whether a core chain was lost. A chain that wasn't in the set still counts as
// a change.
SolverWallRemoval RemoveChainsFromWall(SolverProblem& problem, const SolverChainSet<>& chains)
{
    SolverWallRemoval out;
    SolverChainSet<>& wall = problem.wallChains;
    for (int i = 1; i <= chains.count; ++i)
    {
        int id = chains.ids[i];
        if (problem.chainStatus[id] >= 21)
            continue;
        problem.chainStatus[id] = kEnclosedChain;
        out.changed = true;
        for (int j = 1; j <= wall.count; ++j)
        {
            if (wall.ids[j] != id)
                continue;
            if (j > problem.wallCoreCount)
                wall.ids[j] = wall.ids[wall.count];
            else
            {
                // Keeps the core chains in front. With ids 4, 7, 9, 2 and two core chains,
                // removing 4 leaves 7, 2, 9 and one core chain.
                int lastCore = problem.wallCoreCount;
                wall.ids[j] = wall.ids[lastCore];
                wall.ids[lastCore] = wall.ids[wall.count];
                --problem.wallCoreCount;
                out.core = true;
            }
            --wall.count;
            break;
        }
    }
    return out;
}

// The map is updated for stones too, but only empty points are listed. Once the list is full, a
// point is still marked in the map.
void MarkInnerPoint(SolverPoint p, const SolverPosition& position, SolverProblem& problem, SolverPointList<150>& points)
{
    SetPackedCell(p.x, p.y, problem.area, kAreaInner);
    if (position.cells[SolverCellOf(p)] == kSolverEmpty && points.count < points.kCapacity)
        AppendPoint(points, p);
}

void ResetOuterPoint(SolverPoint p, SolverProblem& problem, SolverPointList<255>& points)
{
    // Only boundary points are changed, so resetting a point twice doesn't lower the count twice.
    if (GetPackedCell(p.x, p.y, problem.area) != kAreaBoundary)
        return;
    if (points.count < points.kCapacity)
        AppendPoint(points, p);
    SetPackedCell(p.x, p.y, problem.area, kAreaOutside);
    if (problem.outerPointCount > 0)
        --problem.outerPointCount;
}

bool TouchesAreaPointChain(SolverPoint p, const SolverPosition& position, const SolverProblem& problem)
{
    int cell = SolverCellOf(p);
    // The test concerns the chain of the stone on p itself, not its neighbours. The check for
    // colour 0 keeps a problem without an attacker from matching anything.
    if (position.cells[cell] != problem.attackerColour || problem.attackerColour == 0)
        return false;
    return ByteSetContains(problem.areaPointChains, position.chainOf[cell]);
}

bool IsWallClosingCode(SolverPoint p, const uint8_t codes[kSolverCells])
{
    int cell = SolverCellOf(p);
    return codes[cell] == 11 || (codes[cell] == kWallCode && SolverBorderMap[cell] == 0);
}

bool IsPairedWithPass(SolverPoint p, const SolverProblem& problem)
{
    const SolverPointList<20>& pairs = problem.pointPairs;
    // Pairs lie flat in the list as entries 1 and 2, 3 and 4, and so on. With five entries the
    // last has no partner and is skipped. Only the first of a pair is compared with p.
    for (int i = 1; i + 1 <= pairs.count; i += 2)
        if (SamePoint(pairs[i], p) && IsSolverPass(pairs[i + 1]))
            return true;
    return false;
}

void CollectWeakAttackerChains(SolverPoint p, const SolverPosition& position, const SolverProblem& problem,
                               const uint8_t codes[kSolverCells], SolverChainSet<>& chains)
{
    int cell = SolverCellOf(p);
    if (position.cells[cell] == problem.attackerColour && problem.attackerColour != 0)
    {
        int id = position.chainOf[cell];
        int libs = position.chainLiberties[id];
        // One liberty is enough whatever the status. A chain with two counts only while its status
        // is exactly kWallChain.
        if (libs == 1 || (libs < 3 && problem.chainStatus[id] == kWallChain))
            AddToByteSet(chains, id, kSolverProblemSetCapacity);
        return;
    }
    if (position.cells[cell] == kSolverEmpty && GetPackedCell(p.x, p.y, problem.area) == kAreaInner &&
        codes[cell] == kWallUntouched && IsPairedWithPass(p, problem))
        AddToByteSet(chains, position.chainOf[cell], kSolverProblemSetCapacity);
}

// Decides whether an uncoded point near the move becomes wall, stays as it is, or makes the codes
// need a rebuild. Points that already have a code are left to RefreshWallCode.
void ExtendWallCode(SolverWallCodeStep& step, SolverPoint move, SolverPoint p)
{
    const SolverPosition& position = step.position;
    const SolverProblem& problem = step.problem;
    if (!IsOnSolverBoard(p.x, p.y) || step.wallList == nullptr)
        return;
    const int cell = SolverCellOf(p);
    if (step.wallList->codes[cell] != kWallUntouched || LivingAttacker(position, problem, cell))
        return;
    bool inLine = p.x == move.x || p.y == move.y;
    // A diagonal point is cut off from the move when both cells between them hold living
    // attackers. For a move at (4, 4) and p at (5, 5) these are (4, 5) and (5, 4).
    if (!inLine && LivingAttacker(position, problem, SolverCell(move.x, p.y)) &&
        LivingAttacker(position, problem, SolverCell(p.x, move.y)))
        return;
    const int v = position.cells[cell];
    if (v == problem.targetColour && v != kSolverEmpty)
        return;
    // Living attackers have returned above, so an attacker stone here belongs to a chain that no
    // longer holds the wall.
    bool askRebuild = v == problem.attackerColour && v != kSolverEmpty;
    bool leaveAlone = false;
    if (v == kSolverEmpty)
    {
        int innerEmpty = 0;
        for (const auto& d : {MakeSolverPoint(-1, 0), MakeSolverPoint(1, 0),
                              MakeSolverPoint(0, -1), MakeSolverPoint(0, 1)})
        {
            SolverPoint n = MakeSolverPoint(p.x + d.x, p.y + d.y);
            int nc = SolverCellOf(n);
            if (position.cells[nc] == problem.attackerColour && problem.attackerColour != 0 &&
                problem.chainStatus[position.chainOf[nc]] > kWallChain &&
                GetPackedCell(n.x, n.y, problem.area) != kAreaInner && step.wallList->codes[nc] == kWallUntouched)
                askRebuild = true;
            if (position.cells[nc] == kSolverEmpty && GetPackedCell(n.x, n.y, problem.area) == kAreaInner)
                ++innerEmpty;
        }
        // Two or more empty inner neighbours mean the point is left uncoded. A request to rebuild
        // still takes precedence, since it is tested first.
        if (innerEmpty >= 2)
            leaveAlone = true;
    }
    if (askRebuild)
    {
        step.rebuild = true;
        if (step.copyMade)
        {
            // The copy made for this move is thrown away with its changes, since a rebuild is
            // asked for. The flag must be cleared with it, or the next write would go straight
            // into an older board.
            PopSolverWallBoard(step.wallList);
            step.copyMade = false;
        }
        return;
    }
    if (v != kSolverEmpty || leaveAlone)
        return;
    SolverWallBoard& board = WritableBoard(step);
    if (HasOpenRoom(p, problem.targetColour, position.cells, board.codes))
    {
        board.codes[cell] = kWallCode;
        // The cell was uncoded until now, so the count rises by exactly one.
        ++board.wallCount;
        if (step.points.count < step.points.kCapacity)
            AppendPoint(step.points, p);
    }
    else if (EdgeWalkHolds(p, p.x - move.x, p.y - move.y, position.cells, problem.attackerColour, position,
                           problem.chainStatus))
        step.rebuild = true;
}

void RefreshWallCode(SolverWallCodeStep& step, SolverPoint move, SolverPoint q)
{
    if (!IsOnSolverBoard(q.x, q.y) || step.wallList == nullptr)
        return;
    const int cell = SolverCellOf(q);
    const uint8_t code = step.wallList->codes[cell];
    if (code == kWallUntouched &&
        HasOpenRoom(q, step.problem.targetColour, step.position.cells, step.wallList->codes))
    {
        SolverWallBoard& board = WritableBoard(step);
        board.codes[cell] = kWallCode;
        ++board.wallCount;
        // Neighbours are raised to 13 but never lowered: a cell at 5 becomes 13, and one at 14
        // keeps its code.
        for (int d : {-kSolverWidth, kSolverWidth, -1, 1})
            if (board.codes[cell + d] < 13)
                board.codes[cell + d] = 13;
        return;
    }
    // A wall cell whose open room is gone falls back to the layer around the wall.
    if (code != kWallUntouched || SamePoint(q, move))
    {
        // A coded cell ends up here whatever its code was. The point of the move itself also gets
        // a code when it had none and no open room was found.
        SolverWallBoard& board = WritableBoard(step);
        // The count must be lowered before the code is overwritten, because afterwards nothing
        // shows that the cell was wall.
        if (board.codes[cell] == kWallCode && board.wallCount > 0)
            --board.wallCount;
        board.codes[cell] = 13;
    }
}
