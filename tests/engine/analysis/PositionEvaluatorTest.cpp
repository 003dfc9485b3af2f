// The evaluator as it is made: its maps describe the board of that moment, nothing is decided
// yet, and its point and block queries answer from the board and mark what they read.
#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"


#include "BoardSetUp.h"
#include "board/BoardContext.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/tactics/PatternObserver.h"

namespace {

class PositionEvaluatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartAnalysisModules();
        SetCurrentBoardSize(9);
        m_board = std::make_unique<MivoBoard>(GameSettings(9, 0, 6.5, 0));
        SetUpDiagram(*m_board, R"(
            . . . . . . . . .
            . . X . . . O . .
            . . . . . . . . .
            . . . . . . . . .
            . . X . . . O . .
            . . . . . . . . .
            . . . . . . . . .
            . . X . . . O . .
            . . . . . . . . .
        )");
    }
    void TearDown() override
    {
        m_board.reset();
        SetCurrentBoardSize(19);
    }

    std::unique_ptr<MivoBoard> m_board;
};

TEST_F(PositionEvaluatorTest, ANewEvaluatorHasFreshMapsAndNothingDecided)
{
    const PositionEvaluator evaluator(*m_board, nullptr, AreaRegion());
    EXPECT_TRUE(evaluator.InfluenceStale());
    EXPECT_EQ(evaluator.TaskBudget(), -1);
    EXPECT_EQ(evaluator.FixedBalance(), 0);
    auto& e = const_cast<PositionEvaluator&>(evaluator);
    EXPECT_TRUE(e.Decided().IsEmpty());
    EXPECT_TRUE(e.Scratch().IsEmpty());
    EXPECT_EQ(e.Groups().Count(), 0);

    // The maps were computed on construction: they equal maps made now.
    const InfluenceMap influence(*m_board);
    const DistanceMap distances(*m_board);
    for (int p : {MakePoint(4, 5), MakePoint(5, 5), MakePoint(1, 1), MakePoint(9, 2)})
        for (int colour : {BLACK, WHITE})
        {
            EXPECT_EQ(e.Influence().Influence(p, colour), influence.Influence(p, colour)) << p;
            EXPECT_EQ(e.Distances().DistanceLevel(p, colour), distances.DistanceLevel(p, colour)) << p;
        }
    EXPECT_GT(e.Influence().Influence(MakePoint(4, 5), BLACK), e.Influence().Influence(MakePoint(4, 5), WHITE));
    EXPECT_EQ(e.Distances().DistanceLevel(MakePoint(4, 5), BLACK), 1);
}

TEST_F(PositionEvaluatorTest, TheDefaultRegionIsTheWholeBoardWithNothingFixed)
{
    const AreaRegion region;
    EXPECT_TRUE(region.area == PointSet::AllPoints(9));
    EXPECT_TRUE(region.all == region.area);
    EXPECT_TRUE(region.fixed.IsEmpty());
    EXPECT_TRUE(region.extra.IsEmpty());
    const PositionEvaluator evaluator(*m_board, nullptr, region);
    EXPECT_TRUE(evaluator.Region().area == region.area);
}

TEST_F(PositionEvaluatorTest, QueriesAnswerFromTheBoardAndMarkWhatTheyRead)
{
    PositionEvaluator evaluator(*m_board, nullptr, AreaRegion());
    const int stone = MakePoint(3, 2);
    const int empty = MakePoint(5, 5);
    evaluator.SetStateBits(empty, ClaimMarks(WHITE));
    evaluator.SetBlockFlags(stone, EvalBlockFlag::Unsafe | EvalBlockFlag::Weak);
    m_board->ClearTouched();

    struct Case
    {
        const char* name;
        bool answer, expected;
    } cases[] = {
        {"all state bits", evaluator.HasStateBits(empty, ClaimMarks(WHITE)), true},
        {"all state bits, one missing", evaluator.HasStateBits(empty, ClaimMarks(WHITE) | EvalMark::Walked), false},
        {"some state bit missing", evaluator.LacksStateBits(empty, EvalMark::Secure | EvalMark::BlackOwner), true},
        {"no state bit missing", evaluator.LacksStateBits(empty, EvalMark::WhiteOwner), false},
        {"any state bit", evaluator.AnyStateBits(empty, EvalMark::BlackOwner | EvalMark::Secure), true},
        {"all block flags", evaluator.BlockHasFlags(stone, EvalBlockFlag::Unsafe | EvalBlockFlag::Weak), true},
        {"all block flags, one missing", evaluator.BlockHasFlags(stone, EvalBlockFlag::Endangered), false},
        {"none of the block flags", evaluator.BlockLacksFlags(stone, EvalBlockFlag::NotDead), true},
        {"not none of the block flags", evaluator.BlockLacksFlags(stone, EvalBlockFlag::Endangered), false},
        {"any block flag", evaluator.BlockAnyFlags(stone, EvalBlockFlag::Endangered), true},
        {"colour", evaluator.Colour(stone) == BLACK, true},
        {"empty", evaluator.IsEmpty(empty), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.name;
    const PointSet touched = m_board->CollectTouchedArea();
    EXPECT_TRUE(touched.Contains(stone));
    EXPECT_TRUE(touched.Contains(empty));
    EXPECT_FALSE(touched.Contains(MakePoint(7, 8)));
}

} // namespace
