// Game settings and rules kinds, search values as text and territory sets.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/BoardContext.h"
#include "board/SearchValue.h"
#include "board/TerritorySets.h"

namespace {

// Every kind is applied on top of every other, since a field that SetRulesKind forgot to write
// would keep its old value. Going from kind 4 to kind 1, for example, must clear superko and free
// handicap and bring the compensation from -1 back to 0.
TEST(GameSettingsTest, RulesKindsFillEveryField)
{
    struct Row { int superko, situational, suicide, freeHandicap, area, passStones, compensation, passes, whiteLast; };
    const Row rows[8] = {
        {1, 0, 1, 1, 1, 0, 0, 2, 0}, {0, 0, 0, 0, 0, 0, 0, 2, 0}, {1, 0, 0, 0, 1, 0, 1, 2, 0},
        {1, 1, 0, 0, 0, 1, 0, 2, 1}, {1, 1, 0, 1, 1, 0, -1, 2, 1}, {1, 1, 1, 1, 1, 0, 0, 4, 0},
        {0, 0, 0, 0, 0, 0, 0, 3, 0}, {1, 1, 1, 1, 1, 0, 0, 3, 0},
    };
    for (int kind = 0; kind < 8; ++kind)
    {
        // Each kind set after every other kind gives exactly its own row.
        for (int previous = 0; previous < 8; ++previous)
        {
            GameSettings s(19, 0, 0.0, previous);
            s.SetRulesKind(kind);
            const Row& r = rows[kind];
            // Comparing whole settings also covers fields that have no column in the table.
            EXPECT_EQ(s, GameSettings(19, 0, 0.0, kind)) << kind << " after " << previous;
            EXPECT_EQ(s.superko, r.superko);
            EXPECT_EQ(s.situational, r.situational);
            EXPECT_EQ(s.multiStoneSuicide, r.suicide);
            EXPECT_EQ(s.freeHandicap, r.freeHandicap);
            EXPECT_EQ(s.areaScoring, r.area);
            EXPECT_EQ(s.passStones, r.passStones);
            EXPECT_EQ(s.handicapCompensation, r.compensation);
            EXPECT_EQ(s.passesToEnd, r.passes);
            EXPECT_EQ(s.whitePassesLast, r.whiteLast);
        }
    }
    // Unknown kinds fall back to the simple rules. Starting from RULES_GOE shows that the fallback
    // really overwrites the earlier kind.
    for (int outside : {8, -1, 100})
    {
        GameSettings s(19, 0, 0.0, RULES_GOE);
        s.SetRulesKind(outside);
        EXPECT_EQ(s, GameSettings(19, 0, 0.0, RULES_SIMPLE));
    }
}

// Komi, coupons and handicap each make two settings unequal on their own.
TEST(GameSettingsTest, Equality)
{
    EXPECT_NE(GameSettings(19, 0, 6.5, 1), GameSettings(19, 0, 7.5, 1));
    EXPECT_NE(GameSettings(19, 0, 6.5, 1, CouponSettings(16, 1, 0)), GameSettings(19, 0, 6.5, 1, CouponSettings(16, 1, 2)));
    EXPECT_NE(GameSettings(19, 2, 6.5, 1), GameSettings(19, 0, 6.5, 1));
    GameSettings a(13, 3, 0.5, RULES_AGA, CouponSettings(48, 16, 0));
    GameSettings b = a;
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.coupons.IsCouponGame());
    EXPECT_FALSE(CouponSettings().IsCouponGame());
}

// Constructing or initialising a board also sets the current board size, which size-dependent
// calls then read.
TEST(GameSettingsTest, BoardTakesItsSizeAndRules)
{
    GoBoard board(GameSettings(13, 4, 0.5, RULES_CHINESE));
    EXPECT_EQ(board.Size(), 13);
    EXPECT_EQ(CurrentBoardSize(), 13);
    EXPECT_TRUE(board.IsPlacingHandicap());
    // Init reuses the same board. With no handicap in the new settings, the placing phase left
    // from the four stones must be over, and all 7 x 7 = 49 points are empty.
    board.Init(GameSettings(7, 0, 0.5, RULES_JAPANESE));
    EXPECT_EQ(CurrentBoardSize(), 7);
    EXPECT_FALSE(board.IsPlacingHandicap());
    EXPECT_EQ(board.EmptyPoints().Count(), 49);
    // A size the board cannot have is reported and replaced by the nearest one.
    GoBoard odd(GameSettings(40, 0, 0.0, RULES_JAPANESE));
    EXPECT_EQ(odd.Size(), 19);
}

// A value is divided by the unit, and its sign picks the colour. Rounding goes to the nearest half
// point: 3/16 becomes 0, 5/16 becomes 0.5 and 23/16 becomes 1.5. Decided results count moves down
// from a base for their kind: 32000 - 31998 = 2, 31744 - 31500 = 244 for seki and 31488 - 31300 =
// 188 for a ladder.
TEST(SearchValueTest, Texts)
{
    struct Case { int32_t v; int unit; bool round; bool noPrefix; const char16_t* text; } cases[] = {
        {0, 16, false, false, u"B=W"},
        {16, 16, false, false, u"B+1.0"},
        {-8, 16, true, false, u"W+0.5"},
        {-8, 16, false, false, u"W+0.5"},
        {3, 16, true, false, u"B=W"},
        {5, 16, true, false, u"B+0.5"},
        {23, 16, true, false, u"B+1.5"},
        {-37, 1, false, false, u"W+37"},
        {37, 1, false, true, u"37"},
        {32001, 16, false, false, u"+8"},
        {-32001, 16, false, false, u"-8"},
        {32000, 16, false, false, u"B+"},
        {31998, 16, false, false, u"B+(2 moves)"},
        {-30464, 16, false, false, u"W+(ko)"},
        {31300, 16, false, false, u"B+(ladder)(188 moves)"},
        {-31500, 16, false, false, u"W+(seki)(244 moves)"},
        {31999, 16, false, true, u""},
    };
    for (const Case& c : cases)
    {
        // The old text must be replaced, even where the expected result is empty.
        WideString text(u"old");
        SearchValueToText(c.v, text, c.unit, c.round, c.noPrefix);
        EXPECT_TRUE(text == c.text) << c.v << " gives " << NarrowString(text, 65001).Data();
    }
    EXPECT_TRUE(IsDecidedValue(30464));
    // Decided values begin at 30464, and one less is an ordinary score.
    EXPECT_FALSE(IsDecidedValue(30463));
    EXPECT_EQ(KoRank(30464), 4);
    EXPECT_EQ(KoRank(31233), 0);
    EXPECT_EQ(MovesToResult(32000), 0);
    NarrowString narrow;
    SearchValueToText(16, narrow);
    EXPECT_STREQ(narrow.Data(), "B+1.0");
    // With the first two fields equal the third decides: higher is better for Black, lower for
    // White.
    EXPECT_TRUE((ValueBounds{0, 0, 5}).IsBetterFor(ValueBounds{0, 0, 4}, BLACK));
    EXPECT_TRUE((ValueBounds{0, 0, 3}).IsBetterFor(ValueBounds{0, 0, 4}, WHITE));
}

// At 16 units to a point, three points are 48. In the first case 160 and 150 lie 60 and 50 above
// 100, while 140 is only 40 above. In the last case the earlier step from 100 to 400 is 300, more
// than the 200 between 400 and 600.
TEST(SearchValueTest, BlunderJump)
{
    // Three calm steps before, then the value jumps by three points in both steps after.
    EXPECT_TRUE(IsBlunderJump(100, 160, 150, 100, 100, 100));
    EXPECT_FALSE(IsBlunderJump(100, 140, 150, 100, 100, 100)); // under three points
    EXPECT_FALSE(IsBlunderJump(400, 900, 600, 100, 100, 100)); // one step before dominates
}

class TerritoryTest : public ::testing::Test
{
protected:
    // TerritoryBalance reads the current size when none is passed, so the expected 81 below
    // depends on this 9.
    void SetUp() override { SetCurrentBoardSize(9); }
    void TearDown() override { SetCurrentBoardSize(0); }
};

TEST_F(TerritoryTest, Score)
{
    TerritorySets t(16 * 6); // six points of base
    for (int p : {1, 2, 3, 4})
        t.Set(0).Add(p);
    for (int p : {81, 82})
        t.Set(1).Add(p);
    // Set 0 adds a point per member and set 1 subtracts one, on top of the base: 6 + 4 - 2 = 8
    // points.
    EXPECT_EQ(t.Score(0, 0, 0, nullptr, false), (6 + 4 - 2) * SCORE_ONE);
    t.Set(3).Add(4); // left out of the count
    t.Set(2).Add(1); // weighted by w1
    // Point 4 is out and point 1 counts half, so 6 + 2 + 0.5 - 2 gives 6.5 points.
    EXPECT_EQ(t.Score(SCORE_ONE / 2, 0, 0, nullptr, false), 6 * SCORE_ONE + 2 * SCORE_ONE + SCORE_ONE / 2 - 2 * SCORE_ONE);
    t.Set(6).Add(100); // with restrict, set 3 counts only inside set 6: point 4 is back
    // Point 4 is not in set 6, so its exclusion lapses and the score rises by one point to 7.5.
    EXPECT_EQ(t.Score(SCORE_ONE / 2, 0, 0, nullptr, true), 6 * SCORE_ONE + 3 * SCORE_ONE + SCORE_ONE / 2 - 2 * SCORE_ONE);
    t.Set(11).Add(50);
    // The second argument is the weight for set 11, and taking the difference of two scores
    // isolates it from everything else.
    EXPECT_EQ(t.Score(0, SCORE_ONE, 0, nullptr, false) - t.Score(0, 0, 0, nullptr, false), SCORE_ONE);
    t.Set(15).Add(2);
    t.Set(4).Add(3);
    EXPECT_EQ(t.Score(0, 0, 0, nullptr, false) - t.Score(0, 0, 0, nullptr, false), 0);
    TerritorySets plain(0);
    plain.Set(0).Add(1);
    plain.Set(15).Add(1);
    plain.Set(4).Add(1);
    // One point can earn several amounts: a full point from set 0, and a quarter and a third for
    // also being in sets 15 and 4.
    EXPECT_EQ(plain.Score(0, 0, 0, nullptr, false), SCORE_ONE + SCORE_ONE / 4 + SCORE_THIRD);
    // Starting at -1 distinguishes a written zero from a variable that was never touched.
    int count = -1;
    plain.Score(0, 0, 0, &count, false);
    EXPECT_EQ(count, 0);
}

TEST_F(TerritoryTest, ComparisonsAndCopies)
{
    TerritorySets a(0), b(0);
    a.Set(0).Add(1);
    a.Set(0).Add(2);
    b.Set(0).Add(1);
    // Black's larger territory contains the smaller one, so a is no worse for Black, and the
    // comparison reverses for White.
    EXPECT_TRUE(a.IsNoWorseFor(b, BLACK));
    EXPECT_FALSE(b.IsNoWorseFor(a, BLACK));
    EXPECT_TRUE(b.IsNoWorseFor(a, WHITE));
    EXPECT_FALSE(a.SameEstimate(b));
    b.Set(0).Add(2);
    b.Set(7).Add(9); // not part of the estimate
    b.SetBase(5);
    // The estimate ignores both set 7 and the base, so b still equals a.
    EXPECT_TRUE(a.SameEstimate(b));
    PointSet settled;
    a.Set(2).Add(2);
    a.SettledPoints(settled);
    EXPECT_EQ(settled.Count(), 1);
    TerritorySets c(7);
    // A full copy, in contrast, carries over set 7 and replaces the base 7 with 5.
    c.SetFrom(b);
    EXPECT_EQ(c.Base(), 5);
    EXPECT_TRUE(c.Set(7).Contains(9));
    PointSet area;
    area.Add(2);
    area.Add(9);
    TerritorySets d(0);
    // The mask applies to set 0 and set 7 alike: within {2, 9}, point 2 arrives in the first and 9
    // in the second, while 1 stays out.
    d.MaskedAssign(b, area);
    EXPECT_TRUE(d.Set(0).Contains(2));
    EXPECT_FALSE(d.Set(0).Contains(1));
    EXPECT_TRUE(d.Set(7).Contains(9));
    // One point counts for Black, and the other 80 count against him: 1 - 80 = 2 * 1 - 81 = -79.
    EXPECT_EQ(a.TerritoryBalance(BLACK), (2 * 1 - 81) * SCORE_ONE);
    // The balance stays in Black's view for White too: White has no points, so the result is +81
    // rather than -81.
    EXPECT_EQ(a.TerritoryBalance(WHITE, 9), 81 * SCORE_ONE);
    EXPECT_EQ(a.ScoreAdjustment(0, 2, false), 2 * SCORE_ONE);
}

} // namespace
