// The full-board generator's frame: the opening library settling the move, the points the
// shape generator excludes, the pass for few moves and the coupon pass.
#include <gtest/gtest.h>

#include "CandidateSupport.h"
#include "engine/generation/MivorelGenerator.h"
#include "engine/generation/TacticsGenerator.h"
#include "engine/tactics/MivoBoard.h"

using namespace gentest;

namespace {

// The shape generator's part is the test's: it adds moves, may settle the move and may
// exclude points; the tactics and group generators run for real unless told not to.
class FrameGenerator : public MivorelGenerator
{
public:
    using MivorelGenerator::MivorelGenerator;

    int shapeMoves = 0;
    bool settles = false;
    bool subGenerators = true;
    PointSet shapeExcludes;
    bool searchModeDuringRun = false;

protected:
    // Stands in for the shape step. The return value says whether the move is settled, and
    // excludedAfter hands back the points that later generators must leave out.
    bool RunShape(int, PointSet& excludedAfter) override
    {
        // Sampled during the run because GenAllMoves has restored the board's mode by the time a
        // test can look.
        searchModeDuringRun = m_board.KoThreatMode() && !m_board.FreeKoRetake();
        // Uses points 1, 2 and so on, so the moves are distinct and each counts once. They take
        // the board's side to move, not the generator's colour, so tests keep the two equal.
        for (int i = 0; i < shapeMoves; ++i)
            m_out.Add(MakeMove(1 + i, m_board.GetToPlay()), 1.0, MoveReason(motive::Dame));
        // Starts from the exclusions already in force, so the test's points add to them rather
        // than replace them.
        excludedAfter = m_excluded;
        excludedAfter |= shapeExcludes;
        return settles;
    }
    void RunTacticsAndGroups(int generationLevel) override
    {
        // Skipped when a test needs an exact list length, since real candidates would add to the
        // shape moves.
        if (subGenerators)
            MivorelGenerator::RunTacticsAndGroups(generationLevel);
    }
};

class MivorelGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override { StartGenerationModules(); }
    void TearDown() override { DropReports(); }
};

// The point t lies directly below White's stone on the first line, where the real tactics and
// group generators have something to propose.
const char* const FRAME_POSITION = R"(
    . . O . . . . . .
    . . t . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . X . .
    . . . . . . . . .
    . . . . . . . . .
    . . . . . . . . .)";

TEST_F(MivorelGeneratorTest, AListOfFiveMovesGetsThePassAndOneOfSixDoesNot)
{
    struct Case
    {
        int moves;
        bool settles;
        bool pass;
    };
    // Five moves still get the pass and six do not, which pins the limit from both sides. An empty
    // list gets it too, but a settled move does not, even with a single candidate.
    const Case cases[] = {{5, false, true}, {6, false, false}, {0, false, true}, {1, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.moves);
        auto context = ContextOn(StonesOf(FRAME_POSITION).c_str(), WHITE);
        MoveList list;
        FrameGenerator generator(*context, WHITE, list, PointSet(), false, 1.0, PointSet(), false);
        generator.shapeMoves = c.moves;
        generator.settles = c.settles;
        generator.subGenerators = false;
        generator.GenAllMoves(1);
        const std::vector<Proposal> passes = WithMotive(list, motive::PassIfFewMoves);
        ASSERT_EQ(passes.size(), c.pass ? 1u : 0u);
        if (c.pass)
        {
            EXPECT_EQ(passes[0].point, PASS_MOVE);
            EXPECT_EQ(passes[0].colour, WHITE);
            EXPECT_EQ(passes[0].value, 0.01);
        }
        EXPECT_TRUE(generator.searchModeDuringRun);
        // Also checked for the settled case, so the early end of a run must restore the mode as
        // well.
        EXPECT_FALSE(context->Board().KoThreatMode()) << "the board's mode is restored";
    }
}

TEST_F(MivorelGeneratorTest, WhenTheLibrarySettlesTheMoveOnlyItsMovesStay)
{
    auto context = ContextOn(StonesOf(FRAME_POSITION).c_str());
    // With a coupon game on and only two moves in the list, both kinds of pass would otherwise be
    // due. The count of two below shows that settling suppresses them, along with the tactics and
    // group candidates.
    context->Board().SetCoupons(CouponSettings(48, 16, 0));
    MoveList list;
    FrameGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
    generator.shapeMoves = 2;
    generator.settles = true;
    generator.GenAllMoves(1);
    EXPECT_EQ(list.Count(), 2);
    for (const Proposal& p : Proposals(list))
        EXPECT_EQ(p.motive, motive::Dame);
}

TEST_F(MivorelGeneratorTest, PointsTheShapeGeneratorExcludesStayExcluded)
{
    const int t = MarkedPoints(FRAME_POSITION, 't').First();
    // The round without the exclusion shows that t is normally proposed; otherwise its absence in
    // the second round would prove nothing.
    for (bool excluded : {false, true})
    {
        auto context = ContextOn(StonesOf(FRAME_POSITION).c_str());
        MoveList list;
        FrameGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
        if (excluded)
            generator.shapeExcludes.Add(t);
        generator.GenAllMoves(1);
        bool proposed = false;
        for (const Proposal& p : Proposals(list))
            proposed |= p.point == t;
        EXPECT_EQ(proposed, !excluded);
    }
}

TEST_F(MivorelGeneratorTest, ACouponGameOffersTheTopCouponInPoints)
{
    struct Case
    {
        CouponSettings coupons;
        int passesBefore; // coupons taken before the generation
        double value;     // 0: no coupon pass
    };
    // Coupons count in sixteenths of a point: 48 / 16 gives 3.0, while 14 / 16 = 0.875 is raised
    // to 1.0. In the third case the pass takes the only coupon, and the offer still stands at 1.0.
    const Case cases[] = {
        {CouponSettings(48, 16, 0), 0, 3.0}, // a 3-point coupon
        {CouponSettings(14, 4, 0), 0, 1.0},  // below one point
        {CouponSettings(16, 16, 16), 1, 1.0}, // none left
        {CouponSettings(), 0, 0.0},           // no coupon game
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.coupons.first);
        auto context = ContextOn(StonesOf(FRAME_POSITION).c_str());
        MivoBoard& board = context->Board();
        board.SetCoupons(c.coupons);
        for (int i = 0; i < c.passesBefore; ++i)
            board.Play(PASS_MOVE, board.GetToPlay());
        // Read after the passes, because each may change whose turn it is and the generator must
        // be built for the side to move.
        const int toPlay = board.GetToPlay();
        MoveList list;
        FrameGenerator generator(*context, toPlay, list, PointSet(), false, 1.0, PointSet(), false);
        // Eight moves exceed the limit of five, so the pass for few moves stays out of the list.
        generator.shapeMoves = 8;
        generator.subGenerators = false;
        generator.GenAllMoves(1);
        const std::vector<Proposal> coupons = WithMotive(list, motive::TakeCoupon);
        if (c.value == 0.0)
        {
            EXPECT_TRUE(coupons.empty());
            continue;
        }
        ASSERT_EQ(coupons.size(), 1u);
        EXPECT_EQ(coupons[0].point, PASS_MOVE);
        EXPECT_EQ(coupons[0].colour, toPlay);
        EXPECT_DOUBLE_EQ(coupons[0].value, c.value);
    }
    // Without a coupon game the top value is negative, not zero, which keeps it apart from a
    // coupon worth nothing.
    EXPECT_EQ(CouponTopValue(ContextOn(StonesOf(FRAME_POSITION).c_str())->Board()), -16);
}

} // namespace
