/*
 * Checks conversion between 8-bit code page text and UTF-16 in both directions. A table of samples
 * is decoded and the result encoded again, so each pair must match both ways. The remaining tests
 * cover the edges: unknown code pages, empty input, invalid bytes, characters the target lacks,
 * and encodings with shift states. Output strings often start as "stale" to show that a call
 * replaces what was there instead of appending to it.
 */
#include "foundation/CodePageConvert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One text in both forms. The bytes carry no length, so a sample with zero bytes inside needs
// special handling where it is read.
struct Sample
{
    int codePage;
    const char* bytes;
    const char16_t* text;
};

// Byte sequences produced independently of ICU, by another encoder.
const Sample kSamples[] = {
    {1252, "\x43\x61\x66\xE9\x20\x80\x35\x20\x96\x20\x93\x71\x75\x6F\x74\x65\x64\x94\x20\x9C"
           "\x75\x76\x72\x65",
     u"Café €5 – “quoted” œuvre"},
    {28591, "\x47\x72\xF6\xDF\x65\x20\xBD\x20\xB7\x20\xD1\x61\x6E\x64\xFA", u"Größe ½ · Ñandú"},
    {932, "\x88\xCD\x8C\xE9\x82\xCC\x91\xCE\x8B\xC7\x81\x41\x8D\x95\x94\xD4\xB6\xC5",
     u"囲碁の対局、黒番ｶﾅ"},
    {936, "\xCE\xA7\xC6\xE5\xB1\xC8\xC8\xFC\xA3\xAC\xBA\xDA\xB7\xBD\xCA\xA4", u"围棋比赛，黑方胜"},
    {51949, "\xB9\xD9\xB5\xCF\x20\xB4\xEB\xB1\xB9\x2C\x20\xC8\xE6\x20\xBD\xC2",
     u"바둑 대국, 흑 승"},
    // The Windows Korean code page extends EUC-KR with the remaining Hangul syllables.
    {949, "\xB9\xD9\xB5\xCF\x20\xB4\xEB\xB1\xB9\x2C\x20\xC8\xE6\x20\xBD\xC2\x20\x8C\x63\xB9"
          "\xE6\xB0\xA2\xC7\xCF",
     u"바둑 대국, 흑 승 똠방각하"},
    {950, "\xB3\xF2\xB4\xD1\xA4\xF1\xC1\xC9\xA1\x41\xB6\xC2\xA4\xE8\xB3\xD3", u"圍棋比賽，黑方勝"},
    {65001, "\xE5\x9B\xB2\xE7\xA2\x81\x20\xEB\xB0\x94\xEB\x91\x91\x20\xF0\x9F\x98\x80",
     u"囲碁 바둑 😀"},
    {1200, "G\0o\0", u"Go"},
};

}  // namespace

TEST(CodePageConvert, SamplesConvertToUtf16AndBack)
{
    for (const Sample& s : kSamples)
    {
        // The UTF-16 sample has a zero after each letter. Built from the pointer alone, the string
        // would end after "G", so its length of 4 is given explicitly.
        const std::string bytes = s.codePage == 1200 ? std::string(s.bytes, 4) : s.bytes;
        std::u16string wide = u"stale";
        ASSERT_TRUE(MultiByteToWide(s.codePage, bytes.data(), bytes.size(), wide)) << s.codePage;
        EXPECT_EQ(wide, s.text) << s.codePage;

        std::string narrow = "stale";
        // Encodes the text that was just decoded, not the sample's own, so the bytes have to
        // survive the full round trip.
        ASSERT_TRUE(WideToMultiByte(s.codePage, wide.data(), wide.size(), narrow)) << s.codePage;
        EXPECT_EQ(narrow, bytes) << s.codePage;
    }
}

// An unknown code page is the case that returns false. The old content must still go, so that a
// caller who ignores the result does not pick up text from an earlier conversion.
TEST(CodePageConvert, UnknownCodePageFailsAndLeavesOutEmpty)
{
    for (int codePage : {0, -1, 12345, 50000})
    {
        std::u16string wide = u"stale";
        EXPECT_FALSE(MultiByteToWide(codePage, "abc", 3, wide)) << codePage;
        EXPECT_TRUE(wide.empty());
        std::string narrow = "stale";
        EXPECT_FALSE(WideToMultiByte(codePage, u"abc", 3, narrow)) << codePage;
        EXPECT_TRUE(narrow.empty());
    }
}

// Empty input is a success, not an error, and it too clears the old content.
TEST(CodePageConvert, EmptyTextConvertsToEmpty)
{
    std::u16string wide = u"stale";
    EXPECT_TRUE(MultiByteToWide(932, "", 0, wide));
    EXPECT_TRUE(wide.empty());
    std::string narrow = "stale";
    EXPECT_TRUE(WideToMultiByte(932, u"", 0, narrow));
    EXPECT_TRUE(narrow.empty());
}

TEST(CodePageConvert, InvalidBytesBecomeReplacementCharacters)
{
    struct Case
    {
        int codePage;
        std::string bytes;
        std::u16string expected;
    };
    // Bad input does not fail the call: each faulty spot becomes one U+FFFD and the text around it
    // survives. A sequence cut off by the end of the input must be reported too, not silently
    // dropped. The first literal is split because "b" is a hex digit and would otherwise be read
    // as part of the \xFF escape.
    const Case cases[] = {
        {65001, "a\xFF" "b", u"a\uFFFDb"},
        {65001, "a\xC3", u"a\uFFFD"},        // truncated sequence at the end
        {932, "a\x81", u"a\uFFFD"},          // lead byte without its trail byte
        {936, "\x80" "x", u"\u20ACx"},       // GBK's single-byte euro sign is valid
        {950, "x\xA4", u"x\uFFFD"},
    };
    for (const Case& c : cases)
    {
        std::u16string wide;
        ASSERT_TRUE(MultiByteToWide(c.codePage, c.bytes.data(), c.bytes.size(), wide));
        EXPECT_EQ(wide, c.expected) << c.codePage << " " << c.bytes;
    }
}

TEST(CodePageConvert, MissingCharactersBecomeQuestionMarks)
{
    struct Case
    {
        int codePage;
        std::u16string text;
        std::string expected;
    };
    // A missing character costs one '?' and the call still succeeds. The emoji takes two UTF-16
    // units but gives a single '?', so "x😀" becomes two bytes, not three.
    const Case cases[] = {
        {1252, u"a囲b", "a?b"},
        {28591, u"€1", "?1"},
        {1252, u"x😀", "x?"},          // a surrogate pair is one character
        {20127, u"é", "?"},
        {50220, u"碁é", "\x1B$B8k\x1B(B?"},  // the shift back happens before the '?'
    };
    for (const Case& c : cases)
    {
        std::string narrow;
        ASSERT_TRUE(WideToMultiByte(c.codePage, c.text.data(), c.text.size(), narrow));
        EXPECT_EQ(narrow, c.expected) << c.codePage;
    }
}

TEST(CodePageConvert, StatefulEncodingStartsFreshOnEveryCall)
{
    // A call that ends inside a shifted run must not leave the next call shifted.
    std::string first;
    ASSERT_TRUE(WideToMultiByte(50220, u"碁", 1, first));
    std::string second;
    ASSERT_TRUE(WideToMultiByte(50220, u"a", 1, second));
    // Had the shift state carried over, an escape sequence would come before the letter. Decoding
    // the first result on its own then shows that it is complete without help from another call.
    EXPECT_EQ(second, "a");
    std::u16string wide;
    ASSERT_TRUE(MultiByteToWide(50220, first.data(), first.size(), wide));
    EXPECT_EQ(wide, u"碁");
}
