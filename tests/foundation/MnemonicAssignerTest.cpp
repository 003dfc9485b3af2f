#include "foundation/MnemonicAssigner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string Str(const WideString& s) { return std::u16string(s.Data(), s.Length()); }

// Adds the labels, assigns the missing mnemonics and returns every label as shown.
std::vector<std::u16string> Assign(int language, const std::vector<std::u16string>& labels)
{
    MnemonicAssigner assigner(language);
    for (const std::u16string& label : labels)
        assigner.AddLabel(WideString(label.c_str()));
    assigner.AssignMissing();
    std::vector<std::u16string> shown;
    for (int i = 0; i < assigner.GetCount(); ++i)
    {
        WideString out;
        // A label without a mnemonic comes back plain.
        assigner.GetLabel(i, out);
        shown.push_back(Str(out));
    }
    return shown;
}

TEST(MnemonicAssignerTest, AssignsDistinctLetters)
{
    struct Case
    {
        const char* name;
        int language;
        std::vector<std::u16string> labels;
        std::vector<std::u16string> shown;
    };
    const Case cases[] = {
        // Options: word start O is taken, the lowest of its other letters (P T I N S) is I.
        {"word start, then other letters", 9, {u"Open", u"Options", u"Close"},
         {u"&Open", u"Opt&ions", u"&Close"}},
        {"own suffix kept and cut", 7, {u"Datei (D)"}, {u"&Datei"}},
        {"suffix letter missing from the label", 7, {u"Neu (X)"}, {u"Neu (&X)"}},
        {"suffix in lower case is upper-cased", 9, {u"Save (s)"}, {u"&Save"}},
        {"digit suffix", 9, {u"Level (2)"}, {u"Level (&2)"}},
        // The suffix letters are taken before any free letter is handed out.
        {"suffix reserves its letter", 9, {u"Apply", u"Add (A)"}, {u"App&ly", u"&Add"}},
        {"later words start words too", 9, {u"Go", u"Go On"}, {u"&Go", u"Go &On"}},
        {"no letters: lowest free letter", 9, {u"A", u"123"}, {u"&A", u"123 (&B)"}},
        // An English label whose letters are all taken goes without, never bracketed.
        {"letters all taken: none", 9, {u"A", u"A", u"123"}, {u"&A", u"A", u"123 (&B)"}},
        {"too short for a suffix", 9, {u" (X)"}, {u" (&X)"}},
        {"Cyrillic alphabet", 25, {u"\u0424\u0430\u0439\u043B", u"\u0424\u043E\u043D"},
         {u"&\u0424\u0430\u0439\u043B", u"\u0424\u043E&\u043D"}},
        // Latin letters are no letters in Russian: the label gets the first Cyrillic one.
        {"Latin label in Russian", 25, {u"Mivorel"}, {u"Mivorel (&\u0410)"}},
        {"Latin suffix is no suffix in Russian", 25, {u"\u0424 (F)"},
         {u"&\u0424 (F)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Assign(c.language, c.labels), c.shown) << c.name;
}

TEST(MnemonicAssignerTest, RunsOutOfLettersCleanly)
{
    // 27 one-letter-free labels share 26 letters: the last one gets none.
    MnemonicAssigner assigner(9);
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(assigner.AddLabel(WideString(u"1")), i);
    assigner.AssignMissing();
    WideString out;
    EXPECT_TRUE(assigner.GetLabel(25, out));
    EXPECT_EQ(Str(out), u"1 (&Z)");
    EXPECT_FALSE(assigner.GetLabel(26, out));
    EXPECT_EQ(Str(out), u"1");
}

TEST(MnemonicAssignerTest, HoldsAtMost32Labels)
{
    MnemonicAssigner assigner(9);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(assigner.AddLabel(WideString(u"x")), i);
    EXPECT_EQ(assigner.AddLabel(WideString(u"Extra")), -1);
    EXPECT_EQ(assigner.GetCount(), 32);

    WideString out(u"junk");
    EXPECT_FALSE(assigner.GetLabel(32, out));
    EXPECT_FALSE(assigner.GetLabel(-1, out));

    assigner.Reset();
    EXPECT_EQ(assigner.GetCount(), 0);
    EXPECT_EQ(assigner.AddLabel(WideString(u"Open (O)")), 0);
    EXPECT_EQ(assigner.GetMnemonic(0), u'O');
}

TEST(MnemonicAssignerTest, LettersOfTheAlphabet)
{
    MnemonicAssigner latin(9);
    EXPECT_EQ(latin.AlphabetSize(), 26);
    EXPECT_TRUE(latin.IsLetter(u'q'));
    EXPECT_FALSE(latin.IsLetter(u'\u00E9'));
    EXPECT_FALSE(latin.IsLetter(u'\u0430'));
    EXPECT_EQ(latin.ToUpper(u'q'), u'Q');
    EXPECT_EQ(latin.ToLower(u'\u0416'), u'\u0416');

    MnemonicAssigner cyrillic(25);
    EXPECT_EQ(cyrillic.AlphabetSize(), 32);
    EXPECT_TRUE(cyrillic.IsLetter(u'\u044F'));
    EXPECT_FALSE(cyrillic.IsLetter(u'q'));
    EXPECT_EQ(cyrillic.ToUpper(u'\u044F'), u'\u042F');
    EXPECT_EQ(cyrillic.ToLower(u'\u0410'), u'\u0430');
    EXPECT_EQ(cyrillic.ToUpper(u'q'), u'q');
}

} // namespace
