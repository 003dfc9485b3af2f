// The region of a life-and-death problem: grown from the group's area, closed by the attacker
// wall, widened by the wall blocks the fight can capture, and corrected along the edge.
#include "engine/tactics/LifeProblem.h"

#include "board/GoBoardConst.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"

namespace {

// Works out which points belong to a life-and-death problem, which form the wall around it, and
// the pattern describing both. The constructor fixes the defender's colour and runs BuildRegion,
// which grows a region or takes the given one, absorbs weak wall blocks, rebuilds the boundary,
// checks the size, corrects the edge and fills the pattern. The steps share region and wall and
// depend on that order. An open or too large region ends the work early, leaving the pattern
// unfilled.
constexpr int kRegionGrowthSteps = 4;
constexpr int kWallGrowthSteps = 5;
constexpr int kLargestInterior = 40;
constexpr int kWeakBlockEffort = 2;

bool IsBambooJointOf(MivoBoard& board, int p, int colour)
{
    // The colour is compared only after a joint has been found, since the search supplies it.
    int jointColour = 0;
    return board.IsEmpty(p) && FindBambooJoint(board, p, &jointColour) && jointColour == colour;
}

PointSet StonesOfBlocks(MivoBoard& board, const CellList& blocks, int colour)
{
    PointSet stones;
    // Listed points that are empty or of the other colour are passed over, so an outdated list
    // adds no foreign stones.
    for (uint32_t p : blocks)
        if (board.GetColour(static_cast<int>(p)) == colour)
            board.AddStonesToSet(static_cast<int>(p), stones);
    return stones;
}

} // namespace

LifeProblem::LifeProblem(MivoBoard& board, const CellList& targets, const CellList& surroundingBlocks,
                         const PointSet& innerArea, const PointSet& outerArea, bool regionGiven)
    : targets(targets), surroundingBlocks(surroundingBlocks), innerArea(innerArea), region(outerArea),
      regionGiven(regionGiven ? 1 : 0)
{
    // The first target decides the defender's colour; if that point holds no stone, colour 1 is
    // assumed.
    if (!targets.IsEmpty())
    {
        int first = static_cast<int>(targets.First());
        board.Touch(first);
        int colour = board.GetColour(first);
        defenderColour = colour == 1 || colour == 2 ? colour : 1;
    }
    BuildRegion(board);
}

// Members are exchanged one by one, so a field added to the class has to be added here as well.
void LifeProblem::Swap(LifeProblem& other)
{
    std::swap(targets, other.targets);
    std::swap(surroundingBlocks, other.surroundingBlocks);
    innerArea.Swap(other.innerArea);
    region.Swap(other.region);
    std::swap(defenderColour, other.defenderColour);
    wall.Swap(other.wall);
    virtualDefenderStones.Swap(other.virtualDefenderStones);
    std::swap(open, other.open);
    std::swap(tooLarge, other.tooLarge);
    std::swap(regionGiven, other.regionGiven);
    regionPattern.Swap(other.regionPattern);
}

// Sets the starting wall and region from the inner area, replacing the outer area passed in. The
// wall must exist first, because each growth step subtracts it.
void LifeProblem::GrowFromInnerArea(MivoBoard& board)
{
    const int attacker = AttackerColour();
    wall = StonesOfBlocks(board, surroundingBlocks, attacker);

    PointSet near = innerArea;
    near.Grow();
    near.Subtract(wall);
    PointSet grown = near;
    grown.Grow();
    // After two steps, grown minus near is just what the second step added, and only that ring is
    // searched for joints.
    grown.Subtract(wall);
    // An attacker bamboo joint on the outer ring is a closed door: the region does not pass it.
    const PointSet ring = PointSet::Minus(grown, near);
    for (PointSetIterator it(ring); it.NotDone(); ++it)
    {
        const int p = *it;
        if (!IsBambooJointOf(board, p, attacker))
            continue;
        for (const uint16_t* n = GoBoardConst::Get(board.Size()).neighbours4[p]; *n; ++n)
            if (grown.Contains(*n) && IsBambooJointOf(board, *n, attacker))
            {
                grown.Remove(p);
                break;
            }
    }

    const PointSet emptyInside = PointSet::Intersection(grown, board.EmptyPoints());
    const PointSet& defenderStones = defenderColour == 1 ? board.ColourSets().black : board.ColourSets().white;
    // Defender stones beside the empty inside points are drawn in first, so that the loop below
    // can extend them to whole blocks.
    PointSet touching = emptyInside;
    touching.Grow();
    touching.Intersect(defenderStones);
    touching.Subtract(grown);
    grown |= touching;

    const PointSet& attackerStones = attacker == 1 ? board.ColourSets().black : board.ColourSets().white;
    // A snapshot is walked because the loop enlarges grown. Taking whole blocks can push the
    // region past the first wall, so the attacker stones beside them join the wall.
    const PointSet defendersInside = PointSet::Intersection(grown, defenderStones);
    for (PointSetIterator it(defendersInside); it.NotDone(); ++it)
    {
        PointSet block;
        board.AddStonesToSet(*it, block);
        grown |= block;
        block.Grow();
        block.Intersect(attackerStones);
        block.Subtract(grown);
        wall |= block;
    }

    // The wall is thickened by up to five steps away from the region before the region takes its
    // four. The added points may be empty, which CorrectEdges relies on.
    for (int i = 0; i < kWallGrowthSteps; ++i)
    {
        PointSet border;
        wall.Border(border);
        border.Subtract(grown);
        wall |= border;
    }

    region = grown;
    for (int step = 0; step < kRegionGrowthSteps; ++step)
    {
        PointSet next = region;
        next.Grow8();
        next.Subtract(wall);
        // The region counts as closed only if a step changes nothing. Growth may therefore succeed
        // three times and must stop by the fourth step; a fourth step that still adds points marks
        // the region open.
        if (next == region)
            return;
        region = next;
    }
    open = 1;
}

// A wall block is weak if the fight touches it: it has one liberty inside the region and one
// outside, and the attacker's extension to the outer one changes the status of a neighbouring
// block in the region.
bool LifeProblem::IsWeakWallBlock(MivoBoard& board, int anchor)
{
    if (board.NumLiberties(anchor) != 2)
        return false;
    int inside = NO_MOVE;
    int outside = NO_MOVE;
    board.ForEachLiberty(anchor, [&](int liberty) {
        if (region.Contains(liberty))
            inside = liberty;
        else
            outside = liberty;
    });
    // With two liberties, one of these stays unset when both lie on the same side, and then the
    // block is no candidate.
    if (inside == NO_MOVE || outside == NO_MOVE)
        return false;
    CellList neighbours;
    board.GetNeighbourBlocksMaxLib(inside, 1, 3, neighbours);
    CellList white;
    board.GetNeighbourBlocksMaxLib(inside, 2, 3, white);
    neighbours.AppendAll(white);
    // The argument may be any stone of the block, so its anchor is looked up before the
    // comparison.
    const int candidate = board.AnchorQuiet(anchor);
    for (uint32_t block : neighbours)
    {
        const int b = static_cast<int>(block);
        if (board.AnchorQuiet(b) == candidate || !region.Contains(b))
            continue;
        CellList one(block);
        // Both readings use the same effort, so a difference comes from the move between them and
        // not from the depth of search.
        const int before = board.BlockStatus(one, kWeakBlockEffort);
        if (!board.Play(outside, AttackerColour()))
            continue;
        const int after = board.BlockStatus(one, kWeakBlockEffort);
        // The move is taken back before the results are compared, so the board is restored on
        // every way out.
        board.Undo();
        if (after != before)
            return true;
    }
    return false;
}

void LifeProblem::AbsorbWeakWallBlocks(MivoBoard& board)
{
    const PointSet& attackerStones = AttackerColour() == 1 ? board.ColourSets().black : board.ColourSets().white;
    // Each absorption changes the region and makes the border outdated, so the scan starts over.
    // An absorbed block has all its liberties inside and cannot pass the test again, which ends
    // the loop.
    for (bool absorbed = true; absorbed;)
    {
        absorbed = false;
        PointSet border;
        region.Border(border);
        border.Intersect(attackerStones);
        // One point per block, in ascending order of that point.
        PointSet seen;
        for (PointSetIterator it(border); it.NotDone() && !absorbed; ++it)
        {
            const int p = *it;
            if (seen.Contains(p))
                continue;
            board.AddStonesToSet(p, seen);
            if (!IsWeakWallBlock(board, p))
                continue;
            board.AddStonesToSet(p, region);
            board.AddLibertiesToSet(p, region);
            absorbed = true;
        }
    }
}

void LifeProblem::CorrectEdges(MivoBoard& board)
{
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    const PointSet& onBoard = PointSet::AllPoints(board.Size());
    // Neighbours are computed by adding offsets and may fall off the board, so membership is
    // tested before any lookup.
    auto onEdge = [&](int p) { return onBoard.Contains(p) && geometry.MinLine(p) == 1; };
    auto empty = [&](int p) { return onBoard.Contains(p) && board.IsEmpty(p); };

    // Empty wall points along the edge that touch the wall only along the edge play no part in
    // closing the region.
    PointSet moved;
    for (PointSetIterator it(wall); it.NotDone(); ++it)
    {
        const int p = *it;
        if (!onEdge(p) || !board.IsEmpty(p))
            continue;
        bool alongEdge = false;
        bool offEdge = false;
        for (const uint16_t* n = geometry.neighbours4[p]; *n; ++n)
            if (wall.Contains(*n))
                (onEdge(*n) ? alongEdge : offEdge) = true;
        // A point with no wall neighbour at all stays in the wall. The moves are gathered first,
        // so each point is judged against the unchanged wall.
        if (alongEdge && !offEdge)
            moved.Add(p);
    }
    wall.Subtract(moved);
    region |= moved;

    PointSet joinWall;
    PointSet leaveWall;
    PointSet joinRegion;
    for (PointSetIterator it(wall); it.NotDone(); ++it)
    {
        const int p = *it;
        // Corner points, where both lines are 1, are skipped, as are points already chosen as
        // virtual defender stones.
        if (!empty(p) || !onEdge(p) || geometry.MaxLine(p) < 2 || virtualDefenderStones.Contains(p))
            continue;
        const int up = geometry.TowardsCentre(p);
        const int q = p + up;
        if (!empty(q) || !wall.Contains(q))
            continue;
        // Both directions along the edge are tried; d leads away from the region, so a and b must
        // lie outside it.
        for (int k = 0; k < 2; ++k)
        {
            const int d = geometry.SideDirection2(up, k);
            const int a = p + d;
            const int b = q + d;
            const int c = p - d;
            const int e = q - d;
            if (region.Contains(a) || region.Contains(b))
                continue;
            if (region.Contains(c) && region.Contains(e) && empty(a) && empty(b) && empty(c) && empty(e))
            {
                leaveWall.Add(p);
                leaveWall.Add(a);
                joinRegion.Add(p);
                joinRegion.Add(a);
                virtualDefenderStones.Add(p);
                joinWall.Add(b);
                if (geometry.MinLine(b) == 2)
                    for (int extra : {p + 2 * d, q + 2 * d})
                        if (!region.Contains(extra) && onBoard.Contains(extra))
                            joinWall.Add(extra);
            }
            else if (region.Contains(c) && wall.Contains(e) && empty(c) && empty(e) && empty(p - 2 * d) &&
                     empty(q - 2 * d))
            {
                // Here the wall already covers column 4 on the second line. The region gains only
                // column 5 on the first line, the virtual stone stands at 4, and the wall moves to
                // column 6.
                leaveWall.Add(p);
                joinRegion.Add(p);
                virtualDefenderStones.Add(c);
                joinWall.Add(b);
                if (geometry.MinLine(b) == 2 && onBoard.Contains(a))
                    joinWall.Add(a);
            }
        }
    }
    // The additions come before the removals, so a point proposed for both leaves the wall and
    // ends in the region alone.
    wall |= joinWall;
    wall.Subtract(leaveWall);
    region |= joinRegion;

    // A wall in one piece is kept whatever its size; in a broken one, pieces of one or two points
    // become part of the region.
    if (!wall.IsConnected())
    {
        PointSet small;
        for (PointSetComponentIterator it(wall, board.Size()); it.NotDone(); it.Next())
            if ((*it).Count() < 3)
                small |= *it;
        wall.Subtract(small);
        region |= small;
    }
}

void LifeProblem::FillPattern(MivoBoard& board)
{
    for (PointSetIterator it(region); it.NotDone(); ++it)
    {
        const int p = *it;
        // A virtual stone is written as a defender stone although the board point is empty.
        const int colour = virtualDefenderStones.Contains(p) ? defenderColour : board.GetColour(p);
        regionPattern.Restrict(p, colour == 1   ? PositionPattern::ALLOW_BLACK
                                  : colour == 2 ? PositionPattern::ALLOW_WHITE
                                                : PositionPattern::ALLOW_EMPTY);
    }
    // The wall is described as solid attacker stones, including its empty points.
    regionPattern.RestrictSet(wall, AttackerColour() == 1 ? PositionPattern::ALLOW_BLACK
                                                          : PositionPattern::ALLOW_WHITE);
}

void LifeProblem::BuildRegion(MivoBoard& board)
{
    // A given region needs no surrounding blocks, but targets and an inner area are required
    // either way.
    if (targets.IsEmpty() || (surroundingBlocks.IsEmpty() && !regionGiven) || innerArea.IsEmpty())
        return;
    if (regionGiven)
    {
        wall.Clear();
        virtualDefenderStones.Clear();
    }
    else
        GrowFromInnerArea(board);
    AbsorbWeakWallBlocks(board);
    if (open)
        return;
    // The boundary is taken after the absorption, which may have moved it outwards; for a given
    // region this is where the wall gets its points.
    region.Neighbourhood8(wall);
    PointSet interior;
    region.Interior(interior);
    interior.Intersect(PointSet::AllPoints(board.Size()));
    // Exactly 40 interior points are still accepted. The count precedes the edge correction, and
    // points gained there are not counted again.
    if (interior.Count() > kLargestInterior)
    {
        tooLarge = 1;
        return;
    }
    // The pattern comes last because it records the virtual stones and the wall as the correction
    // leaves them.
    CorrectEdges(board);
    FillPattern(board);
}
