// Whole evaluations: the passes run in pipeline order and leave group statuses, reasons and
// territory that a player would agree with, the same on every run and every thread.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AnalysisTestSupport.h"
#include "BoardSetUp.h"
#include "MidGamePositions.h"
#include "board/TerritorySets.h"
#include "engine/analysis/DirectTactics.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/tactics/BlockAnalysis.h"

namespace {

// A whole evaluation of one position on its own board.
struct Evaluation : EvaluatorSetUp
{
    explicit Evaluation(const char* diagram) : EvaluatorSetUp(diagram) {}
    // Columns and rows count from 1 and row 1 is the top line of the diagram, so (2, 1) is the
    // second sign of the first line. The pointer can be null where no group holds the point, so a
    // caller that asks about open board has to test it before reading the record.
    const GroupRecord* GroupAt(int column, int row) { return m_evaluator->Groups().GroupAt(MakePoint(column, row)); }

    // Everything the evaluation leaves behind: the marks and block flags of every point and
    // the groups with their statuses, reasons and areas.
    std::string Snapshot()
    {
        // Writing everything into one string lets two evaluations be compared with a single
        // equality, and a failure prints both sides. Groups are written in the order the evaluator
        // stores them, so a mere change of that order counts as a difference too.
        std::ostringstream out;
        for (PointSetIterator it(PointSet::AllPoints(m_board->Size())); it.NotDone(); ++it)
        {
            // The mask keeps the board's own state bits out of the text; what is compared is the
            // part of the word that belongs to the evaluation.
            out << m_board->GetStateBits(*it, EvalMark::All);
            // Block flags are read for stones, since an empty point has no block to ask. The slash
            // keeps the flags apart from the mark number before them.
            if (m_board->IsOccupied(*it))
                out << '/' << (m_board->BlockFlags(*it) & EvalBlockFlag::All);
            out << ' ';
        }
        for (const auto& g : m_evaluator->Groups().Groups())
        {
            // The colour of the record and the colour of its owner are both written, because they
            // differ once a dead group has gone to the opponent.
            out << "\n" << g->colour << ' ' << g->ownerColour << ' ' << g->status << ' ' << g->reason << ' '
                << g->mergeReason << ' ' << g->isEstimate;
            for (PointSetIterator it(g->area); it.NotDone(); ++it)
                out << ' ' << *it;
            // The bar separates area from moyo. Without it, a point that moved from the end of one
            // list to the start of the other would leave the same text.
            out << " |";
            for (PointSetIterator it(g->moyo); it.NotDone(); ++it)
                out << ' ' << *it;
        }
        return out.str();
    }

};

using EvaluationTest = EvaluatorFixture;

// What one point should show after the evaluation: the owner of the group that holds it
// (0: no group), that group's status (0: not checked), and for a stone whether its block was
// given up (dead flags 0x44).
struct PointExpectation
{
    int column, row;
    // This is compared with the record's ownerColour and not with its colour, so black stones
    // captured inside a white wall are expected as WHITE.
    int owner;
    // Zero skips the status check. The table uses it just where the owner is 0 as well, and the
    // test depends on that pairing, because it reads the status through the group pointer.
    int status;
    // This is looked at when the point is occupied and has no effect on an empty point, such as
    // the eye at (4, 4) in the dead group's case. True asks for both dead flags together; false is
    // met as soon as one of them is missing.
    bool deadStone;
};

struct FixtureCase
{
    const char* name;
    const char* diagram;
    std::vector<PointExpectation> points;
};

// The table covers the outcomes from open sides to a lone stone. A row that lists several points
// of one string checks that the verdict reaches the whole string, not just the stone where it was
// found.
TEST_F(EvaluationTest, FixturePositionsGiveTheExpectedStatusesAndTerritory)
{
    using namespace GroupStatus;
    const FixtureCase cases[] = {
        {"a stone on each side owns its side, the centre column is no one's",
         R"(
            . . . . . . . . .
            . . . . . . . . .
            . . X . . . O . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . X . . . O . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         {{3, 3, BLACK, Alive, false}, {7, 7, WHITE, Alive, false}, {1, 5, BLACK, Alive, false},
          {9, 1, WHITE, Alive, false}, {5, 5, 0, 0, false}, {4, 9, 0, 0, false}}},
        {"two real eyes live inside the wall",
         R"(
            . . . . . . . . .
            . O O O O O O O .
            . O X X X X X O .
            . O X . X . X O .
            . O X X X X X O .
            . O O O O O O O .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         {{3, 3, BLACK, Alive, false}, {4, 4, BLACK, Alive, false}, {6, 4, BLACK, Alive, false},
          {2, 2, WHITE, Alive, false}, {5, 8, WHITE, Alive, false}}},
        {"one eye of two points inside the wall is dead and counts for the wall",
         R"(
            . . . . . . . . .
            . O O O O O O . .
            . O X X X X O . .
            . O X . . X O . .
            . O X X X X O . .
            . O O O O O O . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         {{3, 3, WHITE, Alive, true}, {6, 5, WHITE, Alive, true}, {4, 4, WHITE, Alive, false},
          {2, 2, WHITE, Alive, false}}},
        {"a capturing race of four liberties against two: the short white string dies",
         R"(
            . . . . . . . . .
            . . . . . . . . .
            X X X X X X X X X
            X . O O O O O . X
            O . X X X X X . O
            O . X X X X X . O
            O O O O O O O O O
            . . . . . . . . .
            . . . . . . . . .
         )",
         {{3, 4, BLACK, Alive, true}, {7, 4, BLACK, Alive, true}, {3, 5, BLACK, Alive, false},
          {7, 6, BLACK, Alive, false}, {1, 8, WHITE, Alive, false}}},
        {"an even capturing race is left to whoever moves first",
         R"(
            . . . . . . . . .
            . . . . . . . . .
            X X X X X X X X X
            X . O O O O O . X
            O . X X X X X . O
            O O O O O O O O O
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         {{3, 4, WHITE, Unsettled, false}, {3, 5, BLACK, Unsettled, false}, {1, 3, BLACK, Alive, false},
          {1, 6, WHITE, Alive, false}}},
        {"corner stones without eyes are captured, a lone centre stone is not settled",
         R"(
            . X O . . . . . .
            X X O . . . . . .
            O O O . . . . . .
            . . . . . . . . .
            . . . . X . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
         )",
         {{2, 1, WHITE, Alive, true}, {1, 2, WHITE, Alive, true}, {1, 1, WHITE, Alive, false},
          {3, 3, WHITE, Alive, false}, {5, 5, BLACK, Unsettled, false}}},
    };
    for (const FixtureCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new board and evaluator for each case, so no mark, flag or group of the previous
        // diagram can affect the next one.
        Evaluation e(c.diagram);
        e.Evaluate();
        for (const PointExpectation& x : c.points)
        {
            SCOPED_TRACE(testing::Message() << "point " << x.column << "," << x.row);
            const GroupRecord* g = e.GroupAt(x.column, x.row);
            // A null group reads as owner 0, which is how the empty centre column passes. The
            // check is an ASSERT because the status below is read through g: for a row that
            // expects an owner, a null pointer ends the test here instead of being dereferenced.
            ASSERT_EQ(g ? g->ownerColour : 0, x.owner);
            if (x.status != 0)
            {
                // Comparing the names makes a failure print readable words in place of two
                // numbers.
                EXPECT_STREQ(GroupStatusName(g->status), GroupStatusName(x.status));
            }
            const int p = MakePoint(x.column, x.row);
            if (e.m_board->IsOccupied(p))
            {
                // Both flags have to be on the block. In the race of four liberties against two,
                // the white stones at (3, 4) and (7, 4) expect true while their group's owner is
                // BLACK, so flags and ownership are checked independently of each other.
                EXPECT_EQ(e.m_board->HasAllBlockFlags(p, EvalBlockFlag::Dead | EvalBlockFlag::DeadGroup), x.deadStone);
            }
        }
    }
}

// This guards against influence being taken for territory: a few stones must not make the whole
// board theirs, while points that are really enclosed still count.
TEST_F(EvaluationTest, OpenBoardIsNobodysAreaWhileAWalledCornerStaysItsOwners)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        int farPoint;     // open board far from every stone
        int walledCorner; // a point Black has walled in, 0 for none
    };
    const Case cases[] = {
        {"a lone stone on an empty board", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . X . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", MakePoint(9, 9), 0},
        {"two handicap stones and no white stone", R"(
            . . . . . . . . .
            . . . . . . . . .
            . . X . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . X . .
            . . . . . . . . .
            . . . . . . . . .)", MakePoint(1, 9), 0},
        {"a walled corner beside open board", R"(
            . . . X . . . . .
            . . . X . . . . .
            . . . X . . . . .
            X X X X . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .)", MakePoint(9, 9), MakePoint(1, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Start(c.diagram);
        Evaluate();
        TerritorySets result;
        m_evaluator->FillAnalysisResult(result);
        const PointSet& black = result.Set(TerritorySets::GroupStones, BLACK);
        // The groups of both colours are checked here, and the result's set for Black separately
        // below, because that set can also hold points that come from no group.
        for (const auto& g : m_evaluator->Groups().Groups())
            EXPECT_FALSE(g->area.Contains(c.farPoint)) << "a group's area reaches far into open board";
        EXPECT_FALSE(black.Contains(c.farPoint)) << "open board counted as Black's";
        // A 9x9 board has 81 points, so 41 is the smallest majority and the set may hold at most
        // 40. The walled corner needs far fewer: 7 stones and the 9 points behind them make 16.
        EXPECT_LT(black.Count(), 41) << "Black's groups hold most of an open board";
        if (c.walledCorner != 0)
        {
            EXPECT_TRUE(black.Contains(c.walledCorner)) << "the walled corner is Black's";
        }
    }
}

TEST_F(EvaluationTest, TheReasonsSayWhyAGroupLivesOrDies)
{
    Evaluation eyes(TwoEyesInAWall);
    eyes.Evaluate();
    EXPECT_STREQ(StatusReasonName(eyes.GroupAt(3, 3)->reason), StatusReasonName(StatusReason::HasSafeBlock));

    // The captured stones went to the wall: the wall's group was made by joining the dead group.
    Evaluation dead(OneEyeInAWall);
    dead.Evaluate();
    const GroupRecord* wall = dead.GroupAt(2, 2);
    EXPECT_EQ(wall->mergeReason, MergeReason::AdjToDeadGroup);
    // An ASSERT, since an empty member list would make the loop below pass over nothing and report
    // the wrong cause.
    ASSERT_FALSE(wall->members.empty());
    // The joined record keeps its own colour and status inside the wall's group, so the black
    // group can still be found there as Dead although the whole now belongs to White. The loop
    // looks at the direct members and no deeper.
    bool memberDead = false;
    for (const auto& member : wall->members)
        memberDead = memberDead || (member->colour == BLACK && member->status == GroupStatus::Dead);
    EXPECT_TRUE(memberDead);
}

// A record among the group and the members it was joined from, at any depth, with the colour
// and reason.
bool HasMemberWith(const GroupRecord& g, int colour, int reason)
{
    // The record's own colour is compared, not its owner, so a black string taken over by White
    // still matches BLACK. The group itself is tested before its members, which covers a string
    // that was not joined to anything.
    if (g.colour == colour && g.reason == reason)
        return true;
    // The recursion goes depth first and stops at the first match; a record without members ends
    // its branch.
    for (const auto& member : g.members)
        if (HasMemberWith(*member, colour, reason))
            return true;
    return false;
}

TEST_F(EvaluationTest, ACapturingRaceBetweenTwoWalledStringsIsReadOut)
{
    // A white string under the black wall and a black string above the white wall; neither
    // can join its wall without winning the race, so the race is read.
    struct Case
    {
        const char* name;
        const char* diagram;
        int whiteReason, blackReason;
        bool blackDead;
    };
    // The liberties can be counted in the rows beside the strings. In the first diagram White's
    // row 4 has four, at columns 2, 4, 6 and 8 of row 3, and Black's row 5 has two, at columns 2
    // and 4 of row 6. Black moving first fills one, White one, Black a second, and White captures,
    // so the order of play changes nothing. In the second diagram both have three, at columns 2, 4
    // and 8, and the first move decides.
    const Case cases[] = {
        {"four liberties against two: the white string wins",
         R"(
            . . . . . . . . .
            X X X X X X X X X
            X . X . X . X . X
            O O O O O O O O O
            X X X X X X X X X
            O . O . O O O O O
            O O O O O O O O O
            . . . . . . . . .
            . . . . . . . . .
         )",
         StatusReason::WinSemeai, StatusReason::LoseSemeai, true},
        {"three liberties each: whoever moves first wins",
         R"(
            . . . . . . . . .
            X X X X X X X X X
            X . X . X X X . X
            O O O O O O O O O
            X X X X X X X X X
            O . O . O O O . O
            O O O O O O O O O
            . . . . . . . . .
            . . . . . . . . .
         )",
         StatusReason::UnsettledSemeai, StatusReason::UnsettledSemeai, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Evaluation race(c.diagram);
        race.Evaluate();
        // Rows 4 and 5 are each one unbroken string, so column 1 stands for the whole string.
        const GroupRecord* white = race.GroupAt(1, 4);
        const GroupRecord* black = race.GroupAt(1, 5);
        ASSERT_NE(white, nullptr);
        ASSERT_NE(black, nullptr);
        EXPECT_TRUE(HasMemberWith(*white, WHITE, c.whiteReason));
        // A black string that lost may have been joined to White's group, and one that is still
        // undecided may stand in its own, so the record is searched for from both points.
        EXPECT_TRUE(HasMemberWith(*black, BLACK, c.blackReason) || HasMemberWith(*white, BLACK, c.blackReason));
        for (int column = 1; column <= 9; ++column)
        {
            // The dead flags are expected along the whole row in the lost race and must not both
            // be set in the open one. White's row above never carries Dead in either case.
            EXPECT_EQ(race.m_board->HasAllBlockFlags(MakePoint(column, 5), EvalBlockFlag::Dead | EvalBlockFlag::DeadGroup),
                      c.blackDead);
            EXPECT_FALSE(race.m_board->HasBlockFlags(MakePoint(column, 4), EvalBlockFlag::Dead));
        }
    }
}

TEST_F(EvaluationTest, TheEvaluationIsTheSameOnEveryRunAndThread)
{
    for (const char* diagram : MidGamePositions())
    {
        Evaluation first(diagram);
        first.Evaluate();
        const std::string expected = first.Snapshot();
        // The second run starts on a board that still has the marks, flags and groups of the
        // first, so equality shows that an evaluation does not build on what an earlier one left.
        first.Evaluate();
        EXPECT_EQ(first.Snapshot(), expected);
        // A separate board and evaluator rule out that the agreement comes from state kept inside
        // the first pair.
        Evaluation second(diagram);
        second.Evaluate();
        EXPECT_EQ(second.Snapshot(), expected);

        // The worker writes this string and the main thread reads it after join, so the two never
        // touch it at the same time.
        std::string onThread;
        std::thread worker([&] {
            StartAnalysisModules();
            {
                // The inner braces end the life of the board and the evaluator before the thread's
                // context and modules are released below. Without them the destructors would run
                // after that release, at the end of the lambda.
                Evaluation e(diagram);
                e.Evaluate();
                onThread = e.Snapshot();
            }
            // What the thread's searches made is its own, released as a worker's exit hook does.
            FreeBlockAnalysisContext();
            ExitBoardThreadModules();
        });
        // The lambda holds references to locals of this loop pass, so the thread has to finish
        // before they go out of scope. Destroying a std::thread that is still joinable would also
        // end the program.
        worker.join();
        EXPECT_EQ(onThread, expected);
    }
}

} // namespace
