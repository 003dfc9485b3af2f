// The quick-filter box filters once typing has paused, and takes the tab's text only when the
// user is not typing and the text really differs.

#include "app/QuickFilterState.h"
#include "tests/support/Utf8Text.h"
#include "foundation/NarrowString.h"

#include <gtest/gtest.h>

namespace {

TEST(QuickFilterStateTest, TypingFiltersOnceAfterThePauseThatFollowsTheLastKey)
{
    QuickFilterState box;
    WideString due;
    box.TextChanged(WideString(u"S"), 1000);
    box.TextChanged(WideString(u"Sh"), 1050);
    EXPECT_FALSE(box.TakeDue(1150, due));  // 100 ms after the last key
    box.TextChanged(WideString(u"Shu"), 1150);
    EXPECT_FALSE(box.TakeDue(1299, due));
    ASSERT_TRUE(box.TakeDue(1300, due));   // 150 ms after the last key
    EXPECT_EQ(U8(due), "Shu");
    EXPECT_FALSE(box.TakeDue(2000, due)) << "filtered once";

    // A change back to the text already seen waits for nothing; a clock that went back
    // counts as a pause.
    box.TextChanged(WideString(u"Shu"), 2100);
    EXPECT_FALSE(box.TakeDue(2400, due));
    box.TextChanged(WideString(u""), 5000);
    ASSERT_TRUE(box.TakeDue(10, due));
    EXPECT_EQ(U8(due), "");

    // Closing takes a waiting change without the pause.
    EXPECT_FALSE(box.TakePending(due));
    box.TextChanged(WideString(u"Go"), 6000);
    ASSERT_TRUE(box.TakePending(due));
    EXPECT_EQ(U8(due), "Go");
    EXPECT_FALSE(box.TakeDue(7000, due));
}

TEST(QuickFilterStateTest, TheTabsTextReplacesTheBoxOnlyWhenItDiffersAndNobodyTypes)
{
    QuickFilterState box;
    EXPECT_TRUE(box.SetText(WideString(u"Genan")));
    EXPECT_EQ(U8(box.Text()), "Genan");
    EXPECT_FALSE(box.SetText(WideString(u"  Genan ")));  // the same text with blanks
    EXPECT_EQ(U8(box.Text()), "Genan");

    // While a change waits the user's text stays.
    box.TextChanged(WideString(u"Genan I"), 100);
    EXPECT_FALSE(box.SetText(WideString(u"Other")));
    EXPECT_EQ(U8(box.Text()), "Genan I");
    WideString due;
    ASSERT_TRUE(box.TakeDue(300, due));
    EXPECT_TRUE(box.SetText(WideString()));
    EXPECT_EQ(U8(box.Text()), "");
    // Shown by the program, the text is not a change of the user's.
    EXPECT_FALSE(box.TakeDue(1000, due));
}

} // namespace
