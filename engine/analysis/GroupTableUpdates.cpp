// The group table's updates after building: weak liberties the other colour claims, and the
// soft points of the areas that the opponent can still contest.
#include "engine/analysis/GroupTable.h"

#include "board/GoBoardConst.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/MivoBoard.h"

namespace {

// The empty direct neighbour of x outside taken with the most empty neighbours, then the most
// empty points around it; NO_MOVE when there is none.
int BestGrowth(const GoBoard& board, int x, const PointSet& taken)
{
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    int best = NO_MOVE;
    // Starting below zero lets a neighbour with no empty points around it still be chosen. A tie
    // on both counts keeps the one that comes first in the neighbour table.
    int bestDirect = -1;
    int bestAround = -1;
    for (const uint16_t* q = geometry.neighbours4[x]; *q; ++q)
    {
        if (!board.IsEmpty(*q) || taken.Contains(*q))
            continue;
        const int direct = board.NumNeighbours(*q, EMPTY);
        const int around = board.NumEmpty8(*q);
        if (direct > bestDirect || (direct == bestDirect && around > bestAround))
        {
            best = *q;
            bestDirect = direct;
            bestAround = around;
        }
    }
    return best;
}

// Adds the direct neighbours whatever stands on them, and not p itself. The sets it fills can
// therefore hold stones and points outside a group, which is why they are intersected with a
// group's area before they count.
void AddNeighbours(const GoBoard& board, int p, PointSet& out)
{
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    for (const uint16_t* q = geometry.neighbours4[p]; *q; ++q)
        out.Add(*q);
}

} // namespace

// Works in two passes: the extensions of both colours are gathered before the first group is
// changed, so what a group is tested against does not depend on its place in m_groups. Dead groups
// neither claim liberties nor lose them here.
void GroupTable::RemoveContestedLiberties(bool classify)
{
    PointSetPair extensions;
    for (const auto& g : m_groups)
        if (g->status != GroupStatus::Dead && (g->ownerColour == BLACK || g->ownerColour == WHITE))
            extensions[g->ownerColour] |= g->Extension();
    for (const auto& g : m_groups)
        if (g->status != GroupStatus::Dead && (g->ownerColour == BLACK || g->ownerColour == WHITE))
            g->RemoveWeakLiberties(extensions[Opponent(g->ownerColour)], classify);
    InvalidateIndex();
}

// Adds to out without clearing it. Points already in out are passed over as next steps, so when
// several calls share one set, as in MarkSoftPoints, the order of the calls can change the result.
// The threshold guards the chain of steps but not the loop at the end.
void GroupTable::GrowEyeRegion(const GoBoard& board, int p, int threshold, PointSet& out)
{
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    if (board.NumNeighbours(p, EMPTY) >= threshold)
    {
        // A chain of steps into the widest space; each step needs more room than the last.
        out.Add(p);
        // BestGrowth returns the neighbour with the most room, so when it falls short of the limit
        // no other free neighbour would pass either. q1 and q2 are both sought beside p, q3 and q4
        // both beside q2; adding each pick to out first keeps it from being picked again.
        const int q1 = BestGrowth(board, p, out);
        if (q1 != NO_MOVE && board.NumNeighbours(q1, EMPTY) >= 4)
        {
            out.Add(q1);
            const int q2 = BestGrowth(board, p, out);
            if (q2 != NO_MOVE && board.NumNeighbours(q2, EMPTY) >= 3)
            {
                out.Add(q2);
                const int q3 = BestGrowth(board, q2, out);
                if (q3 != NO_MOVE && board.NumNeighbours(q3, EMPTY) > 3)
                {
                    out.Add(q3);
                    const int q4 = BestGrowth(board, q2, out);
                    if (q4 != NO_MOVE)
                    {
                        out.Add(q4);
                        if (board.NumNeighbours(q4, EMPTY) >= 3)
                            AddNeighbours(board, q4, out);
                    }
                }
            }
        }
    }
    // A neighbour with all eight points around it empty brings in its own neighbours. On a wide
    // open board this adds p and the eight points two steps away, but not the four neighbours
    // themselves.
    if (board.NumNeighbours(p, EMPTY) >= 3)
        for (const uint16_t* q = geometry.neighbours4[p]; *q; ++q)
            if (board.IsEmpty(*q) && board.NumNeighbours(*q, EMPTY) == 4 && board.NumDiagonals(*q, EMPTY) == 4)
                AddNeighbours(board, *q, out);
}

// Four empty neighbours rule out the edge. Of the four diagonals at least one must be colour's and
// at least two empty, which leaves room for at most one opponent stone. One of colour's diagonal
// stones must also have three liberties or more.
bool GroupTable::IsEyeCandidate(GoBoard& board, int p, int colour)
{
    if (board.NumNeighbours(p, EMPTY) != 4 || board.NumDiagonals(p, Opponent(colour)) >= 3
        || board.NumDiagonals(p, colour) < 1 || board.NumDiagonals(p, EMPTY) < 2)
        return false;
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    for (const uint16_t* q = geometry.diagonals[p]; *q; ++q)
    {
        if (board.GetColour(*q) != colour)
            continue;
        // The two points next to both p and the diagonal stone.
        const int d = *q - p;
        // Rows are 20 apart, so a diagonal offset splits into one step across and one step of 20.
        // For example 19 is 20 - 1: across is -1, vertical is 20, and both p - 1 and p + 20 touch
        // the stone at p + 19.
        const int across = d == -21 || d == 19 ? -1 : 1;
        const int vertical = d < 0 ? -20 : 20;
        if (board.IsEmpty(p + across) && board.IsEmpty(p + vertical) && board.NumLiberties(*q) >= 3)
            return true;
    }
    return false;
}

// The point goes to the moyo of the group that holds it, which need not be the group being
// scanned. A point held by no group, or by a group of another owner, is dropped silently, so
// callers may pass points without checking them.
void GroupTable::AddSoftPoint(int x, int owner)
{
    GroupRecord* holder = GroupAt(x);
    if (holder && holder->ownerColour == owner)
        holder->moyo.Add(x);
}

// The steps build on each other: secure must be complete for both colours before step 2 intersects
// them, and steps 4 and 5 read it again. Moyo sets only gain points here, so marking a point twice
// changes nothing.
void GroupTable::MarkSoftPoints()
{
    MivoBoard& b = *m_board;
    const GoBoardConst& geometry = GoBoardConst::Get(b.Size());
    auto isColour = [](int c) { return c == BLACK || c == WHITE; };

    // 1. What the safe groups secure, and the points their tactics call good.
    PointSetPair secure;
    // Not split by colour: a good point from either side's safe groups widens the contested region
    // of both colours in step 2.
    PointSet good;
    for (const auto& g : m_groups)
        if (IsSafeStatus(g->status) && isColour(g->ownerColour))
        {
            secure[g->ownerColour] |= g->Extension();
            g->ComputeTacticalPoints();
            good |= g->tacticalGoodPoints;
        }

    // 2. Points both colours secure are contested, with the room an eye could take there.
    PointSetPair contested;
    for (PointSetIterator it(PointSet::Intersection(secure[BLACK], secure[WHITE])); it.NotDone(); ++it)
    {
        const int p = *it;
        if (!b.IsEmpty(p))
            continue;
        for (int c : {BLACK, WHITE})
        {
            // The two cases exclude each other, since an eye candidate has four empty neighbours
            // and so no stone beside it. For the same reason a candidate always passes its
            // threshold of 3, while a point beside a stone needs just two empty neighbours.
            if (b.NumNeighbours(p, c) > 0 && b.HasLibertiesAfterMove(p, c, 3))
                GrowEyeRegion(b, p, 2, contested[c]);
            else if (IsEyeCandidate(b, p, c))
                GrowEyeRegion(b, p, 3, contested[c]);
            if (good.Contains(p))
                for (const uint16_t* q = geometry.neighbours4[p]; *q; ++q)
                {
                    contested[c].Add(*q);
                    if (b.IsEmpty(*q) && b.NumNeighbours(*q, EMPTY) == 4)
                        AddNeighbours(b, *q, contested[c]);
                }
        }
    }

    // 3. The opponent's contested points inside a group's area are its moyo.
    for (const auto& g : m_groups)
        if (g->status != GroupStatus::Dead && isColour(g->colour))
            g->moyo |= PointSet::Intersection(contested[Opponent(g->colour)], g->area);

    // 4. Endangered blocks and the points next to the opponent's secure points.
    for (const auto& gPtr : m_groups)
    {
        GroupRecord& g = *gPtr;
        if (g.status == GroupStatus::Dead || !isColour(g.ownerColour))
            continue;
        const int owner = g.ownerColour;
        const int opponent = Opponent(owner);
        const uint32_t ownProtected = ProtectedMark(owner);
        for (PointSetIterator it(g.area); it.NotDone(); ++it)
        {
            const int p = *it;
            if (b.IsOccupied(p))
            {
                // In an unsettled group an endangered block counts only when it is the group's
                // single block. Its stones go straight into this group's moyo, its liberties to
                // whichever group of the owner holds them.
                if (b.HasBlockFlags(p, EvalBlockFlag::Endangered) && b.LacksBlockFlags(p, EvalBlockFlag::DeadGroup)
                    && (!IsUnsettledStatus(g.status) || g.blocks.IsSingle()))
                {
                    b.AddStonesToSet(p, g.moyo);
                    b.ForEachLiberty(p, [&](int liberty) { AddSoftPoint(liberty, owner); });
                }
                continue;
            }
            if (!b.LacksStateBits(p, ownProtected))
                continue;
            // The search stops at the first match in table order, so the tests below look at one
            // such neighbour even when p has several.
            int n = NO_MOVE;
            for (const uint16_t* q = geometry.neighbours4[p]; *q && n == NO_MOVE; ++q)
                if (b.IsEmpty(*q) && secure[opponent].Contains(*q))
                    n = *q;
            if (n == NO_MOVE)
                continue;
            g.moyo.Add(p);
            // The point p is itself an empty neighbour of n inside the area, so it is counted when
            // it has two empty neighbours; one more roomy point is then enough.
            int roomy = 0;
            for (const uint16_t* q = geometry.neighbours4[n]; *q; ++q)
                if (b.IsEmpty(*q) && g.area.Contains(*q) && b.NumNeighbours(*q, EMPTY) >= 2)
                    ++roomy;
            if (roomy >= 2)
                for (const uint16_t* q = geometry.neighbours4[p]; *q; ++q)
                    if (b.IsEmpty(*q) && g.area.Contains(*q) && b.LacksStateBits(*q, ownProtected))
                        AddSoftPoint(*q, owner);
            if (b.NumNeighbours(n, opponent) > 0 && b.HasLibertiesAfterMove(n, opponent, 3))
            {
                // A fresh set for each n keeps earlier regions from steering the growth. The
                // intersection removes what the growth added outside this area.
                PointSet region;
                GrowEyeRegion(b, n, 2, region);
                region.Intersect(g.area);
                for (PointSetIterator r(region); r.NotDone(); ++r)
                    AddSoftPoint(*r, owner);
            }
        }
    }

    // 5. A block of three liberties the opponent can squeeze from its secure points.
    for (const auto& gPtr : m_groups)
    {
        GroupRecord& g = *gPtr;
        if (g.status == GroupStatus::Dead || !isColour(g.ownerColour))
            continue;
        const int owner = g.ownerColour;
        const int opponent = Opponent(owner);
        const uint32_t ownProtected = ProtectedMark(owner);
        // The loop walks its own copy, so nothing the trial moves in IsSqueezed might do to the
        // group's list can disturb it.
        CellList anchors;
        anchors.CopyFrom(g.blocks);
        for (uint32_t anchor : anchors)
        {
            const int block = static_cast<int>(anchor);
            if (b.GetColour(block) != owner || b.NumLiberties(block) != 3)
                continue;
            CellList liberties;
            b.GetLiberties(block, liberties);
            for (uint32_t libertyWord : liberties)
            {
                const int l = static_cast<int>(libertyWord);
                if (!secure[opponent].Contains(l))
                    continue;
                for (const uint16_t* q = geometry.neighbours4[l]; *q; ++q)
                {
                    const int soft = *q;
                    // A point just outside the area is tried as well, but AddSoftPoint still drops
                    // it unless a group of this owner holds it.
                    if (!b.IsEmpty(soft) || !(g.area.Contains(soft) || g.area.ContainsNeighbourOf(soft)))
                        continue;
                    if (!IsSqueezed(block, l, soft, owner))
                        continue;
                    AddSoftPoint(soft, owner);
                    for (const uint16_t* r = geometry.neighbours4[soft]; *r; ++r)
                        if (b.IsEmpty(*r) && b.LacksStateBits(*r, ownProtected))
                            AddSoftPoint(*r, owner);
                }
            }
        }
    }
}

// Plays the opponent at liberty and the owner's answer at q, then asks whether the owner's stones
// can still be captured. The caller keeps using the same board afterwards, so it has to be
// restored on every return; the guards are destroyed in reverse order, the answer before the
// squeeze.
bool GroupTable::IsSqueezed(int block, int liberty, int q, int owner)
{
    MivoBoard& b = *m_board;
    BoardMoveGuard squeeze(b, MakeMove(liberty, Opponent(owner)));
    if (!squeeze.IsLegal())
        return false;
    BoardMoveGuard connect(b, MakeMove(q, owner));
    // The answer may itself capture or nearly capture the squeezing stone. The test goes on only
    // when that stone still stands with two liberties or more and both owner stones are on the
    // board.
    if (!connect.IsLegal() || b.GetColour(liberty) != Opponent(owner) || b.NumLiberties(liberty) < 2
        || b.GetColour(block) != owner || b.GetColour(q) != owner)
        return false;
    CellList squeezed;
    b.GetNeighbourBlocksMaxLib(liberty, owner, 4, squeezed);
    // Anchors are looked up after both moves because the answer can join blocks. If q connects to
    // the block, both lookups give the same anchor and one list entry satisfies both tests.
    return squeezed.Includes(static_cast<uint32_t>(b.AnchorQuiet(block)))
        && squeezed.Includes(static_cast<uint32_t>(b.AnchorQuiet(q))) && CanCaptureChainBlock(b, squeezed);
}
