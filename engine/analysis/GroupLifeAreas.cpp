// The areas of a group's life-and-death questions and the opponent blocks around the group
// that its questions take into account.
#include "engine/analysis/GroupRecord.h"

#include "board/GoBoardConst.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Options.h"

namespace {

// Capture effort of the trial in the neighbour analysis.
constexpr int NeighbourCaptureEffort = 2;

PointSet LowLines(const GoBoardConst& geometry)
{
    return PointSet::Union(geometry.lineSets[0], geometry.lineSets[1]);
}

// The empty points of the first two lines next to the set's own empty points there.
void AddLowLineNeighbours(const GoBoard& board, PointSet& set)
{
    const PointSet lowEmpty = PointSet::Intersection(LowLines(GoBoardConst::Get(board.Size())), board.EmptyPoints());
    // Growth starts from the set's empty points on these two lines and goes one step: an empty
    // second-line point brings in the empty first-line point below it, but nothing further along
    // the edge.
    PointSet seeds = PointSet::Intersection(set, lowEmpty);
    seeds.Grow();
    seeds.Intersect(lowEmpty);
    set |= seeds;
}

} // namespace

// Gathers eye points, widens them inside the group's area and then picks the blocks the result
// reaches. With pessimisticEyes at 3.0 or more, or with no block reached, it returns false and
// leaves both outputs empty.
bool GroupRecord::BuildLifeArea(PointSet& lifeArea, CellList& lifeBlocks)
{
    lifeArea.Clear();
    lifeBlocks.Clear();
    if (pessimisticEyes >= 3.0)
        return false;
    MivoBoard& b = *board;
    const int opponent = Opponent(ownerColour);
    lifeArea = pessimisticEyePoints;
    for (PointSetIterator it(optimisticEyePoints); it.NotDone(); ++it)
    {
        const int p = *it;
        if (b.IsEmpty(p))
        {
            // Despite its name, crowded is true where at least five of the eight points around are
            // empty. Such an open point needs two direct neighbours among the optimistic eye
            // points, while one with four empty points around it needs none. Two opponent stones
            // around it rule out either.
            const bool crowded = b.NumEmpty8(p) >= 5;
            int eyeNeighbours = 0;
            for (const uint16_t* q = GoBoardConst::Get(b.Size()).neighbours4[p]; *q; ++q)
                eyeNeighbours += optimisticEyePoints.Contains(*q) ? 1 : 0;
            if (b.NumNeighbours8(p, opponent) < 2 && (!crowded || eyeNeighbours >= 2))
                lifeArea.Add(p);
        }
        else if (b.GetColour(p) == opponent && b.HasBlockFlags(p, EvalBlockFlag::Dead))
            lifeArea.Add(p);
    }
    // ProtectedMark is asked for a single colour, so a record with colour 3 skips this. The border
    // is taken before the loop, so added points do not bring in borders of their own.
    if (colour == BLACK || colour == WHITE)
    {
        PointSet protectedPoints;
        lifeArea.Border(protectedPoints);
        for (PointSetIterator it(protectedPoints); it.NotDone(); ++it)
            if (b.GetStateBits(*it, ProtectedMark(colour)) != 0)
                lifeArea.Add(*it);
    }
    lifeArea.GrowWithin(area);
    lifeArea.GrowWithin(area);

    for (uint32_t anchor : blocks)
    {
        PointSet stones;
        b.AddStonesToSet(static_cast<int>(anchor), stones);
        if (stones.Overlaps(lifeArea))
            lifeBlocks.Append(anchor);
    }
    if (lifeBlocks.IsEmpty())
    {
        lifeArea.Clear();
        return false;
    }
    for (uint32_t anchor : lifeBlocks)
        b.AddStonesToSet(static_cast<int>(anchor), lifeArea);
    // The mask holds the area itself besides the empty points, so the stones just added stay
    // within it and growth goes onto empty points, not onto further stones.
    lifeArea.GrowWithin(PointSet::Union(lifeArea, b.EmptyPoints()));
    AddLowLineNeighbours(b, lifeArea);
    return true;
}

// Each step widens what the earlier ones left, so their order matters. weakNeighbourBlocks is read
// as it stands: CollectWeakNeighbours has to run first, or those blocks add nothing to the inner
// growth.
void GroupRecord::BuildMainLifeArea(PointSet& lifeArea)
{
    MivoBoard& b = *board;
    const GoBoardConst& geometry = GoBoardConst::Get(b.Size());
    const int own = colour == 3 ? ownerColour : colour;
    const int opponent = Opponent(own);
    lifeArea = PointSet::Union(area, Extension());

    // First-line points with nothing of the owner around leave, unless the area holds both
    // their neighbours along the edge.
    const PointSet before = lifeArea;
    // The test reads the unchanged copy, so removing one point does not affect the next. In a run
    // of three such points with nothing beyond its ends, the middle one stays and both outer ones
    // go.
    for (PointSetIterator it(PointSet::Intersection(before, geometry.lineSets[0])); it.NotDone(); ++it)
    {
        const int p = *it;
        if (b.NumNeighbours8(p, ownerColour) > 0)
            continue;
        if (!(before.Contains(p + geometry.SideDirection(p, 0)) && before.Contains(p + geometry.SideDirection(p, 1))))
            lifeArea.Remove(p);
    }

    // Opponent blocks that cannot take a point of the area the group can take.
    PointSet taken;
    for (PointSetIterator it(PointSet::Intersection(lifeArea, b.EmptyPoints())); it.NotDone(); ++it)
    {
        const int p = *it;
        // What remains are points where an opponent stone would be in self-atari and one of the
        // group's would not. The opponent blocks next to them are collected apart, so the test
        // against lifeArea stays the same throughout the loop.
        if (b.IsNotSelfAtari(p, opponent) || !b.IsNotSelfAtari(p, own))
            continue;
        int neighbours[5];
        b.NeighbourBlocks(p, opponent, neighbours);
        for (int k = 0; neighbours[k] != 0; ++k)
            if (!lifeArea.Contains(neighbours[k]))
                b.AddStonesToSet(neighbours[k], taken);
    }
    lifeArea |= taken;

    PointSet border;
    area.Border(border);
    for (PointSetIterator it(PointSet::Intersection(border, b.Stones(opponent))); it.NotDone(); ++it)
        if (b.HasBlockFlags(*it, EvalBlockFlag::Unsafe | EvalBlockFlag::Dead))
            b.AddStonesToSet(*it, lifeArea);

    PointSet liberties;
    CellList anchors;
    b.BlocksInSet(lifeArea, anchors);
    for (uint32_t anchor : anchors)
        b.AddLibertiesToSet(static_cast<int>(anchor), liberties);
    // The liberties also stay in a set of their own, because the inner growth below is cut down to
    // them.
    lifeArea |= liberties;
    PointSet inner = interior;
    PointSet boundaryNeighbours = boundary;
    boundaryNeighbours.Grow();
    for (int c : {BLACK, WHITE})
    {
        if (ownerColour != 3 && c != Opponent(ownerColour))
            continue;
        for (PointSetIterator it(PointSet::Intersection(boundaryNeighbours, b.Stones(c))); it.NotDone(); ++it)
            if (b.HasBlockFlags(*it, EvalBlockFlag::Unsafe | EvalBlockFlag::Dead))
                inner.Add(*it);
    }
    for (uint32_t anchor : weakNeighbourBlocks)
        b.AddStonesToSet(static_cast<int>(anchor), inner);
    // The growth includes diagonals but keeps just liberties of the blocks found above, and the
    // second step then takes the empty points directly next to those. Away from such liberties the
    // area does not spread.
    inner.Grow8();
    inner.Intersect(liberties);
    inner.Grow();
    inner.Intersect(b.EmptyPoints());
    lifeArea |= inner;

    PointSet rim;
    lifeArea.Border(rim);
    // An own block touching the area comes in whole with its liberties. The rim is not updated
    // meanwhile, so a block that touches nothing but these additions stays out.
    for (PointSetIterator it(PointSet::Intersection(rim, b.Stones(own))); it.NotDone(); ++it)
    {
        b.AddStonesToSet(*it, lifeArea);
        b.AddLibertiesToSet(*it, lifeArea);
    }

    const PointSet lowEmpty = PointSet::Intersection(LowLines(geometry), b.EmptyPoints());
    PointSet low = PointSet::Intersection(lifeArea, lowEmpty);
    low.Grow();
    low.Intersect(lowEmpty);
    lifeArea |= low;
}

void GroupRecord::CollectWeakNeighbours()
{
    if (cached & NeighboursDone)
        return;
    cached |= NeighboursDone;
    MivoBoard& b = *board;
    weakNeighbourBlocks.Clear();
    const int opponent = Opponent(ownerColour == 3 ? colour : ownerColour);
    const int own = colour == 3 ? ownerColour : colour;
    const PointSet reach = PointSet::Union(area, Extension());

    if (GetOption(Opt::UseVeRadiz) != 0)
    {
        PointSet inside;
        reach.Interior(inside);
        const PointSet rim = PointSet::Minus(reach, inside);
        for (PointSetIterator it(rim); it.NotDone(); ++it)
        {
            const int p = *it;
            int neighbours[5];
            b.NeighbourBlocksMaxLib(p, opponent, 3, neighbours);
            for (int k = 0; neighbours[k] != 0; ++k)
            {
                const int block = neighbours[k];
                if (weakNeighbourBlocks.Includes(static_cast<uint32_t>(block)) || rim.Contains(block))
                    continue;
                bool weak = false;
                // An occupied rim point judges the neighbouring block by its flags. An empty one
                // counts only next to an optimistic eye point, where a stone is tried: the block
                // is weak if it is gone at once or can be captured afterwards. An illegal trial
                // proves nothing.
                if (b.IsOccupied(p))
                    weak = b.HasBlockFlags(block, EvalBlockFlag::Unsafe | EvalBlockFlag::Dead);
                else if (optimisticEyePoints.ContainsNeighbourOf(p))
                {
                    BoardMoveGuard trial(b, MakeMove(p, own));
                    weak = trial.IsLegal() && (b.IsEmpty(block) || b.CanCapture(block, own, NeighbourCaptureEffort));
                }
                if (weak)
                    weakNeighbourBlocks.Append(static_cast<uint32_t>(block));
            }
        }
        // This branch leaves problemBlocks alone; only the ring search below adds to it.
        return;
    }

    PointSet ring = reach;
    for (int step = 0; step < 4; ++step)
        ring.Grow();
    ring.Subtract(reach);
    PointSet seen;
    CellList keptAside;
    for (PointSetIterator it(PointSet::Intersection(ring, b.Stones(opponent))); it.NotDone(); ++it)
    {
        const int p = *it;
        if (seen.Contains(p) || b.HasBlockFlags(p, EvalBlockFlag::Dead))
            continue;
        PointSet stones;
        b.AddStonesToSet(p, stones);
        seen |= stones;
        const int anchor = b.AnchorQuiet(p);
        const int liberties = b.NumLiberties(p);
        bool weak = liberties <= 4 && reach.ContainsAll(stones);
        // With one or two liberties, a single unprotected liberty in or next to the group's reach
        // can make the block weak. Returning from the lambda merely passes to the next liberty, so
        // weak is tested first to skip the rest.
        if (!weak && liberties < 3)
            b.ForEachLiberty(p, [&](int liberty) {
                if (weak || IsProtectedLiberty(b, opponent, liberty))
                    return;
                if (reach.Contains(liberty))
                {
                    weak = true;
                    return;
                }
                for (const uint16_t* q = GoBoardConst::Get(b.Size()).neighbours4[liberty]; *q && !weak; ++q)
                {
                    const int n = *q;
                    weak = (b.IsEmpty(n) && (reach.Contains(n) || eyeSpace.Contains(n)))
                        || (b.GetColour(n) == own && reach.Contains(n))
                        || (b.GetColour(n) == opponent && b.InAtariQuiet(n) && AnyBlockTouches(n, reach));
                }
            });
        if (weak)
            weakNeighbourBlocks.Append(static_cast<uint32_t>(anchor));
        else
            keptAside.Append(static_cast<uint32_t>(anchor));
    }
    // The chains are appended, not assigned, so a second run would add them again. The guard bit
    // prevents that, and ResetAnalysis clears both the bit and the list.
    CellList chainBlocks;
    b.ChainBlocksOf(keptAside, chainBlocks);
    problemBlocks.AppendAll(chainBlocks);
}

// Some block next to the block at p has a stone in the set.
bool GroupRecord::AnyBlockTouches(int p, const PointSet& set) const
{
    // Blocks that touch on a Go board have opposite colours, so for an opponent block in atari
    // this looks at the stones surrounding it, not at the block itself.
    NeighbourBlockList adjacent;
    board->AdjacentBlocks(p, adjacent);
    for (int i = 0; i < adjacent.count; ++i)
    {
        PointSet stones;
        board->AddStonesToSet(adjacent.anchors[i], stones);
        if (stones.Overlaps(set))
            return true;
    }
    return false;
}
