// The translation tab's handlers: open a translation memory in a new tab, choose the language
// edited, edit, add, delete, move and find text elements, accept or reject the changes that a
// merge left for review, save the file and export the changes or one language. All but
// Translate act only on a current translation tab, on its table, and move the translation
// list's selection through its model. Dialogs run through UserInterface::RunDialog.
// Platform-neutral; GUI thread only.
#pragma once

#include "app/CommandDispatcher.h"
#include "commands/DialogData.h"
#include "foundation/WideString.h"

class TranslationTab;
class TranslationTable;

// The dialog kinds these handlers run: the file choosers by their commands' ids, the element
// and find dialogs by their templates.
namespace TranslationDialogKind {
enum : int
{
    EditElement = 278,
    FindText = 281,
    OpenTmx = 4826,
    ExportChanges = 4834,
    ExportTranslation = 4842,
};
}

// A translation memory to open (Translate) or to write (the exports, which ask before
// replacing a file); path is the start and, on OK, the choice.
struct TmxFileDialogData : DialogData
{
    TmxFileDialogData(int kind, bool openFile) : DialogData(kind), open(openFile) {}
    bool open;
    WideString path;
};

// One element of a table: the dialog stores its texts in the table itself on OK.
struct EditElementDialogData : DialogData
{
    EditElementDialogData(TranslationTable& edited, int element, int edittedLanguage)
        : DialogData(TranslationDialogKind::EditElement), table(&edited), id(element), language(edittedLanguage)
    {
    }
    TranslationTable* table;
    int id;
    int language;
};

// The text to find; on OK option 129 holds it too.
struct FindTextDialogData : DialogData
{
    FindTextDialogData() : DialogData(TranslationDialogKind::FindText) {}
    WideString text;
};

// The current games tab when it is a translation tab; null otherwise.
TranslationTab* CurrentTranslationTab(UserInterface& ui);

// Saves the tab's table to its own file; a failed save keeps the modified mark and says so
// (message 532 with the path). The user interface's own table reloads when it reads the same
// file in the same language. False when it was not saved.
bool SaveTranslation(UserInterface& ui, TranslationTab& tab);

// Runs step's handler when it is one of this group; false otherwise.
bool RunTranslationHandler(CommandHandlers& handlers, UserInterface& ui, const CommandStep& step);
bool IsTranslationHandler(HandlerKey handler);
