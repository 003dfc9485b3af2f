// The player's context: the evaluation cache and the summary measures the search reads.
#include <gtest/gtest.h>

#include "GenerationTestSupport.h"
#include "board/TerritorySets.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/MivoBoard.h"

using namespace gentest;

namespace {

// Checks when a context evaluates its position again and what its summary measures return on small
// boards. ContextOn builds a context from a diagram; the tests then play moves, undo them or set
// block flags on that context's board and ask again. In the evaluation tests the order of calls
// matters, because a call that finds something new also changes what the context remembers for the
// next one.
class PlayerContextTest : public ::testing::Test
{
protected:
    void SetUp() override { StartGenerationModules(); }
    void TearDown() override { DropReports(); }
};

const char* FEW = R"(
    . . . . . . . . .
    . . . . . . . . .
    . . X . . . O . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . O . . . X . .
    . . . . . . . . .
    . . . . . . . . .)";

// The query is also an update: a call that answers false stores the position and effort it was
// given, so the same call repeated answers true. Swapping or dropping a line here changes the
// answers after it.
TEST_F(PlayerContextTest, OnlyTheSamePositionAtNoGreaterEffortIsUnchanged)
{
    auto context = ContextOn(FEW);
    MivoBoard& board = context->Board();
    EXPECT_FALSE(context->IsPositionUnchanged(20)); // nothing known yet
    EXPECT_TRUE(context->IsPositionUnchanged(20));
    EXPECT_TRUE(context->IsPositionUnchanged(10));  // less effort needs nothing new
    EXPECT_FALSE(context->IsPositionUnchanged(30)); // more does, and is kept
    EXPECT_TRUE(context->IsPositionUnchanged(30));
    ASSERT_TRUE(board.Play(Pt(5, 5), BLACK));
    EXPECT_FALSE(context->IsPositionUnchanged(30));
    EXPECT_TRUE(context->IsPositionUnchanged(30));
    board.Undo();
    // The position is back to one that was accepted earlier at effort 30, yet it counts as new:
    // only the latest position is remembered, and that was the one with the extra stone.
    EXPECT_FALSE(context->IsPositionUnchanged(30));
    context->ResetPositionHash();
    // Effort 0 would pass against any stored effort if the position still matched, so a false here
    // shows that the reset dropped the position itself.
    EXPECT_FALSE(context->IsPositionUnchanged(0)) << "a reset position fails the next test";
    EXPECT_TRUE(context->IsPositionUnchanged(0));
}

TEST_F(PlayerContextTest, ADecisionGivesTheLibraryATenthOfItsBudgetAndItsStopUntilItEnds)
{
    auto context = ContextOn(FEW);
    bool stop = false;
    const struct
    {
        // The limit is a tenth of the budget but at least 1: 5000 gives 500, while 9 / 10 = 0, 0
        // and -20 / 10 = -2 are all raised to 1.
        int budget;
        int limit;
    } cases[] = {{5000, 500}, {9, 1}, {0, 1}, {-20, 1}};
    for (const auto& c : cases)
    {
        {
            // The scope object must die before the checks after the inner braces, since its end
            // restores the default limit and detaches the stop. The lambda holds stop by
            // reference, so a change made after construction is seen by the next request.
            LibraryLimitsScope scope(*context, c.budget, [&stop] { return stop; });
            EXPECT_EQ(context->LibraryTimeLimitMs(), c.limit) << c.budget;
            EXPECT_FALSE(context->LibraryStopRequested());
            stop = true;
            EXPECT_TRUE(context->LibraryStopRequested());
            stop = false;
        }
        EXPECT_EQ(context->LibraryTimeLimitMs(), PlayerContext::DEFAULT_LIBRARY_TIME_MS);
        stop = true;
        EXPECT_FALSE(context->LibraryStopRequested()) << "no stop outside a decision";
        stop = false;
    }
}

TEST_F(PlayerContextTest, AnalysisRunsAgainOnlyForANewPositionOrMoreTime)
{
    auto context = ContextOn(FEW);
    TerritorySets result;
    EXPECT_TRUE(context->EvaluateForAnalysis(20, 2, result));
    EXPECT_FALSE(context->EvaluateForAnalysis(20, 2, result));
    // Less time than the last run had is already covered: 10 against 20 does nothing, while 40 on
    // the next line exceeds 20 and runs.
    EXPECT_FALSE(context->EvaluateForAnalysis(10, 2, result));
    EXPECT_TRUE(context->EvaluateForAnalysis(40, 2, result));
    ASSERT_TRUE(context->Board().Play(Pt(5, 5), BLACK));
    EXPECT_TRUE(context->EvaluateForAnalysis(40, 2, result));
    // The pass leaves the stones as they are and only hands the turn back to Black, so the side to
    // move must be part of what identifies a position.
    ASSERT_TRUE(context->Board().Play(PASS_MOVE, WHITE));
    EXPECT_TRUE(context->EvaluateForAnalysis(40, 2, result)) << "the colour to play changed";
}

// The search evaluates other positions on the same evaluator: back on the analysed
// position, the analysis runs again unless the search's evaluation was of this position
// with as much time.
TEST_F(PlayerContextTest, AnalysisRunsAgainAfterTheSearchEvaluatedAnotherPosition)
{
    auto context = ContextOn(FEW);
    MivoBoard& board = context->Board();
    TerritorySets result;
    EXPECT_TRUE(context->EvaluateForAnalysis(40, 2, result));
    ASSERT_TRUE(board.Play(Pt(5, 5), BLACK));
    context->EvaluateForSearch(40, 2, 0);
    board.Undo();
    EXPECT_TRUE(context->EvaluateForAnalysis(40, 2, result)) << "the evaluator held the search's position";
    // The latest evaluation counts, not the longest: this one of 20 replaces the analysis of 40 on
    // the same position, so the next request for 40 has to run. The later search with 60 covers
    // 40, and the analysis is skipped.
    context->EvaluateForSearch(20, 2, 0);
    EXPECT_TRUE(context->EvaluateForAnalysis(40, 2, result)) << "the search's evaluation had less time";
    context->EvaluateForSearch(60, 2, 0);
    EXPECT_FALSE(context->EvaluateForAnalysis(40, 2, result));
}

TEST_F(PlayerContextTest, MoveValueEstimateStaysWithinSevenPoints)
{
    auto few = ContextOn(R"(
        . . . . .
        . X . . .
        . . . O .
        . X . . .
        . . . . .)");
    // With three stones on the board the estimate is its upper bound of 7 without any evaluation.
    // The two moves below bring the count to five, where the estimate depends on groups instead.
    EXPECT_DOUBLE_EQ(few->MoveValueEstimate(), 7.0);
    // Five stones before any evaluation: no groups, so no free or grouped points.
    ASSERT_TRUE(few->Board().Play(Pt(4, 4), BLACK));
    ASSERT_TRUE(few->Board().Play(Pt(4, 1), WHITE));
    EXPECT_DOUBLE_EQ(few->MoveValueEstimate(), 0.0);

    auto open = ContextOn(R"(
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . X . . . . . . . . . . . O . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . O . . . . . . . . . . . X . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . X . .
        . . . . . . . . . . . . . . . . . . .)");
    // This board also has five stones, so the answer comes from the groups, which exist only after
    // an evaluation. The exact value depends on that evaluation, hence a range rather than a
    // number.
    open->EvaluateForSearch(20, 2, 0);
    const double estimate = open->MoveValueEstimate();
    EXPECT_LE(estimate, 7.0);
    EXPECT_GE(estimate, 0.5);
}

TEST_F(PlayerContextTest, LargestOpenFightCountsOpenBlocksAndTheirOpenNeighbours)
{
    auto context = ContextOn(R"(
        . . . . . . . . .
        . X X X X X . . .
        . O O O . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . X .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)");
    MivoBoard& board = context->Board();
    const PointSet& all = PointSet::AllPoints(board.Size());
    const int five = Pt(2, 2);
    const int three = Pt(2, 3);
    const int far = Pt(8, 6);
    EXPECT_EQ(context->LargestOpenFight(board, all), 0);
    board.SetBlockFlags(five, PrePassFlag::Open);
    EXPECT_EQ(context->LargestOpenFight(board, all), 5);
    // An open neighbour of the other colour joins the fight of the block counted first.
    board.SetBlockFlags(three, PrePassFlag::Open);
    EXPECT_EQ(context->LargestOpenFight(board, all), 8);
    board.SetBlockFlags(far, PrePassFlag::Open);
    // A separate second fight lowers the result instead of adding to it: the joined blocks count 5
    // + 3 = 8, the lone stone 1, and 8 - 1 = 7.
    EXPECT_EQ(context->LargestOpenFight(board, all), 7);
    // A captured block is no fight; one outside the area is not counted.
    board.SetBlockFlags(five, PrePassFlag::Captured);
    // With the five stones out, the block of three is the largest fight and the lone stone still
    // counts against it: 3 - 1 = 2.
    EXPECT_EQ(context->LargestOpenFight(board, all), 2);
    PointSet corner;
    corner.Add(far);
    // The block of three is still open but lies outside this area, so it neither leads nor lowers
    // the result, and the lone stone counts its full 1.
    EXPECT_EQ(context->LargestOpenFight(board, corner), 1);
}

TEST_F(PlayerContextTest, BlockStatusCodeReadsTheFlags)
{
    auto context = ContextOn(FEW);
    MivoBoard& board = context->Board();
    const int p = Pt(3, 3);
    const struct
    {
        // Captured outranks Open, and Ko only refines Open: Ko without Open still reads as
        // escaped.
        uint32_t flags;
        int code;
    } cases[] = {
        {0, STATUS_ESCAPED},
        {PrePassFlag::Open, STATUS_UNSETTLED},
        {PrePassFlag::Open | PrePassFlag::Ko, STATUS_UNSETTLED_KO},
        {PrePassFlag::Captured | PrePassFlag::Open, STATUS_CAPTURED},
        {PrePassFlag::Ko, STATUS_ESCAPED},
    };
    for (const auto& c : cases)
    {
        // The mask All overwrites the whole field, so flags of the previous case do not leak into
        // this one.
        board.SetBlockFlagField(p, PrePassFlag::All, c.flags);
        EXPECT_EQ(context->BlockStatusCode(p), c.code) << "flags " << c.flags;
    }
}

} // namespace
