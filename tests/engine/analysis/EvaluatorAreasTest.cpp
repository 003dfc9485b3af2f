// The evaluator's region and early passes: a fresh region clears the marks and fixes its
// stones, open space decides whether the influence is computed again, life areas settle blocks
// and kill the stones inside, lone stones are marked expendable, and the area marks tell each
// point which colours surround it.
#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"

#include <string>

#include "BoardSetUp.h"
#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/PositionEvaluator.h"
#include "engine/tactics/PatternObserver.h"

namespace {

class EvaluatorAreasTest : public EvaluatorFixture
{
protected:
    // This hides the fixture's Evaluate without arguments, and in spite of the name it asks for no
    // evaluation: it starts with tactics and the first region turned off. Each test calls
    // SetAreaRegion itself and then just the pass it is about, so the state between two passes can
    // be inspected.
    PositionEvaluator& Evaluate(const char* diagram)
    {
        return Start(diagram, {.withTactics = false, .startRegion = false});
    }

    // Region values at every point: 'b' Black only, 'w' White only, '+' both or none, '.' unset.
    std::string RegionPicture() const
    {
        const int n = m_board->Size();
        // The leading line break matches a raw string that begins right after its opening bracket,
        // so an expected picture can be written as a block of rows.
        std::string out = "\n";
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= n; ++c)
            {
                // The shift brings the region field down to a number from 0 to 3, which is the
                // index into the four signs: 1 is Black's bit, 2 White's, and 3 both bits
                // together.
                const uint32_t region = m_board->GetStateBits(MakePoint(c, r), EvalMark::Region) >> EvalMark::RegionShift;
                out += ".bw+"[region];
                out += c < n ? " " : "\n";
            }
        return out;
    }
};

TEST_F(EvaluatorAreasTest, ANewRegionStartsFromACleanBoard)
{
    PositionEvaluator& e = Evaluate(R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )");
    EXPECT_TRUE(e.SetAreaRegion(AreaRegion())) << "an empty board is open";
    // With no stones on the board there is nothing to fix, so the balance is zero.
    EXPECT_EQ(e.FixedBalance(), 0);
    EXPECT_TRUE(m_board->PointsWithStateBits(EvalMark::All).IsEmpty());

    // Marks and flags of an earlier evaluation go; the board's own bits stay.
    m_board->SetupStone(BLACK, MakePoint(5, 5));
    // Bits 22 and 28 stand for bits outside the evaluator's mask. They are set together with the
    // mask so that a reset that wipes the whole word would be noticed as well as one that wipes
    // too little.
    m_board->SetStateBits(MakePoint(2, 2), EvalMark::All | (1u << 22) | (1u << 28));
    m_board->SetBlockFlags(MakePoint(5, 5), EvalBlockFlag::All | 0x800);
    // A group and a decided point are planted by hand, because an empty store could not show that
    // the new region empties it.
    e.Groups().Insert(std::make_unique<GroupRecord>(*m_board, nullptr, nullptr, nullptr, BLACK, 1, -1));
    e.Decided()[BLACK].Add(MakePoint(5, 5));
    e.SetAreaRegion(AreaRegion());
    // The mask drops the lowest five bits of the word and keeps the rest, so apart from those five
    // nothing but the two foreign bits may remain.
    EXPECT_EQ(m_board->GetStateBits(MakePoint(2, 2), ~0u & ~31u), (1u << 22) | (1u << 28));
    EXPECT_EQ(m_board->BlockFlags(MakePoint(5, 5)), 0x800u);
    EXPECT_EQ(e.Groups().Count(), 0);
    EXPECT_TRUE(e.Decided().IsEmpty());
}

TEST_F(EvaluatorAreasTest, OpenSpaceNeedsTwoNeighbouringOpenPointsInARegionOfEight)
{
    PositionEvaluator& e = Evaluate(R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    struct Case
    {
        const char* name;
        int columns, rows; // a rectangle of the area from (2, 2)
        bool open;
    } cases[] = {
        {"seven points", 7, 1, false},
        {"eight points on the edge", 8, 1, false},
        {"a block of three by three: the centre is open, so is its neighbour beside it", 3, 3, true},
    };
    for (const Case& c : cases)
    {
        AreaRegion region;
        // The area is emptied first because the case builds its own from nothing. In the row cases
        // k runs along the top edge and wraps after seven: k = 6 gives (7, 1) and k = 7 gives (1,
        // 2). The block covers columns and rows 2 to 4, with k = 4 at its centre (3, 3).
        region.area.Clear();
        // Rows of up to seven points, the first along the top edge.
        for (int k = 0; k < c.columns * c.rows; ++k)
            region.area.Add(c.rows == 1 ? MakePoint(1 + k % 7, 1 + k / 7) : MakePoint(2 + k % c.columns, 2 + k / c.columns));
        EXPECT_EQ(e.SetAreaRegion(region), c.open) << c.name;
        // The return value and the stale flag must agree. The cases share one evaluator, and the
        // open one comes last, so a flag it raises cannot reach the two closed cases.
        EXPECT_EQ(e.InfluenceStale(), c.open) << c.name;
    }
}

TEST_F(EvaluatorAreasTest, StonesInABlockWithAFixedStoneAreFixedWithIt)
{
    PositionEvaluator& e = Evaluate(R"(
        . . . . . . .
        . X X X X . .
        . . . . . . .
        . . . . O . .
        . . . . O . .
        . . . . . . .
        . . . . . . .
    )");
    AreaRegion region;
    region.area.Remove(MakePoint(2, 2)); // the fixed stone lies outside the area
    region.fixed[BLACK].Add(MakePoint(2, 2));
    region.fixed[WHITE].Add(MakePoint(5, 4)); // inside the area: counted and moved too
    e.SetAreaRegion(region);
    // The stone at (2, 2) was taken out of the area beforehand and is not counted, so Black's
    // block of four adds the three that were still inside. White adds both of its stones, as (5,
    // 4) was named fixed but had stayed in the area. That makes 3 - 2 = 1.
    EXPECT_EQ(e.FixedBalance(), 3 - 2);
    const AreaRegion& fixed = e.Region();
    for (int column = 2; column <= 5; ++column)
    {
        EXPECT_TRUE(fixed.fixed[BLACK].Contains(MakePoint(column, 2))) << column;
        EXPECT_FALSE(fixed.area.Contains(MakePoint(column, 2))) << column;
        // The masked bits are compared for equality, so a stray White owner or region bit would
        // fail as surely as a missing Black one.
        EXPECT_EQ(m_board->GetStateBits(MakePoint(column, 2), EvalMark::Owner | EvalMark::Region | EvalMark::Settled),
                  EvalMark::BlackOwner | EvalMark::RegionBlack | EvalMark::Settled);
    }
    // This stone was not named as fixed by the caller; it follows (5, 4) because the two form one
    // block.
    EXPECT_FALSE(fixed.area.Contains(MakePoint(5, 5)));
    EXPECT_TRUE(fixed.fixed[WHITE].Contains(MakePoint(5, 5)));
    EXPECT_TRUE(m_board->HasBlockFlags(MakePoint(5, 5), EvalBlockFlag::Settled));
}

// Black's eight stones are one block with two enclosed spaces: the single point (5, 1), and the
// three points (1, 1) to (3, 1) with a white stone in the middle.
TEST_F(EvaluatorAreasTest, ALifeAreaSettlesItsBlocksAndKillsTheStoneInside)
{
    PositionEvaluator& e = Evaluate(R"(
        . O . X . X . . .
        X X X X X X . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . O .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    )");
    e.SetAreaRegion(AreaRegion());
    const int inside = MakePoint(2, 1);
    e.MarkLifeAreas();
    EXPECT_TRUE(m_board->HasBlockFlags(inside, EvalBlockFlag::Dead));
    EXPECT_TRUE(m_board->HasBlockFlags(MakePoint(1, 2), EvalBlockFlag::Settled));
    // The far white stone is the control: it touches no life area, so the pass must leave its
    // block alone.
    EXPECT_FALSE(m_board->HasBlockFlags(MakePoint(8, 5), EvalBlockFlag::Settled | EvalBlockFlag::Dead));
    EXPECT_TRUE(e.Decided()[BLACK].Contains(MakePoint(5, 1)));
    EXPECT_TRUE(e.Decided()[BLACK].Contains(inside));
    // The decided set for Black takes in the eye point, the dead white stone and the block's own
    // stones, so it describes area and not just stones.
    EXPECT_TRUE(e.Decided()[BLACK].Contains(MakePoint(6, 2)));
    EXPECT_FALSE(m_board->LacksStateBits(MakePoint(5, 1), EvalMark::Settled));
    EXPECT_TRUE(m_board->LacksStateBits(inside, EvalMark::Settled)) << "a dead stone is not settled";
    // The open board makes the influence stale: the refresh sees the dead stone.
    ASSERT_TRUE(e.InfluenceStale());
    // The refresh has to come after MarkLifeAreas, since the flag on the dead stone is part of
    // what it reads. The map built from scratch on the same board below is the yardstick.
    e.RefreshInfluence();
    const InfluenceMap fresh(*m_board);
    for (PointSetIterator it(PointSet::AllPoints(9)); it.NotDone(); ++it)
        EXPECT_EQ(e.Influence().Influence(*it, WHITE), fresh.Influence(*it, WHITE)) << *it;
}

TEST_F(EvaluatorAreasTest, ALoneStoneNextToSafeOpponentsIsExpendable)
{
    // The stone under test is the one at (3, 3). In the first diagram it has three liberties and
    // so has its opponent. In the second, (2, 3) and (3, 4) are also liberties of the stone at (2,
    // 4). In the third the white stone is left with the single liberty (3, 1), and in the last the
    // black stone has just (3, 4).
    struct Case
    {
        const char* name;
        const char* diagram;
        bool expendable;
    } cases[] = {
        {"three liberties against a safe stone", ". . . . .\n. . O . .\n. . X . .\n. . . . .\n. . . . .\n", true},
        {"a liberty it shares with another stone", ". . . . .\n. . O . .\n. . X . .\n. X . . .\n. . . . .\n", false},
        {"an opponent short of liberties", ". . . . .\n. X O X .\n. . X . .\n. . . . .\n. . . . .\n", false},
        {"no opponent next to it", ". . . . .\n. . . . .\n. . X . .\n. . . . .\n. . . . .\n", false},
        {"two stones", ". . . . .\n. . O . .\n. . X . .\n. . X . .\n. . . . .\n", false},
        {"in atari", ". . . . .\n. . O . .\n. O X O .\n. . . . .\n. . . . .\n", false},
    };
    for (const Case& c : cases)
    {
        PositionEvaluator& e = Evaluate(c.diagram);
        e.SetAreaRegion(AreaRegion());
        // The question is asked before the marking pass, and the flag is checked after it, so the
        // pass is held to the same answer as the query.
        EXPECT_EQ(e.IsExpendableStone(MakePoint(3, 3)), c.expendable) << c.name;
        e.MarkExpendableStones();
        EXPECT_EQ(m_board->HasBlockFlags(MakePoint(3, 3), EvalBlockFlag::Weak), c.expendable) << c.name;
    }
}

TEST_F(EvaluatorAreasTest, EachPointLearnsTheColoursAroundItsRegion)
{
    PositionEvaluator& e = Evaluate(R"(
        . X . . . O .
        X X . . . O O
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    )");
    e.SetAreaRegion(AreaRegion());
    // The stones get their claims by hand because the pass that would normally set marks is not
    // run here, and MarkAreas works from the marks on the board.
    for (int c : {BLACK, WHITE})
        for (PointSetIterator it(m_board->Stones(c)); it.NotDone(); ++it)
            m_board->SetStateBits(*it, ClaimMarks(c));
    // White claims a point in front of its stones, tentatively.
    m_board->SetStateBits(MakePoint(5, 1), OwnerMark(WHITE) | EvalMark::Tentative);
    // And one point securely.
    m_board->SetStateBits(MakePoint(4, 2), ClaimMarks(WHITE));
    // This is read before MarkAreas: the point lies two steps from the black stone at (2, 2), and
    // the white claim just set on it has not reached the distances yet. The last check of the test
    // expects 5 for the same point.
    EXPECT_EQ(e.Distances().DistanceLevel(MakePoint(4, 2), BLACK), 2);
    e.MarkAreas();
    // The corner (1, 1) is empty but shows 'b', as its two neighbours are black stones. The points
    // (4, 1) and (5, 2) touch white claims and still show '+', because each connects through empty
    // neighbours to the open board.
    EXPECT_EQ(RegionPicture(), R"(
b b + + w w w
b b + w + w w
+ + + + + + +
+ + + + + + +
+ + + + + + +
+ + + + + + +
+ + + + + + +
)");
    EXPECT_FALSE(m_board->LacksStateBits(MakePoint(5, 1), EvalMark::Walked)) << "a tentative claim at its region's edge";
    EXPECT_TRUE(m_board->LacksStateBits(MakePoint(6, 1), EvalMark::Walked)) << "firm claims are not walked";
    // The rings are computed again from the claims: the claimed point is no longer Black's to reach.
    EXPECT_EQ(e.Distances().DistanceLevel(MakePoint(4, 2), BLACK), 5);
}

TEST_F(EvaluatorAreasTest, AClaimOnTheFirstTwoLinesOpensTheOpponentsEdgePointsBesideIt)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        bool opened;
    } cases[] = {
        {"a stone on the second line", ". . . . . . .\n. . . . . . .\n. . . . . . .\n. . . . . . .\n. . . . . . .\n. . X . . O .\n. . . . . . .\n", true},
        {"a stone on the third line, room beside it", ". . . . . . .\n. . . . . . .\n. . . . . . .\n. . . . . . .\n. . X . . . .\n. . . . . O .\n. . . . . . .\n", true},
        {"a stone on the third line, the point beside it taken", ". . . . . . .\n. . . . . . .\n. . . . . . .\n. . . . . . .\n. . X . O . .\n. . . . . O .\n. . . . . . .\n", false},
    };
    // On a board of seven rows, row 7 is the edge, row 6 the second line and row 5 the third. The
    // claims at columns 3 and 5 leave column 4 free between them, and the cases differ in where
    // the stones behind the claims stand.
    for (const Case& c : cases)
    {
        PositionEvaluator& e = Evaluate(c.diagram);
        e.SetAreaRegion(AreaRegion());
        // Black claims the bottom edge at column 3, White the two points at column 5.
        for (int row : {6, 7})
        {
            m_board->SetStateBits(MakePoint(3, row), ClaimMarks(BLACK));
            m_board->SetStateBits(MakePoint(5, row), ClaimMarks(WHITE));
        }
        m_board->SetStateBits(MakePoint(6, 6), ClaimMarks(WHITE));
        // This c is a colour and hides the case of the same name until the loop ends; the checks
        // below use the case again.
        for (int c : {BLACK, WHITE})
            for (PointSetIterator it(m_board->Stones(c)); it.NotDone(); ++it)
                m_board->SetStateBits(*it, ClaimMarks(c));
        e.MarkAreas();
        for (int row : {6, 7})
            EXPECT_EQ(m_board->GetStateBits(MakePoint(5, row), EvalMark::Region),
                      c.opened ? uint32_t(EvalMark::Region) : uint32_t(EvalMark::RegionWhite))
                << c.name << " row " << row;
    }
}

} // namespace
