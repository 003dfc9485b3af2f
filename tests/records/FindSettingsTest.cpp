// Find settings kept in the options, and the marker table.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/Options.h"
#include "records/FindSettings.h"

namespace {

// Gives the find options a known value and restores them afterwards.
class FindSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // FindString lies inside this number range but holds text, so the loop skips it and it is
        // saved through the string accessor instead.
        for (int n = Opt::FindPropID; n <= Opt::FindWrongMove; ++n)
            if (n != Opt::FindString)
                m_saved.push_back(GetOption(n));
        m_text = GetStringOption(Opt::FindString);
    }
    void TearDown() override
    {
        // Must walk the same range with the same skip as SetUp, because m_saved holds bare values
        // without their option numbers: the i-th value belongs to the i-th option visited.
        size_t i = 0;
        for (int n = Opt::FindPropID; n <= Opt::FindWrongMove; ++n)
            if (n != Opt::FindString)
                SetOption(n, m_saved[i++]);
        SetStringOption(Opt::FindString, m_text);
    }

    std::vector<int> m_saved;
    WideString m_text;
};

TEST_F(FindSettingsTest, WrongAndRightMoveMarksAreAddedOnce)
{
    SetStringOption(Opt::FindString, u"abc");
    SetOption(Opt::FindWrongMove, 1);
    SetOption(Opt::FindRightMove, 0);
    FindSettings settings;
    settings.Load();
    EXPECT_TRUE(settings.text == u"abc~");
    // A second round through the options must not add the mark again, which would give "abc~~".
    settings.Save();
    settings.Load();
    EXPECT_TRUE(settings.text == u"abc~");

    // Only the mark that is still absent is added, behind the one already there.
    SetOption(Opt::FindRightMove, 1);
    settings.Load();
    EXPECT_TRUE(settings.text == u"abc~$");
}

TEST_F(FindSettingsTest, SettingsAndScopeSurviveSaveAndLoad)
{
    FindSettings settings;
    settings.propertyNumber = FindSettings::FindBlunders;
    settings.text = u"joseki";
    settings.caseSensitive = 1;
    settings.matchEmphasis = 1;
    settings.findDouble = 0;
    settings.moveAnnotationNext = 0;
    settings.Save();
    // A second object starts without the values set above, so what it holds after Load came from
    // the options.
    FindSettings loaded;
    loaded.Load();
    // The literal pins the number behind FindBlunders, so renumbering that constant fails here.
    EXPECT_EQ(loaded.propertyNumber, 154);
    EXPECT_TRUE(loaded.text == u"joseki");
    EXPECT_EQ(loaded.caseSensitive, 1);
    EXPECT_EQ(loaded.matchEmphasis, 1);
    EXPECT_EQ(loaded.findDouble, 0);
    EXPECT_EQ(loaded.moveAnnotationNext, 0);

    SearchScope scope;
    EXPECT_EQ(scope.allGames, 1);
    EXPECT_EQ(scope.lastMove, 100);
    scope.mainLineOnly = 1;
    scope.variationsFirst = 1;
    scope.allGames = 0;
    scope.moveRangeOn = 1;
    scope.firstMove = 20;
    scope.lastMove = 80;
    scope.Save();
    // Reading the options directly ties each field to its own option; a Save and Load that mixed
    // up two options in the same way would still pass the round trip below.
    EXPECT_EQ(GetOption(Opt::FindOnMainLine), 1);
    EXPECT_EQ(GetOption(Opt::FindBranchFirst), 1);
    EXPECT_EQ(GetOption(Opt::FindToNumber), 80);
    SearchScope back;
    back.Load();
    EXPECT_EQ(back.mainLineOnly, 1);
    EXPECT_EQ(back.variationsOnly, 0);
    EXPECT_EQ(back.allGames, 0);
    EXPECT_EQ(back.moveRangeOn, 1);
    EXPECT_EQ(back.firstMove, 20);
    EXPECT_EQ(back.lastMove, 80);
}

TEST(MarkerTableTest, SettingMarksTheSlotAndTheOneBefore)
{
    MarkerTable table;
    table.Reset();
    EXPECT_EQ(table.At(499).changed, 1);
    // Reset leaves slots marked as changed; the flags are lowered so that the checks below see
    // only what Set and Clear raise.
    for (int slot = 0; slot < MarkerTable::Slots; ++slot)
        table.SetChanged(slot, false);

    table.Set(0, 5);
    EXPECT_EQ(table.At(0).changed, 1);
    table.SetChanged(0, false);
    table.Set(0, 5);  // the same value: no change
    EXPECT_EQ(table.At(0).changed, 0);

    // The first pass fills an unset slot, the second replaces 5 by 6; both must mark slots 10 and
    // 9 but leave 11 alone.
    for (int value : {5, 6})
    {
        table.Set(10, value);
        EXPECT_EQ(table.At(10).changed, 1);
        EXPECT_EQ(table.At(9).changed, 1);
        EXPECT_EQ(table.At(11).changed, 0);
        table.SetChanged(10, false);
        table.SetChanged(9, false);
    }
    EXPECT_EQ(table.At(10).value, 6);

    table.Set(500, 1);  // outside: ignored
    table.Set(-1, 1);
    table.Clear(10);
    EXPECT_EQ(table.At(10).set, 0);
    // Clearing a set slot marks the one before it too, as Set does.
    EXPECT_EQ(table.At(9).changed, 1);
    table.SetChanged(9, false);
    table.Clear(10);  // not set: nothing
    EXPECT_EQ(table.At(9).changed, 0);

    table.count = 3;
    table.ClearAll();
    // Slot 0 still held the 5 from above, so this shows that a filled slot was emptied.
    EXPECT_EQ(table.At(0).set, 0);
    EXPECT_EQ(table.count, 0);
}

} // namespace
