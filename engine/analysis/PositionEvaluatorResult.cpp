// What callers read after an evaluation: the territory sets of the result, the region split by
// status and its count, and the block and group questions of the move generators. None of it
// changes the evaluation.
#include "engine/analysis/PositionEvaluator.h"

#include "board/GoBoardConst.h"
#include "board/TerritorySets.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/GroupWeights.h"

namespace {

// Points on line 6 or lower count towards a colour's area by influence.
constexpr int HighestAreaLine = 6;
// The estimated points spread at most this many steps over open and undecided points.
constexpr int EstimateGrowth = 4;

bool IsEndangeredLiving(const GoBoard& board, int p)
{
    return board.IsOccupied(p) && board.HasBlockFlags(p, EvalBlockFlag::Endangered)
        && board.LacksBlockFlags(p, EvalBlockFlag::NotDead);
}

} // namespace

void PositionEvaluator::FillAnalysisResult(TerritorySets& result)
{
    MivoBoard& board = *m_board;
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    result.ClearSets();
    for (int c : {BLACK, WHITE})
        result.Set(TerritorySets::Stones, c) = board.Stones(c);
    const bool areaEnabled = GroupInfluenceValue(board.MoveNumber()) != 0.0;

    PointSet& weak = result.Set(TerritorySets::Weak);
    PointSet& estimated = result.Set(TerritorySets::Estimated);
    for (PointSetIterator it(PointSet::AllPoints(board.Size())); it.NotDone(); ++it)
    {
        const int p = *it;
        const GroupRecord* g = m_groups.GroupAt(p);
        const bool stone = board.IsOccupied(p);
        if (!g)
        {
            int colour = 0;
            if (IsEndangeredLiving(board, p))
                weak.Add(p);
            else if (areaEnabled && !stone && geometry.MinLine(p) <= HighestAreaLine && m_influence.DominantColour(p, colour))
                result.Set(TerritorySets::Area, colour).Add(p);
        }
        else
        {
            const int owner = g->ownerColour;
            if (owner == BLACK || owner == WHITE)
            {
                result.Set(TerritorySets::GroupStones, owner).Add(p);
                if (board.GetStateBits(p, ClaimMarks(owner)) == ClaimMarks(owner))
                    result.Set(TerritorySets::Claimed).Add(p);
            }
            if (g->weakLiberties.Contains(p))
                weak.Add(p);
            if (g->moyo.Contains(p))
                result.Set(TerritorySets::Moyo).Add(p);
            if (g->isEstimate)
                estimated.Add(p);
            if (g->status == GroupStatus::Vulnerable)
                result.Set(TerritorySets::Vulnerable).Add(p);
            if (g->status == GroupStatus::Unsettled
                && (g->reason == StatusReason::UnsettledCut || g->floorReason == StatusReason::UnsettledCut))
                result.Set(TerritorySets::Cuttable).Add(p);
            if (stone && board.HasBlockFlags(p, EvalBlockFlag::Unsafe))
                result.Set(TerritorySets::UnsafeStones).Add(p);
            if (stone && board.HasBlockFlags(p, EvalBlockFlag::WeakGroup))
                result.Set(TerritorySets::WeakGroupStones).Add(p);
            if (IsUndecidedStatus(g->status))
            {
                weak.Add(p);
                if (g->status == GroupStatus::Weak && (owner == BLACK || owner == WHITE))
                    result.Set(TerritorySets::Area, Opponent(owner)).Add(p);
                const int favoured = KoFavouredColour(g->status, g->colour);
                if (favoured == BLACK || favoured == WHITE)
                    result.Set(TerritorySets::KoFavoured, favoured).Add(p);
                if (g->isEstimate && !IsEndangeredLiving(board, p))
                    estimated.Add(p);
            }
            else if (IsEndangeredLiving(board, p))
                weak.Add(p);
            continue;
        }
        if (stone && board.HasBlockFlags(p, EvalBlockFlag::Unsafe))
            result.Set(TerritorySets::UnsafeStones).Add(p);
        if (stone && board.HasBlockFlags(p, EvalBlockFlag::WeakGroup))
            result.Set(TerritorySets::WeakGroupStones).Add(p);
    }

    // An estimate spreads over the open and undecided points around it.
    PointSet reach = board.EmptyPoints();
    reach |= weak;
    reach |= result.Set(TerritorySets::Moyo);
    reach |= estimated;
    for (int step = 0; step < EstimateGrowth; ++step)
    {
        PointSet grown = estimated;
        grown.Grow();
        grown.Intersect(reach);
        if (grown == estimated)
            break;
        estimated = grown;
    }

    for (int c : {BLACK, WHITE})
        result.Set(TerritorySets::GroupStones, c) |= m_decided[c];
}

bool PositionEvaluator::IsImportantBlock(int p)
{
    MivoBoard& board = *m_board;
    if (board.NumStones(p) >= 3 || board.SeparatesChains(p))
        return true;
    NeighbourBlockList adjacent;
    board.AdjacentBlocks(p, adjacent);
    for (int i = 0; i < adjacent.count; ++i)
    {
        const int anchor = adjacent.anchors[i];
        const GroupRecord* g = m_groups.GroupAt(anchor);
        if (!g ? board.HasBlockFlags(anchor, EvalBlockFlag::Unsafe | EvalBlockFlag::Dead) : IsUndecidedStatus(g->status))
            return true;
    }
    // Its liberties hold two other blocks of its colour together.
    const int colour = board.GetColour(p);
    const int self = board.AnchorQuiet(p);
    CellList others;
    board.ForEachLiberty(p, [&](int liberty) {
        int blocks[5];
        board.NeighbourBlocks(liberty, colour, blocks);
        for (int k = 0; blocks[k] != 0; ++k)
            if (blocks[k] != self)
                others.AddIfAbsent(static_cast<uint32_t>(blocks[k]));
    });
    return others.HasAtLeast(2);
}

void PositionEvaluator::SplitRegionByStatus(PointSet& unsettled, PointSet& open)
{
    MivoBoard& board = *m_board;
    unsettled.Clear();
    open.Clear();
    for (PointSetIterator it(m_region.area); it.NotDone(); ++it)
    {
        const int p = *it;
        const GroupRecord* g = m_groups.GroupAt(p);
        const bool flagged = board.IsOccupied(p) && board.HasBlockFlags(p, EvalBlockFlag::Endangered);
        if ((g && IsUndecidedStatus(g->status)) || flagged)
            unsettled.Add(p);
        else if (!g && !flagged)
            open.Add(p);
    }
}

int32_t PositionEvaluator::CountRegion(int32_t& value, int32_t& unsettled, int32_t& rest)
{
    value = 0;
    int32_t total = m_region.area.Count() * SCORE_ONE;
    int32_t sums[3] = {0, 0, 0};
    for (const auto& g : m_groups.Groups())
    {
        int32_t counters[4];
        int32_t output = 0;
        g->AreaCount(m_region.area, counters, output);
        for (int k = 0; k < 3; ++k)
            sums[k] += counters[k];
        if (output != 0)
            total -= output;
    }
    unsettled = sums[2];
    rest = total - sums[0] - sums[1] - sums[2];
    return m_fixedBalance * SCORE_ONE;
}

bool PositionEvaluator::NoOtherGroupAround(int p, const GroupRecord* first, const GroupRecord* second)
{
    const GoBoardConst& geometry = GoBoardConst::Get(m_board->Size());
    for (const uint16_t* q = geometry.neighbours4[p]; *q; ++q)
    {
        const GroupRecord* g = m_groups.GroupAt(*q);
        if (g && g != first && g != second)
            return false;
    }
    return true;
}
