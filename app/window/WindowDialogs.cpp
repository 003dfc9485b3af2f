// The table of the dialogs that handlers run, by dialog kind.

#include "app/window/WindowDialogs.h"

#include "app/TranslationHandlers.h"
#include "app/window/FramePrinting.h"
#include "app/window/TranslationDialogRunners.h"

#include <map>

WindowDialogRunner FindWindowDialog(int dialog)
{
    static const std::map<int, WindowDialogRunner> runners = {
        {PrintDialogKind::PageSetup, RunPageSetupDialog},
        {PrintDialogKind::Print, RunPrintDialog},
        {TranslationDialogKind::EditElement, RunEditElementDialog},
        {TranslationDialogKind::FindText, RunFindTextDialog},
        {TranslationDialogKind::OpenTmx, RunTmxFileDialog},
        {TranslationDialogKind::ExportChanges, RunTmxFileDialog},
        {TranslationDialogKind::ExportTranslation, RunTmxFileDialog},
    };
    auto found = runners.find(dialog);
    return found == runners.end() ? nullptr : found->second;
}
