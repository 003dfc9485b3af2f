// The translation handlers' dialogs on the window.
#include "app/window/TranslationDialogRunners.h"

#include "app/TranslationHandlers.h"
#include "app/window/WindowUserInterface.h"
#include "dialogs/TourneyDialogs.h"
#include "dialogs/TranslationDialogs.h"

// Runs the file, element and text dialogs for handlers that pass a DialogData. Each function casts
// the data to its own type and returns Missing if that fails, and reduces the dialog's outcome to
// Ok or Cancel. The element and find dialogs open over the active window, and their results are
// copied back after OK alone.
int RunTmxFileDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* file = DialogDataAs<TmxFileDialogData>(data);
    if (!file)
        return DialogAnswer::Missing;
    int filterIndex = 0;
    // The exports ask before replacing a file.
    if (!ui.RunFileDialog(nullptr, WideString(u"tmx"), FileFilterRow(3260, u"*.tmx", u"*.tmx;"), file->path,
                          filterIndex, !file->open, file->open))
        return DialogAnswer::Cancel;
    return DialogAnswer::Ok;
}

int RunEditElementDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* element = DialogDataAs<EditElementDialogData>(data);
    if (!element)
        return DialogAnswer::Missing;
    // The dialog works on the handler's table by reference, so the handler must have set the
    // pointer and keep the table alive while the dialog runs.
    EditTransDialog dialog(ui, *element->table, element->id, element->language, false);
    if (dialog.DoModal(ui.ActiveWindow()) != DialogAnswer::Ok)
        return DialogAnswer::Cancel;
    element->id = dialog.textId;
    return DialogAnswer::Ok;
}

int RunFindTextDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* find = DialogDataAs<FindTextDialogData>(data);
    if (!find)
        return DialogAnswer::Missing;
    FindTransDialog dialog(ui);
    if (dialog.DoModal(ui.ActiveWindow()) != DialogAnswer::Ok)
        return DialogAnswer::Cancel;
    // After Cancel the handler keeps the search text it had.
    find->text = dialog.findText;
    return DialogAnswer::Ok;
}
