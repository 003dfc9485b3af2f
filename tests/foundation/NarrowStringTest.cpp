#include "foundation/NarrowString.h"

#include <gtest/gtest.h>

// The shared operations over bytes: bytes of 0x80 and above must behave as unsigned units
// that are no letters, digits or blanks.
TEST(NarrowString, HighBytesAreUnsignedAndNeverLetters)
{
    NarrowString high("\xC3\xA9");
    EXPECT_EQ(high.Compare(NarrowString("z")), 1);
    EXPECT_EQ(NarrowString("z").Compare(high), -1);
    EXPECT_EQ(high.CompareNoCase(NarrowString("Z")), 1);
    EXPECT_EQ(NarrowString("a\xE9 b").CountTokens(), 2);
    EXPECT_FALSE(NarrowString("\xA0").IsBlank());

    NarrowString upper("ab\xE9z");
    upper.MakeUpper();
    EXPECT_EQ(upper, "AB\xE9Z");

    int pos = 0;
    NarrowString token;
    EXPECT_TRUE(NarrowString("\xE9\xE9key\xE9").ReadToken(pos, token));
    EXPECT_EQ(token, "key");
}

TEST(NarrowString, KeysAndNumbers)
{
    NarrowString key("Software");
    key += '\\';
    key += "Brackwin";
    key.AppendInt(-12);
    key.AppendHexByte(0x0F);
    key.AppendDouble(0.5, 2);
    EXPECT_EQ(key, "Software\\Brackwin-120F0.50");
    EXPECT_EQ(key.Length(), 26);
    EXPECT_EQ(key.Capacity(), 36);  // grew once, at the 18th byte

    EXPECT_EQ(key.FindAnyOf("\\-"), 8);
    EXPECT_EQ(key.ReplaceAll("Brackwin", "B"), 1);
    EXPECT_EQ(key, "Software\\B-120F0.50");
    EXPECT_EQ(NarrowString("  -7,").ParseInt(), -7);
}
