#pragma once
// The translation memory the build puts beside the program ("Language.tmx"), for the tests
// that run the program's texts, menus and dialogs in each language it ships. The test program
// defines MIVOREL_LANGUAGE_TMX as its path.

#include "foundation/NarrowString.h"
#include "foundation/Translation.h"
#include "foundation/TranslationTable.h"
#include "foundation/WideString.h"

#include <string>
#include <vector>

inline WideString ShippedLanguageFile()
{
    return WideString(NarrowString(MIVOREL_LANGUAGE_TMX), 65001);
}

// The languages of the memory besides English, in index order.
inline std::vector<int> ShippedLanguages()
{
    const TranslationTable table(ShippedLanguageFile(), Lang::English);
    std::vector<int> languages;
    const uint32_t mask = table.GetLanguageMask();
    for (int language = 1; language < TranslationTable::NumUsedColumns; ++language)
        if ((mask >> language & 1) != 0 && language != Lang::English)
            languages.push_back(language);
    return languages;
}

// first (English, as the test names it), then the shipped languages.
inline std::vector<int> ShippedLanguagesAfter(int first)
{
    std::vector<int> languages = {first};
    for (int language : ShippedLanguages())
        languages.push_back(language);
    return languages;
}

// The language's code ("de", "zh-cn"), for names of pictures and failure messages.
inline std::string ShippedLanguageCode(int language)
{
    NarrowString code;
    GetLanguageCode(language, code);
    return code.Data();
}
