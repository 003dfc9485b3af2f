// The region builder: targets, wall chains, chain statuses and a fresh version of the wall
// codes from a position, and the stack of wall-board versions.
#include "engine/solver/SolverRegion.h"

#include <memory>

namespace {

// Sorts the chains of a position into targets and wall, then keeps the resulting wall codes as a
// version on a linked stack. BuildSolverRegion allocates a version, has RunRegionBuilder sort the
// chains and mark the wall, and pushes it only if the status allows a search.
// RebuildSolverWallBoard widens the chain sets around the candidates and pushes a further version
// whatever its status; PopSolverWallBoard frees the top one. The stack owns its versions through
// raw pointers, so a pushed version has to be popped or freed with the list.
constexpr int kMaxTargets = 8;

struct StoneCounts
{
    int freeBlack = 0, freeWhite = 0, enclosedBlack = 0, enclosedWhite = 0;
};

// The attacker colour when the caller named no targets; 0 when neither side is clearly weaker.
int ChooseAttacker(const StoneCounts& s)
{
    // The tests run in order and the first match wins. With b=5, w=20, B=12, W=4 the third test
    // holds (12 > 5 and 12 > 8), so White attacks; with b=10, w=8 and nothing enclosed, w < b
    // decides the fourth and Black attacks.
    const int b = s.freeBlack, w = s.freeWhite, B = s.enclosedBlack, W = s.enclosedWhite;
    if (b < 2 && w != 0)
        return kSolverWhite;
    if (w < 2 && b != 0)
        return kSolverBlack;
    if (B > b && B > 2 * W)
        return kSolverWhite;
    if ((W > w && W > 2 * B) || w < b)
        return kSolverBlack;
    if (b < w || B < W)
        return kSolverWhite;
    if (W < B)
        return kSolverBlack;
    // Reached only when b equals w and B equals W; one free stone on each side never gets here,
    // because the first test takes it.
    return 0;
}

// Runs the region builder on version; status as BuildSolverRegion reports it.
void RunRegionBuilder(SolverPosition& position, SolverWallBoard& version, SolverProblem& problem,
                      const SolverChainSet<>& areaChains, uint32_t& status)
{
    problem.area = SolverEmptyPacked;
    problem.pointPairs.Clear();
    std::fill(std::begin(version.codes), std::end(version.codes), kWallUntouched);
    version.wallCount = 0;
    std::fill(std::begin(problem.chainStatus), std::end(problem.chainStatus), 0);
    SolverChainSet<> safeTargets;
    SolverChainSet8& targets = problem.targets;
    const bool targetsGiven = targets.count > 0;
    int attacker = 0;

    if (targetsGiven)
    {
        // Drops targets whose chain has no stones. The last id fills the gap and i stays put so
        // that it is tested too: 5, 9, 7 with 5 gone becomes 7, 9.
        for (int i = 1; i <= targets.count;)
            if (position.chainStones[targets.ids[i]] == 0)
                targets.ids[i] = targets.ids[targets.count--];
            else
                ++i;
        problem.innerChains.Clear();
        for (int i = 1; i <= targets.count; ++i)
            AddToByteSet(problem.innerChains, targets.ids[i], kSolverProblemSetCapacity);
        if (targets.count == 0)
        {
            status = kRegionNothing;
            return;
        }
        // Only the first target's colour is read, so given targets must share one colour.
        attacker = -position.cells[SolverCellOf(position.chainOrigin[targets.ids[1]])];
    }
    else
        problem.innerChains.Clear();

    int16_t influence[kSolverCells];
    BuildInfluenceBoard(influence, position, problem.chainStatus, kInfluenceAll, attacker, nullptr, nullptr);
    problem.wallChains.Clear();
    status = kRegionSearchable;

    StoneCounts counts;
    const int targetColour = -attacker;
    for (int id = 1; id <= kSolverMaxChainId; ++id)
    {
        if (position.chainStones[id] == 0)
            continue;
        int colour = position.cells[SolverCellOf(position.chainOrigin[id])];
        bool safe;
        bool enclosed = false;
        if (problem.chainStatus[id] == kCoreWallChain)
            safe = true;
        else
        {
            enclosed = problem.chainStatus[id] == kEnclosedChain ||
                       IsChainEnclosed(id, position, influence, version.codes);
            SolverChainSet<> listed;
            // An enclosed chain skips IsChainSafe, which leaves listed empty; being in areaChains
            // makes a chain safe even then.
            safe = (!enclosed && IsChainSafe(id, position, problem.chainStatus, listed)) ||
                   ByteSetContains(areaChains, id);
            if (safe)
                problem.chainStatus[id] = kCoreWallChain;
            else
            {
                // Set even for a chain that is merely not safe; the local enclosed keeps the
                // difference for the stone counts. A listed chain with a higher id then counts as
                // enclosed when the loop reaches it.
                problem.chainStatus[id] = kEnclosedChain;
                for (int i = 1; i <= listed.count; ++i)
                    if (problem.chainStatus[listed.ids[i]] != kCoreWallChain)
                        problem.chainStatus[listed.ids[i]] = kEnclosedChain;
            }
        }
        if (safe)
        {
            // Without given targets the attacker is still unknown, so safe chains of both colours
            // go to wallChains and are parted further down.
            if (targetsGiven && colour == targetColour)
                AddToByteSet(safeTargets, id, kSolverProblemSetCapacity);
            else
                AddWallChain(problem.wallChains, problem, id, kCoreWallChain);
        }
        if (!targetsGiven)
        {
            int stones = position.chainStones[id];
            bool asEnclosed = !safe && enclosed;
            if (colour == kSolverBlack)
                (asEnclosed ? counts.enclosedBlack : counts.freeBlack) += stones;
            else
                (asEnclosed ? counts.enclosedWhite : counts.freeWhite) += stones;
        }
    }

    if (!targetsGiven)
    {
        attacker = ChooseAttacker(counts);
        if (attacker == 0)
        {
            bool any = counts.freeBlack + counts.freeWhite + counts.enclosedBlack + counts.enclosedWhite > 0;
            status = any ? kRegionUnsettled : kRegionNothing;
            return;
        }
        for (int id = 1; id <= kSolverMaxChainId; ++id)
        {
            if (position.chainStones[id] == 0 || position.cells[SolverCellOf(position.chainOrigin[id])] != -attacker ||
                problem.chainStatus[id] <= kCoreWallChain)
                continue;
            if (targets.count < kMaxTargets)
            {
                targets.ids[++targets.count] = static_cast<uint8_t>(id);
                continue;
            }
            // With eight targets held, a larger chain displaces the smallest: a ninth of 6 stones
            // replaces one of 2, while an equal size changes nothing.
            int smallest = 1;
            for (int i = 2; i <= targets.count; ++i)
                if (position.chainStones[targets.ids[i]] < position.chainStones[targets.ids[smallest]])
                    smallest = i;
            if (position.chainStones[id] > position.chainStones[targets.ids[smallest]])
                targets.ids[smallest] = static_cast<uint8_t>(id);
        }
        if (targets.count == 0)
        {
            status = kRegionNothing;
            return;
        }
        for (int i = 1; i <= targets.count; ++i)
            AddToByteSet(problem.innerChains, targets.ids[i], kSolverProblemSetCapacity);
        // With the attacker known, safe chains of the defending colour move from the wall list to
        // safeTargets. After a swap i stays put, because the id moved in is untested.
        for (int i = 1; i <= problem.wallChains.count;)
        {
            int id = problem.wallChains.ids[i];
            if (position.cells[SolverCellOf(position.chainOrigin[id])] == -attacker)
            {
                AddToByteSet(safeTargets, id, kSolverProblemSetCapacity);
                problem.wallChains.ids[i] = problem.wallChains.ids[problem.wallChains.count--];
            }
            else
                ++i;
        }
    }

    if (safeTargets.count > 0)
        BuildChainAreaMap(position, problem.area, -attacker, problem, safeTargets);
    // A target that counts as wall makes the status unsettled for now; if it is still so after
    // MarkSolverWall it becomes kRegionWide, which BuildSolverRegion accepts. The early return
    // above keeps kRegionUnsettled, which it refuses.
    for (int i = 1; i <= targets.count; ++i)
        if (problem.chainStatus[targets.ids[i]] <= kWallChain)
            status = kRegionUnsettled;
    problem.wallCoreCount = problem.wallChains.count;
    BuildChainAreaMap(position, problem.area, attacker, problem, problem.wallChains);
    BuildInfluenceBoard(influence, position, problem.chainStatus, kInfluenceLiving, attacker, nullptr, nullptr);
    MarkSolverWall(position, version, influence, problem, status);
    if (status == kRegionUnsettled)
        status = kRegionWide;
}

} // namespace

// Callers must read status before using the list: on kRegionNothing or kRegionUnsettled the new
// version is freed on return and wallList keeps its old head, though problem has been changed.
void BuildSolverRegion(SolverPosition& position, SolverWallList& wallList, SolverProblem& problem,
                       const SolverChainSet<>& areaChains, int ply, uint32_t& status, uint8_t)
{
    auto version = std::make_unique<SolverWallBoard>();
    version->madeAtPly = static_cast<int16_t>(ply);
    version->older = wallList;
    SolverWallOverflow = false;
    RunRegionBuilder(position, *version, problem, areaChains, status);
    if (SolverWallOverflow)
    {
        // A wall with chains missing would let the search run through its holes.
        status = kRegionNothing;
        problem.wallChains.Clear();
    }
    if (status == kRegionNothing || status == kRegionUnsettled)
        return;
    wallList = version.release();
}

// Target chains beside a candidate join innerChains only while the influence board is built,
// whereas attacker chains added to wallChains are not taken out again here. The version is pushed
// even if the returned status is not searchable, so the caller has to pop it.
uint32_t RebuildSolverWallBoard(SolverPosition& position, SolverProblem& problem, SolverWallList& wallList, int ply,
                                uint8_t extra)
{
    const int innerBefore = problem.innerChains.count;
    const int attacker = problem.attackerColour;
    const int target = problem.targetColour;
    for (int i = 1; i <= problem.candidates.count; ++i)
    {
        SolverPoint p = problem.candidates[i];
        for (int d : {-kSolverWidth, -1, kSolverWidth, 1})
        {
            int n = SolverCellOf(p) + d;
            int v = position.cells[n];
            int id = position.chainOf[n];
            if (v == target && target != 0)
                AddToByteSet(problem.innerChains, id, kSolverProblemSetCapacity);
            else if (v == attacker && attacker != 0 && problem.chainStatus[id] < kEnclosedChain)
                AddWallChain(problem.wallChains, problem, id, problem.chainStatus[id]);
        }
    }
    if (extra)
        BuildChainAreaMap(position, problem.area, attacker, problem, problem.wallChains);
    int16_t influence[kSolverCells];
    BuildInfluenceBoard(influence, position, problem.chainStatus, kInfluenceChains, attacker, &problem.wallChains,
                        &problem.innerChains);
    // AddToByteSet appends at the end, so restoring the count removes just the additions: 3 ids
    // grown to 5 are the same 3 again.
    problem.innerChains.count = static_cast<uint8_t>(innerBefore);

    auto version = std::make_unique<SolverWallBoard>();
    std::fill(std::begin(version->codes), std::end(version->codes), kWallUntouched);
    version->madeAtPly = static_cast<int16_t>(ply);
    version->older = wallList;
    uint32_t status = kRegionSearchable;
    MarkSolverWall(position, *version, influence, problem, status);
    wallList = version.release();
    return status;
}

void PopSolverWallBoard(SolverWallList& wallList)
{
    if (wallList == nullptr)
        return;
    // Read before the delete, since the link lives in the version being freed.
    SolverWallBoard* older = wallList->older;
    delete wallList;
    wallList = older;
}
