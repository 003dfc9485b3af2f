// The translation memory the build puts beside the program: every English text of the string
// table and of the dialog templates has a text in every language it holds, with the code's
// placeholders, line breaks, tabs and menu mnemonics kept; the translations were made from
// today's English texts; and every menu of every language gets distinct mnemonics that are
// letters of their labels where the language writes in Latin letters.

#include "app/MenuModel.h"
#include "CommandScript.h"
#include "ShippedLanguages.h"
#include "Utf8Text.h"
#include "foundation/Options.h"
#include "foundation/TmxReader.h"
#include "foundation/Translation.h"
#include "resources/DialogTemplates.h"
#include "resources/StringTableData.h"

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace shipped_languages {

struct EnglishText
{
    std::string key;  // as in the language files: "1234", "D201" or "D201.1042"
    int id;           // the unit's id in the memory
    std::string text;
};

// Every English text of the program, under its key in the language files.
std::vector<EnglishText> EnglishTexts()
{
    std::vector<EnglishText> texts;
    for (int i = 0; i < kStringTableSize; ++i)
        texts.push_back({std::to_string(kStringTable[i].id), kStringTable[i].id, kStringTable[i].text});
    for (int id = 1; id < TranslationTable::NumIds; ++id) {
        const DialogTemplate* dialog = FindDialogTemplate(id);
        if (!dialog)
            continue;
        const std::string key = "D" + std::to_string(id);
        if (*dialog->title)
            texts.push_back({key, id, dialog->title});
        for (int i = 0; i < dialog->controlCount; ++i)
            if (*dialog->controls[i].text)
                texts.push_back({key + "." + std::to_string(dialog->controls[i].id), dialog->controls[i].id,
                                 dialog->controls[i].text});
    }
    return texts;
}

bool HasLetter(const std::string& text)
{
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    return false;
}

// The mnemonic of a " (X)" suffix; 0 without one.
char SuffixMnemonic(const std::string& text)
{
    const size_t n = text.size();
    if (n < 5 || text.compare(n - 4, 2, " (") != 0 || text[n - 1] != ')')
        return 0;
    return text[n - 2];
}

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// What the language's text of an English text does not keep; empty when it keeps all.
std::string CheckKept(const std::string& english, const std::string& translated, bool latinLetters)
{
    for (const char* mark : {"^", "\n", "\t"})
        if (Count(english, mark) != Count(translated, mark))
            return "another number of '" + std::string(mark) + "'";
    // A lone ampersand would mark a mnemonic of its own.
    if (Count(translated, "&") != 2 * Count(translated, "&&"))
        return "a lone '&'";
    const char mnemonic = SuffixMnemonic(translated);
    if ((SuffixMnemonic(english) != 0) != (mnemonic != 0))
        return "the mnemonic suffix is lost or added";
    if (mnemonic && latinLetters) {
        const std::string label = translated.substr(0, translated.size() - 4);
        bool found = false;
        for (char c : label)
            found = found || Upper(c) == Upper(mnemonic);
        if (!found)
            return "the mnemonic is no letter of the label";
    }
    return {};
}

bool WritesLatinLetters(int language)
{
    return language != Lang::ChineseSimplified && language != Lang::Japanese && language != Lang::Korean;
}

std::string Unescape(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char next = text[++i];
        plain += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return plain;
}

TEST(ShippedLanguagesTest, EveryTextHasEachLanguagesTextKeepingPlaceholdersAndMnemonics)
{
    TranslationTable table(ShippedLanguageFile(), Lang::English);
    const std::vector<int> languages = ShippedLanguages();
    ASSERT_TRUE(table.HasLanguage(Lang::German)) << "no German texts in " << MIVOREL_LANGUAGE_TMX;
    const std::vector<EnglishText> english = EnglishTexts();
    for (int language : languages) {
        std::vector<std::string> missing, damaged;
        const WideString* column = table.GetColumn(language);
        for (const EnglishText& text : english) {
            if (column[text.id].IsEmpty()) {
                if (HasLetter(text.text))
                    missing.push_back(text.key);
                continue;
            }
            const std::string translated = U8(column[text.id]);
            const std::string problem = CheckKept(text.text, translated, WritesLatinLetters(language));
            if (!problem.empty())
                damaged.push_back(text.key + " (" + problem + "): " + translated);
        }
        EXPECT_EQ(missing, std::vector<std::string>()) << ShippedLanguageCode(language) << ": texts without a translation";
        EXPECT_EQ(damaged, std::vector<std::string>()) << ShippedLanguageCode(language) << ": translations that lose a mark";
    }
}

// The English texts the translations were made from (resources/languages/en.txt) are today's:
// a changed English text marks its translations stale until they and en.txt are brought up
// to date.
TEST(ShippedLanguagesTest, TranslationsWereMadeFromTodaysEnglishTexts)
{
    std::ifstream file(MIVOREL_LANGUAGE_SOURCES "/en.txt");
    ASSERT_TRUE(file) << MIVOREL_LANGUAGE_SOURCES "/en.txt";
    std::map<std::string, std::string> madeFrom;
    for (std::string line; std::getline(file, line);) {
        const size_t tab = line.find('\t');
        if (!line.empty() && line[0] != '#' && tab != std::string::npos)
            madeFrom[line.substr(0, tab)] = Unescape(line.substr(tab + 1));
    }
    std::vector<std::string> stale;
    for (const EnglishText& text : EnglishTexts()) {
        const auto it = madeFrom.find(text.key);
        if (it == madeFrom.end() || it->second != text.text)
            stale.push_back(text.key);
    }
    EXPECT_EQ(stale, std::vector<std::string>()) << "English texts changed since the translations were made";
}

class ShippedTablesTest : public TreeCommandTest
{
protected:
    void TearDown() override
    {
        FreeLanguageFiles();
        TreeCommandTest::TearDown();
    }
};

// Calls check with the labels of every popup of the menu bar and of the context menus.
void ForEveryPopup(const std::function<void(const MenuNode&, const std::vector<WideString>&)>& check)
{
    std::function<void(const MenuNode&)> walk = [&](const MenuNode& popup) {
        if (popup.children.empty())
            return;
        check(popup, PopupLabels(popup));
        for (const MenuNode& entry : popup.children)
            if (entry.submenu)
                walk(entry);
    };
    walk(BuildMenuBarModel());
    for (int kind = 0; kind < kContextMenuCount; ++kind)
        walk(BuildContextMenuModel(kind));
}

// The game-information memory beside the program: every word has a translation into Chinese,
// Japanese or Korean, and the game-information table gives each word's translation in its
// language.
TEST_F(ShippedTablesTest, EveryGameInfoWordReadsWithItsTranslations)
{
    const WideString file(NarrowString(MIVOREL_GAMEINFO_TMX), 65001);
    std::vector<TmxUnit> units;
    ASSERT_EQ(ReadTmxUnits(file, [&](const TmxUnit& unit) { units.push_back(unit); }), TmxStatus::Read);
    GameInfoTranslations table;
    ASSERT_TRUE(table.ReadTMX(file));
    const int saved = GetOption(Opt::TranslateGameInfo);
    SetOption(Opt::TranslateGameInfo, 1);
    std::vector<std::string> problems;
    for (const TmxUnit& unit : units) {
        WideString english;
        int translations = 0;
        for (const auto& [language, text] : unit.texts)
            if (language == Lang::English)
                english = text;
        for (const auto& [language, text] : unit.texts) {
            if (language == Lang::English || text.IsEmpty())
                continue;
            ++translations;
            if (!(table.GetText(table.Intern(english), language, false) == text))
                problems.push_back(U8(english) + " in " + ShippedLanguageCode(language));
        }
        if (english.IsEmpty() || translations == 0)
            problems.push_back("unit " + std::to_string(unit.id) + " (" + U8(english) + ") has no word or no translation");
    }
    SetOption(Opt::TranslateGameInfo, saved);
    EXPECT_EQ(problems, std::vector<std::string>());
}

TEST_F(ShippedTablesTest, EveryMenuHasDistinctMnemonicsFromItsLabelsInEveryLanguage)
{
    const std::vector<int> languages = ShippedLanguages();
    for (int language : languages) {
        LoadLanguageFiles(language, ShippedLanguageFile(), WideString());
        ASSERT_EQ(GetLanguage(), language);
        std::vector<std::string> problems;
        ForEveryPopup([&](const MenuNode& popup, const std::vector<WideString>& labels) {
            std::set<char16_t> taken;
            std::vector<std::string> appended;
            for (size_t i = 0; i < labels.size(); ++i) {
                if (popup.children[i].IsSeparator() || labels[i].IsEmpty())
                    continue;
                WideString label = labels[i];
                const int tab = label.Find(u'\t');
                if (tab >= 0)
                    label.Delete(tab, label.Length() - tab);
                const std::string shown = U8(label);
                const char16_t mnemonic = label.RemoveMnemonic();
                if (mnemonic == 0)
                    continue;
                if (!taken.insert(mnemonic).second)
                    problems.push_back(shown + ": its mnemonic is taken in its menu");
                if (shown.size() > 5 && shown.compare(shown.size() - 5, 3, " (&") == 0)
                    appended.push_back(shown.substr(0, shown.size() - 5));
            }
            // The appended " (&X)" form belongs to scripts without Latin letters, and to labels
            // whose letters the other entries took.
            for (const std::string& label : appended)
                for (char c : label)
                    if (WritesLatinLetters(language) && HasLetter(std::string(1, c)) && !taken.count(char16_t(Upper(c)))) {
                        problems.push_back(label + ": the free letter " + std::string(1, Upper(c)) + " is not its mnemonic");
                        break;
                    }
        });
        EXPECT_EQ(problems, std::vector<std::string>()) << ShippedLanguageCode(language);
    }
}

} // namespace shipped_languages
