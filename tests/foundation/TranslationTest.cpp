/*
 * Tests how user interface texts and game info are translated from TMX files, with the English
 * string table as the fallback. Some tests build a TranslationTable of their own from a file in a
 * temporary folder; others go through LoadLanguageFiles, which sets up global tables that
 * WideString(id) then reads. The fixture creates the folder, registers the options and empties the
 * queue of pending errors before each test, and frees the global tables after it. Trouble in a
 * file shows up in that queue, which the tests drain to see what was reported.
 */
#include "foundation/Failure.h"
#include "tests/support/Utf8Text.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Code page 65001 is UTF-8, so the literals of these tests, Cyrillic and Japanese among them,
// convert the same way on every machine. The length is passed along instead of being searched for.
WideString W(const std::string& text)
{
    return WideString(NarrowString(text.data(), int(text.size())), 65001);
}

std::string ReadTextFile(const std::string& path)
{
    // Binary mode keeps the line ends as they are on disk, which the comparison of a whole file in
    // WritesTheTmxLayout relies on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Empties the whole queue and counts only the records of level Failure; the others are dropped. A
// second call right after it gives 0, which is why some callers use it just to clear the queue.
int CountFailureReports()
{
    int count = 0;
    while (std::optional<PendingError> record = TakePendingError())
        if (record->level == PendingError::Failure)
            ++count;
    return count;
}

// What a read told the user: the failure reports (faults of the program) and the error
// messages (about the input).
struct QueuedTexts
{
    std::vector<std::string> failures;
    std::vector<std::string> errors;
};

// Drains the queue like CountFailureReports but keeps the texts, so only one of the two can see a
// given record.
QueuedTexts TakeQueuedTexts()
{
    QueuedTexts texts;
    while (std::optional<PendingError> record = TakePendingError())
    {
        // An error record carries either the id of a text or, with id 0, a text of its own.
        // Records of other levels are taken off the queue and dropped.
        if (record->level == PendingError::Failure)
            texts.failures.push_back(U8(record->text));
        else if (record->level == PendingError::Error)
            texts.errors.push_back(U8(record->id ? WideString(record->id) : record->text));
    }
    return texts;
}

// A damaged or foreign file is the input's problem: one error message that names the file and
// the line in words, and nothing in the failure queue, which is for the program's own faults.
void ExpectToldOnceAboutDamage(const std::string& name, const std::string& line, const std::string& what)
{
    const QueuedTexts told = TakeQueuedTexts();
    EXPECT_TRUE(told.failures.empty()) << what << ": " << (told.failures.empty() ? "" : told.failures[0]);
    // ASSERT returns from this helper only, before errors[0] is read from an empty list; the
    // calling test goes on with its own checks.
    ASSERT_EQ(told.errors.size(), 1u) << what;
    const std::string& message = told.errors[0];
    EXPECT_NE(message.find(name), std::string::npos) << what << ": " << message;
    EXPECT_NE(message.find(line), std::string::npos) << what << ": " << message;
    // The message is meant for the user, so it must not point into the source code.
    EXPECT_EQ(message.find(".cpp"), std::string::npos) << what << ": " << message;
}

// Gives each test a folder of its own, both options switched off and an empty error queue. The
// language tables loaded by LoadLanguageFiles are global, so a test that loads some relies on
// TearDown to keep them out of the next one.
class TranslationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mivorel-translation-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer of
        // pattern and not a constant.
        m_folder = mkdtemp(pattern.data());
        // Code that follows the XDG variables now works inside the temporary folder and leaves the
        // real folders of the user alone.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            setenv(name, m_folder.c_str(), 1);
        RegisterIntOption(Opt::TranslateGameInfo, "TranslateGameInfo", 0);
        RegisterIntOption(Opt::KoreanNamesInKanji, "KoreanNamesInKanji", 0);
        // Drops records left over from an earlier test or from the set-up, so that the counts in
        // the test start at zero.
        CountFailureReports();
    }

    void TearDown() override
    {
        // WithoutTranslationTextsComeFromTheStringTable expects a null translation table at its
        // start, which holds only if earlier tests have freed theirs.
        FreeLanguageFiles();
        std::filesystem::remove_all(m_folder);
    }

    std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }

    WideString Write(const std::string& name, const std::string& content) const
    {
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // flushed and closed before its path goes to a reader.
        std::ofstream(PathOf(name), std::ios::binary) << content;
        return W(PathOf(name));
    }

    // A translation memory with the given units inside the usual frame.
    WideString WriteTmx(const std::string& name, const std::string& units) const
    {
        // The units are pasted in unchanged, so callers pass complete tu elements and escape the
        // XML characters themselves.
        return Write(name, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\">\n"
                           "<header srclang=\"en\">\n</header>\n<body>\n" +
                               units + "</body>\n</tmx>\n");
    }

    static bool PassesXmllint(const std::string& path)
    {
        // Needs xmllint on the path: if it is missing, the command fails and the file counts as
        // malformed. The single quotes protect blanks in the path, but not a quote character in
        // it.
        std::string command = "xmllint --noout '" + path + "' 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }

    std::string m_folder;
};

// Translates 3031 only. Tests use its neighbour 3032 to see the fallback to English.
const char* kGermanGame = "<tu tuid=\"3031\">\n<tuv xml:lang=\"de\">\n<seg>Partie</seg>\n</tuv>\n</tu>\n";

TEST_F(TranslationTest, WithoutTranslationTextsComeFromTheStringTable)
{
    EXPECT_EQ(GetTranslationTable(), nullptr);
    // Languages are plain numbers, tied to their codes in the LanguageCodes test: 9 is English, 7
    // German, 12 French, 17 Japanese, 18 Korean, 25 Russian, 4 and 23 the two forms of Chinese.
    EXPECT_EQ(GetLanguage(), 9);
    EXPECT_EQ(U8(GetUIText(3031)), "game");
    EXPECT_EQ(U8(WideString(3031)), "game");

    // Loading with both file names empty must leave the results as they were before.
    LoadLanguageFiles(9, WideString(), WideString());
    EXPECT_EQ(GetLanguage(), 9);
    EXPECT_EQ(U8(GetUIText(3031)), "game");
    EXPECT_EQ(U8(WideString(3031)), "game");
    // 6000 is the first number above the valid ids; it gives an empty text, not a failure.
    EXPECT_EQ(U8(GetUIText(6000)), "");
}

TEST_F(TranslationTest, ReadsTranslationAndFallsBackToEnglish)
{
    WideString file = WriteTmx("Language.tmx", kGermanGame);
    TranslationTable table(file, 7);
    EXPECT_EQ(table.GetLanguage(), 7);
    EXPECT_EQ(U8(table.GetText(3031, 7)), "Partie");
    // The fallback works for each text and language: 3031 is in the file but has no French, and
    // 3032 is not in the file at all. Both give the English text.
    EXPECT_EQ(U8(table.GetText(3031, 12)), "game");
    EXPECT_EQ(U8(table.GetText(3032, 7)), "games");
    EXPECT_EQ(U8(table.GetText(6000, 7)), "");
    EXPECT_FALSE(table.IsMarked(3031));
    // Looking up fallback texts must not count as editing.
    EXPECT_FALSE(table.IsModified());

    // A language the file has no texts for makes the table English.
    TranslationTable russian(file, 25);
    EXPECT_EQ(russian.GetLanguage(), 9);
    // The file is passed again because the table now needs its German texts. The same object goes
    // from English to German and, as the file has no French, back to English.
    russian.SwitchLanguage(7, file);
    EXPECT_EQ(russian.GetLanguage(), 7);
    russian.SwitchLanguage(12, file);
    EXPECT_EQ(russian.GetLanguage(), 9);
}

TEST_F(TranslationTest, LoadStringTakesTheCurrentLanguage)
{
    WideString german = WriteTmx("de.tmx", kGermanGame);
    WideString french =
        WriteTmx("fr.tmx", "<tu tuid=\"3031\"><tuv xml:lang=\"fr\"><seg>partie</seg></tuv></tu>\n");
    // The second argument is the file of interface texts; the third, empty here, is the game info
    // file used in GameInfoTranslation.
    LoadLanguageFiles(7, german, WideString());
    EXPECT_EQ(GetLanguage(), 7);
    EXPECT_EQ(U8(WideString(3031)), "Partie");
    EXPECT_EQ(U8(WideString(3032)), "games");

    // Another file replaces the first one's languages.
    LoadLanguageFiles(12, french, WideString());
    EXPECT_EQ(GetLanguage(), 12);
    EXPECT_EQ(U8(WideString(3031)), "partie");
    // The German texts of the first file are gone by now, so asking for German ends in English and
    // not in a leftover "Partie".
    LoadLanguageFiles(7, french, WideString());
    EXPECT_EQ(GetLanguage(), 9);

    FreeLanguageFiles();
    EXPECT_EQ(U8(WideString(3031)), "game");
}

TEST_F(TranslationTest, UnknownLanguageCodeKeepsTheEnglishText)
{
    WideString file = WriteTmx("Language.tmx",
                               "<tu tuid=\"3031\">\n<tuv xml:lang=\"xx-yy\"><seg>bogus</seg></tuv>\n"
                               "<tuv xml:lang=\"de\"><seg>Partie</seg></tuv>\n</tu>\n"
                               "<tu tuid=\"3032\">\n<tuv xml:lang=\"en\"><seg>games</seg></tuv>\n"
                               "<tuv><seg>no language at all</seg></tuv>\n</tu>\n");
    // Variants with an unknown code or none are dropped. A reader that took them for English, as
    // GetLanguageFromCode does with unknown codes, would put "bogus" in place of "game". The
    // German variant after the bad one must still be read.
    TranslationTable table(file, 7);
    EXPECT_EQ(U8(table.GetText(3031, 9)), "game");
    EXPECT_EQ(U8(table.GetText(3032, 9)), "games");
    EXPECT_EQ(U8(table.GetText(3031, 7)), "Partie");
    // At least one, because the test leaves open whether the variant without a language is
    // reported as well.
    EXPECT_GE(CountFailureReports(), 1);
}

TEST_F(TranslationTest, LanguageCodes)
{
    struct Case
    {
        const char* code;
        int language;
    };
    // Case and region do not matter for most languages, so de-DE gives 7. Chinese differs: zh-tw
    // gives 23, while zh-hk and even zh-Hant-TW give 4.
    const Case cases[] = {
        {"en", 9},     {"en-us", 9},  {"EN-GB", 9}, {"de-DE", 7},     {"zh-TW", 23},
        {"zh-tw", 23}, {"ZH-CN", 4},  {"zh", 4},    {"zh-Hant-TW", 4}, {"zh-hk", 4},
        {"Zh", -1},    {"ru", 25},    {"no", 20},   {"xx-yy", -1},    {"", -1},
        {"e", -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FindLanguageFromCode(NarrowString(c.code)), c.language) << c.code;
        // The lenient lookup turns each -1 of the strict one into 9, English.
        EXPECT_EQ(GetLanguageFromCode(NarrowString(c.code)), c.language < 0 ? 9 : c.language)
            << c.code;
    }

    NarrowString code;
    ASSERT_TRUE(GetLanguageCode(23, code));
    EXPECT_STREQ(code.Data(), "zh-tw");
    // Column 0 holds the notes and no language, so it has no code.
    EXPECT_FALSE(GetLanguageCode(0, code));
    EXPECT_FALSE(GetLanguageCode(15, code));

    WideString name;
    ASSERT_TRUE(GetNativeLanguageName(4, name));
    EXPECT_EQ(U8(name), "中文(简体)");
    ASSERT_TRUE(GetNativeLanguageName(25, name));
    EXPECT_EQ(U8(name), "Русский");
    // GetLanguageName gives the English name, while GetNativeLanguageName above gives the name in
    // the language itself.
    ASSERT_TRUE(GetLanguageName(7, name));
    EXPECT_EQ(U8(name), "German");
    EXPECT_FALSE(GetLanguageName(31, name));
}

TEST_F(TranslationTest, EditsAreMarkedAndExportedAlone)
{
    WideString file = WriteTmx("Language.tmx", kGermanGame);
    TranslationTable table(file, 7);
    table.GetText(3032, 9);  // loads the English text from the string table
    table.SetText(3031, W("Partie"), 7);
    EXPECT_FALSE(table.IsModified()) << "an unchanged text marks nothing";

    table.SetText(3031, W("Spiel"), 7);
    EXPECT_TRUE(table.IsModified());
    EXPECT_TRUE(table.IsMarked(3031));
    EXPECT_TRUE(table.IsMarkedFor(3031, 7));
    // Marks are kept for each language: the German edit leaves the English text of the same id
    // unmarked.
    EXPECT_FALSE(table.IsMarkedFor(3031, 9));
    EXPECT_FALSE(table.IsMarked(3032));

    std::string out = PathOf("changes.tmx");
    // The third argument limits the file to marked texts; the last one names a single language to
    // write, with 0 for no such limit.
    ASSERT_TRUE(table.WriteTMX(W(out), true, true, 0));
    EXPECT_TRUE(PassesXmllint(out));
    std::string text = ReadTextFile(out);
    EXPECT_NE(text.find("<tu tuid=\"3031\">"), std::string::npos);
    EXPECT_NE(text.find("<tuv xml:lang=\"de\">"), std::string::npos);
    EXPECT_NE(text.find("<seg>Spiel</seg>"), std::string::npos);
    // The English text of 3031 is not marked, so it is missing even inside the exported unit; 3032
    // has no mark, so its whole unit is missing.
    EXPECT_EQ(text.find("xml:lang=\"en\""), std::string::npos);
    EXPECT_EQ(text.find("tuid=\"3032\""), std::string::npos);

    // Ids outside 1 to 5999 are refused.
    table.ClearEditMarks();
    table.SetText(0, W("x"), 7);
    table.SetText(6000, W("x"), 7);
    EXPECT_FALSE(table.IsMarked(0));
}

TEST_F(TranslationTest, WritesTheTmxLayout)
{
    // Only the marked unit, so that the file stays small enough to compare whole.
    TranslationTable table(WideString(), 9);
    table.SetText(3031, W("a game"), 9);
    table.SetText(3031, W("Partie"), 7);
    table.SetNote(3031, W("a single game"));
    std::string out = PathOf("one.tmx");
    ASSERT_TRUE(table.WriteTMX(W(out), true, true, 0));
    EXPECT_TRUE(PassesXmllint(out));
    // Comparing the whole file fixes the tabs, the order of the attributes and the order within a
    // unit: English comes first although its number 9 is higher than German's 7, and the note
    // comes last.
    EXPECT_EQ(ReadTextFile(out),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<tmx version=\"1.4\">\n"
              "\t<header creationtool=\"Mivorel\" creationtoolversion=\"2.0.0.0\" "
              "datatype=\"PlainText\" segtype=\"sentence\" adminlang=\"en-us\" srclang=\"en\" "
              "o-tmf=\"unknown\">\n"
              "\t</header>\n"
              "\t<body>\n"
              "\t\t<tu tuid=\"3031\">\n"
              "\t\t\t<tuv xml:lang=\"en\">\n"
              "\t\t\t\t<seg>a game</seg>\n"
              "\t\t\t</tuv>\n"
              "\t\t\t<tuv xml:lang=\"de\">\n"
              "\t\t\t\t<seg>Partie</seg>\n"
              "\t\t\t</tuv>\n"
              "\t\t\t<note>a single game</note>\n"
              "\t\t</tu>\n"
              "\t</body>\n"
              "</tmx>\n");
}

TEST_F(TranslationTest, WrittenFilesReadBackEqual)
{
    TranslationTable table(WideString(), 9);
    const int ids[] = {529, 3031, 3032, 4171};
    for (int id : ids)
        table.GetText(id, 9);
    table.SetText(3031, W("Partie"), 7);
    table.SetText(3031, W("partie"), 12);
    table.SetText(3032, W("パーティー"), 17);
    // Has the characters XML must escape and a doubled ampersand. An escape applied twice or
    // undone twice would show up in the comparison below.
    table.SetText(4171, W("Удалить метки && знаки <все> \"x\" & 'y'"), 25);
    table.SetText(529, W("Diese Datei ist nicht lesbar:\n\n^"), 7);
    table.SetNote(3032, W("Shown after a number: 3 games"));
    // The highest id a table accepts, so a loop that ends one too early in the writer or the
    // reader is noticed.
    table.SetText(5999, W("last id"), 9);

    std::string out = PathOf("Language.tmx");
    ASSERT_TRUE(table.WriteTMX(W(out), true, false, 0));
    EXPECT_TRUE(PassesXmllint(out));

    TranslationTable back(W(out), 7);
    // A column can be null, which counts here as a column of empty texts. Two tables are therefore
    // equal even if only one of them has allocated a column. Column 0 takes part too, so notes are
    // compared as well.
    for (int id = 1; id < TranslationTable::NumIds; ++id)
        for (int language = 0; language < TranslationTable::NumUsedColumns; ++language)
            ASSERT_EQ(U8(back.GetColumn(language) ? back.GetColumn(language)[id] : WideString()),
                      U8(table.GetColumn(language) ? table.GetColumn(language)[id] : WideString()))
                << id << " " << language;
    // Texts that come from a file are no edits, so a table starts without marks after reading.
    EXPECT_FALSE(back.IsModified());
    EXPECT_FALSE(back.IsMarked(3031));
    EXPECT_EQ(back.GetIdCount(), table.GetIdCount());

    // One language only: English and German, nothing else.
    std::string german = PathOf("de.tmx");
    // With language 7 the file gets the English and German texts and the notes. The note of 3032
    // is written although its Japanese text is not.
    ASSERT_TRUE(table.WriteTMX(W(german), true, false, 7));
    TranslationTable onlyGerman(W(german), 7);
    EXPECT_TRUE(onlyGerman.HasText(3031, 7));
    EXPECT_FALSE(onlyGerman.HasText(3031, 12));
    EXPECT_FALSE(onlyGerman.HasLanguage(25));
    EXPECT_TRUE(onlyGerman.HasText(3032, 0));
}

TEST_F(TranslationTest, ReadsFileOfAnotherTool)
{
    // The two literals are joined by the compiler, so the build must define MIVOREL_TEST_DATA as a
    // quoted string.
    TranslationTable table(W(MIVOREL_TEST_DATA "/other-tool.tmx"), 7);
    EXPECT_EQ(CountFailureReports(), 1) << "only the unknown language code is reported";
    EXPECT_EQ(table.GetLanguage(), 7);
    EXPECT_EQ(U8(table.GetText(3031, 7)), "Partie");
    EXPECT_EQ(U8(table.GetText(3031, 12)), "partie");
    EXPECT_EQ(U8(table.GetText(3031, 4)), "棋局");
    EXPECT_EQ(U8(table.GetText(3032, 7)), "Partien");
    // A text just read has no original beside it; MergeKeepsConflictsForReview shows a case where
    // one is stored.
    EXPECT_EQ(U8(table.GetOriginalText(3032, 7)), "");
    EXPECT_TRUE(table.HasText(3032, 0));
    // Line ends of the file come back as line feeds only.
    EXPECT_EQ(U8(table.GetText(529, 7)), "Diese Datei ist nicht lesbar:\n\n^");
    EXPECT_EQ(U8(table.GetText(529, 9)), "The following file could not be read:\n\n^");
    EXPECT_EQ(U8(table.GetText(4171, 25)), "Удалить метки && знаки <все>");
    EXPECT_EQ(U8(table.GetText(3564, 9)), "Hungarian");
    EXPECT_EQ(U8(table.GetText(3564, 14)), "Magyar");
    // One bit for each language with texts. Bit 0 stays clear although 3032 has a note, so notes
    // do not count as a language.
    EXPECT_EQ(table.GetLanguageMask(),
              (1u << 4) | (1u << 7) | (1u << 9) | (1u << 12) | (1u << 14) | (1u << 25));
}

TEST_F(TranslationTest, MalformedFilesGiveEnglish)
{
    // A well-formed unit inside a file that is refused. Its "Partien" must not show up later,
    // which proves that nothing of the file was kept.
    const std::string good = "<tu tuid=\"3032\"><tuv xml:lang=\"de\"><seg>Partien</seg></tuv></tu>\n";
    struct Case
    {
        const char* name;
        std::string content;
    };
    // The UTF-16 text has zero bytes in it, so its length is given: two bytes for the mark and
    // five characters of two bytes make 12. Without it the string would end after "<".
    const Case cases[] = {
        {"declared encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<tmx>\n<body>\n" + good + "</body>\n</tmx>\n"},
        {"UTF-16", std::string("\xFF\xFE<\0t\0m\0x\0>\0", 12)},
    };
    for (const Case& c : cases)
    {
        WideString file = Write("bad.tmx", c.content);
        TranslationTable table(file, 7);
        // Must come before ReadTMX below, which reads the same file again and could add a second
        // message to the queue.
        ExpectToldOnceAboutDamage("bad.tmx", "line 1", c.name);
        EXPECT_EQ(table.GetLanguage(), 9) << c.name;
        EXPECT_EQ(U8(table.GetText(3031, 7)), "game") << c.name;
        EXPECT_EQ(U8(table.GetText(3032, 7)), "games") << c.name;
        EXPECT_FALSE(table.ReadTMX(file)) << c.name;
        // Clears what the second read queued, so that the next case finds only its own message.
        CountFailureReports();
    }

    // A missing file is no failure worth a report: the program runs in English.
    TranslationTable missing(W(PathOf("missing.tmx")), 7);
    const QueuedTexts told = TakeQueuedTexts();
    EXPECT_TRUE(told.failures.empty() && told.errors.empty());
    EXPECT_EQ(missing.GetLanguage(), 9);
    EXPECT_EQ(U8(missing.GetText(3031, 7)), "game");
}

// A damaged unit is skipped with one message naming the file and its line; every unit that
// reads is kept, before the damage and after it.
TEST_F(TranslationTest, ADamagedUnitCostsThatUnitOnly)
{
    const std::string before = "<tu tuid=\"3032\"><tuv xml:lang=\"de\"><seg>Partien</seg></tuv></tu>\n";
    const std::string after = "<tu tuid=\"3033\"><tuv xml:lang=\"de\"><seg>Datei</seg></tuv></tu>\n";
    struct Case
    {
        const char* name;
        std::string unit;
        bool afterKept; // false where the damage leaves nothing to read on
        const char* line;
    };
    const Case cases[] = {
        {"stray ampersand", "<tu tuid=\"3031\"><tuv xml:lang=\"de\"><seg>Fisch & Chips</seg></tuv></tu>\n", true, "line 5"},
        {"crossed elements", "<tu tuid=\"3031\"><tuv xml:lang=\"de\"><seg>Partie</tuv></seg></tu>\n", true, "line 5"},
        {"Latin-1 bytes", "<tu tuid=\"3031\"><tuv xml:lang=\"de\"><seg>Gr\xFC\xDF" "e</seg></tuv></tu>\n", true, "line 5"},
        {"ampersand in an attribute", "<tu tuid=\"3031\"><tuv xml:lang=\"d&e\"><seg>Partie</seg></tuv></tu>\n", true, "line 5"},
        {"unclosed elements", "<tu tuid=\"3031\"><tuv xml:lang=\"de\"><seg>Partie</seg>\n", false, "line 6"},
        {"unterminated tag", "<tu tuid=\"3031\"\n", false, "line 6"},
    };
    for (const Case& c : cases)
    {
        // Where nothing can be read after the damage, the text simply stops there, without closing
        // tags.
        const std::string content = "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\">\n<body>\n" + before + c.unit +
                                    (c.afterKept ? after + "</body>\n</tmx>\n" : std::string());
        WideString file = Write("damaged.tmx", content);
        TranslationTable table(file, 7);
        ExpectToldOnceAboutDamage("damaged.tmx", c.line, c.name);
        EXPECT_EQ(table.GetLanguage(), 7) << c.name;
        EXPECT_EQ(U8(table.GetText(3032, 7)), "Partien") << c.name;
        EXPECT_EQ(U8(table.GetText(3031, 7)), "game") << c.name;
        // "file" is the English text of 3033, the fallback where the unit after the damage is
        // lost.
        EXPECT_EQ(U8(table.GetText(3033, 7)), c.afterKept ? "Datei" : "file") << c.name;
    }
}

TEST_F(TranslationTest, MergeKeepsConflictsForReview)
{
    TranslationTable ours(WriteTmx("ours.tmx",
                                   "<tu tuid=\"3031\"><tuv xml:lang=\"de\"><seg>Partie</seg></tuv></tu>\n"
                                   "<tu tuid=\"3033\"><tuv xml:lang=\"de\"><seg>Datei</seg></tuv></tu>\n"),
                          7);
    TranslationTable theirs(WriteTmx("theirs.tmx",
                                     "<tu tuid=\"3031\"><tuv xml:lang=\"de\"><seg>Spiel</seg></tuv></tu>\n"
                                     "<tu tuid=\"3032\"><tuv xml:lang=\"de\"><seg>Partien</seg></tuv></tu>\n"
                                     "<tu tuid=\"3033\"><tuv xml:lang=\"de\"><seg>Datei</seg></tuv></tu>\n"
                                     "<tu tuid=\"3034\"><tuv xml:lang=\"fr\"><seg>fichiers</seg></tuv></tu>\n"),
                            7);
    bool isNew = false;
    bool changed = false;
    // New means that theirs has a text where ours has none (3032); changed means that both have
    // one and they differ (3031). The equal 3033 and the French 3034 set neither flag.
    ours.CompareWith(theirs, 7, isNew, changed);
    EXPECT_TRUE(isNew);
    EXPECT_TRUE(changed);
    // Both flags are still true from the call above, so this also checks that CompareWith resets
    // them.
    theirs.CompareWith(theirs, 7, isNew, changed);
    EXPECT_FALSE(isNew);
    EXPECT_FALSE(changed);

    ours.MergeFrom(theirs, 7);
    // New text: taken and marked. Conflict: ours stays, theirs waits as the original.
    EXPECT_EQ(U8(ours.GetText(3032, 7)), "Partien");
    EXPECT_TRUE(ours.IsMarkedFor(3032, 7));
    EXPECT_EQ(U8(ours.GetText(3031, 7)), "Partie");
    EXPECT_EQ(U8(ours.GetOriginalText(3031, 7)), "Spiel");
    EXPECT_FALSE(ours.IsMarked(3031));
    EXPECT_FALSE(ours.IsEdited(3033));
    EXPECT_FALSE(ours.HasText(3034, 12)) << "only the merged language is taken";
    // Edited means that an original is waiting, whatever the marks say: 3031 is edited without a
    // mark now, and after RevertToOriginal it is marked but no longer edited.
    EXPECT_TRUE(ours.IsEdited(3031));
    EXPECT_TRUE(ours.HasEdits());
    // The search includes its starting id and wraps around: from 5000 it goes past the end and
    // comes back to 3031.
    EXPECT_EQ(ours.FindNextEdited(3031), 3031);
    EXPECT_EQ(ours.FindNextEdited(5000), 3031);

    // Accepting the conflict: the original becomes the text.
    ours.RevertToOriginal(3031);
    EXPECT_EQ(U8(ours.GetText(3031, 7)), "Spiel");
    EXPECT_TRUE(ours.IsMarkedFor(3031, 7));
    EXPECT_EQ(U8(ours.GetOriginalText(3031, 7)), "");
    EXPECT_FALSE(ours.HasEdits());
    EXPECT_EQ(ours.FindNextEdited(0), -1);
}

TEST_F(TranslationTest, IdListCountsAndMoves)
{
    // The English texts are the whole string table from the start.
    TranslationTable table(WriteTmx("Language.tmx", kGermanGame), 7);
    const int english = table.GetIdCount();
    EXPECT_GT(english, 1000);
    EXPECT_EQ(table.CountTexts(9, 0), english);
    // Indexes count only ids that have a text, so index 0 is the first such id. An index past the
    // last gives 0, which is no valid id, and an id without texts gives index -1.
    EXPECT_EQ(table.GetIdAt(0), 128);
    EXPECT_EQ(table.GetIdAt(english), 0);
    EXPECT_EQ(table.GetIdAt(table.IndexOfId(3031)), 3031);
    EXPECT_EQ(table.IndexOfId(3032), table.IndexOfId(3031) + 1);
    EXPECT_EQ(table.IndexOfId(1), -1);
    EXPECT_EQ(table.NextId(3031), 3032);
    EXPECT_EQ(table.NextId(5999), 0);

    table.SetText(3033, W("Datei Nummer"), 7);
    EXPECT_EQ(table.CountTexts(7, 0), 2);
    // With a second language the count takes only texts that lack a translation into it: all
    // English ones but 3031 and 3033.
    EXPECT_EQ(table.CountTexts(9, 7), english - 2);
    // "Partie" and "Datei Nummer" make three words, and 6 + 12 characters with the blank counted.
    EXPECT_EQ(table.CountWords(7, 0), 3);
    EXPECT_EQ(table.CountCharacters(7, 0), 6 + 12);
    // Whole percent, rounded down: 200 divided by more than 1000 texts gives 0.
    EXPECT_EQ(table.GetTranslatedPercent(7), 2 * 100 / english);
    EXPECT_EQ(table.CountLanguages(), 2);  // German and English; notes have no code

    // Moving 3032 up swaps it with 3031 in every language.
    table.ClearEditMarks();
    // The return value is the id under which the texts are found after the move.
    EXPECT_EQ(table.MoveId(3032, true), 3031);
    EXPECT_EQ(U8(table.GetText(3031, 9)), "games");
    EXPECT_EQ(U8(table.GetText(3032, 7)), "Partie");
    // 3032 had no German text, so 3031 has none after the swap and falls back to its new English
    // text "games".
    EXPECT_EQ(U8(table.GetText(3031, 7)), "games");
    // The swap marks both ids in every column checked, even for a language without texts (30) and
    // for the notes (0), since an empty place has moved as well.
    EXPECT_TRUE(table.IsMarkedFor(3031, 30));
    EXPECT_TRUE(table.IsMarkedFor(3032, 0));
    // At either end of the id range there is nothing to swap with, and the id comes back
    // unchanged.
    EXPECT_EQ(table.MoveId(5999, false), 5999);
    EXPECT_EQ(table.MoveId(1, true), 1);

    // An id without texts leaves the list.
    table.SetText(5998, W("temporary"), 9);
    EXPECT_EQ(table.GetIdCount(), english + 1);
    table.ClearId(5998);
    EXPECT_EQ(table.GetIdCount(), english);
}

TEST_F(TranslationTest, FindNextWrapsAroundTheIds)
{
    TranslationTable table(WriteTmx("Language.tmx", kGermanGame), 7);
    table.SetText(10, W("Xylophone"), 9);
    table.SetText(5999, W("box"), 9);
    table.SetText(3032, W("Partien"), 7);
    // From 5998 the search goes 5999, then 0, 1, 2, ...
    EXPECT_EQ(table.FindNext(5998, W("x"), false, false), 5999);
    // The third argument turns case sensitivity on. It is off here, so "x" finds "Xylophone" at 10
    // after the wrap, before any id of the string table, the first of which is 128.
    EXPECT_EQ(table.FindNext(5999, W("x"), false, false), 10);
    EXPECT_EQ(table.FindNext(5998, W("x"), true, false), 5999);
    EXPECT_EQ(table.FindNext(5999, W("box"), true, false), -1) << "the start is not searched";
    EXPECT_EQ(table.FindNext(10, W("box"), true, true), 5999);
    // The current language's texts count too.
    EXPECT_EQ(table.FindNext(0, W("partien"), false, false), 3032);
    EXPECT_EQ(table.FindNext(0, W("nothing like it"), false, false), -1);
}

TEST_F(TranslationTest, GameInfoPool)
{
    GameInfoTranslations pool;
    // Index 0 is the empty text and exists from the start, so a new pool already counts one.
    EXPECT_EQ(pool.GetCount(), 1);
    EXPECT_EQ(pool.Intern(WideString()), 0);
    int a = pool.Intern(W("Cho Chikun"));
    EXPECT_EQ(pool.Intern(W("Cho Chikun")), a);
    EXPECT_NE(pool.Intern(W("cho chikun")), a);

    // Growing keeps every index, also of the text interned at the moment of growth.
    std::vector<int> indexes;
    // Ten more than the initial capacity forces the pool to grow while texts are being added.
    for (int i = 0; i < GameInfoTranslations::InitialCapacity + 10; ++i)
        indexes.push_back(pool.Intern(W("player " + std::to_string(i))));
    for (int i = 0; i < GameInfoTranslations::InitialCapacity + 10; ++i)
        ASSERT_EQ(pool.Intern(W("player " + std::to_string(i))), indexes[size_t(i)]) << i;
    EXPECT_EQ(pool.Intern(W("Cho Chikun")), a);

    // A changed English text is found under its new form only.
    pool.SetText(a, 9, W("Cho Chi-kun"));
    EXPECT_EQ(pool.Intern(W("Cho Chi-kun")), a);
    EXPECT_NE(pool.Intern(W("Cho Chikun")), a);
}

TEST_F(TranslationTest, GameInfoTranslation)
{
    // These units have no tuid: a game info text is found by its English form.
    WideString info = WriteTmx(
        "GameInfo.tmx",
        "<tu><tuv xml:lang=\"en\"><seg>Cho Hunhyun</seg></tuv>"
        "<tuv xml:lang=\"ja\"><seg>曺薫鉉</seg></tuv><tuv xml:lang=\"ko\"><seg>조훈현</seg></tuv>"
        "<tuv xml:lang=\"zh-cn\"><seg>曹薰铉</seg></tuv><tuv xml:lang=\"de\"><seg>ignored</seg></tuv></tu>\n"
        "<tu><tuv xml:lang=\"en\"><seg>Honinbo</seg></tuv><tuv xml:lang=\"ja\"><seg>本因坊</seg></tuv></tu>\n");
    WideString ui = WriteTmx("Language.tmx", kGermanGame);

    WideString text = W("Cho Hunhyun");
    EXPECT_FALSE(TranslateGameInfoText(text, true, 17)) << "no UI table loaded";

    LoadLanguageFiles(17, ui, info);
    ASSERT_NE(GetGameInfoTranslations(), nullptr);
    EXPECT_FALSE(TranslateGameInfoText(text, true, 17)) << "option TranslateGameInfo is off";
    EXPECT_EQ(U8(text), "Cho Hunhyun");

    SetOption(Opt::TranslateGameInfo, 1);
    struct Case
    {
        const char* text;
        bool isName;
        int language;
        bool kanji;
        const char* result;
        bool changed;
    };
    // Korean names change to the Japanese form only with the option set and isName true; with
    // isName false the Korean text stays. German remains English although the file has a German
    // text, and "Honinbo" has no Korean text to change to.
    const Case cases[] = {
        {"Cho Hunhyun", true, 17, false, "曺薫鉉", true},
        {"Cho Hunhyun", true, 4, false, "曹薰铉", true},
        {"Cho Hunhyun", true, 18, false, "조훈현", true},
        {"Cho Hunhyun", true, 18, true, "曺薫鉉", true},
        {"Cho Hunhyun", false, 18, true, "조훈현", true},
        {"Cho Hunhyun", true, 7, false, "Cho Hunhyun", false},
        {"Cho Hunhyun", true, 9, false, "Cho Hunhyun", false},
        {"Honinbo", false, 18, true, "Honinbo", false},
        {"Unknown Player", true, 17, false, "Unknown Player", false},
    };
    for (const Case& c : cases)
    {
        // The option lasts from one case to the next, so it is set in each round and not just
        // where it is on.
        SetOption(Opt::KoreanNamesInKanji, c.kanji ? 1 : 0);
        WideString t = W(c.text);
        EXPECT_EQ(TranslateGameInfoText(t, c.isName, c.language), c.changed) << c.text << c.language;
        EXPECT_EQ(U8(t), c.result) << c.text << " " << c.language;
    }
}

} // namespace
