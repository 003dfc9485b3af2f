// The small dialogs that edit the games tabs and the columns of their lists: a new column, a
// column's caption, a new tab, a tab's options and a translation tab's name. Each only edits
// its fields; the command handler fills them and applies them after OK.
#pragma once

#include "dialogs/MivorelDialog.h"

class TranslationTable;

class AddColumnDialog : public MivorelDialogImpl<AddColumnDialog>
{
public:
    static constexpr int IDD = 268;
    enum : int
    {
        PropertyRadioId = 2214, TagRadioId = 2213, PropertyId = 2215, TagId = 2211,
    };

    // The radio from option 259 (AddColumnTag); the texts start empty.
    explicit AddColumnDialog(UserInterface& owner);

    WideString tagText;
    int columnKind = 0;
    WideString propertyText;

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void FillControls() override;
    void Exchange(ExchangeList& list) override;

private:
    // Enables the drop-down of the radio chosen and gives it the focus, its text selected.
    void UpdateControls();
};

class RenameColumnDialog : public MivorelDialogImpl<RenameColumnDialog>
{
public:
    static constexpr int IDD = 269;
    enum : int
    {
        NameId = 2221, PropertyId = 2223,
    };

    RenameColumnDialog(UserInterface& owner, const WideString& columnName, const WideString& columnProperty);

    WideString columnName;
    WideString columnProperty;

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override;
};

class AddTabDialog : public MivorelDialogImpl<AddTabDialog>
{
public:
    static constexpr int IDD = 272;
    enum : int
    {
        GamesId = 2285, ProblemsId = 2286, NameId = 2282,
    };

    explicit AddTabDialog(UserInterface& owner);

    int tabKind = 0;
    WideString tabName;

protected:
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override;
};

class EditTabDialog : public MivorelDialogImpl<EditTabDialog>
{
public:
    static constexpr int IDD = 273;
    enum : int
    {
        KindId = 2301, NameId = 2303, DetectId = 2305, HideId = 2306, MarkId = 2307, AskSaveId = 2317,
        AskDeleteId = 2318,
    };

    // duplicateMode: 0 none, 1 hide duplicates, 2 mark them.
    EditTabDialog(UserInterface& owner, int kind, const WideString& name, int duplicateMode, bool askSave,
                  bool askDelete);
    // The duplicate mode the fields give: 0 without detection, else 2 marking, 1 hiding.
    int DuplicateMode() const;

    int kind;
    WideString kindText;
    WideString tabName;
    int detectDuplicates;
    int duplicateAction;
    int askSave;
    int askDelete;

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void EnableControls() override { UpdateControls(); }
    void Exchange(ExchangeList& list) override;

private:
    void UpdateControls();
};

class EditTransTabDialog : public MivorelDialogImpl<EditTransTabDialog>
{
public:
    static constexpr int IDD = 280;
    enum : int
    {
        NameId = 2303, StringCountId = 2310, WordCountId = 2312, StringsLeftId = 2314, WordsLeftId = 2315,
    };

    EditTransTabDialog(UserInterface& owner, const WideString& name, int stringCount, int wordCount, int stringsLeft,
                       int wordsLeft);
    // The counts of a translation table: its English texts and their words, and those without
    // a text in the table's language.
    EditTransTabDialog(UserInterface& owner, const WideString& name, const TranslationTable& table);

    WideString tabName;
    int stringCount;
    int wordCount;
    int stringsLeft;
    int wordsLeft;

protected:
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override;
};
