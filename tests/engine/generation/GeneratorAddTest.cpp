// The add operations of the generator family: the trial-play check of a candidate, the
// legality filter with its ko-threat flag, the focus weighting, the repeatable choices and
// the game phase behind the shape weight.
#include <gtest/gtest.h>

#include "BoardSetUp.h"
#include "GenerationTestSupport.h"
#include "engine/generation/SharedGenerator.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/NamedWeights.h"
#include "foundation/Random.h"

using namespace gentest;

namespace {

class GeneratorAddTest : public ::testing::Test
{
protected:
    void SetUp() override { StartGenerationModules(); }
    void TearDown() override { DropReports(); }
};

struct CheckedCase
{
    const char* name;
    const char* diagram; // Black to play
    int point;
    bool approach;
    bool listedBefore;
    bool added;
    int addedPoint; // where the move went in
    int motive;     // its reason's motive
};

const CheckedCase CHECKED_CASES[] = {
    // Black's stone would be captured at once: refused.
    {"self-atari refused", R"(
        . . . . .
        . O . . .
        O . O . .
        . O . . .
        . . . . .)", Pt(2, 3), false, false, false, NO_MOVE, 0},
    // The same suicide point, already proposed: a second proposal goes in without a trial.
    {"listed move added without a trial play", R"(
        . . . . .
        . O . . .
        O . O . .
        . O . . .
        . . . . .)", Pt(2, 3), false, true, true, Pt(2, 3), motive::Dame},
    // Black's stone at C2 stands in atari, but White's capture is taken back with five stones.
    {"snapback stone accepted", R"(
        X O . O X
        X O . O X
        X X O X X
        . . . . .
        . . . . .)", Pt(3, 2), false, false, true, Pt(3, 2), motive::Dame},
    // Black at B3 stands in atari, and its liberty B2 is a self-atari too: nothing is added.
    {"approach into self-atari refused", R"(
        . O . . .
        O . O . .
        O . O . .
        . O . . .
        . . . . .)", Pt(2, 3), true, false, false, NO_MOVE, 0},
    // Black at A1 stands in atari with its liberty B1 open: Black plays B1 instead.
    {"approach at the liberty", R"(
        . . . . .
        O . . . .
        . . . . .
        . . . . .
        . . . . .)", Pt(1, 1), true, false, true, Pt(2, 1), motive::ApproachMove},
    // Black at B2 has two liberties, but White catches it in a ladder.
    {"capturable stone refused", R"(
        . O . . .
        O . . O .
        . . O . .
        . O . . .
        . . . . .)", Pt(2, 2), false, false, false, NO_MOVE, 0},
};

TEST_F(GeneratorAddTest, AddMoveCheckedPlaysTheCandidateOnTrial)
{
    for (const CheckedCase& c : CHECKED_CASES)
    {
        SCOPED_TRACE(c.name);
        auto context = ContextOn(c.diagram);
        MivoBoard& board = context->Board();
        MoveList list;
        if (c.listedBefore)
            list.Add(MakeMove(c.point, BLACK), 2.0, MoveReason(motive::Dame));
        const int before = list.Count() + list.ExtraCount();
        Generator_ND generator(board, BLACK, list, PointSet());
        const int moves = board.MoveNumber();
        EXPECT_EQ(generator.AddMoveChecked(c.point, 1.0, MoveReason(motive::Dame), nullptr, 1.0, c.approach), c.added);
        EXPECT_EQ(board.MoveNumber(), moves);
        EXPECT_EQ(list.Count() + list.ExtraCount() - before, c.added ? 1 : 0);
        if (!c.added)
            continue;
        const int last = list.Count() + list.ExtraCount() - 1;
        const int at = c.listedBefore ? last : 0;
        EXPECT_EQ(list.Move(at), MakeMove(c.addedPoint, BLACK));
        EXPECT_EQ(list.Reason(at).Motive(), c.motive);
        if (c.motive == motive::ApproachMove)
        {
            EXPECT_EQ(list.Reason(at).PointA(), c.point);
        }
    }
}

TEST_F(GeneratorAddTest, ExcludedPointsAndSpecialCodesAreNeverChecked)
{
    auto context = ContextOn(R"(
        . . .
        . . .
        . . .)");
    PointSet excluded;
    excluded.Add(Pt(2, 2));
    excluded.Add(PASS_MOVE);
    MoveList list;
    Generator_ND generator(context->Board(), BLACK, list, excluded);
    EXPECT_FALSE(generator.AddMoveChecked(Pt(2, 2), 1.0, MoveReason(motive::Dame), nullptr, 1.0, false));
    EXPECT_FALSE(generator.AddMoveChecked(PASS_MOVE, 1.0, MoveReason(motive::Dame), nullptr, 1.0, false));
    EXPECT_FALSE(generator.AddMoveChecked(NO_MOVE, 1.0, MoveReason(motive::Dame), nullptr, 1.0, false));
    EXPECT_EQ(list.Count(), 0);
    // A pass is never excluded: it goes in when legal.
    EXPECT_TRUE(generator.AddMoveIfLegal(MakeMove(PASS_MOVE, BLACK), 1.0, MoveReason(motive::Dame)));
    EXPECT_EQ(list.Count(), 1);
}

// White takes the ko at B2; Black's retake is at C2.
const char* KO = R"(
    . X O . .
    X . X O .
    . X O . .
    . . . . .
    . . . . .)";

TEST_F(GeneratorAddTest, AddMoveIfLegalWantsAKoThreatOnlyWhileThreatsAreCounted)
{
    auto context = ContextOn(KO, WHITE);
    MivoBoard& board = context->Board();
    ASSERT_TRUE(board.Play(Pt(2, 2), WHITE));
    const int retake = Pt(3, 2);
    ASSERT_FALSE(board.IsLegal(retake, BLACK));
    {
        MoveList list;
        Generator_ND generator(board, BLACK, list, PointSet());
        EXPECT_FALSE(generator.AddMoveIfLegal(MakeMove(retake, BLACK), 1.0, MoveReason(motive::Dame)));
        EXPECT_FALSE(generator.KoThreatFlag()) << "no ko fight is counted on the board";
        EXPECT_FALSE(generator.AddKoThreatMove(0.5));
    }
    {
        KoRestrictionGuard fight(board, BLACK);
        MoveList list;
        Generator_ND generator(board, BLACK, list, PointSet());
        EXPECT_FALSE(generator.AddMoveIfLegal(MakeMove(retake, BLACK), 1.0, MoveReason(motive::Dame)));
        EXPECT_TRUE(generator.KoThreatFlag());
        EXPECT_TRUE(generator.AddKoThreatMove(0.5));
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Move(0), MakeMove(KO_THREAT_MOVE, BLACK));
        EXPECT_EQ(list.Reason(0).Motive(), motive::KoThreatMove);
        // White is the colour barred in this fight: Black's generator is not the one to threaten.
        MoveList other;
        Generator_ND white(board, WHITE, other, PointSet());
        board.SetToPlay(BLACK);
        EXPECT_FALSE(white.AddMoveIfLegal(MakeMove(retake, WHITE), 1.0, MoveReason(motive::Dame)));
        EXPECT_FALSE(white.KoThreatFlag());
    }
}

TEST_F(GeneratorAddTest, FocusWeightsTheMoveOrAPointOfItsReason)
{
    auto context = ContextOn(R"(
        . . . . .
        . . . . .
        . . . . .
        . . . . .
        . . . . .)");
    PointSet focus;
    focus.Add(Pt(5, 5));
    MoveList list;
    SharedGenerator generator(*context, BLACK, list, PointSet(), false, 0.5, focus, false);
    const uint32_t outside = MakeMove(Pt(1, 1), BLACK);
    EXPECT_DOUBLE_EQ(generator.WeightValue(outside, 4.0, MoveReason(motive::Dame)), 4.0);
    EXPECT_DOUBLE_EQ(generator.WeightValue(outside, 4.0, MoveReason(motive::Dame, Pt(1, 2), Pt(5, 5))), 2.0);
    EXPECT_DOUBLE_EQ(generator.WeightValue(MakeMove(Pt(5, 5), BLACK), 4.0, MoveReason(motive::Dame)), 2.0);
    EXPECT_DOUBLE_EQ(generator.WeightValue(MakeMove(PASS_MOVE, BLACK), 4.0, MoveReason(motive::Dame)), 4.0);
}

TEST_F(GeneratorAddTest, ChoicesAreRepeatableWithoutRandomnessAndDrawFromTheContext)
{
    auto context = ContextOn(R"(
        . . .
        . . .
        . . .)");
    MoveList list;
    CellList four;
    for (uint32_t v : {10u, 20u, 30u, 40u})
        four.Append(v);
    SharedGenerator fixed(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
    EXPECT_DOUBLE_EQ(fixed.PickValue(2.0, 5.0), 3.5);
    EXPECT_EQ(fixed.PickFromList(four), 30u);
    EXPECT_EQ(fixed.PickFromList(CellList(7u)), 7u);

    // With randomness the draws come from the context's own generator, seeded 1: the
    // program's shared sequence is left alone.
    SeedRandom(true);
    SharedGenerator random(*context, BLACK, list, PointSet(), true, 1.0, PointSet(), false);
    RandomGenerator expected(1);
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_DOUBLE_EQ(random.PickValue(0.0, 100.0), static_cast<double>(expected.RandomBelow(101)));
        EXPECT_EQ(random.PickFromList(four), four.Nth(expected.RandomBelow(4) + 1));
    }
    EXPECT_EQ(RandomBelow(32768), 41) << "the shared generator's first number after seed 1";
}

TEST_F(GeneratorAddTest, GamePhaseFollowsTheStonesAndSetsTheShapeWeight)
{
    auto context = ContextOn(R"(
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
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . . . . . .)");
    MivoBoard& board = context->Board();
    EXPECT_DOUBLE_EQ(context->GamePhase(), 5.5);
    MoveList list;
    {
        SharedGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
        EXPECT_DOUBLE_EQ(generator.ShapeWeight(), GetParam(EvalWeights::EmptyTriangleF2));
    }
    // 108 stones, half of 216: phase 3.0, the shape weight halfway between the two weights.
    int placed = 0;
    for (int row = 1; row <= 19 && placed < 108; row += 2)
        for (int column = 1; column <= 19 && placed < 108; ++column, ++placed)
            board.SetupStone(placed % 2 ? WHITE : BLACK, Pt(column, row));
    EXPECT_DOUBLE_EQ(context->GamePhase(), 3.0);
    {
        SharedGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
        const double f1 = GetParam(EvalWeights::EmptyTriangleF1);
        const double f2 = GetParam(EvalWeights::EmptyTriangleF2);
        EXPECT_NEAR(generator.ShapeWeight(), f1 + (f2 - f1) / 3, 1e-12);
    }
    ASSERT_TRUE(board.Play(PASS_MOVE, BLACK));
    EXPECT_DOUBLE_EQ(context->GamePhase(), 0.0);
}

} // namespace
