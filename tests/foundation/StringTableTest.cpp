/*
 * Checks the lookup of built-in texts by id: sample texts spelled out in full, escapes, ids that
 * have no text, and the bytes of each text found between 1 and 5999. The tests call
 * FindStringTableText directly and share no state, so they can run in any order. A null result
 * stands for an id without a text.
 */
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Texts that other parts of the program (and their tests) look up by id.
TEST(StringTableTest, WellKnownIdsResolve)
{
    struct Case
    {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {128, "Mivorel"},
        {501, "The current board position has blocks with zero liberties. Please try again "
              "after changing the board position."},
        {540, "Please enter a valid value (from ^ to ^)."},
        {541, "Sorry, Mivorel requires Windows XP or later."},
        {547, "That player is currently not accepting matches."},
        {3012, "<Your Name>"},
        {3031, "game"},
        {3032, "games"},
        {3064, "Pass"},
        {3069, " at "},  // the blanks belong to the text
        {229, "Diagram Settings"},
        {3071, "FF[3] Backwards Compatible"},
        {3558, "English"},
        {3576, "Chinese (Traditional)"},
        {4073, "Delete Move"},
        {4917, "Exit (X)"},
        {4171, "Delete Labels && Marks"},
    };
    for (const Case& c : cases)
    {
        const char* text = FindStringTableText(c.id);
        ASSERT_NE(text, nullptr) << c.id;
        EXPECT_STREQ(text, c.text) << c.id;
    }
}

TEST(StringTableTest, EscapesBecomeCharacters)
{
    const char* text = FindStringTableText(529);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "The following file could not be read:\n\n^");
}

TEST(StringTableTest, UnknownIdsGiveNull)
{
    // 0 and 6000 lie just outside the range of ids, while 499 and 5999 lie inside it but have no
    // text.
    for (int id : {-1, 0, 1, 499, 5999, 6000, 1 << 30})
        EXPECT_EQ(FindStringTableText(id), nullptr) << id;
}

TEST(StringTableTest, TextsAreValidUtf8)
{
    // No stray control characters besides line breaks and tabs, no broken sequences.
    int checked = 0;
    for (int id = 1; id < 6000; ++id)
    {
        const char* text = FindStringTableText(id);
        if (!text)
            continue;
        ++checked;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        {
            if (*p < 0x20)
            {
                EXPECT_TRUE(*p == '\n' || *p == '\t') << id;
            }
            if (*p >= 0x80)
            {
                // The lead byte tells how many bytes follow: 0xE5 is below 0xF0 but not below
                // 0xE0, so two. A continuation byte in this place, such as 0x9B, gives -1 and
                // fails.
                int follow = *p >= 0xF0 ? 3 : *p >= 0xE0 ? 2 : *p >= 0xC0 ? 1 : -1;
                ASSERT_GE(follow, 1) << id;
                // A text cut off inside a sequence fails on its terminating zero, so p never runs
                // past the end.
                for (int k = 0; k < follow; ++k)
                    ASSERT_EQ(*++p & 0xC0, 0x80) << id;
            }
        }
    }
    // Without this the test would pass on an empty table.
    EXPECT_GT(checked, 1000);
}

} // namespace
