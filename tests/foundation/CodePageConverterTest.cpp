/*
 * Tests the lookup between charset names, descriptions and code page numbers, first on separate
 * CodePageConverter objects and finally through the process-wide functions. The converter holds a
 * list of code page entries, and the lookups, the choice box and the cursor walk are checked
 * against that list. A failed lookup by name also prints a message, which the tests capture from
 * standard output. The process-wide functions find something only between InitLanguageSupport and
 * FreeLanguageSupport.
 */
#include "foundation/CodePageConverter.h"

#include "foundation/CodePageTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Converts to UTF-8 so that results can be compared and printed as std::string. The return value
// is built from Data() before the temporary NarrowString is destroyed.
std::string Narrow(const WideString& text)
{
    return NarrowString(text, 65001).Data();
}

}  // namespace

TEST(CodePageConverter, FindsCodePagesByNameNumberAndAlias)
{
    CodePageConverter converter;
    ASSERT_FALSE(converter.HasFailed());
    // Case does not matter, and a name, a description or a number will all do. The match is on the
    // whole name: "gb2312" gives 936, while "csGB2312" gives 51936.
    const struct
    {
        const char* name;
        int codePage;
    } cases[] = {
        {"iso-8859-1", 28591},
        {"ISO-8859-1", 28591},
        {"utf-8", 65001},
        {"UTF-8", 65001},
        {"Shift_JIS", 932},
        {"gb2312", 936},
        {"EUC-KR", 51949},
        {"ks_c_5601-1987", 949},
        {"BIG5", 950},
        {"windows-1252", 1252},
        {"western european (windows)", 1252},  // a description counts too
        {"1252", 1252},
        {"65001", 65001},
        {"936 (GBK)", 936},  // the leading number decides
        // Other names records use for listed code pages.
        {"latin1", 28591},
        {"GBK", 936},
        {"cp1252", 1252},
        {"UTF8", 65001},
        {"x-sjis", 932},
        {"ascii", 20127},
        {"EUC-CN", 51936},
        {"csGB2312", 51936},
        {"x-euc-cn", 51936},
    };
    for (const auto& c : cases)
        EXPECT_EQ(converter.FindCodePage(c.name), c.codePage) << c.name;
}

TEST(CodePageConverter, UnknownNamesGiveZeroAndSaySo)
{
    CodePageConverter converter;
    // Names appear in quotes and plain numbers without them. The escape character is printed as
    // '?', so a charset name taken from a file cannot send control sequences to the terminal.
    // "x-user-defined" counts as unknown as well.
    const struct
    {
        const char* name;
        const char* message;
    } cases[] = {
        {"no-such-charset",
         "The support files for the code page \"no-such-charset\" have not been installed on "
         "this system.\n"},
        {"9999", "The support files for the code page 9999 have not been installed on this "
                 "system.\n"},
        {"", "The support files for the code page \"\" have not been installed on this "
             "system.\n"},
        {"bad\x1B[2Jname", "The support files for the code page \"bad?[2Jname\" have not been "
                           "installed on this system.\n"},
        {"x-user-defined", "The support files for the code page \"x-user-defined\" have not "
                           "been installed on this system.\n"},
    };
    for (const auto& c : cases)
    {
        // Google Test allows one capture of standard output at a time, so each one has to be
        // closed by GetCapturedStdout before the next begins.
        testing::internal::CaptureStdout();
        EXPECT_EQ(converter.FindCodePage(c.name), 0) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    }
    // Only the result matters for a null name. The output is captured merely to keep it out of the
    // test log, and its text is not checked.
    testing::internal::CaptureStdout();
    EXPECT_EQ(converter.FindCodePage(nullptr), 0);
    testing::internal::GetCapturedStdout();
}

// Going from name to number and back must end at the same entry. This breaks if an added entry
// reuses the name or description of another code page, or gives a listed code page a second
// charset name.
TEST(CodePageConverter, EveryListedNameLeadsBackToItsCodePage)
{
    CodePageConverter converter;
    const std::vector<CodePageInfo>& infos = converter.GetCodePageInfos();
    ASSERT_GT(infos.size(), 30u);
    for (const CodePageInfo& info : infos)
    {
        EXPECT_NE(info.flags & kCodePageValid, 0u);
        EXPECT_EQ(converter.FindCodePage(Narrow(info.webCharset).c_str()), info.codePage);
        EXPECT_EQ(converter.FindCodePage(Narrow(info.description).c_str()), info.codePage);
        WideString name;
        ASSERT_TRUE(converter.GetCharsetName(info.codePage, name));
        EXPECT_TRUE(name == info.webCharset);
    }
}

TEST(CodePageConverter, CharsetNamesOfCodePages)
{
    CodePageConverter converter;
    const struct
    {
        int codePage;
        const char16_t* name;
    } cases[] = {
        {65001, u"utf-8"}, {28591, u"iso-8859-1"}, {932, u"shift_jis"},
        {936, u"gb2312"},  {950, u"big5"},         {1252, u"windows-1252"},
    };
    for (const auto& c : cases)
    {
        WideString name;
        EXPECT_TRUE(converter.GetCharsetName(c.codePage, name));
        EXPECT_TRUE(name == c.name) << c.codePage;
    }
    // On failure this method leaves the caller's string alone, whereas GetCodePageName, tested at
    // the end, empties it.
    WideString name = u"kept";
    EXPECT_FALSE(converter.GetCharsetName(12345, name));
    EXPECT_TRUE(name == u"kept");
}

TEST(CodePageConverter, ChoiceBoxOffersOnlySavableCodePages)
{
    CodePageConverter converter;
    std::vector<std::string> items;
    // Each item reaches the callback as the description, a colon and a space, then the charset
    // name, which is the text the checks below look for.
    converter.FillComboBox([&](const WideString& item) { items.push_back(Narrow(item)); });
    auto offered = [&](const std::string& item) {
        return std::find(items.begin(), items.end(), item) != items.end();
    };
    EXPECT_TRUE(offered("Western European (ISO): iso-8859-1"));
    EXPECT_TRUE(offered("Unicode (UTF-8): utf-8"));
    EXPECT_TRUE(offered("Japanese (Shift-JIS): shift_jis"));
    EXPECT_FALSE(offered("Unicode: unicode"));  // UTF-16 holds no 8-bit record text
    // Counts the entries IsOffered accepts, so that the box and that function cannot drift apart.
    // The same loop makes sure the user-defined code page is not in the list at all.
    size_t count = 0;
    for (const CodePageInfo& info : converter.GetCodePageInfos())
    {
        EXPECT_NE(info.codePage, kUserDefinedCodePage);
        count += CodePageConverter::IsOffered(info) ? 1 : 0;
    }
    EXPECT_EQ(items.size(), count);

    // Built by hand because the list holds no such entry. It has both flags and is refused for its
    // code page number alone; with the number changed to 1252 it is refused again, this time for
    // lacking the savable flag.
    CodePageInfo userDefined{kCodePageValid | kCodePageSavable, kUserDefinedCodePage, 1252,
                             WideString(u"User Defined"), WideString(u"x-user-defined")};
    EXPECT_FALSE(CodePageConverter::IsOffered(userDefined));
    userDefined.codePage = 1252;
    userDefined.flags = kCodePageValid;
    EXPECT_FALSE(CodePageConverter::IsOffered(userDefined));
}

TEST(CodePageConverter, MatchDescriptionTakesTheLongestCharsetInTheText)
{
    CodePageConverter converter;
    // "ISO-8859-15" also contains "iso-8859-1", so stopping at the first hit could give the wrong
    // description. The text itself is appended as it was passed in, with its capitals and leading
    // spaces.
    const struct
    {
        const char16_t* text;
        const char16_t* out;
    } cases[] = {
        {u"iso-8859-1", u"Western European (ISO): iso-8859-1"},
        {u"UTF-8", u"Unicode (UTF-8): UTF-8"},
        {u"ISO-8859-15", u"Latin 9 (ISO): ISO-8859-15"},
        {u"iso-8859-8-i", u"Hebrew (ISO-Logical): iso-8859-8-i"},
        {u"  shift_jis", u"Japanese (Shift-JIS):   shift_jis"},
    };
    for (const auto& c : cases)
    {
        WideString out;
        EXPECT_TRUE(converter.MatchDescription(WideString(c.text), out)) << WideString(c.text);
        EXPECT_TRUE(out == c.out) << out;
    }
    WideString out = u"kept";
    EXPECT_FALSE(converter.MatchDescription(WideString(u"klingon"), out));
    EXPECT_FALSE(converter.MatchDescription(WideString(u"unicode"), out));  // not offered
    EXPECT_TRUE(out == u"kept");
}

TEST(CodePageConverter, WalkingTheListWithTheCursor)
{
    CodePageConverter converter;
    const size_t size = converter.GetCodePageInfos().size();
    NarrowString description;
    NarrowString webCharset;
    int codePage = 0;
    int family = 0;
    size_t walked = 0;
    bool sawShiftJis = false;
    // Every call moves a cursor kept in the converter and fills the four variables, until a null
    // return marks the end of the list.
    while (converter.NextCodePageInfo(description, webCharset, codePage, family, false))
    {
        ++walked;
        if (codePage == 932)
        {
            sawShiftJis = true;
            EXPECT_TRUE(description == "Japanese (Shift-JIS)");
            EXPECT_TRUE(webCharset == "shift_jis");
            EXPECT_EQ(family, 932);
        }
    }
    EXPECT_EQ(walked, size);
    EXPECT_TRUE(sawShiftJis);
    // Passing true returns no entry but rewinds the cursor, so the next call with false gives the
    // first one again. The pointer it returns refers to the converter's own list, not to a copy.
    EXPECT_EQ(converter.NextCodePageInfo(description, webCharset, codePage, family, true),
              nullptr);
    const CodePageInfo* first =
        converter.NextCodePageInfo(description, webCharset, codePage, family, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, &converter.GetCodePageInfos().front());
}

TEST(CodePageConverter, ProcessWideServiceFromStartToExit)
{
    // The process id keeps test runs going on at the same time apart. The variables are set before
    // start-up, so that a lookup through the XDG directories does not reach the user's own files.
    const std::string home = testing::TempDir() + "codepages-" + std::to_string(getpid());
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);

    // Before start-up nothing is installed.
    EXPECT_EQ(GetCodePageConverter(), nullptr);
    EXPECT_EQ(CharsetToCodePage(WideString(u"UTF-8")), 0);
    WideString name = u"stale";
    EXPECT_FALSE(GetCodePageName(65001, name));
    EXPECT_TRUE(name.IsEmpty());

    // Neither language file exists, and start-up must succeed all the same: the code page lookups
    // below work without them.
    ASSERT_TRUE(InitLanguageSupport(9, WideString(u"/nonexistent/Language.tmx"),
                                    WideString(u"/nonexistent/GameInfo.tmx")));
    ASSERT_NE(GetCodePageConverter(), nullptr);
    EXPECT_EQ(CharsetToCodePage(WideString(u"Shift_JIS")), 932);
    EXPECT_EQ(CharsetToCodePage(WideString(u"euc-kr")), 51949);
    EXPECT_TRUE(GetCodePageName(65001, name));
    EXPECT_TRUE(name == u"utf-8");
    EXPECT_FALSE(GetCodePageName(12345, name));
    EXPECT_TRUE(name.IsEmpty());
    WideString out;
    EXPECT_TRUE(MatchCodePageName(WideString(u"iso-8859-1"), out));
    EXPECT_TRUE(out.StartsWith(u"Western European (ISO): "));
    int items = 0;
    FillCodePageComboBox([&](const WideString&) { ++items; });
    EXPECT_GT(items, 30);

    // Removes the shared converter, after which the functions behave as they did before start-up.
    // It also leaves the process clean for whichever test runs next.
    FreeLanguageSupport();
    EXPECT_EQ(GetCodePageConverter(), nullptr);
    EXPECT_FALSE(MatchCodePageName(WideString(u"iso-8859-1"), out));
}
