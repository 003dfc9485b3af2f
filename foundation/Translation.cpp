/*
 * Keeps the UI text table and the game-information pool as two file-wide objects and answers
 * language and text queries from them. LoadLanguageFiles creates or switches the table, hooks it
 * up as the translation lookup and feeds the pool; until then, and again after FreeLanguageFiles,
 * the language is English and UI texts come from the string table. A fixed list of languages maps
 * between index, code and names, and needs neither object.
 */
#include "foundation/Translation.h"

#include <memory>

namespace {

struct LanguageInfo
{
    int index;
    const char* code;
    const char* nativeName;  // UTF-8
    int nameId;
};

// In index order, which FindLanguageFromCode relies on.
const LanguageInfo kLanguages[] = {
    {4, "zh-cn", "\u4E2D\u6587(\u7B80\u4F53)", 3554},
    {5, "cs", "\u010Cesky", 3555},
    {6, "da", "Dansk", 3556},
    {7, "de", "Deutsch", 3557},
    {8, "el", "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC", 3559},
    {9, "en", "English", 3558},
    {10, "es", "Espa\u00F1ol", 3560},
    {11, "fi", "Suomi", 3561},
    {12, "fr", "Fran\u00E7ais", 3562},
    {13, "he", "--Hebrew", 3563},
    {14, "hu", "Magyar", 3564},
    {16, "it", "Italiano", 3565},
    {17, "ja", "\u65E5\u672C\u8A9E", 3566},
    {18, "ko", "\uD55C\uAD6D\uC5B4", 3567},
    {19, "nl", "Nederlands", 3568},
    {20, "no", "Norsk", 3569},
    {21, "pl", "Polski", 3570},
    {22, "pt", "Portugu\u00EAs", 3571},
    {23, "zh-tw", "\u4E2D\u6587(\u7E41\u9AD4)", 3576},
    {24, "ro", "Rom\u00E2n\u0103", 3572},
    {25, "ru", "\u0420\u0443\u0441\u0441\u043A\u0438\u0439", 3573},
    {27, "sk", "Slovensky", 3574},
    {29, "sv", "Svenska", 3575},
};

constexpr int kUtf8 = 65001;
constexpr int kFirstFixedWord = 3800;
constexpr int kLastFixedWord = 3810;

std::unique_ptr<TranslationTable> g_uiTable;
std::unique_ptr<GameInfoTranslations> g_gameInfo;

// Compares the stored index, not the array position, because the numbering has gaps (15, 26 and 28
// are absent). Null for an unlisted language.
const LanguageInfo* FindInfo(int language)
{
    for (const LanguageInfo& info : kLanguages)
        if (info.index == language)
            return &info;
    return nullptr;
}

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// A text shorter than the prefix fails, so "e" does not match "en", while "EN-us" does. Only ASCII
// letters are folded.
bool StartsWithNoCase(const NarrowString& text, const char* prefix)
{
    int i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.Length() || FoldCase(text[i]) != FoldCase(prefix[i]))
            return false;
    return true;
}

bool LookupUIText(int id, WideString& text)
{
    if (!g_uiTable)
        return false;
    text = g_uiTable->GetText(id, g_uiTable->GetLanguage());
    return true;
}

} // namespace

void LoadLanguageFiles(int language, const WideString& uiFile, const WideString& gameInfoFile)
{
    // An existing table is switched in place, so a pointer from GetTranslationTable stays valid
    // across a language change.
    if (g_uiTable)
        g_uiTable->SwitchLanguage(language, uiFile);
    else
        g_uiTable = std::make_unique<TranslationTable>(uiFile, language);
    SetTranslationLookup(&LookupUIText);
    GetGameInfoTranslations()->ReadTMX(gameInfoFile);
}

void FreeLanguageFiles()
{
    // Unhooked before the table is destroyed. The game-information pool is kept.
    SetTranslationLookup(nullptr);
    g_uiTable.reset();
}

TranslationTable* GetTranslationTable() { return g_uiTable.get(); }

GameInfoTranslations* GetGameInfoTranslations()
{
    if (!g_gameInfo)
        g_gameInfo = std::make_unique<GameInfoTranslations>();
    return g_gameInfo.get();
}

int GetLanguage() { return g_uiTable ? g_uiTable->GetLanguage() : int(Lang::English); }

WideString GetUIText(int id)
{
    return GetUITextIn(id, GetLanguage());
}

WideString GetUITextIn(int id, int language)
{
    // Without a table the language argument has no effect.
    if (g_uiTable)
        return g_uiTable->GetText(id, language);
    WideString text;
    LoadStringTableText(id, text);
    return text;
}

bool IsUITextInAnyLanguage(int id, const WideString& text)
{
    WideString english;
    LoadStringTableText(id, english);
    if (!text.IsEmpty() && text == english)
        return true;
    if (!g_uiTable)
        return false;
    // Bit n stands for language n: a mask of 0x280 selects 7 and 9. English is added so that its
    // column is compared whatever the mask holds.
    const uint32_t languages = g_uiTable->GetLanguageMask() | (uint32_t{1} << Lang::English);
    for (int language = 0; language < TranslationTable::NumUsedColumns; ++language)
        if ((languages >> language & 1) != 0 && !text.IsEmpty() && text == g_uiTable->GetText(id, language))
            return true;
    return false;
}

const WideString* GetEnglishTexts()
{
    return g_uiTable ? g_uiTable->GetColumn(Lang::English) : nullptr;
}

bool GetLanguageCode(int language, NarrowString& code)
{
    const LanguageInfo* info = FindInfo(language);
    if (!info)
        return false;
    code = info->code;
    return true;
}

// Matches by prefix, so a region suffix does no harm: "de-AT" gives 7. Returns -1 for an unknown
// code, which ReadTmxUnits uses to drop the text.
int FindLanguageFromCode(const NarrowString& code)
{
    for (const LanguageInfo& info : kLanguages)
        if (StartsWithNoCase(code, info.code))
            return info.index;
    // Reached by Chinese codes other than the two listed, such as "zh-HK".
    if (code.StartsWith("zh"))
        return Lang::ChineseSimplified;
    return -1;
}

// For callers that need a usable language; the English fallback hides whether the code was known.
int GetLanguageFromCode(const NarrowString& code)
{
    int language = FindLanguageFromCode(code);
    return language >= 0 ? language : int(Lang::English);
}

bool GetNativeLanguageName(int language, WideString& name)
{
    const LanguageInfo* info = FindInfo(language);
    if (!info)
        return false;
    name = WideString(NarrowString(info->nativeName), kUtf8);
    return true;
}

bool GetLanguageName(int language, WideString& name)
{
    const LanguageInfo* info = FindInfo(language);
    if (!info)
        return false;
    // Gives the name in the current UI language, not in the language it names.
    name = GetUIText(info->nameId);
    return true;
}

bool TranslateGameInfoText(WideString& text, bool isName, int language)
{
    if (!g_uiTable || language == Lang::English)
        return false;
    if (g_gameInfo)
    {
        WideString translated = g_gameInfo->GetText(g_gameInfo->Intern(text), language, isName);
        // An unchanged text counts as not translated, and the search goes on to the fixed words.
        if (!(translated == text))
        {
            text = translated;
            return true;
        }
    }
    // Both ends are included, so 11 ids are tried. The match is exact and case-sensitive, and the
    // first one ends the search.
    for (int id = kFirstFixedWord; id <= kLastFixedWord; ++id)
    {
        WideString english = g_uiTable->GetText(id, Lang::English);
        if (!english.IsEmpty() && english == text)
        {
            WideString word = g_uiTable->GetText(id, language);
            text = word;
            break;
        }
    }
    return false;
}

bool TranslateGameInfo(WideString& text, bool isName)
{
    return TranslateGameInfoText(text, isName, GetLanguage());
}
