// The handlers of the games tabs and the library's collections.

#include "app/CollectionHandlers.h"

#include "app/HandlerDialogs.h"
#include "commands/GamesListCommands.h"
#include "commands/ProblemCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "foundation/TranslationTable.h"
#include "library/FileArray.h"
#include "library/GamesTab.h"
#include "library/Progress.h"
#include "platform/FolderListing.h"

#include <algorithm>
#include <map>

namespace {

// Runs the command steps that open dialogs for games tabs and collections. RunCollectionHandler
// finds the function for a step in one map, which IsCollectionHandler reads as well. A handler
// fills a data object, has the user interface show it as a dialog, and goes no further unless the
// answer is Ok. Then it performs a command or works on the tab collection itself. Opening a folder
// can go on to SaveFolderGamesAsCollection, which looks up the current tab again and merges the
// files just added.
constexpr int kNoLimit = 0x7FFFFFFF;
// The language the translation tables translate from: English.
constexpr int kEnglish = 9;


GameTabCollection* TabCollection(UserInterface& ui)
{
    // Null when the interface has no tabs or holds another kind of collection; the callers test
    // for it.
    return dynamic_cast<GameTabCollection*>(ui.Tabs());
}

GamesTab* CurrentTab(UserInterface& ui)
{
    GameTabCollection* tabs = TabCollection(ui);
    return tabs ? tabs->Tab(ui.GetCurrentTab()) : nullptr;
}

void OnNewTab(UserInterface& ui)
{
    AddTabData data;
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    AddTabCmd add(&ui, data.kind == 1 ? 1 : 0, data.name);
    ui.Perform(add);
}

// A translation tab shows the counts of its table; only its name changes.
void EditTranslationTab(UserInterface& ui, GameTabCollection& tabs, int index, TranslationTab& tab)
{
    EditTranslationTabData data;
    data.name = tab.GetName();
    const TranslationTable& table = tab.Table();
    // The totals are asked with 0 as the second language, the remaining counts with the table's
    // own language.
    data.stringCount = table.CountTexts(kEnglish, 0);
    data.wordCount = table.CountWords(kEnglish, 0);
    data.stringsLeft = table.CountTexts(kEnglish, table.GetLanguage());
    data.wordsLeft = table.CountWords(kEnglish, table.GetLanguage());
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    if (data.name != tab.GetName())
        tabs.RenameTab(index, data.name);
}

void OnTabOptions(CommandHandlers& handlers, UserInterface& ui, int index)
{
    GameTabCollection* tabs = TabCollection(ui);
    // Relies on Tab giving null for an index without a tab, since a step without arguments arrives
    // as -1.
    GamesTab* tab = tabs ? tabs->Tab(index) : nullptr;
    if (!tab)
        return;
    // Tested first, because a translation tab has its own dialog and takes none of the options
    // below.
    if (auto* translation = dynamic_cast<TranslationTab*>(tab)) {
        EditTranslationTab(ui, *tabs, index, *translation);
        return;
    }
    EditTabData data;
    data.kind = tab->Kind();
    data.name = tab->GetName();
    data.duplicateMode = tab->Games().GetDuplicateMode();
    data.askSave = tab->save;
    data.askDelete = tab->deletes;
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    // An unchanged name stays the kind's own, which follows the interface's language.
    if (data.name != tab->GetName())
        tabs->RenameTab(index, data.name);
    // Compared first, so that an unchanged mode costs neither a progress window nor a call.
    if (data.duplicateMode != tab->Games().GetDuplicateMode()) {
        std::unique_ptr<FileProgressDialog> progress = handlers.MakeProgress(3030);
        tab->Games().SetDuplicateMode(data.duplicateMode, progress.get());
    }
    tab->save = data.askSave;
    tab->deletes = data.askDelete;
}

// The name of the file that holds the current game; empty when it is in none.
WideString CurrentGameFileName(UserInterface& ui)
{
    GameTabCollection* tabs = TabCollection(ui);
    const Node current = ui.GetCurrentGame();
    if (!tabs || !current)
        return {};
    // The lookup goes by the root, so any node of the current game will do. It relies on At giving
    // null when the game is in no file.
    FileInfo* file = tabs->Files().At(tabs->Files().IndexOfGame(current.Root()));
    return file ? file->GetFileName() : WideString();
}

void OnAddToCollection(UserInterface& ui)
{
    AddToCollectionData data;
    data.gameFileName = CurrentGameFileName(ui);
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    // The answers are stored before the problem is added, so they are kept whatever the command
    // does.
    SetStringOption(Opt::AddToCollFile, data.collectionFile);
    SetStringOption(Opt::AddToCollName, data.problemName);
    SetStringOption(Opt::AddToCollSource, data.problemSource);
    SetOption(Opt::AddToCollNewGame, data.newGame);
    SetOption(Opt::AddToCollMark, data.mark);
    SetOption(Opt::AddToCollHotspot, data.hotspot);
    SaveChangedOptions();
    AddProblemCmd add(&ui, data.collectionFile, data.problemName, data.problemSource, data.newGame, data.mark,
                      data.hotspot);
    ui.Perform(add);
}

void OnOpenFolder(CommandHandlers& handlers, UserInterface& ui)
{
    OpenFolderData data;
    data.Load();
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    data.Store();
    SaveChangedOptions();
    FilterGamesCmd unfiltered(&ui, false, false);
    ui.Perform(unfiltered);
    // Looked up after the filter command has run, so no tab pointer is held across it.
    GamesTab* tab = CurrentTab(ui);
    if (!tab)
        return;
    // A folder that is gone or cannot be read is no empty folder.
    std::vector<FolderEntry> entries;
    // The listing serves only as a test: a folder that fails it gets message 523, while a readable
    // one from which nothing was added gets 528. The temporary narrow path lives until the call is
    // over, so its Data stays valid.
    if (!ListFolder(NarrowString(data.folderPath, 65001).Data(), entries)) {
        ui.ShowMessageParam(523, data.folderPath, MsgBox::ErrorIcon);
        return;
    }
    std::vector<int> added;
    {
        // The block ends the progress object before a message appears or the save below makes its
        // own.
        std::unique_ptr<FileProgressDialog> progress = handlers.MakeProgress(3037);
        // Fills added with the files that the save below merges. Without a limit the largest int
        // stands in for one.
        tab->Files().OpenFolder(data.folderPath, data.recurse, data.doFind, data.toFind,
                                data.doLimit ? data.limit : kNoLimit, progress.get(), added);
    }
    if (added.empty())
        ui.ShowMessage(528, MsgBox::WarningIcon);
    else if (data.doSave)
        SaveFolderGamesAsCollection(handlers, ui, data.savePath, added);
    ui.RefreshViews();
}

using CollectionHandler = void (*)(CommandHandlers&, UserInterface&, const CommandStep&);

const std::map<HandlerKey, CollectionHandler>& Handlers()
{
    // Built on the first call. The lambdas capture nothing, so they convert to plain function
    // pointers, and they drop the arguments a handler has no use for.
    static const std::map<HandlerKey, CollectionHandler> handlers = {
        {HandlerKey::OnNewTab, [](CommandHandlers&, UserInterface& ui, const CommandStep&) { OnNewTab(ui); }},
        {HandlerKey::OnTabOptions,
         [](CommandHandlers& h, UserInterface& ui, const CommandStep& step) {
             OnTabOptions(h, ui, step.args.empty() ? -1 : static_cast<int>(step.args[0]));
         }},
        {HandlerKey::OnAddToCollection,
         [](CommandHandlers&, UserInterface& ui, const CommandStep&) { OnAddToCollection(ui); }},
        {HandlerKey::OnOpenFolder,
         [](CommandHandlers& h, UserInterface& ui, const CommandStep&) { OnOpenFolder(h, ui); }},
    };
    return handlers;
}

} // namespace

bool RunCollectionHandler(CommandHandlers& handlers, UserInterface& ui, const CommandStep& step)
{
    auto found = Handlers().find(step.handler);
    if (found == Handlers().end())
        return false;
    found->second(handlers, ui, step);
    return true;
}

bool IsCollectionHandler(HandlerKey handler)
{
    return Handlers().count(handler) != 0;
}

WideString CollectionFilePath(const WideString& path)
{
    // Relies on ReverseFind giving -1 for no match, so a path without separators has its name at
    // 0. A dot before the name belongs to a folder: in a.b/games the name starts at 4 and the dot
    // is at 1, so .mwc is added, while x/games.sgf stays as it is.
    const int nameStart = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\')) + 1;
    const int dot = path.ReverseFind(u'.');
    WideString out = path;
    if (dot < nameStart)
        out += u".mwc";
    return out;
}

void SaveFolderGamesAsCollection(CommandHandlers& handlers, UserInterface& ui, const WideString& path,
                                 const std::vector<int>& files)
{
    GamesTab* tab = CurrentTab(ui);
    if (!tab)
        return;
    const WideString target = CollectionFilePath(path);
    // No name is no file to write, not ".mwc" in whatever folder the program runs in.
    bool saved = false;
    if (!path.IsBlank()) {
        std::unique_ptr<FileProgressDialog> progress = handlers.MakeProgress(3047);
        if (progress)
            progress->SetText(WideString(3046));
        saved = tab->Files().MergeFiles(target, files, true, progress.get());
    }
    // A blank path and a failed merge end in the same message; for a blank path it names what was
    // entered, not the target with its added ending.
    if (!saved)
        ui.ShowMessageParam(527, path.IsBlank() ? path : target, MsgBox::ErrorIcon);
}
