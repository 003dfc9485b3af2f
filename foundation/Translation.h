// The process-wide translation tables: the UI table (texts of string ids in the user's
// language) and the game-information pool, and the languages the program knows by code.
// Loaded once at start-up on the GUI thread; while a UI table is loaded, WideString::LoadString
// takes its texts.
#pragma once

#include "foundation/NarrowString.h"
#include "foundation/TranslationGameInfo.h"
#include "foundation/TranslationTable.h"
#include "foundation/WideString.h"

// Makes the UI table from uiFile for the language, or switches the loaded one; makes the
// game-information pool when absent and reads gameInfoFile into it.
void LoadLanguageFiles(int language, const WideString& uiFile, const WideString& gameInfoFile);
// Deletes the UI table: texts come from the string table again. The game-information pool
// stays, since the game library keeps the indexes of its texts.
void FreeLanguageFiles();

// Null before loading.
TranslationTable* GetTranslationTable();
// The process-wide game-information text pool: the game roots keep their texts in it and the
// player lists take their name ids from it. Made on first use; it lives until the process ends.
GameInfoTranslations* GetGameInfoTranslations();

// The UI table's language; English (9) when none is loaded.
int GetLanguage();
// The text of id in the current language, or in a given one; the string table's text when
// no UI table is loaded.
WideString GetUIText(int id);
WideString GetUITextIn(int id, int language);
// True when text is id's text in English or in any language of the UI table: a placeholder
// stored while one language was chosen is still known as one in another.
bool IsUITextInAnyLanguage(int id, const WideString& text);
// The UI table's English column (TranslationTable::NumIds texts by id); null without one.
const WideString* GetEnglishTexts();

// The code of a language index ("de", "zh-tw"); false for an index without one.
bool GetLanguageCode(int language, NarrowString& code);
// The first language 1 to 127 whose code the text begins with, ignoring case ("en-us" gives
// 9, "zh-TW" 23); else 4 for a text beginning with "zh"; else -1.
int FindLanguageFromCode(const NarrowString& code);
// FindLanguageFromCode, with English (9) for an unknown code.
int GetLanguageFromCode(const NarrowString& code);
// The language's own name for itself ("Deutsch"); false for an index without a code.
bool GetNativeLanguageName(int language, WideString& name);
// The language's name in the current UI language ("German"); false without a code.
bool GetLanguageName(int language, WideString& name);

// Replaces a game-information text by its form in the language: from the game-information
// pool (true when that changed the text), or else for the few fixed words with string ids
// 3800 to 3810, by that id's text in the language (false). Nothing (false) without a UI
// table or for English. isName lets Korean show names in kanji.
bool TranslateGameInfoText(WideString& text, bool isName, int language);
// TranslateGameInfoText in the current language.
bool TranslateGameInfo(WideString& text, bool isName);
