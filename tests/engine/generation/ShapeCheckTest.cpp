// The shape tests of an added move and the alternatives they add: each test on a small
// position with its answer and alternative, then what AddMoveWithShapeCheck puts in the list.
#include <gtest/gtest.h>

#include "GenerationTestSupport.h"
#include "engine/generation/ShapeChecks.h"
#include "engine/generation/SharedGenerator.h"
#include "engine/tactics/MivoBoard.h"

using namespace gentest;

namespace {

// Checks the recognition of poor shapes in two stages: first the single tests with the better
// point they name, then the moves that AddMoveWithShapeCheck puts in the list because of them.
// Both stages share the diagrams of SHAPE_CASES. ValueOf looks a Black move up in the resulting
// list, so an expected value also proves that the move is there.
class ShapeCheckTest : public ::testing::Test
{
protected:
    void SetUp() override { StartGenerationModules(); }
    void TearDown() override { DropReports(); }
};

// Selects which function a table row runs. The first two are free functions on a board, while
// JumpBetter needs a generator object.
enum ShapeTest
{
    EmptyTriangle,
    BambooInstead,
    JumpBetter,
};

struct ShapeCase
{
    const char* name;
    ShapeTest test;
    const char* diagram; // Black's move
    int point;
    // When false, alternative must be NO_MOVE, since the test compares both.
    bool found;
    int alternative;
};

// The order matters: AlternativesGoInAndTheMoveLosesItsFactor takes its diagrams from rows 0 and 6
// by index, so new rows belong at the end. The points are computed when the table is initialised,
// before a diagram is set up. In the two jump rows the height decides: on 11 lines the move at row
// 7 is on the fifth line from the bottom and may jump to row 8, while on 9 lines row 6 is already
// the fourth.
const ShapeCase SHAPE_CASES[] = {
    {"empty triangle: the point below instead", EmptyTriangle, R"(
        . . . . . . .
        . . . . . . .
        . . X X . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)", Pt(3, 4), true, Pt(3, 5)},
    {"empty triangle beside two own stones: the diagonal instead", EmptyTriangle, R"(
        . . . . . . .
        . . . . . . .
        . . X X . . .
        . X . . . . .
        . X . . . . .
        . . . . . . .
        . . . . . . .)", Pt(3, 4), true, Pt(4, 5)},
    {"empty triangle between strong opponent stones is kept", EmptyTriangle, R"(
        . . . . . . .
        . . . . . . .
        . . X X . . .
        . O . . . . .
        . . . O . . .
        . . . . . . .
        . . . . . . .)", Pt(3, 4), false, NO_MOVE},
    {"empty triangle from the second line down to the edge is kept", EmptyTriangle, R"(
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . X X . . .
        . . . . . . .
        . . . . . . .)", Pt(3, 6), false, NO_MOVE},
    {"bamboo instead of the triangle", BambooInstead, R"(
        . . . . . . .
        . . . . . . .
        . . X X . . .
        . . . . . . .
        . . X . . . .
        . . . . . . .
        . . . . . . .)", Pt(3, 4), true, Pt(4, 5)},
    {"no bamboo without the third stone", BambooInstead, R"(
        . . . . . . .
        . . . . . . .
        . . X X . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)", Pt(3, 4), false, NO_MOVE},
    {"jump instead of the extension", JumpBetter, R"(
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . X . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .
        . . . . . . . . . . .)", Pt(6, 7), true, Pt(6, 8)},
    {"no jump from the fourth line", JumpBetter, R"(
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . X . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .)", Pt(5, 6), false, NO_MOVE},
};

TEST_F(ShapeCheckTest, EachTestFindsItsShapeAndTheBetterPoint)
{
    for (const ShapeCase& c : SHAPE_CASES)
    {
        SCOPED_TRACE(c.name);
        auto context = ContextOn(c.diagram);
        MivoBoard& board = context->Board();
        MoveList list;
        Generator_ND generator(board, BLACK, list, PointSet());
        // Starts as NO_MOVE so that a test that finds nothing is also held to leaving the output
        // alone.
        int alternative = NO_MOVE;
        bool found = false;
        switch (c.test)
        {
        case EmptyTriangle:
            found = IsEmptyTriangleMove(board, BLACK, c.point, &alternative);
            break;
        case BambooInstead:
            found = IsBambooInsteadMove(board, BLACK, c.point, &alternative);
            break;
        case JumpBetter:
            found = generator.IsJumpBetter(c.point, &alternative);
            break;
        }
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(alternative, c.alternative);
    }
}

// The value and reason of a move in the list; -1 when it is not there.
double ValueOf(const MoveList& list, int p, MoveReason* reason = nullptr)
{
    // The extra moves stand behind the counted ones under the same index, so the search runs over
    // both parts; an alternative may be in either.
    for (int i = 0; i < list.Count() + list.ExtraCount(); ++i)
        if (list.Move(i) == MakeMove(p, BLACK))
        {
            if (reason)
                *reason = list.Reason(i);
            return list.Value(i);
        }
    // No value expected in these tests is negative, so a missing move cannot pass for one that was
    // found.
    return -1.0;
}

// The poor move stays in the list at a reduced value while its alternative gets the full 2.0. The
// jump case leaves the move 2.0 * 0.5 = 1.0 and the ko case 2.0 * 0.6 = 1.2.
TEST_F(ShapeCheckTest, AlternativesGoInAndTheMoveLosesItsFactor)
{
    struct Case
    {
        const char* name;
        const char* diagram;
        int point;
        int alternative;
        int motive;      // second motive of the alternative, or its own motive
        double factor;   // of the move itself; 0 stands for the shape weight
    } cases[] = {
        {"empty triangle", SHAPE_CASES[0].diagram, Pt(3, 4), Pt(3, 5), motive::AvoidEmptyTriangle1, 0.0},
        {"jump", SHAPE_CASES[6].diagram, Pt(6, 7), Pt(6, 8), motive::JumpNotExtend, 0.5},
        {"first-line ko", R"(
            . . . . .
            . . . . .
            . . . . .
            O X . . .
            . O . O .)", Pt(1, 3), Pt(2, 3), motive::AvoidKoOnLine1, 0.6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto context = ContextOn(c.diagram);
        MoveList list;
        SharedGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
        // Dame serves as a recognisable first motive, to tell a reason that was extended from one
        // that was replaced.
        const MoveReason reason(motive::Dame, Pt(1, 1));
        generator.AddMoveWithShapeCheck(c.point, 2.0, reason, nullptr, 1.0, true);
        // The empty triangle's factor is a weight read from the generator, so the test holds when
        // that weight is tuned.
        const double factor = c.factor == 0.0 ? generator.ShapeWeight() : c.factor;
        EXPECT_DOUBLE_EQ(ValueOf(list, c.point), 2.0 * factor);
        MoveReason alternativeReason;
        EXPECT_DOUBLE_EQ(ValueOf(list, c.alternative, &alternativeReason), 2.0);
        // The jump gets a reason of its own, with the original move as its first point. The other
        // alternatives keep the caller's motive, add theirs as the second and store the original
        // move as point C.
        if (c.motive == motive::JumpNotExtend)
        {
            EXPECT_EQ(alternativeReason.Motive(), motive::JumpNotExtend);
            EXPECT_EQ(alternativeReason.PointA(), c.point);
        }
        else
        {
            EXPECT_EQ(alternativeReason.Motive(), motive::Dame);
            EXPECT_EQ(alternativeReason.SecondMotive(), c.motive);
            EXPECT_EQ(alternativeReason.PointC(), c.point);
        }
        // Without shape checks only the move itself goes in, at its full value.
        MoveList plain;
        // A fresh list is needed, because the first one already holds the move and its
        // alternative.
        SharedGenerator unchecked(*context, BLACK, plain, PointSet(), false, 1.0, PointSet(), false);
        unchecked.AddMoveWithShapeCheck(c.point, 2.0, reason, nullptr, 1.0, false);
        EXPECT_EQ(plain.Count(), 1);
        EXPECT_DOUBLE_EQ(ValueOf(plain, c.point), 2.0);
    }
}

// Black at D4 would put the lone White stone at C4 in atari; a threat from a point beside D4
// keeps more liberties and holds.
TEST_F(ShapeCheckTest, ThreatInsteadOfAtariIsTriedEvenWithoutShapeChecks)
{
    auto context = ContextOn(R"(
        . . . . . . .
        . . . . . . .
        . . X . . . .
        . X O . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .)");
    MoveList list;
    SharedGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
    int alternative = NO_MOVE;
    // White's stone has two liberties, D4 and the point below it, so Black at D4 leaves it one.
    // This must hold before going on, because the alternative found here is the move looked up
    // below.
    ASSERT_TRUE(generator.IsThreatBetter(Pt(4, 4), &alternative));
    // The three neighbours of D4 apart from the White stone. Which one is chosen is left open, so
    // the test does not depend on the order of the search.
    EXPECT_TRUE(alternative == Pt(4, 3) || alternative == Pt(5, 4) || alternative == Pt(4, 5));
    // The last argument turns the shape checks off, yet the threat still goes in at 2.0 and the
    // atari drops to 2.0 * 0.85 = 1.7.
    generator.AddMoveWithShapeCheck(Pt(4, 4), 2.0, MoveReason(motive::Dame), nullptr, 1.0, false);
    MoveReason reason;
    EXPECT_DOUBLE_EQ(ValueOf(list, alternative, &reason), 2.0);
    EXPECT_EQ(reason.Motive(), motive::ThreatNotAtari);
    EXPECT_DOUBLE_EQ(ValueOf(list, Pt(4, 4)), 2.0 * 0.85);
}

} // namespace
