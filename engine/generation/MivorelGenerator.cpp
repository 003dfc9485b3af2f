// MivorelGenerator: the sub-generators in order, the coupon pass and the pass for few moves.
#include "engine/generation/MivorelGenerator.h"

#include <algorithm>

#include "engine/generation/GroupGenerator.h"
#include "engine/generation/PlayerContext.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/generation/TacticsGenerator.h"
#include "engine/tactics/MivoBoard.h"

namespace {

// A list this short gets the pass as a last resort.
constexpr int FEW_MOVES = 5;
constexpr double PASS_IF_FEW_VALUE = 0.01;

} // namespace

int CouponTopValue(const GoBoard& board)
{
    const CouponSettings& coupons = board.Settings().coupons;
    const CouponState state = board.GetCouponState();
    const bool left = coupons.IsCouponGame() && !(coupons.lowest >= 0 && state.value < coupons.lowest);
    return left && state.value >= 16 ? state.value : -16;
}

bool MivorelGenerator::RunShape(int generationLevel, PointSet& excludedAfter)
{
    ShapeGenerator shape(m_owner, m_board.GetToPlay(), m_out, m_excluded, m_randomise, m_focusWeight, m_focus,
                         m_restrictFlag);
    const bool settled = shape.GenAllMoves(generationLevel);
    excludedAfter = shape.Excluded();
    return settled;
}

void MivorelGenerator::RunTacticsAndGroups(int generationLevel)
{
    const int toPlay = m_board.GetToPlay();
    {
        TacticsGenerator tactics(m_owner, toPlay, m_out, m_excluded, m_randomise, m_focusWeight, m_focus,
                                 m_restrictFlag);
        tactics.GenAllMoves(generationLevel);
    }
    GroupGenerator groups(m_owner, toPlay, m_out, m_excluded, m_randomise, m_focusWeight, m_focus, m_restrictFlag);
    groups.GenAllMoves();
}

void MivorelGenerator::GenAllMoves(int generationLevel)
{
    // Kos are not retaken freely while generating, but count as threats.
    SearchModeGuard mode(m_board, false, true, m_board.MultiStoneSuicide());
    PointSet excludedAfter;
    if (RunShape(generationLevel, excludedAfter))
        return;
    m_excluded |= excludedAfter;
    RunTacticsAndGroups(generationLevel);
    const int toPlay = m_board.GetToPlay();
    if (m_board.Settings().coupons.IsCouponGame())
    {
        // Candidate values are points; the coupon is kept in sixteenths.
        const double coupon = std::max(1.0, CouponTopValue(m_board) / 16.0);
        m_out.Add(MakeMove(PASS_MOVE, toPlay), coupon, MoveReason(motive::TakeCoupon));
    }
    if (m_out.Count() <= FEW_MOVES)
        m_out.Add(MakeMove(PASS_MOVE, toPlay), PASS_IF_FEW_VALUE, MoveReason(motive::PassIfFewMoves));
}
