// The translation tab's dialogs: one entry of a translation table (its English text, its text
// in the language edited and the translator's note, with the texts a merge left beside them
// for review), and the text the tab's Find looks for (option 129, not saved here).
#pragma once

#include "dialogs/MivorelDialog.h"

class TranslationTable;

class EditTransDialog : public MivorelDialogImpl<EditTransDialog>
{
public:
    static constexpr int IDD = 278;
    enum : int
    {
        IdId = 2471, LanguageNameId = 2473, EnglishId = 2475, TranslatedId = 2477, NoteId = 2479,
        MergedEnglishId = 2480, MergedTranslationId = 2481, MergedNoteId = 2482,
    };
    // The ids the table keeps; a text typed under another id would be lost.
    static constexpr int FirstId = 1;
    static constexpr int LastId = 5999;

    // Reads the entry of id from the table (not owned; it must outlive the dialog).
    EditTransDialog(UserInterface& owner, TranslationTable& table, int id, int language, bool idReadOnly);

    TranslationTable* table;
    int language;
    int textId;
    WideString languageName;
    WideString englishText;
    WideString translatedText;
    WideString noteText;
    WideString mergedEnglish;
    WideString mergedTranslation;
    WideString mergedNote;
    bool idReadOnly;

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    // Stores the texts under the id read back, English alone when the language is English.
    bool Apply() override;
    void Exchange(ExchangeList& list) override;
};

class FindTransDialog : public MivorelDialogImpl<FindTransDialog>
{
public:
    static constexpr int IDD = 281;
    static constexpr int TextId = 2491;

    // The text from option 129 (TransFindText).
    explicit FindTransDialog(UserInterface& owner);

    WideString findText;

protected:
    void LayoutDialog() override;
    bool Apply() override;
    void Exchange(ExchangeList& list) override { list.Text(TextId, findText); }
};
