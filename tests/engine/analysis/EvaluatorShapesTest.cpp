// The shape queries the move generators ask of an evaluated position: extension points along
// a line and the hane under a stone facing the edge.
#include <gtest/gtest.h>

#include <vector>

#include "AnalysisTestSupport.h"
#include "BoardSetUp.h"
#include "engine/analysis/PositionEvaluator.h"

namespace {

class EvaluatorShapesTest : public EvaluatorFixture
{
protected:
    PositionEvaluator& Start(const char* diagram, bool evaluate)
    {
        EvaluatorSetUp::Start(diagram);
        if (evaluate)
            Evaluate();
        return *m_evaluator;
    }

    static std::vector<int> Points(const CellList& list)
    {
        std::vector<int> out;
        for (uint32_t p : list)
            out.push_back(static_cast<int>(p));
        return out;
    }
};

TEST_F(EvaluatorShapesTest, ExtensionPointsWalkTheLineNearestLast)
{
    PositionEvaluator& e = Start(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . X . . O . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )", false);
    CellList out;
    // Blocked by the white stone: the two points before it, the nearer one last.
    e.ExtensionPoints(MakePoint(3, 5), 1, BLACK, out);
    EXPECT_EQ(Points(out), (std::vector<int>{MakePoint(5, 5), MakePoint(4, 5)}));
    // Open to the south: three points.
    e.ExtensionPoints(MakePoint(3, 5), 20, BLACK, out);
    EXPECT_EQ(Points(out), (std::vector<int>{MakePoint(3, 8), MakePoint(3, 7), MakePoint(3, 6)}));
    // The near walk starts one point on, stops at the stone, and adds the points beside the
    // second point.
    e.ExtensionPointsNear(MakePoint(3, 5), -1, BLACK, out);
    EXPECT_TRUE(out.IsEmpty()); // the first point west is on the second line, the next on the first
    e.ExtensionPointsNear(MakePoint(3, 5), 20, BLACK, out);
    EXPECT_EQ(Points(out), (std::vector<int>{MakePoint(3, 8), MakePoint(3, 7), MakePoint(2, 7), MakePoint(1, 7),
                                             MakePoint(4, 7), MakePoint(5, 7)}));
}

TEST_F(EvaluatorShapesTest, EdgeHaneUnderAFourthLineStone)
{
    // The stone on the second line gives the edge an analysed area; open board around a
    // lone stone is nobody's.
    const char* diagram = R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X . . . .
        . X . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )";
    int colour = 0;
    uint32_t move = 0;
    double value = 0.0;
    PointSet moveSet;
    bool blocked = false;

    // Without an analysed area along the edge the shape is blocked.
    Start(diagram, false);
    EXPECT_FALSE(PositionEvaluator::EdgeHaneShape(*m_board, MakePoint(5, 9), colour, move, value, moveSet, blocked));
    EXPECT_TRUE(blocked);

    Start(diagram, true);
    ASSERT_TRUE(PositionEvaluator::EdgeHaneShape(*m_board, MakePoint(5, 9), colour, move, value, moveSet, blocked));
    EXPECT_FALSE(blocked);
    EXPECT_EQ(colour, BLACK);
    EXPECT_EQ(move, MakeMove(MakePoint(5, 7), WHITE));
    EXPECT_EQ(value, 11.0);
    EXPECT_TRUE(moveSet.Contains(MakePoint(5, 8)));
    EXPECT_TRUE(moveSet.Contains(MakePoint(4, 8)));

    // Stones of both colours near the edge make no shape.
    Start(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X . . . .
        . . . . . O . . .
        . . . . . . . . .
        . . . . . . . . .
    )", true);
    EXPECT_FALSE(PositionEvaluator::EdgeHaneShape(*m_board, MakePoint(5, 9), colour, move, value, moveSet, blocked));
}

} // namespace
