/*
 * Tests the UTF-16 string class, from its storage up to the things built on it: comparing,
 * searching, editing, parsing, formatting, texts loaded by id, menu labels and code pages. Many
 * tests run a table of cases through one method and put the input into the failure output with
 * SCOPED_TRACE. Capacities are checked as exact numbers, so a change to the inline buffer or to
 * the growth steps shows here first. The only global state is the translation lookup, which
 * LookupGuard sets and takes back.
 */
#include "foundation/NarrowString.h"
#include "foundation/WideString.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

namespace
{

// Appends unit by unit, so the text passes through the growth steps and can end with spare
// capacity. A test that needs a known capacity makes an exact copy first.
WideString Repeat(char16_t unit, int n)
{
    WideString s;
    for (int i = 0; i < n; ++i)
        s += unit;
    return s;
}

} // namespace

// --- Storage

TEST(WideStringStorage, InlineBufferHoldsSeventeenUnitsAndTheEighteenthMovesToTheHeap)
{
    WideString s;
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(s.Capacity(), 17);
    // Reading at the length is allowed and gives the terminating zero, in an empty string too.
    EXPECT_EQ(s[0], 0);

    const char16_t* inlineBuffer = s.Data();
    for (int i = 0; i < 17; ++i)
        s += char16_t(u'a' + i);
    EXPECT_EQ(s.Capacity(), 17);
    EXPECT_EQ(s.Data(), inlineBuffer);
    EXPECT_EQ(s, u"abcdefghijklmnopq");

    s += u'r';
    EXPECT_EQ(s.Length(), 18);
    // Growing reserves twice the length needed: 18 + 18 = 36.
    EXPECT_EQ(s.Capacity(), 36);
    EXPECT_NE(s.Data(), inlineBuffer);
    EXPECT_EQ(s, u"abcdefghijklmnopqr");
    EXPECT_EQ(s[18], 0);
}

TEST(WideStringStorage, GrowthDoublesUpTo5000UnitsThenAddsFiveThousand)
{
    WideString s = Repeat(u'x', 6000);
    // Setting a text of known length reserves exactly that much.
    WideString exact(s.Data(), 6000);
    EXPECT_EQ(exact.Capacity(), 6000);
    exact += u'y';
    // Past 5000 units the reserve is a fixed 5000 on top of the length needed: 6001 + 5000 =
    // 11001. Doubling would have given 12002.
    EXPECT_EQ(exact.Capacity(), 11001);
    EXPECT_EQ(exact.Length(), 6001);
    EXPECT_EQ(exact[6000], u'y');

    WideString small(u"0123456789");
    small += u"0123456789";  // 20 units: 20 + 20
    EXPECT_EQ(small.Capacity(), 40);
}

TEST(WideStringStorage, CopiesHaveExactCapacityOrTheInlineBuffer)
{
    WideString longText = Repeat(u'z', 30);
    longText += u'z';  // capacity now larger than the length
    WideString copy(longText);
    // The copy takes the length of 31 as its capacity, not the spare room of its source. Texts of
    // up to 17 units stay in the inline buffer.
    EXPECT_EQ(copy.Capacity(), 31);
    EXPECT_EQ(copy, longText);
    EXPECT_NE(copy.Data(), longText.Data());

    WideString shortText(u"short");
    WideString shortCopy;
    shortCopy = shortText;
    EXPECT_EQ(shortCopy.Capacity(), 17);
    EXPECT_EQ(shortCopy, u"short");
}

TEST(WideStringStorage, SwapExchangesInlineAndHeapTexts)
{
    WideString a(u"inline");
    WideString b = Repeat(u'h', 40);
    a.Swap(b);
    EXPECT_EQ(a, Repeat(u'h', 40));
    EXPECT_EQ(b, u"inline");
    // Changing one must not show in the other: each inline text lives in its own object.
    b.SetAt(0, u'I');
    EXPECT_EQ(b, u"Inline");
    EXPECT_EQ(a.Length(), 40);

    WideString c(u"one"), d(u"two");
    c.Swap(d);
    // A swap that exchanged mere pointers to the inline buffers would make this append write into
    // the other object.
    c += u'!';
    EXPECT_EQ(c, u"two!");
    EXPECT_EQ(d, u"one");
}

TEST(WideStringStorage, ClearKeepsTheBufferAndShrinkingFreesIt)
{
    WideString s = Repeat(u'q', 50);
    int capacity = s.Capacity();
    s.Clear();
    EXPECT_EQ(s.Length(), 0);
    // Clear keeps the heap buffer for the next text. ClearAndShrink, and Assign with a null or
    // empty text, go back to the inline buffer with its 17 units.
    EXPECT_EQ(s.Capacity(), capacity);
    EXPECT_EQ(s, u"");

    s = Repeat(u'q', 50);
    s.ClearAndShrink();
    EXPECT_EQ(s.Capacity(), 17);

    s = Repeat(u'q', 50);
    s.Assign(nullptr);
    EXPECT_EQ(s.Capacity(), 17);
    EXPECT_TRUE(s.IsEmpty());

    s = Repeat(u'q', 50);
    s.Assign(u"");
    EXPECT_EQ(s.Capacity(), 17);
}

TEST(WideStringStorage, AppendingAndInsertingItsOwnTextSurvivesGrowth)
{
    WideString s = Repeat(u'a', 17);
    s += s;  // the source lives in the buffer that growing replaces
    EXPECT_EQ(s, Repeat(u'a', 34));

    WideString t(u"abc");
    // Nothing grows here, but the source is shifted by the insertion itself: "a" + "abc" + "bc".
    // Copying from it after the shift would give wrong units.
    t.Insert(1, t.Data());
    EXPECT_EQ(t, u"aabcbc");

    WideString u(u"x^y");
    // ReplaceAt puts the text in place of a single unit: "x" + "x^y" + "y".
    u.ReplaceAt(1, u.Data());
    EXPECT_EQ(u, u"xx^yy");
}

TEST(WideStringStorage, OverLongTextsStayWhole)
{
    WideString s;
    for (int i = 0; i < 100000; ++i)
        s += char16_t(u'a' + i % 26);
    EXPECT_EQ(s.Length(), 100000);
    EXPECT_EQ(s[99999], u'a' + 99999 % 26);
    EXPECT_EQ(s[100000], 0);

    // The letter "a" stands at 0, 26, 52 and so on up to 99996, which makes 3847 places, and each
    // replacement adds three units.
    EXPECT_EQ(s.ReplaceAll(u"a", u"AAAA"), 3847);
    EXPECT_EQ(s.Length(), 100000 + 3 * 3847);

    WideString number;
    number.AppendDouble(1e300, 5);
    // 301 digits before the point, the point and five decimals: a number far longer than a small
    // fixed buffer would hold.
    EXPECT_EQ(number.Length(), 301 + 1 + 5);
    EXPECT_TRUE(number.EndsWith(u".00000"));
}

TEST(WideStringStorage, DirectWritesAndCopiesOut)
{
    WideString s(u"hello world");
    // Writing a zero ends the text there, and the length follows at once.
    s.SetAt(5, 0);
    EXPECT_EQ(s, u"hello");
    s.SetAt(40, u'x');  // out of range: ignored
    EXPECT_EQ(s, u"hello");

    // Writing through Buffer bypasses the stored length, so SyncLength has to find the new end
    // before the string is used again.
    s.Buffer()[2] = 0;
    s.SyncLength();
    EXPECT_EQ(s, u"he");

    char16_t units[4];
    // The size includes the terminating zero, so four units have room for three letters.
    WideString(u"abcdef").CopyTo(units, 4);
    EXPECT_EQ(std::u16string(units), u"abc");

    char bytes[8];
    // Keeps only the low byte of each unit: U+0142 becomes 0x42, which is "B".
    WideString(u"A\u0142B").CopyLowBytes(bytes, 8);
    EXPECT_EQ(std::string(bytes), "A\x42" "B");

    WideString latin;
    // The limit of 20 is more than the literal has, so reading must stop at the zero byte. Each
    // byte becomes the unit of the same value, as in Latin-1.
    latin.AssignBytes("caf\xE9\0ignored", 20);
    EXPECT_EQ(latin, u"caf\u00E9");
    EXPECT_FALSE(latin.HasNonLatin1Chars());
    EXPECT_TRUE(WideString(u"\u0142").HasNonLatin1Chars());

    WideString upTo;
    // The number is an upper limit: a shorter text ends at its own zero, as the next call shows.
    upTo.AssignUpTo(u"abcdef", 3);
    EXPECT_EQ(upTo, u"abc");
    upTo.AssignUpTo(u"ab", 10);
    EXPECT_EQ(upTo, u"ab");
}

// --- Comparison

TEST(WideStringCompare, OrdersByUnitsWithTheEmptyStringFirst)
{
    struct Case
    {
        const char16_t* a;
        const char16_t* b;
        int compare;
        int compareNoCase;
        bool equalsNoCase;
    };
    // "apple" comes after "Banana" by unit value, 0x61 against 0x42, but before it once both are
    // upper-cased.
    const Case cases[] = {
        {u"", u"a", -1, -1, false},
        {u"a", u"", 1, 1, false},
        {u"", u"", 0, 0, true},
        {u"apple", u"Banana", 1, -1, false},
        {u"b", u"B", 1, 0, true},
        {u"a_", u"aZ", 1, 1, false},  // '_' sorts after 'Z' once upper-cased
        {u"abc", u"abd", -1, -1, false},
        {u"ab", u"abc", -1, -1, false},
        {u"\u00E9", u"z", 1, 1, false},  // unsigned units, no case folding beyond ASCII
        {u"\u00E9", u"\u00C9", 1, 1, false},
        {u"Same", u"sAME", -1, 0, true},
    };
    for (const Case& c : cases)
    {
        WideString a(c.a), b(c.b);
        SCOPED_TRACE(a);
        SCOPED_TRACE(b);
        EXPECT_EQ(a.Compare(b), c.compare);
        EXPECT_EQ(a.CompareNoCase(b), c.compareNoCase);
        EXPECT_EQ(a.EqualsNoCase(b), c.equalsNoCase);
        EXPECT_EQ(a == b, c.compare == 0);
    }
}

TEST(WideStringCompare, NullTextEqualsOnlyTheEmptyString)
{
    // A null text is treated as an empty one and not read.
    EXPECT_TRUE(WideString() == static_cast<const char16_t*>(nullptr));
    EXPECT_FALSE(WideString(u"a") == static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(WideString(u"abc") != u"ab");
    EXPECT_TRUE(WideString(u"ab") != u"abc");
}

TEST(WideStringCompare, StartsEndsContainsWithAndWithoutCase)
{
    struct Case
    {
        const char16_t* s;
        const char16_t* text;
        bool caseSensitive;
        bool starts, ends, contains;
    };
    // In a string with text, an empty search text starts, ends and is contained. In an empty
    // string only EndsWith accepts it, and a null text too passes EndsWith alone.
    const Case cases[] = {
        {u"Hello World", u"Hello", true, true, false, true},
        {u"Hello World", u"hello", true, false, false, false},
        {u"Hello World", u"hello", false, true, false, true},
        {u"Hello World", u"WORLD", false, false, true, true},
        {u"Hello World", u"o W", true, false, false, true},
        {u"Hello World", u"", true, true, true, true},
        {u"Hi", u"Hi there", true, false, false, false},
        {u"", u"", true, false, true, false},
        {u"", u"x", true, false, false, false},
        {u"abc", nullptr, true, false, true, false},
    };
    for (const Case& c : cases)
    {
        WideString s(c.s);
        SCOPED_TRACE(s);
        SCOPED_TRACE(c.text ? WideString(c.text) : WideString(u"(null)"));
        EXPECT_EQ(s.StartsWith(c.text, c.caseSensitive), c.starts);
        EXPECT_EQ(s.EndsWith(c.text, c.caseSensitive), c.ends);
        EXPECT_EQ(s.Contains(c.text, c.caseSensitive), c.contains);
    }
}

TEST(WideStringCompare, BlanksAndTokens)
{
    EXPECT_TRUE(WideString().IsBlank());
    EXPECT_TRUE(WideString(u" \t\v\f").IsBlank());
    // Line breaks are not blank here, although the trimming methods remove them.
    EXPECT_FALSE(WideString(u" \r\n").IsBlank());
    EXPECT_EQ(WideString(u"  B[dd] ;W+5 *x?y ").CountTokens(), 5);  // B dd W+5 *x y
    EXPECT_EQ(WideString(u"").CountTokens(), 0);
}

// --- Searching

TEST(WideStringSearch, FindAndSkipPast)
{
    WideString s(u"one, two, three");
    EXPECT_EQ(s.Find(u"two"), 5);
    EXPECT_EQ(s.Find(u"four"), -1);
    EXPECT_EQ(s.Find(static_cast<const char16_t*>(nullptr)), -1);
    EXPECT_EQ(s.Find(u','), 3);
    EXPECT_EQ(s.ReverseFind(u','), 8);
    EXPECT_EQ(s.ReverseFind(u'x'), -1);
    EXPECT_EQ(WideString().Find(u"a"), -1);
    EXPECT_EQ(WideString().Find(u'a'), -1);
    // Gives the first place where any of the units occurs: "w" at 6 comes before the first "r".
    EXPECT_EQ(s.FindAnyOf(u"wr"), 6);
    EXPECT_EQ(s.FindAnyOf(u"xyz"), -1);

    int pos = 0;
    EXPECT_TRUE(s.SkipPast(pos, u','));
    EXPECT_EQ(pos, 4);
    EXPECT_TRUE(s.SkipPast(pos, u','));
    EXPECT_EQ(pos, 9);
    // A failed search moves pos to the end of the string, so a loop over fields comes to its end.
    EXPECT_FALSE(s.SkipPast(pos, u','));
    EXPECT_EQ(pos, s.Length());

    pos = 0;
    EXPECT_TRUE(s.SkipPast(pos, u"two"));
    EXPECT_EQ(pos, 8);
    EXPECT_FALSE(s.SkipPast(pos, u"two"));
    EXPECT_EQ(pos, s.Length());

    // With an empty string or a null text there is no search at all, and pos stays where it was.
    pos = 3;
    EXPECT_FALSE(WideString().SkipPast(pos, u"a"));
    EXPECT_EQ(pos, 3);
    EXPECT_FALSE(s.SkipPast(pos, static_cast<const char16_t*>(nullptr)));
    EXPECT_EQ(pos, 3);
}

// --- Editing

TEST(WideStringEdit, InsertDeleteAndRemoveClampTheirArguments)
{
    // Positions outside the text are clamped to its ends: -5 inserts at the front and 99 at the
    // back.
    WideString s(u"abc");
    s.Insert(-5, u'<');
    s.Insert(99, u'>');
    s.Insert(2, u"--");
    EXPECT_EQ(s, u"<a--bc>");

    // Delete returns the new length and clamps its range: from -3 it removes two units at 0, which
    // leaves 5 of 7. A count beyond the end removes what is there.
    EXPECT_EQ(s.Delete(-3, 2), 5);  // from 0
    EXPECT_EQ(s, u"--bc>");
    EXPECT_EQ(s.Delete(3, 100), 3);
    EXPECT_EQ(s, u"--b");
    EXPECT_EQ(s.Delete(1, 0), 3);
    EXPECT_EQ(s.Delete(10, 1), 3);

    // DeleteFront does not clamp: with 0, or with more units than the three present, it returns
    // false and leaves the text alone.
    EXPECT_FALSE(s.DeleteFront(0));
    EXPECT_FALSE(s.DeleteFront(4));
    EXPECT_TRUE(s.DeleteFront(2));
    EXPECT_EQ(s, u"b");

    WideString path(u"dir/");
    EXPECT_TRUE(path.RemoveLast(u'/'));
    EXPECT_FALSE(path.RemoveLast(u'/'));
    EXPECT_EQ(path, u"dir");

    WideString text(u"a-b-c-");
    EXPECT_EQ(text.Remove(u'-'), 3);
    EXPECT_EQ(text, u"abc");
    EXPECT_EQ(text.Replace(u'b', u'B'), 1);
    // Replacing a unit by itself changes nothing and counts as no replacement.
    EXPECT_EQ(text.Replace(u'a', u'a'), 0);
    EXPECT_EQ(text, u"aBc");
}

TEST(WideStringEdit, ReplaceAllNeverReplacesInsideAReplacement)
{
    struct Case
    {
        const char16_t* s;
        const char16_t* text;
        const char16_t* by;
        int count;
        const char16_t* result;
    };
    // The search goes on behind each replacement. Otherwise "a" by "aa" would never end, and "aaa"
    // with "aa" by "b" leaves the last "a" unpaired: "ba". An empty search text matches nothing.
    const Case cases[] = {
        {u"aXa", u"a", u"aa", 2, u"aaXaa"},
        {u"aaa", u"aa", u"b", 1, u"ba"},
        {u"a, b, c", u", ", u"", 2, u"abc"},
        {u"abc", u"", u"x", 0, u"abc"},
        {u"abc", u"d", u"x", 0, u"abc"},
        {u"", u"a", u"b", 0, u""},
    };
    for (const Case& c : cases)
    {
        WideString s(c.s);
        SCOPED_TRACE(s);
        EXPECT_EQ(s.ReplaceAll(c.text, c.by), c.count);
        EXPECT_EQ(s, c.result);
    }
}

TEST(WideStringEdit, ReservedCharsTrimmingAndSubStrings)
{
    WideString name(u"a\"*+,/:;<=>?[\\]^|b.sgf");
    // Each reserved character becomes one underscore, so the length stays the same. The result
    // tells whether anything was replaced, hence false on the second call.
    EXPECT_TRUE(name.ReplaceReservedChars());
    EXPECT_EQ(name, u"a________________b.sgf");
    EXPECT_FALSE(name.ReplaceReservedChars());

    WideString s(u" \t\r\nmiddle \n\r\v");
    s.TrimRight();
    EXPECT_EQ(s, u" \t\r\nmiddle");
    s.TrimLeft();
    EXPECT_EQ(s, u"middle");

    WideString blank = Repeat(u' ', 30);
    blank.TrimLeft();
    EXPECT_EQ(blank.Length(), 0);
    // Trimming everything away also releases the heap buffer that the 30 blanks needed.
    EXPECT_EQ(blank.Capacity(), 17);

    WideString numbered(u"Game 123");
    numbered.TrimTrailingDigits();
    EXPECT_EQ(numbered, u"Game ");

    WideString upper(u"mixed Case \u00e9");
    upper.MakeUpper();
    // Only ASCII letters change case.
    EXPECT_EQ(upper, u"MIXED CASE \u00e9");

    WideString text(u"0123456789"), out(u"keep");
    // Both positions are included, so 2 to 4 gives three units. A last position just before the
    // first gives an empty text and still succeeds.
    EXPECT_TRUE(text.SubString(2, 4, out));
    EXPECT_EQ(out, u"234");
    EXPECT_TRUE(text.SubString(5, 4, out));
    EXPECT_EQ(out, u"");
    out = u"keep";
    // 10 is the length and therefore no valid last position. On failure the output keeps its old
    // text.
    EXPECT_FALSE(text.SubString(-1, 3, out));
    EXPECT_FALSE(text.SubString(3, 10, out));
    EXPECT_EQ(out, u"keep");
}

TEST(WideStringEdit, TakeFieldCutsTabSeparatedRecords)
{
    WideString record(u"name\tpath\targs");
    WideString field;
    // Cuts the field and its separator off the front of the record. Without a separator nothing
    // changes and the result is false, so the last field is what remains in the record.
    EXPECT_TRUE(record.TakeField(u'\t', field));
    EXPECT_EQ(field, u"name");
    EXPECT_EQ(record, u"path\targs");
    EXPECT_TRUE(record.TakeField(u'\t'));
    EXPECT_EQ(record, u"args");
    EXPECT_FALSE(record.TakeField(u'\t', field));
    EXPECT_EQ(record, u"args");
    EXPECT_EQ(field, u"name");

    WideString leading(u"\tx");
    EXPECT_TRUE(leading.TakeField(u'\t', field));
    EXPECT_EQ(field, u"");
    EXPECT_EQ(leading, u"x");
}

TEST(WideStringEdit, IncrementNumber)
{
    struct Case
    {
        const char16_t* before;
        bool found;
        const char16_t* after;
    };
    // Takes the first run of two to five digits that has a unit before it, and keeps its width: 09
    // becomes 10. A carry spills into that unit, so "A99" becomes "100". "A1" is too short,
    // "A123456" too long, and the 12 in "12 x" has nothing before it. A run that is too long is
    // passed over, and the search goes on to B07.
    const Case cases[] = {
        {u"Game A09", true, u"Game A10"},
        {u"A99", true, u"100"},
        {u"A123456", false, u"A123456"},
        {u"A12345", true, u"A12346"},
        {u"A123456 B07", true, u"A123456 B08"},
        {u"A1", false, u"A1"},
        {u"12 x", false, u"12 x"},
        {u"x005y", true, u"x006y"},
    };
    for (const Case& c : cases)
    {
        WideString s(c.before);
        SCOPED_TRACE(s);
        EXPECT_EQ(s.IncrementNumber(), c.found);
        EXPECT_EQ(s, c.after);
    }
}

// --- Parsing

TEST(WideStringParse, IntegersAndDecimals)
{
    struct IntCase
    {
        const char16_t* text;
        int start;
        int value;
        int end;
        bool digits;
    };
    // A lone sign is consumed, so pos ends at 1, but it counts as no number. 4294967297 is 2 to
    // the power of 32 plus 1 and wraps to 1.
    const IntCase ints[] = {
        {u"  -42x", 0, -42, 5, true},
        {u"x", 0, 0, 0, false},
        {u"12 34", 2, 34, 5, true},
        {u"\t7", 0, 7, 2, true},
        {u"4294967297", 0, 1, 10, true},  // 32-bit wrap-around
        {u"-", 0, 0, 1, false},
        {u"5", 9, 0, 1, false},  // a position past the end is clamped
    };
    for (const IntCase& c : ints)
    {
        WideString s(c.text);
        SCOPED_TRACE(s);
        int pos = c.start;
        EXPECT_EQ(s.ParseInt(pos), c.value);
        EXPECT_EQ(pos, c.end);
        pos = c.start;
        // Starts at -1 to show that ReadInt sets the value to 0 when there are no digits. Only its
        // result tells that 0 from a real one.
        int out = -1;
        EXPECT_EQ(s.ReadInt(pos, out), c.digits);
        EXPECT_EQ(out, c.value);
    }
    EXPECT_EQ(WideString(u" 17").ParseInt(), 17);

    struct DoubleCase
    {
        const char16_t* text;
        double value;
        int end;
    };
    // Exponents and decimal commas are not understood: "1e5" stops at the "e" and "6,5" at the
    // comma, both at position 1.
    const DoubleCase doubles[] = {
        {u"3.25", 3.25, 4},
        {u"1e5", 1, 1},
        {u"-0.5x", -0.5, 4},
        {u"6,5", 6, 1},
        {u" .75", 0.75, 4},
    };
    for (const DoubleCase& c : doubles)
    {
        WideString s(c.text);
        SCOPED_TRACE(s);
        int pos = 0;
        EXPECT_DOUBLE_EQ(s.ParseDouble(pos), c.value);
        EXPECT_EQ(pos, c.end);
    }
    double d = 1;
    int pos = 0;
    EXPECT_FALSE(WideString(u"abc").ReadDouble(pos, d));
    EXPECT_EQ(d, 0);
}

TEST(WideStringParse, HexFields)
{
    WideString s(u"0a1B-ffFFffFF00000001");
    int pos = 0;
    // The count of 5 covers the units read, not the digits, so the dash uses up one of them.
    EXPECT_EQ(s.ParseHex(pos, 5), 0xA1Bu);  // '-' is passed over
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(s.ParseHex64(pos, 16), 0xFFFFFFFF00000001ull);
    EXPECT_EQ(pos, 21);
    // At the end of the text nothing is left to read: the value is 0 and pos stays.
    EXPECT_EQ(s.ParseHex(pos, 4), 0u);
    EXPECT_EQ(pos, 21);
}

TEST(WideStringParse, TokensWordsAndRuns)
{
    WideString s(u"  B[dd]; x? y\tnext;last");
    WideString out(u"old");
    int pos = 0;
    EXPECT_TRUE(s.ReadToken(pos, out));
    EXPECT_EQ(out, u"B");
    EXPECT_TRUE(s.ReadToken(pos, out));
    EXPECT_EQ(out, u"dd");
    // Keeps the question mark, which ends a token elsewhere: CountTokens splits "*x?y" into two.
    EXPECT_TRUE(s.ReadPatternToken(pos, out));
    EXPECT_EQ(out, u"x?");
    EXPECT_TRUE(s.ReadWord(pos, out));
    EXPECT_EQ(out, u"y");
    // ReadUntil keeps leading blanks and stops on the separator without passing it, so the caller
    // has to step over it.
    EXPECT_TRUE(s.ReadUntil(pos, u';', out));
    EXPECT_EQ(out, u"\tnext");
    EXPECT_EQ(s[pos], u';');
    ++pos;
    // False says only that no separator followed; the rest of the text has been read all the same.
    EXPECT_FALSE(s.ReadUntil(pos, u';', out));
    EXPECT_EQ(out, u"last");
    EXPECT_EQ(pos, s.Length());
    EXPECT_FALSE(s.ReadToken(pos, out));
    EXPECT_TRUE(out.IsEmpty());

    pos = 2;
    EXPECT_TRUE(s.ReadChars(pos, 3, out));
    EXPECT_EQ(out, u"B[d");
    EXPECT_EQ(pos, 5);
    pos = s.Length() - 2;
    // Fewer units than asked for is still a success, with the two that remain.
    EXPECT_TRUE(s.ReadChars(pos, 10, out));
    EXPECT_EQ(out, u"st");

    // Reading into the string itself replaces it with the run read.
    WideString self(u"  word rest");
    pos = 0;
    EXPECT_TRUE(self.ReadWord(pos, self));
    EXPECT_EQ(self, u"word");
}

// --- Formatting and placeholders

TEST(WideStringFormat, NumbersAppendWhole)
{
    struct Case
    {
        void (*append)(WideString&);
        const char16_t* expected;
    };
    // The leading "x" shows that text is appended and not replaced. AppendHexByte uses the low
    // byte only, AppendHex64 takes the low half first but writes the high half first, and a number
    // of decimals outside the range, such as 9 or -1, gives six.
    const Case cases[] = {
        {[](WideString& s) { s.AppendInt(INT_MIN); }, u"x-2147483648"},
        {[](WideString& s) { s.AppendInt(0); }, u"x0"},
        {[](WideString& s) { s.AppendHexByte(0x1AB); }, u"xAB"},
        {[](WideString& s) { s.AppendHex32(0x00C0FFEE); }, u"x00C0FFEE"},
        {[](WideString& s) { s.AppendHex64(0x1, 0xABCDEF12); }, u"xABCDEF1200000001"},
        {[](WideString& s) { s.AppendDouble(2.5, 9); }, u"x2.500000"},
        {[](WideString& s) { s.AppendDouble(2.5, 1); }, u"x2.5"},
        {[](WideString& s) { s.AppendDouble(-0.125, 3); }, u"x-0.125"},
        {[](WideString& s) { s.AppendDouble(7.0, 0); }, u"x7"},
        {[](WideString& s) { s.AppendDouble(1.0 / 3, -1); }, u"x0.333333"},
    };
    for (const Case& c : cases)
    {
        WideString s(u"x");
        c.append(s);
        EXPECT_EQ(s, c.expected);
    }
}

TEST(WideStringFormat, PlaceholdersAreFilledInOrderOnePerCall)
{
    WideString s(u"Please enter a valid value (from ^ to ^).");
    // Each call fills the first placeholder still in the text, so the order of the calls decides
    // which value goes where. False means that none was left.
    EXPECT_TRUE(s.FillPlaceholder(u'^', 1));
    EXPECT_TRUE(s.FillPlaceholder(u'^', 9));
    EXPECT_EQ(s, u"Please enter a valid value (from 1 to 9).");
    EXPECT_FALSE(s.FillPlaceholder(u'^', 3));
    EXPECT_EQ(s, u"Please enter a valid value (from 1 to 9).");

    WideString m(u"'^' has resigned after ^ moves, ^ points");
    EXPECT_TRUE(m.FillPlaceholder(u'^', WideString(u"Honinbo Shusaku, the long name")));
    EXPECT_TRUE(m.FillPlaceholder(u'^', 212));
    EXPECT_TRUE(m.FillPlaceholder(u'^', 3.5, 1));
    EXPECT_EQ(m, u"'Honinbo Shusaku, the long name' has resigned after 212 moves, 3.5 points");

    WideString tabs(u"a\tb");
    EXPECT_TRUE(tabs.FillPlaceholder(u'\t', u"\\t"));
    EXPECT_EQ(tabs, u"a\\tb");
    // A null text still counts as filling the placeholder.
    EXPECT_TRUE(WideString(u"^").FillPlaceholder(u'^', static_cast<const char16_t*>(nullptr)));
}

TEST(WideStringFormat, FormatTextTakesUtf16Texts)
{
    char16_t buffer[64];
    // Here %s takes a UTF-16 text and %hs a text of bytes, unlike the standard printf.
    int n = FormatText(buffer, 64, u"%d|%5s|%-3c|%.2f|%hs|%04X|%%|%.3s", -7, u"ab", int(u'\u00e9'),
        2.345, "bytes", 0xbeef, u"truncated");
    EXPECT_EQ(std::u16string(buffer), u"-7|   ab|\u00e9  |2.35|bytes|BEEF|%|tru");
    EXPECT_EQ(n, int(std::u16string(buffer).size()));

    char16_t small[6];
    // On overflow the result is the number of units written, 5 plus the terminating zero, and not
    // the length the full text would have had, as snprintf gives.
    EXPECT_EQ(FormatText(small, 6, u"%s", u"longer than it fits"), 5);
    EXPECT_EQ(std::u16string(small), u"longe");
}

// --- Resource texts

namespace
{

// True with an empty text means that a table is loaded but lacks this id; false, as in
// NoTableLoaded, means that there is no table. Both must lead to the English text.
bool FrenchCounts(int id, WideString& text)
{
    if (id == 3031)
        text = u"partie";
    else
        text.Clear();  // no translation: the string table's text is used
    return true;
}

bool NoTableLoaded(int, WideString&)
{
    return false;
}

// The lookup is global, so the destructor resets it even when a failed ASSERT leaves the scope
// early. Otherwise later tests would read French.
struct LookupGuard
{
    explicit LookupGuard(TranslationLookup lookup) { SetTranslationLookup(lookup); }
    ~LookupGuard() { SetTranslationLookup(nullptr); }
};

} // namespace

TEST(WideStringResources, LoadStringReadsTheStringTable)
{
    WideString s;
    EXPECT_TRUE(s.LoadString(3031));
    EXPECT_EQ(s, u"game");
    EXPECT_EQ(WideString(3032), u"games");

    WideString unknown = Repeat(u'u', 40);
    // Starts with a heap text to show that an unknown id does not leave the old text behind and
    // frees its buffer too.
    EXPECT_FALSE(unknown.LoadString(999999));
    EXPECT_TRUE(unknown.IsEmpty());
    EXPECT_EQ(unknown.Capacity(), 17);

    WideString english;
    EXPECT_TRUE(LoadStringTableText(3033, english));
    EXPECT_EQ(english, u"file");
}

TEST(WideStringResources, TranslationComesFirstAndFallsBackWhenEmpty)
{
    {
        LookupGuard guard(FrenchCounts);
        EXPECT_EQ(WideString(3031), u"partie");
        EXPECT_EQ(WideString(3032), u"games");
        WideString english;
        // Goes past the lookup and reads the string table itself, so it gives English while a
        // translation is active.
        LoadStringTableText(3031, english);
        EXPECT_EQ(english, u"game");
    }
    {
        LookupGuard guard(NoTableLoaded);
        EXPECT_EQ(WideString(3031), u"game");
    }
}

TEST(WideStringResources, CountedWords)
{
    struct Case
    {
        void (WideString::*append)(int);
        int n;
        const char16_t* expected;
    };
    // Only exactly 1 takes the singular; 0 and -1 take the plural. The words are loaded by id, so
    // the expected texts hold only while no lookup is set.
    const Case cases[] = {
        {&WideString::AppendGameCount, 1, u"1 game"},
        {&WideString::AppendGameCount, 0, u"0 games"},
        {&WideString::AppendFileCount, 1, u"1 file"},
        {&WideString::AppendFileCount, 12, u"12 files"},
        {&WideString::AppendMoveCount, 1, u"1 move"},
        {&WideString::AppendMoveCount, 250, u"250 moves"},
        {&WideString::AppendPlayerCount, 1, u"1 player"},
        {&WideString::AppendPlayerCount, 2, u"2 players"},
        {&WideString::AppendProblemCount, 1, u"1 problem"},
        {&WideString::AppendProblemCount, -1, u"-1 problems"},
    };
    for (const Case& c : cases)
    {
        WideString s;
        (s.*c.append)(c.n);
        EXPECT_EQ(s, c.expected);
    }
}

// --- Menu labels

TEST(WideStringMnemonics, RemoveMnemonic)
{
    struct Case
    {
        const char16_t* label;
        char16_t result;
        const char16_t* after;
    };
    // The result is the marked letter in upper case, or 0 if there is none. An ampersand before a
    // blank or at the end marks nothing. In "Fish && &Chips" the first of the pair marks the
    // second, so "&" is the result and the mark before "Chips" stays.
    const Case cases[] = {
        {u"&File", u'F', u"File"},
        {u"A & B", 0, u"A & B"},
        {u"Sa&ve", u'V', u"Save"},
        {u"Fish && &Chips", u'&', u"Fish & &Chips"},
        {u"No mnemonic", 0, u"No mnemonic"},
        {u"End&", 0, u"End&"},
        {u"Step &5", u'5', u"Step 5"},
    };
    for (const Case& c : cases)
    {
        WideString s(c.label);
        SCOPED_TRACE(s);
        EXPECT_EQ(s.RemoveMnemonic(), c.result);
        EXPECT_EQ(s, c.after);
    }
}

TEST(WideStringMnemonics, ApplyMnemonicSuffix)
{
    struct Case
    {
        const char16_t* label;
        bool removeOnly;
        const char16_t* after;
    };
    // The letter in brackets is looked up in the label without regard to case; where it is found,
    // it gets the mark and the suffix goes. "X" does not occur in "Save", so there the suffix
    // stays and carries the mark. A single ampersand of the text is doubled so that it does not
    // act as a mark. A label that is all suffix, or whose bracket is not closed, is left as it is.
    const Case cases[] = {
        {u"Open (O)", false, u"&Open"},
        {u"Save (X)", false, u"Save (&X)"},
        {u"Open (O)", true, u"Open"},
        {u"Close (o)", false, u"Cl&ose"},
        {u"Export all (A)", false, u"Export &all"},
        {u"Level 5 (5)", false, u"Level &5"},
        {u"Cut & Paste (P)", false, u"Cut && &Paste"},
        {u"Cut & Paste", false, u"Cut && Paste"},
        // Doubled already in the text: left as it is, so that the blank is no mnemonic.
        {u"&Life && Death Tactics", false, u"&Life && Death Tactics"},
        {u"(O)", false, u"(O)"},
        {u"Odd (O", false, u"Odd (O"},
    };
    for (const Case& c : cases)
    {
        WideString s(c.label);
        SCOPED_TRACE(s);
        s.ApplyMnemonicSuffix(c.removeOnly);
        EXPECT_EQ(s, c.after);
    }
}

// --- Code pages

TEST(WideStringCodePages, ConvertsBothWays)
{
    const char* utf8 = "Go \xE5\x9B\xB2\xE7\xA2\x81 \xE2\x80\x94 Honinbo Sh\xC5\xABsaku";
    WideString wide(NarrowString(utf8), 65001);
    EXPECT_EQ(wide, u"Go \u56F2\u7881 \u2014 Honinbo Sh\u016Bsaku");
    EXPECT_EQ(wide.Capacity(), wide.Length());  // longer than 17: reserved exactly

    EXPECT_EQ(WideString(NarrowString(utf8), 0), wide);  // the ANSI code page is UTF-8
    EXPECT_EQ(NarrowString(wide, 65001), utf8);
    EXPECT_EQ(NarrowString(wide, 0), utf8);

    // In code page 1252 the byte 0x80 is the euro sign, whereas taking bytes as units of the same
    // value would give U+0080.
    EXPECT_EQ(WideString(NarrowString("\x80 caf\xE9"), 1252), u"\u20AC caf\u00E9");
    // A character that the code page lacks becomes a question mark, and the others are still
    // converted.
    EXPECT_EQ(NarrowString(WideString(u"\u20AC \u56F2"), 1252), "\x80 ?");

    // An unknown code page gives an empty text in both directions instead of a wrong one.
    EXPECT_TRUE(WideString(NarrowString("abc"), 4242).IsEmpty());
    EXPECT_TRUE(NarrowString(WideString(u"abc"), 4242).IsEmpty());
    EXPECT_TRUE(WideString(NarrowString(), 65001).IsEmpty());
}

TEST(WideStringCodePages, StreamsWriteUtf8)
{
    std::ostringstream out;
    // A wide text is converted on output, while the narrow one is written as its bytes.
    out << WideString(u"\u00e9t\u00e9") << '|' << NarrowString("bytes");
    EXPECT_EQ(out.str(), "\xC3\xA9t\xC3\xA9|bytes");
}

// --- Free helpers

TEST(TextHelpers, LettersDigitsAndLengths)
{
    struct Case
    {
        char c;
        char next;
        char nextLowerFirst;
    };
    // The first order runs A to Z and then a to z, the other a to z and then A to Z. Each stays on
    // its last letter instead of starting over: "z" in the first, "Z" in the second.
    const Case cases[] = {
        {'A', 'B', 'B'}, {'Y', 'Z', 'Z'}, {'Z', 'a', 'Z'}, {'a', 'b', 'b'},
        {'y', 'z', 'z'}, {'z', 'z', 'A'},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(NextLabelLetter(c.c), c.next) << c.c;
        EXPECT_EQ(NextLabelLetter(char16_t(c.c)), char16_t(c.next)) << c.c;
        EXPECT_EQ(NextLabelLetterLowerFirst(c.c), c.nextLowerFirst) << c.c;
    }

    const int digitCases[][2] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {INT_MAX, 10}};
    for (const auto& c : digitCases)
        EXPECT_EQ(DecimalDigitCount(c[0]), c[1]) << c[0];

    EXPECT_EQ(TextLength(nullptr), 0);
    EXPECT_EQ(TextLength("abc"), 3);
    EXPECT_EQ(WideTextLength(nullptr), 0);
    EXPECT_EQ(WideTextLength(u"abcd"), 4);
    EXPECT_TRUE(IsBlankChar('\v'));
    EXPECT_FALSE(IsBlankChar('\n'));
    EXPECT_TRUE(IsAsciiLetter('q'));
    EXPECT_FALSE(IsAsciiLetter(0xE9));

    WideString ids(u"x");
    AppendShortCode(ids, "PB");
    // An array of just two bytes: the code ends at its zero, so "B" is appended alone and "x"
    // grows to "xPB" and then "xPBB".
    const char single[2] = {'B', 0};
    AppendShortCode(ids, single);
    EXPECT_EQ(ids, u"xPBB");
}
