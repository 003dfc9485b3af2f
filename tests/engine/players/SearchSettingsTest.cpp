// The per-level settings of the local search, word for word, with the default options and
// with the options that change them.
#include <gtest/gtest.h>

#include "TestOptions.h"
#include "engine/players/SearchSettings.h"

namespace {

constexpr int BasicTime = 10;

// A record as the level table gives it: own widths at depth 1, depth 2 and depths 3 to 9, the
// opponent's width at depth 1; the basic importance is BasicTime.
SearchSettings Expected(int depth, int top, int second, int deeper, int opponentTop, int flags)
{
    SearchSettings s;
    s.depth = depth;
    s.ownWidth[1] = top;
    s.ownWidth[2] = second;
    for (int d = 3; d <= SearchSettings::MAX_DEPTH; ++d)
        s.ownWidth[d] = deeper;
    s.opponentWidth[1] = opponentTop;
    s.basicImportance = BasicTime;
    s.modeFlags = flags;
    return s;
}

SearchSettings Level(int level)
{
    SearchSettings s;
    return GetSearchSettings(BasicTime, s, level);
}

class SearchSettingsTest : public ::testing::Test
{
protected:
    TestOptions options;
};

TEST_F(SearchSettingsTest, LevelsWithTheDefaultOptions)
{
    struct Case
    {
        int level;
        SearchSettings expected;
    };
    const Case cases[] = {
        {1, Expected(1, 24, 12, 12, 0, 18)},  {2, Expected(1, 24, 12, 12, 0, 18)},
        {3, Expected(1, 24, 12, 12, 0, 18)},  {4, Expected(1, 24, 12, 12, 0, 18)},
        {5, Expected(3, 24, 12, 6, 0, 18)},   {6, Expected(3, 24, 12, 6, 0, 27)},
        {7, Expected(3, 26, 12, 6, 0, 27)},   {8, Expected(3, 26, 12, 6, 0, 27)},
        {9, Expected(3, 24, 12, 12, 0, 18)},  {10, Expected(3, 24, 12, 12, 0, 27)},
        {11, Expected(3, 28, 12, 6, 0, 1)},   {12, Expected(3, 28, 12, 12, 0, 27)},
        {13, Expected(3, 28, 12, 12, 0, 25)}, {14, Expected(5, 24, 12, 6, 0, 1)},
        {15, Expected(5, 24, 12, 12, 0, 1)},  {16, Expected(5, 24, 12, 12, 0, 25)},
        // Above 16: the level three below, two plies deeper.
        {17, Expected(7, 24, 12, 6, 0, 1)},   {19, Expected(7, 24, 12, 12, 0, 25)},
        {20, Expected(9, 24, 12, 6, 0, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Level(c.level), c.expected) << "level " << c.level;
}

TEST_F(SearchSettingsTest, LevelsOutsideTheTableAreClamped)
{
    EXPECT_EQ(Level(0), Level(1));
    EXPECT_EQ(Level(-5), Level(1));
    EXPECT_EQ(Level(MAX_SEARCH_LEVEL), Expected(9, 24, 12, 12, 0, 25));
    EXPECT_EQ(Level(1000), Level(MAX_SEARCH_LEVEL));
}

TEST_F(SearchSettingsTest, OptionsAreReadAtEveryCall)
{
    SetOption(Opt::GenTopLevel, 30);
    SetOption(Opt::GenOtherLevel, 7);
    // Halving takes 7 to 3 from depth 3 on; depth 2 keeps 7.
    EXPECT_EQ(Level(5), Expected(3, 30, 7, 3, 0, 18));
    EXPECT_EQ(Level(9), Expected(3, 30, 7, 7, 0, 18));

    SetOption(Opt::GenTopLevel, 24);
    SetOption(Opt::GenOtherLevel, 12);
    SetOption(Opt::GenOppTopLevel, 1);
    // Only levels 11 to 13 widen the opponent's top level; the levels above 16 come from 14 to 16.
    for (int level = 1; level <= MAX_SEARCH_LEVEL; ++level)
        EXPECT_EQ(Level(level).opponentWidth[1], level >= 11 && level <= 13 ? 2 : 0) << "level " << level;
}

}  // namespace
