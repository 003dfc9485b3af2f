// The real dialogs of the handlers' dialog data.

#include "app/window/HandlerDialogRunners.h"

#include "app/HandlerDialogs.h"
#include "app/window/WindowUserInterface.h"
#include "dialogs/AutoUpdateDialog.h"
#include "dialogs/BoardGraphicsDialogs.h"
#include "dialogs/ExportDiagramsDialogs.h"
#include "dialogs/FolderDialogs.h"
#include "dialogs/GamesTabDialogs.h"
#include "dialogs/TourneyDialogs.h"

#include <memory>

namespace {

// The runners share one template that checks the data's type, builds the dialog, fills it, runs it
// and takes the fields back. Each runner supplies three small functions for the steps that differ:
// make passes what the dialog's constructor needs, fill copies data into the dialog and take
// copies it back. Take runs after an end of 1 alone, so any other end leaves the data as it came
// in. Dialogs that exchange no fields go through a shorter template after their type check.
int Answer(int end)
{
    return end == 1 ? DialogAnswer::Ok : DialogAnswer::Cancel;
}

// Runs the dialog built by make from the data of type Data: fill gives the dialog the data's
// fields, take writes the dialog's fields back after OK.
template <class Data, class Make, class Fill, class Take>
int Run(DialogData& data, Make make, Fill fill, Take take)
{
    auto* fields = DialogDataAs<Data>(data);
    if (!fields)
        return DialogAnswer::Missing;
    // The dialog is built after the type check, so make and fill can rely on real fields. It comes
    // as a unique_ptr and is destroyed when this function returns, after take has read it.
    auto dialog = make(*fields);
    fill(*dialog, *fields);
    const int end = dialog->DoModal();
    // The raw end is tested here, before Answer folds every other value into Cancel. Take must run
    // while the dialog still exists, because it reads the dialog's members.
    if (end == 1)
        take(*dialog, *fields);
    return Answer(end);
}

// For dialogs that exchange no fields with the caller. The caller has checked the data's type
// before coming here, since this template does not receive the data.
template <class Dialog>
int RunPlain(WindowUserInterface& ui)
{
    Dialog dialog(ui);
    return Answer(dialog.DoModal());
}

} // namespace

// The truth values of the data are stored in the dialog's own switch fields and come back through
// a comparison with 0, so any value other than 0 counts as on. Text and numbers are copied as they
// are.
int RunOpenFolderDialog(WindowUserInterface& ui, DialogData& data)
{
    return Run<OpenFolderData>(
        data, [&](OpenFolderData&) { return std::make_unique<OpenFolderDialog>(ui); },
        [](OpenFolderDialog& d, const OpenFolderData& f) {
            d.folderPath = f.folderPath;
            d.recurse = f.recurse;
            d.doFind = f.doFind;
            d.toFind = f.toFind;
            d.doLimit = f.doLimit;
            d.limit = f.limit;
            d.dateId = f.dateId;
            d.addPrefix = f.addPrefix;
            d.prefix = f.prefix;
            d.doSave = f.doSave;
            d.savePath = f.savePath;
        },
        [](const OpenFolderDialog& d, OpenFolderData& f) {
            f.folderPath = d.folderPath;
            f.recurse = d.recurse != 0;
            f.doFind = d.doFind != 0;
            f.toFind = d.toFind;
            f.doLimit = d.doLimit != 0;
            f.limit = d.limit;
            f.dateId = d.dateId != 0;
            f.addPrefix = d.addPrefix != 0;
            f.prefix = d.prefix;
            f.doSave = d.doSave != 0;
            f.savePath = d.savePath;
        });
}

// The dialog works out its own start from the options and the current node.
int RunAddToCollectionDialog(WindowUserInterface& ui, DialogData& data)
{
    return Run<AddToCollectionData>(
        data, [&](AddToCollectionData& f) { return std::make_unique<AddToCollDialog>(ui, f.gameFileName); },
        [](AddToCollDialog&, const AddToCollectionData&) {},
        [](const AddToCollDialog& d, AddToCollectionData& f) {
            // The dialog's results replace the caller's fields. The game's file name was passed to
            // the constructor and is not written back.
            f.collectionFile = d.collectionFile;
            f.problemName = d.problemName;
            f.problemSource = d.problemSource;
            f.newGame = d.newGame != 0;
            f.mark = d.markPosition != 0;
            // The dialog's choice becomes a yes or no: markKind 0 gives hotspot true, and any
            // other kind gives false.
            f.hotspot = d.markKind == 0;
        });
}

// All three fields go both ways, whichever column kind is chosen, so the text typed for one kind
// is kept when another is picked.
int RunAddColumnDialog(WindowUserInterface& ui, DialogData& data)
{
    return Run<AddColumnData>(
        data, [&](AddColumnData&) { return std::make_unique<AddColumnDialog>(ui); },
        [](AddColumnDialog& d, const AddColumnData& f) {
            d.columnKind = f.columnKind;
            d.propertyText = f.propertyText;
            d.tagText = f.tagText;
        },
        [](const AddColumnDialog& d, AddColumnData& f) {
            f.columnKind = d.columnKind;
            f.propertyText = d.propertyText;
            f.tagText = d.tagText;
        });
}

// The present title and the default title both go to the constructor, which is why fill is empty.
// Just the title can change; defaultTitle stays as the caller set it.
int RunRenameColumnDialog(WindowUserInterface& ui, DialogData& data)
{
    return Run<RenameColumnData>(
        data,
        [&](RenameColumnData& f) { return std::make_unique<RenameColumnDialog>(ui, f.title, f.defaultTitle); },
        [](RenameColumnDialog&, const RenameColumnData&) {},
        [](const RenameColumnDialog& d, RenameColumnData& f) { f.title = d.columnName; });
}

// The kind and the name offered by the caller are starting values, replaced together after OK.
int RunAddTabDialog(WindowUserInterface& ui, DialogData& data)
{
    return Run<AddTabData>(
        data, [&](AddTabData&) { return std::make_unique<AddTabDialog>(ui); },
        [](AddTabDialog& d, const AddTabData& f) {
            d.tabKind = f.kind;
            d.tabName = f.name;
        },
        [](const AddTabDialog& d, AddTabData& f) {
            f.kind = d.tabKind;
            f.name = d.tabName;
        });
}

// The tab's kind is passed in but not taken back, so this dialog cannot turn a tab into another
// kind. The duplicate mode is read through a method of the dialog, while the name and the two
// questions come from its fields.
int RunEditTabDialog(WindowUserInterface& ui, DialogData& data)
{
    return Run<EditTabData>(
        data,
        [&](EditTabData& f) {
            return std::make_unique<EditTabDialog>(ui, f.kind, f.name, f.duplicateMode, f.askSave, f.askDelete);
        },
        [](EditTabDialog&, const EditTabData&) {},
        [](const EditTabDialog& d, EditTabData& f) {
            f.name = d.tabName;
            f.duplicateMode = d.DuplicateMode();
            f.askSave = d.askSave != 0;
            f.askDelete = d.askDelete != 0;
        });
}

// The four string and word counts are passed in for the dialog and have no way back; the name is
// the one field that take writes.
int RunEditTranslationTabDialog(WindowUserInterface& ui, DialogData& data)
{
    return Run<EditTranslationTabData>(
        data,
        [&](EditTranslationTabData& f) {
            return std::make_unique<EditTransTabDialog>(ui, f.name, f.stringCount, f.wordCount, f.stringsLeft,
                                                        f.wordsLeft);
        },
        [](EditTransTabDialog&, const EditTranslationTabData&) {},
        [](const EditTransTabDialog& d, EditTranslationTabData& f) { f.name = d.tabName; });
}

int RunAnalyzeGameDialog(WindowUserInterface& ui, DialogData& data)
{
    return Run<AnalyzeGameData>(
        data, [&](AnalyzeGameData&) { return std::make_unique<AnalyzeGameDialog>(ui); },
        [](AnalyzeGameDialog& d, const AnalyzeGameData& f) {
            d.movesKind = f.movesKind;
            d.allGames = f.allGames;
            d.secondsPerMove = f.secondsPerMove;
            // The data's increase and the dialog's keepRepeating are the same switch under two
            // names, here and in take.
            d.keepRepeating = f.increase;
        },
        [](const AnalyzeGameDialog& d, AnalyzeGameData& f) {
            f.movesKind = d.movesKind;
            f.allGames = d.allGames != 0;
            f.secondsPerMove = d.secondsPerMove;
            f.increase = d.keepRepeating != 0;
        });
}

// The file name and the switch for showing the file go both ways; the switch is 1 or 0 in the
// dialog and true or false in the data.
int RunExportGameListDialog(WindowUserInterface& ui, DialogData& data)
{
    return Run<ExportGameListData>(
        data, [&](ExportGameListData&) { return std::make_unique<ExportStatDialog>(ui); },
        [](ExportStatDialog& d, const ExportGameListData& f) {
            d.statFile = f.file;
            d.showFile = f.showFile ? 1 : 0;
        },
        [](const ExportStatDialog& d, ExportGameListData& f) {
            f.file = d.statFile;
            f.showFile = d.showFile != 0;
        });
}

int RunTourneyDialog(WindowUserInterface& ui, DialogData& data)
{
    return Run<TourneyData>(
        data, [&](TourneyData&) { return std::make_unique<TourneyDialog>(ui); },
        [](TourneyDialog& d, const TourneyData& f) {
            d.program = f.program;
            d.opponent = f.opponent;
            d.gameCount = f.gameCount;
            // The number of games played and canContinue below are facts for the dialog. They are
            // missing from take on purpose of direction: the caller's values stay unchanged after
            // OK.
            d.gamesPlayed = f.gamesPlayed;
            d.timeFactor = f.timeFactor;
            d.openings = f.openings;
            d.comment = f.comment;
            d.swapColors = f.swapColors;
            d.canContinue = f.canContinue;
            d.startKind = f.startKind;
            d.skipGames = f.skipGames;
        },
        [](const TourneyDialog& d, TourneyData& f) {
            f.program = d.program;
            f.opponent = d.opponent;
            f.gameCount = d.gameCount;
            f.timeFactor = d.timeFactor;
            f.openings = d.openings;
            f.comment = d.comment;
            f.swapColors = d.swapColors != 0;
            f.startKind = d.startKind;
            f.skipGames = d.skipGames;
        });
}

// The many switches map one to one, apart from the layout choice that is checked on the way in. A
// new field needs a line in fill and in take, or it is either not shown or not kept.
int RunExportDiagramsDialog(WindowUserInterface& ui, DialogData& data)
{
    return Run<ExportDiagramsData>(
        data, [&](ExportDiagramsData&) { return std::make_unique<ExportDiagramsDialog>(ui); },
        [](ExportDiagramsDialog& d, const ExportDiagramsData& f) {
            d.epsFile = f.epsFile;
            d.pdfFile = f.pdfFile;
            d.layoutText = f.layoutText;
            d.format = f.format;
            // A value outside 0 to 2 starts the dialog at 0: both 3 and -1 become 0, while 2 stays
            // 2. The way back has no such check.
            d.what = f.what >= 0 && f.what <= 2 ? f.what : 0;
            d.showFile = f.showFile;
            d.caption = f.caption;
            d.gameInfo = f.gameInfo;
            d.allGames = f.allGames;
            // The dialog's crop is the data's autoCrop; take maps it back the same way.
            d.crop = f.autoCrop;
            d.coordinates = f.coordinates;
            d.appendName = f.appendName;
            d.toPlay = f.toPlay;
            d.comment = f.comment;
        },
        [](const ExportDiagramsDialog& d, ExportDiagramsData& f) {
            f.epsFile = d.epsFile;
            f.pdfFile = d.pdfFile;
            f.layoutText = d.layoutText;
            f.format = d.format;
            f.what = d.what;
            f.showFile = d.showFile != 0;
            f.caption = d.caption != 0;
            f.gameInfo = d.gameInfo != 0;
            f.allGames = d.allGames != 0;
            f.autoCrop = d.crop != 0;
            f.coordinates = d.coordinates != 0;
            f.appendName = d.appendName != 0;
            f.toPlay = d.toPlay != 0;
            f.comment = d.comment != 0;
        });
}

// PlainDialogData has no fields that are used here. The cast still guards against data meant for
// another dialog, which gives Missing and opens nothing.
int RunBoardGraphicsDialog(WindowUserInterface& ui, DialogData& data)
{
    return DialogDataAs<PlainDialogData>(data) ? RunPlain<BoardGraphicsDialog>(ui) : DialogAnswer::Missing;
}

int RunFontsDialog(WindowUserInterface& ui, DialogData& data)
{
    return DialogDataAs<PlainDialogData>(data) ? RunPlain<FontsDialog>(ui) : DialogAnswer::Missing;
}

int RunMoreOptionsDialog(WindowUserInterface& ui, DialogData& data)
{
    return DialogDataAs<PlainDialogData>(data) ? RunPlain<MoreOptionsDialog>(ui) : DialogAnswer::Missing;
}
