// SharedGenerator: construction on a player's context, the focus weighting and the choices of
// the full-board generators.
#include "engine/generation/SharedGenerator.h"

#include "engine/analysis/GroupTable.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PlayerContext.h"
#include "engine/generation/PointTests.h"
#include "engine/tactics/Interpolation.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/NamedWeights.h"

using namespace gen;

namespace {

// Covers bits 16 and 17 of a point's state. IsUniformMarkArea accepts exactly one of them as a
// mark; neither or both set means no clear mark.
constexpr uint32_t AnalysisMarks = 3u << 16;

} // namespace

SharedGenerator::SharedGenerator(PlayerContext& owner, int colour, MoveList& out, const PointSet& excluded,
                                 bool randomise, double focusWeight, const PointSet& focus, bool restrictFlag)
    : Generator_ND(owner.Board(), colour, out, excluded), m_owner(owner), m_focusWeight(focusWeight), m_focus(focus),
      m_randomise(randomise), m_restrictFlag(restrictFlag)
{
    // Between game phases 2.0 and 5.0 the weight moves linearly from the first parameter to the
    // second.
    m_shapeWeight = InterpolateLinear(owner.GamePhase(), 2.0, 5.0, GetParam(EvalWeights::EmptyTriangleF1),
                                      GetParam(EvalWeights::EmptyTriangleF2));
}

const PointSet& SharedGenerator::PatternSearchPoints() const
{
    const PointSet& points = m_owner.ShapeSearchPoints();
    return points.IsEmpty() ? PointSet::AllPoints(m_board.Size()) : points;
}

bool SharedGenerator::TouchesMarkedBlock(int p)
{
    if (!m_board.IsOnBoard(p))
        return false;
    const GoBoardConst& geometry = GoBoardConst::Get(m_board.Size());
    for (const uint16_t* q = geometry.neighbours8[p]; *q; ++q)
        if (m_board.IsOccupied(*q) && m_board.HasBlockFlags(*q, PrePassFlag::Unsafe))
            return true;
    return false;
}

bool SharedGenerator::IsMarkedGroupPoint(int p)
{
    const GroupRecord* group = m_owner.Groups().GroupAt(p);
    // A point without a group counts as true, so callers are stopped only where a group holds the
    // point outside its moyo.
    return !group || group->moyo.Contains(p);
}

bool SharedGenerator::IsUniformMarkArea(int p) const
{
    if (!m_board.IsOnBoard(p))
        return false;
    const uint32_t mark = m_board.GetStateBits(p, AnalysisMarks);
    if (mark == 0 || mark == AnalysisMarks)
        return false;
    // Only empty neighbours are compared; a stone next to p does not break the uniformity.
    for (int d : DIRECT_STEPS)
        if (EmptyAt(m_board, p + d) && m_board.GetStateBits(p + d, AnalysisMarks) != mark)
            return false;
    return true;
}

double SharedGenerator::PickValue(double a, double b)
{
    if (!m_randomise)
        return (a + b) / 2;
    // The draw runs from 0 to 100, so both ends can come out: with a = 2 and b = 4, a draw of 25
    // gives 2.5.
    return a + (b - a) * m_owner.Random().RandomBelow(101) / 100;
}

uint32_t SharedGenerator::PickFromList(const CellList& list)
{
    const int length = list.Length();
    const int position = m_randomise ? m_owner.Random().RandomBelow(length) + 1 : length / 2 + 1;
    // Positions count from 1, hence the + 1 on the random draw; without randomise a list of 5
    // gives position 3.
    return list.Nth(position);
}

double SharedGenerator::WeightValue(uint32_t move, double value, const MoveReason& reason) const
{
    const int p = MovePoint(move);
    if (!IsSpecialMove(p) && m_focus.Contains(p))
        return value * m_focusWeight;
    // Returns at the first point in focus, so the weight is applied once however many points of
    // the reason match.
    for (int q : {reason.PointA(), reason.PointB(), reason.PointC()})
        if (q != NO_MOVE && m_focus.Contains(q))
            return value * m_focusWeight;
    return value;
}

void SharedGenerator::AddWeightedMove(uint32_t move, double value, const MoveReason& reason)
{
    AddMoveUnlessExcluded(move, WeightValue(move, value, reason), reason, 1.0);
}

void SharedGenerator::AddShapedMove(int p, double value, const MoveReason& reason)
{
    AddMoveWithShapeCheck(p, WeightValue(MakeMove(p, m_toPlay), value, reason), reason, nullptr, 1.0, true);
}

void SharedGenerator::AddShapedDetailMove(int p, const MoveDetail& detail, const MoveReason& reason, double value)
{
    // The weighted value goes in as the factor and the plain value is 0, so the detail determines
    // the size and the focus scales it. AddShapedMove does the reverse: a fixed value, no detail
    // and a factor of 1.0.
    AddMoveWithShapeCheck(p, 0.0, reason, &detail, WeightValue(MakeMove(p, m_toPlay), value, reason), true);
}
