/*
 * Checks how a search result is packed into one signed number and read back. The sign gives the
 * side, and the distance below 32000 gives the kind of result in steps of 256 plus the moves to
 * reach it. One table builds values and reads them back, a second feeds raw numbers at the band
 * edges to the readers, and the rest cover side changes, small helpers and display text.
 */
#include "engine/tactics/SearchValue.h"

#include <gtest/gtest.h>

namespace {

struct Construction
{
    int winner, moves, koCount;
    bool ladder, seki;
    SearchValue expected;
};

TEST(SearchValue, ConstructionPicksTheBandAndSide)
{
    // Each value is 32000 less a band offset and the moves, negated for winner 2. The offset is 0
    // for a plain win, 256 for seki, 512 for a ladder and 256 * (ko count + 2) for a ko: 32000 -
    // 768 - 5 = 31227.
    const Construction cases[] = {
        {1, 3, 0, false, false, 31997},
        {2, 3, 0, false, false, -31997},
        {1, 5, 1, true, true, 31227}, // the ko count wins over ladder and seki
        {2, 2, 0, true, false, -31486},
        {1, 2, 0, false, true, 31742},
        {1, 2, 0, true, true, 31486}, // ladder before seki
        {1, 1, 2, false, false, 30975},
        {2, 1, 3, false, false, -30719},
        {1, 1, 4, false, false, 30463}, // four ko threats read as undecided
        {1, 0, 0, false, false, 32000},
    };
    for (const Construction& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "winner " << c.winner << " moves " << c.moves << " ko " << c.koCount);
        SearchValue v = MakeSearchValue(c.winner, c.moves, c.koCount, c.ladder, c.seki);
        EXPECT_EQ(v, c.expected);
        // Four ko threats with one move give 30463, just under the lowest proven value, 30464, so
        // the readers are not checked there.
        if (IsProvenValue(v))
        {
            EXPECT_EQ(MovesToResult(v), c.moves);
            EXPECT_EQ(KoCount(v), c.koCount);
            EXPECT_EQ(IsGoodForBlack(v), c.winner == 1);
        }
    }
}

struct Band
{
    SearchValue v;
    bool proven, ko, ladder, seki;
    int koCount;
    int moves; // -1 for undecided values
};

TEST(SearchValue, BandTestsAndReadersOnTheBandEdges)
{
    // A number on an edge belongs to the band above it yet reads as 0 moves, while one more reads
    // as 255: 32000 - 31233 = 767 = 2 * 256 + 255.
    const Band cases[] = {
        {0, false, false, false, false, 0, -1},
        {30463, false, false, false, false, 0, -1},
        {-30463, false, false, false, false, 0, -1},
        {30464, true, true, false, false, 4, 0},
        {-30464, true, true, false, false, 4, 0},
        {30465, true, true, false, false, 3, 255},
        {31231, true, true, false, false, 1, 1},
        {31232, true, false, true, false, 1, 0}, // ko count 1 while not a ko value
        {31233, true, false, true, false, 0, 255},
        {-31487, true, false, true, false, 0, 1},
        {31488, true, false, false, true, 0, 0},
        {-31743, true, false, false, true, 0, 1},
        {31744, true, false, false, false, 0, 0},
        {31745, true, false, false, false, 0, 255},
        {32000, true, false, false, false, 0, 0},
        {-31997, true, false, false, false, 0, 3},
    };
    for (const Band& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "value " << c.v);
        EXPECT_EQ(IsProvenValue(c.v), c.proven);
        EXPECT_EQ(IsKoValue(c.v), c.ko);
        EXPECT_EQ(IsLadderValue(c.v), c.ladder);
        EXPECT_EQ(IsSekiValue(c.v), c.seki);
        EXPECT_EQ(KoCount(c.v), c.koCount);
        if (c.moves >= 0)
        {
            EXPECT_EQ(MovesToResult(c.v), c.moves);
        }
    }
}

TEST(SearchValue, ColourSideAndSmallVocabularies)
{
    // Colour 2 sees the value negated, so converting twice restores it.
    EXPECT_EQ(ValueForColour(31997, 1), 31997);
    EXPECT_EQ(ValueForColour(31997, 2), -31997);
    EXPECT_EQ(ValueForColour(ValueForColour(-120, 2), 2), -120);
    EXPECT_TRUE(IsGoodForBlack(0));
    EXPECT_FALSE(IsGoodForBlack(-1));

    // Levels outside 1 to 5 fall back to 1, not to the nearest bound.
    const int levels[][2] = {{-3, 1}, {0, 1}, {1, 1}, {3, 3}, {5, 5}, {6, 1}};
    for (const auto& level : levels)
        EXPECT_EQ(EffortLevel(level[0]), level[1]) << "level " << level[0];

    EXPECT_FALSE(IsShowingSearch(false, SHOW_ROOT_CANDIDATES | SHOW_SEQUENCE));
    EXPECT_TRUE(IsShowingSearch(true, SHOW_ROOT_CANDIDATES));
    EXPECT_TRUE(IsShowingSearch(true, SHOW_SEQUENCE | SHOW_TERRITORY));
    EXPECT_FALSE(IsShowingSearch(true, SHOW_TERRITORY));
}

TEST(SearchValue, TextsOfBuiltValues)
{
    struct Text
    {
        SearchValue v;
        const char16_t* text;
    };
    // A win in one move shows no move count.
    const Text cases[] = {
        {MakeSearchValue(1, 5, 1, true, true), u"B+(ko)(5 moves)"},
        {MakeSearchValue(2, 2, 0, true, false), u"W+(ladder)(2 moves)"},
        {MakeSearchValue(1, 2, 0, false, true), u"B+(seki)(2 moves)"},
        {MakeSearchValue(2, 3, 0, false, false), u"W+(3 moves)"},
        {MakeSearchValue(1, 1, 0, false, false), u"B+"},
        {INFINITE_VALUE, u"+8"},
    };
    for (const Text& c : cases)
    {
        WideString text;
        SearchValueToText(c.v, text);
        EXPECT_EQ(text, c.text) << "value " << c.v << " gave " << text;
    }
}

}
