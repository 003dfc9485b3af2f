// What the evaluator hands its callers: the territory sets of a result, a group's share of the
// count, the region's count and split, and which blocks are worth saving.
#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"


#include "BoardSetUp.h"
#include "board/BoardContext.h"
#include "board/TerritorySets.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/GroupWeights.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/tactics/PatternObserver.h"

namespace {

class EvaluatorResultTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartAnalysisModules();
    }
    void TearDown() override
    {
        // The evaluator was built on the board and goes first. The board size is set through a
        // free function and outlives the fixture, so it is put back to 19 for whatever test runs
        // next.
        m_evaluator.reset();
        m_board.reset();
        SetCurrentBoardSize(19);
    }

    // Tests that plant flags, marks or groups do so after this call, since setting a region clears
    // what an evaluation leaves on the board. Pointers to groups of the previous evaluator are
    // invalid once it returns.
    PositionEvaluator& Evaluate(const char* diagram, int passes = 0)
    {
        const int n = DiagramSize(diagram);
        // The current size is set before the board is built, so that points made from columns and
        // rows fit the diagram from the start.
        SetCurrentBoardSize(n);
        // The old evaluator is released before the assignment below destroys the board it refers
        // to.
        m_evaluator.reset();
        m_board = std::make_unique<MivoBoard>(GameSettings(n, 0, 6.5, 0));
        SetUpDiagram(*m_board, diagram);
        // Passes raise the move number without touching the position, which lets a test place a
        // small diagram late in the game. The colours alternate, starting with Black.
        for (int k = 0; k < passes; ++k)
            m_board->Play(PASS_MOVE, k % 2 == 0 ? BLACK : WHITE);
        m_evaluator = std::make_unique<PositionEvaluator>(*m_board, nullptr, AreaRegion());
        m_evaluator->SetAreaRegion(AreaRegion());
        return *m_evaluator;
    }

    // A group of the points in the list with a status.
    GroupRecord* Group(int colour, std::initializer_list<int> points, int status, bool estimate)
    {
        PointSet area;
        for (int p : points)
            area.Add(p);
        auto record = std::make_unique<GroupRecord>(*m_board, nullptr, nullptr, nullptr, colour, MergeReason::NotMerged, -1);
        // The area is passed in directly and the other two sets are left empty, so the group holds
        // exactly the listed points, whether or not stones stand on them.
        record->SetAreaSets(area, PointSet(), PointSet(), false, false);
        // Status and estimate are written straight into the record; no search has to reach them,
        // and a test can pair any position with any status.
        record->status = status;
        record->isEstimate = estimate;
        // Ownership moves into the evaluator's store, and the returned plain pointer is good for
        // as long as the record stays there.
        return m_evaluator->Groups().Insert(std::move(record));
    }

    std::unique_ptr<MivoBoard> m_board;
    // Members are destroyed in reverse order, so declaring the evaluator after the board makes it
    // go first here too.
    std::unique_ptr<PositionEvaluator> m_evaluator;
};

PointSet Points(std::initializer_list<int> points)
{
    PointSet set;
    for (int p : points)
        set.Add(p);
    return set;
}

// With no groups and no weight for influence, whatever appears in the result must come from the
// stones and the block flags, which isolates that part of the fill.
TEST_F(EvaluatorResultTest, LateInTheGameWithoutGroupsOnlyStonesAndFlaggedBlocksShow)
{
    PositionEvaluator& e = Evaluate(R"(
        . . . . .
        . X . O .
        . . . . .
        . O . X .
        . . . . .
    )", 100);
    // The 100 passes are there for this precondition. If the influence still had a weight at this
    // move number, the sets expected to be empty below could not be relied on, so the test stops.
    ASSERT_EQ(GroupInfluenceValue(m_board->MoveNumber()), 0.0);
    m_board->SetBlockFlags(MakePoint(2, 2), EvalBlockFlag::Unsafe);
    m_board->SetBlockFlags(MakePoint(4, 2), EvalBlockFlag::WeakGroup | EvalBlockFlag::Dead);
    m_board->SetBlockFlags(MakePoint(2, 4), EvalBlockFlag::WeakGroup);
    TerritorySets result(99);
    // A point is put into the result before the fill, at a place that none of the sets expected
    // below contains.
    result.Set(TerritorySets::Focus).Add(MakePoint(3, 3));
    e.FillAnalysisResult(result);
    EXPECT_EQ(result.Base(), 99);
    EXPECT_TRUE(result.Set(TerritorySets::Stones, BLACK) == m_board->Stones(BLACK));
    EXPECT_TRUE(result.Set(TerritorySets::Stones, WHITE) == m_board->Stones(WHITE));
    // Either flag, Unsafe or WeakGroup, brings a block into this set, but Dead keeps it out: (4,
    // 2) has WeakGroup and is missing here. The set of weak group stones two lines on goes by its
    // own flag and does include it.
    EXPECT_TRUE(result.Set(TerritorySets::Weak) == Points({MakePoint(2, 2), MakePoint(2, 4)})) << "a dead block is not weak";
    EXPECT_TRUE(result.Set(TerritorySets::UnsafeStones) == Points({MakePoint(2, 2)}));
    EXPECT_TRUE(result.Set(TerritorySets::WeakGroupStones) == Points({MakePoint(4, 2), MakePoint(2, 4)}));
    for (int k : {0, 1, 2, 4, 5, 8, 11, 12, 13, 14, 15, 16})
        EXPECT_TRUE(result.Set(k).IsEmpty()) << k;
}

TEST_F(EvaluatorResultTest, GroupsShowByOwnerAndStatusAndEstimatesSpread)
{
    PositionEvaluator& e = Evaluate(R"(
        . X . . . . O .
        X X . . . . O O
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . O
    )");
    // The area takes in the empty corner point (1, 1) beside the three stones, so the checks cover
    // territory as well as stones.
    GroupRecord* alive = Group(BLACK, {MakePoint(1, 1), MakePoint(2, 1), MakePoint(1, 2), MakePoint(2, 2)},
                               GroupStatus::Alive, false);
    GroupRecord* koOrDead = Group(WHITE, {MakePoint(7, 1), MakePoint(8, 1), MakePoint(7, 2), MakePoint(8, 2)},
                                  GroupStatus::KoOrDead, false);
    GroupRecord* weak = Group(WHITE, {MakePoint(8, 8)}, GroupStatus::Weak, true);
    m_board->SetStateBits(MakePoint(1, 1), ClaimMarks(BLACK));
    // The point lies in a group owned by White but is claimed for Black. It must therefore stay
    // out of the Claimed set, which (1, 1) enters because claim and owner agree.
    m_board->SetStateBits(MakePoint(8, 1), ClaimMarks(BLACK)); // not its owner's claim
    // A decided point that belongs to no group; it has to turn up among Black's group stones all
    // the same.
    e.Decided()[BLACK].Add(MakePoint(4, 4));
    TerritorySets result;
    e.FillAnalysisResult(result);

    EXPECT_TRUE(result.Set(TerritorySets::GroupStones, BLACK) == PointSet::Union(alive->area, Points({MakePoint(4, 4)})));
    EXPECT_TRUE(result.Set(TerritorySets::GroupStones, WHITE) == PointSet::Union(koOrDead->area, weak->area));
    EXPECT_TRUE(result.Set(TerritorySets::Claimed) == Points({MakePoint(1, 1)}));
    // Both KoOrDead and Weak put a group into this set, while the alive group stays out.
    EXPECT_TRUE(result.Set(TerritorySets::Weak) == PointSet::Union(koOrDead->area, weak->area));
    // The set is kept under the colour the ko favours, which is the opponent of the group's owner:
    // White's group is filed under BLACK.
    EXPECT_TRUE(result.Set(TerritorySets::KoFavoured, BLACK) == koOrDead->area) << "a ko that is at best White's";
    EXPECT_TRUE(result.Set(TerritorySets::KoFavoured, WHITE).IsEmpty());
    EXPECT_TRUE(result.Set(TerritorySets::Area, BLACK).Contains(MakePoint(8, 8))) << "a weak group is the opponent's area";
    EXPECT_FALSE(result.Set(TerritorySets::Area, WHITE).Contains(MakePoint(8, 8)));
    // The weak group's estimate spreads four steps over empty points, not into settled stones.
    const PointSet& estimated = result.Set(TerritorySets::Estimated);
    EXPECT_TRUE(estimated.Contains(MakePoint(8, 8)));
    // From (8, 8), the points (4, 8) and (8, 4) are four steps away along the edges, the last ones
    // reached. One step further, (3, 8) is already outside.
    EXPECT_TRUE(estimated.Contains(MakePoint(4, 8)));
    EXPECT_FALSE(estimated.Contains(MakePoint(3, 8)));
    EXPECT_TRUE(estimated.Contains(MakePoint(8, 4)));
    EXPECT_FALSE(estimated.Contains(MakePoint(8, 2)));
}

TEST_F(EvaluatorResultTest, AGroupCountsItsPointsByStatus)
{
    PositionEvaluator& e = Evaluate(R"(
        . . . . .
        . X X . .
        . . . . .
        . . . . .
        . . . . .
    )");
    const int32_t moyoValue = PackedMoyoWeight(0);
    struct Case
    {
        const char* name;
        int status, reason;
        uint32_t flags;
        // The values follow from the group's four points: the stones (2, 2) and (3, 2) and the
        // empty points (2, 1) and (3, 1), the last of them moyo. Three count in full and one with
        // the moyo weight. An unsafe block moves its two stones to the unsettled counter, which
        // leaves one full point and the moyo point for Black.
        int32_t black, unsettled, output;
    } cases[] = {
        {"alive", GroupStatus::Alive, 0, 0, 3 * SCORE_ONE + moyoValue, 0, 0},
        {"alive with an unsafe block", GroupStatus::Alive, 0, EvalBlockFlag::Unsafe, SCORE_ONE + moyoValue, 2 * SCORE_ONE, 0},
        {"weak", GroupStatus::Weak, 0, 0, 0, 3 * SCORE_ONE + moyoValue, 0},
        {"unsettled by its life search", GroupStatus::Unsettled, StatusReason::LifeDeathUnsettled, 0, 0, 0,
         3 * SCORE_ONE + moyoValue},
        {"a ko", GroupStatus::Ko, StatusReason::LifeDeathUnsettledKo, 0, 0, 3 * SCORE_ONE + moyoValue, 0},
    };
    GroupRecord* g = Group(BLACK, {MakePoint(2, 2), MakePoint(3, 2), MakePoint(2, 1), MakePoint(3, 1)}, GroupStatus::Alive,
                           false);
    // The point is in both the area and the moyo, and the expected sums show that it is counted
    // once, at the moyo weight.
    g->moyo.Add(MakePoint(3, 1));
    for (const Case& c : cases)
    {
        g->status = c.status;
        g->reason = c.reason;
        // The cases share one board, so the flags of the previous case are cleared before the new
        // ones are set. The flags are given at (2, 2) and hold for the whole block of two stones.
        m_board->ClearBlockFlags(MakePoint(2, 2), EvalBlockFlag::All);
        m_board->SetBlockFlags(MakePoint(2, 2), c.flags);
        // The sevens show that AreaCount overwrites its outputs: had it added to them, the zeros
        // expected below would read 7.
        int32_t counters[4] = {7, 7, 7, 7};
        int32_t output = 7;
        g->AreaCount(PointSet::AllPoints(5), counters, output);
        EXPECT_EQ(counters[0], c.black) << c.name;
        EXPECT_EQ(counters[1], 0) << c.name;
        // The reason decides where an open group goes. Unsettled by its own life search, it leaves
        // the counters and arrives in the separate output; a ko or a weak group stays in this
        // counter.
        EXPECT_EQ(counters[2], c.unsettled) << c.name;
        EXPECT_EQ(counters[3], 0) << c.name;
        EXPECT_EQ(output, c.output) << c.name;
    }
    // The region count: an unsettled group's own count leaves the total.
    int32_t value = 1, unsettled = 0, rest = 0;
    // The loop has left the group in its last state, the ko, so its whole count is unsettled and
    // Black's value is zero. The rest is what remains of 25 points after that count.
    EXPECT_EQ(e.CountRegion(value, unsettled, rest), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(unsettled, 3 * SCORE_ONE + moyoValue);
    EXPECT_EQ(rest, 25 * SCORE_ONE - unsettled);

    PointSet unsettledPoints, open;
    e.SplitRegionByStatus(unsettledPoints, open);
    EXPECT_TRUE(unsettledPoints == g->area);
    // The board has 25 points and the group holds 4, which leaves 21 open.
    EXPECT_EQ(open.Count(), 21);
}

TEST_F(EvaluatorResultTest, ABlockIsImportantBySizeByItsNeighboursOrByWhatItHoldsTogether)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        // These flags go onto the white chain above the block. Cases one and three use the same
        // diagram and differ in this value alone, so the flag by itself turns the answer.
        uint32_t neighbourFlags;
        bool important;
    } cases[] = {
        {"two stones against one chain", ". . . . . .\n. O O O O .\n. O X X O .\n. . . . . .\n. . . . . .\n. . . . . .\n", 0, false},
        {"three stones", ". . . . . .\n. O O O O O\n. O X X X O\n. . . . . .\n. . . . . .\n. . . . . .\n", 0, true},
        {"next to an unsafe opponent block", ". . . . . .\n. O O O O .\n. O X X O .\n. . . . . .\n. . . . . .\n. . . . . .\n",
         EvalBlockFlag::Unsafe, true},
        {"liberties between two of its own blocks", ". . . . . .\n. O O O O .\n. O X X O .\n. X . . X .\n. . . . . .\n. . . . . .\n", 0,
         true},
    };
    // The block under test is the one at (3, 3). In the last diagram its liberties (3, 4) and (4,
    // 4) also touch the black stones at (2, 4) and (5, 4), so losing it would separate them from
    // each other.
    for (const Case& c : cases)
    {
        PositionEvaluator& e = Evaluate(c.diagram);
        if (c.neighbourFlags)
            m_board->SetBlockFlags(MakePoint(3, 2), c.neighbourFlags);
        EXPECT_EQ(e.IsImportantBlock(MakePoint(3, 3)), c.important) << c.name;
    }
}

TEST_F(EvaluatorResultTest, PlacedStonesAreTakenBackWithoutTheStonesThatWereThere)
{
    Evaluate(". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n");
    ASSERT_TRUE(m_board->Play(MakePoint(3, 3), BLACK));
    const HashCode start = m_board->GetHashCode();
    const int moves = m_board->MoveNumber();

    PointSetPair given;
    // The stone at (3, 3) is already on the board and is listed on purpose: it must be neither
    // placed a second time nor taken away later.
    given[BLACK] = Points({MakePoint(1, 1), MakePoint(3, 3), MakePoint(5, 5)});
    given[WHITE] = Points({MakePoint(2, 4)});
    PointSetPair missing;
    given.MissingStones(*m_board, missing);
    EXPECT_TRUE(missing[BLACK] == Points({MakePoint(1, 1), MakePoint(5, 5)}));
    EXPECT_TRUE(missing[WHITE] == given[WHITE]);

    HashCode expected;
    // The code is worked out while the stones are still missing from the board. Asked for after
    // PlaceStones it would no longer be a prediction that the board's own code can be compared
    // with.
    missing.PositionHash(*m_board, expected);
    // Four stones are given and one is there already, so three are placed. The caller needs this
    // number to take them back.
    EXPECT_EQ(given.PlaceStones(*m_board), 3);
    EXPECT_EQ(m_board->GetHashCode(), expected) << "the code of the position with the stones";
    EXPECT_TRUE(m_board->HasBlockFlags(MakePoint(5, 5), EvalBlockFlag::Settled));
    EXPECT_EQ(m_board->GetColour(MakePoint(2, 4)), WHITE);

    // Removal goes by a count and knows nothing of the set that was placed, so the number has to
    // be the one PlaceStones returned and not the four that were given.
    PointSetPair::RemoveStones(*m_board, 3);
    EXPECT_EQ(m_board->MoveNumber(), moves);
    EXPECT_EQ(m_board->GetColour(MakePoint(3, 3)), BLACK) << "the stone that was there stays";
    EXPECT_TRUE(m_board->IsEmpty(MakePoint(1, 1)) && m_board->IsEmpty(MakePoint(5, 5)) && m_board->IsEmpty(MakePoint(2, 4)));
    // The code matches the one taken at the start, which covers the whole position and not just
    // the points asked about above.
    EXPECT_EQ(m_board->GetHashCode(), start);
}

TEST_F(EvaluatorResultTest, AfterAPassTheFocusIsNothingOrForTheSearchEverything)
{
    Evaluate(". . . . .\n. X . . .\n. . . . .\n. . . O .\n. . . . .\n");
    const TerritorySets previous, current;
    PointSet focus;
    // The focus starts with a point in it, so finding it empty shows that the call clears what it
    // is handed.
    focus.Add(MakePoint(1, 1));
    PositionEvaluator::FocusRegion(*m_board, previous, current, focus);
    EXPECT_TRUE(focus.IsEmpty()) << "no move yet";
    ASSERT_TRUE(m_board->Play(PASS_MOVE, BLACK));
    PositionEvaluator::FocusRegion(*m_board, previous, current, focus);
    EXPECT_TRUE(focus.IsEmpty());
    // The two functions differ after a pass: the plain one leaves nothing to look at, the one for
    // the search opens the whole board of 25 points.
    PositionEvaluator::FocusRegionForSearch(*m_board, previous, current, focus);
    EXPECT_TRUE(focus == PointSet::AllPoints(5));
}

TEST_F(EvaluatorResultTest, TheFocusTakesInTheGroupsTheMoveTouches)
{
    Evaluate(R"(
        . . . . . . . . .
        . X X . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . O O O
        . . . . . . O . O
        . . . . . . O O O
    )");
    // White's corner group is weak in both results; Black's stones are a settled group.
    TerritorySets previous;
    // The previous result is written by hand from the stones on the board, so the test depends on
    // the focus functions and not on what an evaluation would make of this position.
    for (int c : {BLACK, WHITE})
    {
        previous.Set(TerritorySets::Stones, c) = m_board->Stones(c);
        previous.Set(TerritorySets::GroupStones, c) = m_board->Stones(c);
    }
    // White's eye is added to the group, which makes it nine points: eight stones and (8, 8).
    previous.Set(TerritorySets::GroupStones, WHITE).Add(MakePoint(8, 8));
    previous.Set(TerritorySets::Weak) = previous.Set(TerritorySets::GroupStones, WHITE);
    // Both results describe the board before the move at (6, 5) is played, so the move itself is
    // the one difference the focus can start from.
    TerritorySets current = previous;
    ASSERT_TRUE(m_board->Play(MakePoint(6, 5), BLACK));

    PointSet component;
    PositionEvaluator::GroupComponentAt(previous, MakePoint(9, 9), component);
    EXPECT_TRUE(component.ContainsAll(previous.Set(TerritorySets::Weak))) << "the weak group with its eye";
    // The nine points are the eight stones and the eye. The six free ones are (7, 6), (8, 6) and
    // (9, 6) above the group and (6, 7), (6, 8) and (6, 9) to its left.
    EXPECT_EQ(component.Count(), 9 + 6) << "and the free points around it";
    PositionEvaluator::GroupComponentAt(previous, MakePoint(5, 5), component);
    // A point that no group holds gives itself and nothing more, so the open board does not flow
    // into the component.
    EXPECT_TRUE(component == Points({MakePoint(5, 5)})) << "outside every group";
    PositionEvaluator::GroupComponentAt(previous, MakePoint(2, 2), component);
    EXPECT_TRUE(component.Contains(MakePoint(3, 2)));
    EXPECT_FALSE(component.Contains(MakePoint(9, 9)));

    for (bool forSearch : {false, true})
    {
        PointSet focus;
        if (forSearch)
            PositionEvaluator::FocusRegionForSearch(*m_board, previous, current, focus);
        else
            PositionEvaluator::FocusRegion(*m_board, previous, current, focus);
        EXPECT_TRUE(focus.Contains(MakePoint(6, 5))) << forSearch;
        // The corner stone is four rows and three columns from the move, so it gets in as part of
        // its group and not by being close.
        EXPECT_TRUE(focus.Contains(MakePoint(9, 9))) << forSearch << ": the weak group it reaches comes in whole";
        EXPECT_TRUE(focus.Contains(MakePoint(8, 8))) << forSearch;
        if (forSearch)
        {
            EXPECT_FALSE(focus.Contains(MakePoint(1, 9))) << "far from the move";
        }
    }
}

} // namespace
