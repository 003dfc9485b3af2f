// The region of a capturing race: both sides' areas grown from the racing chains, fenced by
// the flagged walls, closed, and corrected along the edge.
#include "engine/tactics/RaceProblem.h"

#include <utility>

#include "board/GoBoardConst.h"
#include "engine/tactics/ChainObserver.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"

namespace {

// Area growth is counted in rounds, not points: one round adds a one-point border, but a friendly
// stone met there brings in its whole chain with liberties, so two rounds can reach far.
constexpr int kAreaRounds = 2;
constexpr int kFlaggedRounds = 4;
constexpr int kClosingRounds = 6;

// Adds the stones of every block that ChainInfo finds connected to the one at p, so a group enters
// the set whole. Areas also take the liberties; walls take only the stones.
void AddChain(MivoBoard& board, int p, PointSet& set, bool withLiberties)
{
    ChainInfo chain(board, p);
    for (uint32_t block : chain.blocks)
    {
        board.AddStonesToSet(static_cast<int>(block), set);
        if (withLiberties)
            board.AddLibertiesToSet(static_cast<int>(block), set);
    }
}

bool IsBambooJointOf(MivoBoard& board, int p, int colour)
{
    int jointColour = 0;
    return board.IsEmpty(p) && FindBambooJoint(board, p, &jointColour) && jointColour == colour;
}

// Maps a point's present content to the pattern flag that permits just that content; anything but
// 1 or 2 counts as empty.
int AllowOnly(int colour)
{
    return colour == 1 ? PositionPattern::ALLOW_BLACK
           : colour == 2 ? PositionPattern::ALLOW_WHITE
                         : PositionPattern::ALLOW_EMPTY;
}

} // namespace

RaceProblem::RaceProblem(MivoBoard& board, const CellList& firstBlocks, const CellList& secondBlocks,
                         const PointSetPair& givenRegion, uint32_t blockFlags, bool regionGiven)
    : firstBlocks(firstBlocks), secondBlocks(secondBlocks), blockFlags(blockFlags), givenRegion(givenRegion),
      regionGiven(regionGiven ? 1 : 0)
{
    // One empty point in either list makes the problem invalid, and then no region is built at
    // all. Empty lists pass.
    valid = BlocksStand(board) ? 1 : 0;
    if (!valid)
        return;
    // The parameter of the same name hides the member and is const, so this-> is needed to sort
    // the stored copy.
    this->firstBlocks.SortUnique();
    BuildRegion(board);
}

// Exchanges member by member, so a field added to the class has to be added here too, or it would
// stay behind with the wrong problem.
void RaceProblem::Swap(RaceProblem& other)
{
    std::swap(firstBlocks, other.firstBlocks);
    std::swap(secondBlocks, other.secondBlocks);
    std::swap(blockFlags, other.blockFlags);
    givenRegion.Swap(other.givenRegion);
    raceRegion.Swap(other.raceRegion);
    flagged.Swap(other.flagged);
    setup.Swap(other.setup);
    std::swap(valid, other.valid);
    std::swap(open, other.open);
    std::swap(reserved, other.reserved);
    std::swap(regionGiven, other.regionGiven);
    regionPattern.Swap(other.regionPattern);
}

bool RaceProblem::BlocksStand(const MivoBoard& board) const
{
    for (const CellList* list : {&firstBlocks, &secondBlocks})
        for (uint32_t p : *list)
            if (board.IsEmpty(static_cast<int>(p)))
                return false;
    return true;
}

void RaceProblem::GrowAreas(MivoBoard& board, PointSetPair& areas, const PointSet& fence)
{
    for (int round = 0; round < kAreaRounds; ++round)
        for (int c : {1, 2})
        {
            PointSet ring;
            areas[c].GrowBorder(ring);
            // The fence is taken out of both the area and the ring, so the loop below starts no
            // chain from a fence point.
            areas[c].Subtract(fence);
            ring.Subtract(fence);
            for (PointSetIterator it(ring); it.NotDone(); ++it)
            {
                const int p = *it;
                if (board.GetColour(p) == c)
                    AddChain(board, p, areas[c], true);
                else if (board.IsEmpty(p) && IsBambooJointOf(board, p, Opponent(c)))
                    for (const uint16_t* n = GoBoardConst::Get(board.Size()).neighbours4[p]; *n; ++n)
                        if (areas[c].Contains(*n) && IsBambooJointOf(board, *n, Opponent(c)))
                        {
                            areas[c].Remove(p);
                            break;
                        }
            }
        }
}

void RaceProblem::CorrectEdges(MivoBoard& board)
{
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    const PointSet& onBoard = PointSet::AllPoints(board.Size());
    auto onEdge = [&](int p) { return onBoard.Contains(p) && geometry.MinLine(p) == 1; };
    auto empty = [&](int p) { return onBoard.Contains(p) && board.IsEmpty(p); };
    for (int c : {1, 2})
    {
        PointSet& x = flagged[c];
        const PointSet& y = flagged[Opponent(c)];
        // Collected apart from x, so that each decision sees the unchanged wall. With D1, E1, F1
        // and F2 flagged, D1 and E1 rest only on edge neighbours and go to the region, while F1 is
        // held by F2 and stays.
        PointSet moved;
        for (PointSetIterator it(x); it.NotDone(); ++it)
        {
            const int p = *it;
            if (!onEdge(p))
                continue;
            bool alongEdge = false;
            bool offEdge = false;
            for (const uint16_t* n = geometry.neighbours4[p]; *n; ++n)
                if (x.Contains(*n))
                    (onEdge(*n) ? alongEdge : offEdge) = true;
            if (alongEdge && !offEdge)
                moved.Add(p);
        }
        x.Subtract(moved);
        raceRegion |= moved;

        PointSet join;
        PointSet leave;
        PointSet joinRegion;
        // Moves an edge wall one step outwards where its second-line point q is still empty.
        // Example: wall D1 and D2, region C1 and C2, d towards E. D1 and E1 enter the region, D1
        // gets a setup stone of the other colour, D2 stays wall, and E2, F1 and F2 join it.
        for (PointSetIterator it(x); it.NotDone(); ++it)
        {
            const int p = *it;
            if (!onEdge(p) || geometry.MaxLine(p) < 2 || setup[Opponent(c)].Contains(p))
                continue;
            const int up = geometry.TowardsCentre(p);
            const int q = p + up;
            if (!empty(q) || !x.Contains(q))
                continue;
            for (int k = 0; k < 2; ++k)
            {
                const int d = geometry.SideDirection2(up, k);
                const int a = p + d;
                const int b = q + d;
                if (raceRegion.Contains(a))
                    continue;
                if (raceRegion.Contains(b) || !raceRegion.Contains(p - d) || !raceRegion.Contains(q - d) ||
                    y.Contains(b))
                    continue;
                // The wall will also need the two points beyond a and b, so neither may belong to
                // the region or the other wall. When b is itself on the edge there is no such
                // column to test.
                if (geometry.MinLine(b) != 1)
                {
                    const int a2 = p + 2 * d;
                    const int b2 = q + 2 * d;
                    if (raceRegion.Contains(a2) || y.Contains(a2) || raceRegion.Contains(b2) || y.Contains(b2))
                        continue;
                }
                leave.Add(p);
                leave.Add(a);
                joinRegion.Add(p);
                joinRegion.Add(a);
                setup[Opponent(c)].Add(p);
                join.Add(b);
                if (geometry.MinLine(b) == 2)
                    for (int extra : {p + 2 * d, q + 2 * d})
                        if (onBoard.Contains(extra))
                            join.Add(extra);
            }
        }
        // Joining comes before leaving: a point that one place adds and another gives up must end
        // in the region, not in the wall.
        x |= join;
        x.Subtract(leave);
        raceRegion |= joinRegion;
    }
}

void RaceProblem::BuildRegion(MivoBoard& board)
{
    const BoardColourSets colours = board.ColourSets();
    PointSetPair areas;
    if (regionGiven)
        areas = givenRegion;
    else
        for (uint32_t block : firstBlocks)
        {
            const int p = static_cast<int>(block);
            const int c = board.GetColour(p);
            // A block whose chain an earlier block already brought in is skipped.
            if ((c == 1 || c == 2) && !areas[c].Contains(p))
                AddChain(board, p, areas[c], true);
        }

    const PointSet withFlags = board.StonesWithBlockFlags(blockFlags);
    flagged[1] = PointSet::Intersection(withFlags, colours.black);
    flagged[2] = PointSet::Intersection(withFlags, colours.white);
    if (regionGiven)
    {
        const PointSet both = givenRegion.Union();
        for (int c : {1, 2})
        {
            // With a given region, each side's wall is the border of the opponent's area, less
            // every point inside either area.
            givenRegion[Opponent(c)].Border(flagged[c]);
            flagged[c].Subtract(both);
        }
    }
    else
        for (uint32_t block : secondBlocks)
        {
            const int p = static_cast<int>(block);
            const int c = board.GetColour(p);
            if (c == 1 || c == 2)
                AddChain(board, p, flagged[c], false);
        }
    // No point can be wall for both colours. The problem is marked open and left without region,
    // setup stones or pattern.
    if (flagged[1].Overlaps(flagged[2]))
    {
        open = 1;
        return;
    }

    PointSet grownBlack = flagged[1];
    grownBlack.Grow();
    PointSet grownWhite = flagged[2];
    grownWhite.Grow();
    PointSet fence = flagged.Union();
    // Points next to both walls, or in one and next to the other, are fenced too, so the areas
    // cannot grow through the gap where the walls meet.
    fence.OrAnd(PointSet::Intersection(grownBlack, grownWhite), PointSet::AllPoints(board.Size()));
    if (!regionGiven)
        GrowAreas(board, areas, fence);

    // Thickens the walls outwards. Black goes first in each round and each side leaves out the
    // other's points, so a contested point becomes black and the walls stay disjoint.
    for (int round = 0; round < kFlaggedRounds; ++round)
        for (int c : {1, 2})
        {
            PointSet border;
            flagged[c].Border(border);
            border.Subtract(areas[1]);
            border.Subtract(areas[2]);
            border.Subtract(flagged[Opponent(c)]);
            flagged[c] |= border;
        }

    const PointSet walls = flagged.Union();
    raceRegion = areas.Union();
    bool closed = false;
    // Floods up to the walls until a round changes nothing. That last round only confirms, so the
    // region must be full after five; one still changing in the sixth counts as open.
    for (int round = 0; round < kClosingRounds && !closed; ++round)
    {
        PointSet next = raceRegion;
        next.Grow();
        next.Subtract(walls);
        closed = next == raceRegion;
        raceRegion = next;
    }
    if (!closed)
    {
        open = 1;
        return;
    }

    // Only wall points touching the region, diagonals included, are kept. The edges are corrected
    // after this trimming and before the setup stones and pattern, which depend on the final
    // walls.
    PointSet ring;
    raceRegion.Neighbourhood8(ring);
    flagged[1].Intersect(ring);
    flagged[2].Intersect(ring);
    CorrectEdges(board);

    for (int c : {1, 2})
    {
        const PointSet& own = c == 1 ? colours.black : colours.white;
        // Wall points without an own stone need one set up. The union keeps the edge stones
        // CorrectEdges has already entered.
        setup[c] |= PointSet::Minus(flagged[c], own);
    }
    // Region points are fixed to what the board holds now, before any setup stone; wall points
    // must hold the wall's colour even where they are still empty.
    for (PointSetIterator it(raceRegion); it.NotDone(); ++it)
        regionPattern.Restrict(*it, AllowOnly(board.GetColour(*it)));
    for (int c : {1, 2})
        regionPattern.RestrictSet(flagged[c], AllowOnly(c));
}

void RaceProblem::SetUp(MivoBoard& board, bool withSetupStones) const
{
    if (withSetupStones)
        for (int c : {1, 2})
            for (PointSetIterator it(setup[c]); it.NotDone(); ++it)
                board.SetupStone(c, *it);
    board.Play(PASS_MOVE, Opponent(board.GetToPlay()));
    // Flags are set after the setup stones, so those stones carry them as well; without setup
    // stones the empty wall points are passed over.
    const PointSet points = flagged.Union();
    for (PointSetIterator it(points); it.NotDone(); ++it)
        if (board.IsOccupied(*it))
            board.SetBlockFlags(*it, blockFlags);
}

// Reverses SetUp by count: one undo for the pass, then one for each setup stone, so 3 black and 2
// white take six. The board must be back at the position SetUp left, and withSetupStones must be
// the same in both calls.
void RaceProblem::TearDown(MivoBoard& board, bool withSetupStones) const
{
    board.Undo();
    if (withSetupStones)
        for (int c : {1, 2})
            for (int i = setup[c].Count(); i > 0; --i)
                board.Undo();
}
