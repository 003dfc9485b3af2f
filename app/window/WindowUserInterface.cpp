// The main window's user interface.

#include "app/window/WindowUserInterface.h"

#include "app/CommandIds.h"
#include "app/PlayerFactories.h"
#include "app/ServerSteps.h"
#include "app/TranslationHandlers.h"
#include "app/window/MainFrame.h"
#include "app/window/WindowDialogs.h"
#include "commands/DialogData.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/FileProgressDialog.h"
#include "app/window/WindowTabs.h"
#include "display/window/BoardPane.h"
#include "display/window/FileAndPlayerPanes.h"
#include "display/window/GameTreePane.h"
#include "display/window/ReportListPane.h"
#include "display/window/IGSEventQueue.h"
#include "display/window/IGSWindow.h"
#include "display/window/LabelEditor.h"
#include "library/FileArray.h"
#include "commands/NavigationCommands.h"
#include "display/DiagramExport.h"
#include "display/GameListExport.h"
#include "display/window/GamesListPane.h"
#include "platform/AtomicFile.h"
#include "engine/players/MivorelStatistics.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/SearchStatistics.h"
#include "foundation/Failure.h"
#include "foundation/MnemonicAssigner.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "foundation/TranslationTable.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/FittedMessageDialog.h"
#include "platform/gui/ToolStrip.h"
#include "platform/gui/WxText.h"
#include "records/SgfReader.h"

#include <wx/button.h>
#include <cctype>
#include <wx/evtloop.h>
#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/generic/msgdlgg.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// The view borrows the buffer of text and copies nothing: it holds only while that WideString
// lives unchanged. A temporary may be passed only if the view is used up within the same
// expression.
std::u16string_view View(const WideString& text)
{
    return {text.Data(), static_cast<size_t>(text.Length())};
}

constexpr int kYesText = 3577;
constexpr int kNoText = 3578;
// The texts of the dialogs' OK and Cancel buttons go under their control ids.
constexpr int kOkText = 1;
constexpr int kCancelText = 2;

// The flags hold two packed numbers. The low four bits choose the buttons (1 OK and Cancel, 3 Yes,
// No and Cancel, 4 Yes and No, anything else OK alone), the next four the icon. So 0x33 gives Yes,
// No and Cancel with the warning icon, and 0x40 gives OK alone with the information icon.
long MessageStyle(int flags)
{
    long style = (flags & 0x0F) == 4 ? wxYES_NO : (flags & 0x0F) == 1 ? wxOK | wxCANCEL
                                                : (flags & 0x0F) == 3 ? wxYES_NO | wxCANCEL : wxOK;
    switch (flags & 0xF0) {
    case 0x10: style |= wxICON_ERROR; break;
    case 0x20: style |= wxICON_QUESTION; break;
    case 0x30: style |= wxICON_WARNING; break;
    case 0x40: style |= wxICON_INFORMATION; break;
    default: break;
    }
    return style;
}

// The button that closed a message box (its ShowModal result) as the user interface's answer.
int MessageAnswer(int answer)
{
    // Anything but Yes, No and Cancel comes out as Ok, so callers that ask a question should
    // compare with the answer they need.
    switch (answer) {
    case wxID_YES: return MsgBox::Yes;
    case wxID_NO: return MsgBox::No;
    case wxID_CANCEL: return MsgBox::Cancel;
    default: return MsgBox::Ok;
    }
}

// The buttons in the user's language, with distinct access keys: Yes and No have texts of
// their own, OK and Cancel are the dialogs' button texts.
void SetMessageButtonLabels(wxGenericMessageDialog& box)
{
    // One assigner takes all four labels before AssignMissing runs, since keys can be kept
    // distinct only among labels it knows of. The finished labels are then read back through the
    // slots that AddLabel gave out.
    MnemonicAssigner mnemonics(GetLanguage());
    const std::pair<int, const char16_t*> texts[] = {
        {kYesText, u"Yes"}, {kNoText, u"No"}, {kOkText, u"OK"}, {kCancelText, u"Cancel"}};
    int slots[4];
    for (int i = 0; i < 4; ++i) {
        WideString text;
        // A language without a text under this id gets the English word, so that no button stays
        // blank.
        if (!text.LoadString(texts[i].first))
            text = texts[i].second;
        slots[i] = mnemonics.AddLabel(text);
    }
    mnemonics.AssignMissing();
    wxString labels[4];
    for (int i = 0; i < 4; ++i) {
        WideString label;
        mnemonics.GetLabel(slots[i], label);
        labels[i] = ToWx(View(label));
    }
    // Both sets are given whatever buttons the box has; Cancel belongs to both, so the same label
    // goes into each.
    box.SetYesNoCancelLabels(labels[0], labels[1], labels[3]);
    box.SetOKCancelLabels(labels[2], labels[3]);
}

} // namespace

// The base class gets the tabs as its game collection and a 19 by 19 board. The check for updates
// at the start is armed only when there is an address for the version file and the frame is not a
// secondary one.
WindowUserInterface::WindowUserInterface(WindowTabs& tabs, MainFrame& frame)
    : UserInterface(&tabs, std::make_unique<MivoBoard>(GameSettings(19, 0, 0.0, RULES_SIMPLE), true)),
      m_tabs(tabs), m_frame(frame), m_startupCheck(*VersionFileAddress() != 0 && !frame.IsSecondary()),
      m_replayProgress(&frame)
{
    AddPlayerFactories(*this, m_playerViews.Maker());
    // The record is lent the address of a member, so the destructor has to take it back.
    Record().SetReplayProgress(&m_replayProgress);
}

WindowUserInterface::~WindowUserInterface()
{
    // The progress object is a member and is destroyed before the base class part, so the record
    // must not keep its address beyond this point.
    Record().SetReplayProgress(nullptr);
    // The record lets go of the tabs' games before the tabs and their files go.
    Record().DeletePlayers();
    // An empty game array and an empty node take the place of those that belong to the tabs.
    Record().SetGamesArray(Games());
    Record().GoToNode(Node(), false, -1);
}

FileArray& WindowUserInterface::Files()
{
    return m_tabs.Files();
}

// Chooses a tab, switches to it, loads the file there and goes to the first of its games that the
// tab lists. False means that there was no tab for it, or that the file gave no games; by then the
// tab may already have been switched.
bool WindowUserInterface::OpenFileInGamesTab(const WideString& path, const WideString& fileName,
                                             int moveNumber, bool chooseTab, bool insert)
{
    // The current tab is the first choice. With no current tab, or one that does not take games,
    // the first choice becomes a tab of the Games kind, and tab is negative if there is none.
    int tab = GetCurrentTab();
    // A tourney tab lists its series' games alone.
    if (tab < 0 || !m_tabs.AcceptsGames(tab) || m_tabs.TabKind(tab) == TabKind::Tourney)
        tab = m_tabs.FindTabOfKind(TabKind::Games);
    // With chooseTab the extension overrules the choice above: a .prb file goes to the Problems
    // tab, a .mwd file to the Library tab. Where no such tab exists the earlier choice stands;
    // only a translation tab is added when missing.
    if (chooseTab) {
        int chosen = -1;
        if (fileName.EndsWith(u".prb", false))
            chosen = m_tabs.FindTabOfKind(TabKind::Problems);
        else if (fileName.EndsWith(u".mwd", false))
            chosen = m_tabs.FindTabOfKind(TabKind::Library);
        else if (fileName.EndsWith(u".tmx", false)) {
            chosen = m_tabs.FindTabOfKind(TabKind::Translation);
            if (chosen < 0)
                chosen = m_tabs.AddTranslationTab(this);
        }
        if (chosen >= 0)
            tab = chosen;
    }
    if (tab < 0)
        return false;
    if (tab != GetCurrentTab())
        SwitchGamesTab(tab);
    GamesTab& games = *m_tabs.Tab(tab);

    FileProgressDialogImpl progress(*this, WideString(3131));
    const int fileIndex = games.Files().OpenFile(path, true, &progress, true);
    // A failed load shows itself here as an index without a file. A file that holds no games is
    // refused in the same way.
    FileInfo* file = Files().At(fileIndex);
    if (!file || file->games.empty())
        return false;
    // Add File puts the new file at the place of the current game's file.
    if (insert) {
        // The current game's file is looked up first in the whole file array and then as a row of
        // this tab. If the tab does not list that file, the new one stays where OpenFile put it.
        const int currentRow = games.Files().List().RowOf(Files().IndexOfGame(GetCurrentGame()));
        if (currentRow >= 0)
            games.Files().MoveFile(fileIndex, currentRow);
    }

    GamesArray& shown = games.Games().Games();
    // The tab may not list some of the file's games, so they are tried in order until one is
    // found, and after 30 the search ends. If none of these is listed, the current game stays and
    // the answer is still true, as the file is open.
    for (size_t i = 0; i < file->games.size() && i < 30; ++i) {
        const int index = shown.FindGame(file->games[i], false, -1);
        if (index < 0)
            continue;
        GoToGameCmd show(this, &shown, index, GetOption(Opt::ShowEndOfGame) != 0, false);
        Perform(show);
        // Zero means no particular move: the position that GoToGameCmd chose, by the ShowEndOfGame
        // option, is kept. The move command has to come second because it counts within the game
        // just shown.
        if (moveNumber != 0) {
            GoToMoveNumberCmd move(this, moveNumber);
            Perform(move);
        }
        break;
    }
    return true;
}

// Answers whether the file may be closed, after asking to save where needed; it does not close
// anything itself. An index without a file gives false.
bool WindowUserInterface::CanCloseFile(int fileIndex, bool prompt)
{
    // Text still in the comment box is taken over first, as it may be the very change that makes
    // the file modified.
    m_frame.TakeCommentEdit();
    FileInfo* file = Files().At(fileIndex);
    if (!file)
        return false;
    if (!file->modified || !file->AsksToSave())
        return true;
    // With prompt false the question comes only for a file with exactly one observer. One with two
    // observers, for example, passes without a question and without being saved.
    if (!prompt && file->observers.size() != 1)
        return true;
    WideString name = file->GetFileName();
    if (name.IsEmpty())
        name = WideString(3038);
    // The 3 gives the box Yes, No and Cancel. Yes passes on the result of saving, so a save that
    // fails or is cancelled keeps the file open just as Cancel does.
    switch (ShowMessageParam(533, name, 3 | MsgBox::WarningIcon)) {
    case MsgBox::Yes: return SaveGameAs(fileIndex);
    case MsgBox::No: return true;
    default: return false;
    }
}

// True means that the tab may go. An index without a tab also gives true, as nothing there could
// be lost.
bool WindowUserInterface::CanCloseTab(int tab, bool prompt)
{
    GamesTab* games = m_tabs.Tab(tab);
    if (!games)
        return true;
    // A translation tab keeps its changes in its table, not in game files, so it has a question of
    // its own. A table that was not loaded has nothing to save, and HasTable is asked before Table
    // for that reason.
    if (auto* translation = dynamic_cast<TranslationTab*>(games)) {
        if (!translation->HasTable() || !translation->Table().IsModified())
            return true;
        switch (ShowMessageParam(533, translation->Table().GetFileName(), 3 | MsgBox::WarningIcon)) {
        case MsgBox::Yes: return SaveTranslation(*this, *translation);
        case MsgBox::No: return true;
        default: return false;
        }
    }
    RefreshViews();
    FileGroup& files = games->Files();
    // The first file that may not be closed ends the loop. Files answered with Yes before it have
    // been saved by then and stay so.
    for (int row = 0; row < files.Count(); ++row)
        if (!CanCloseFile(files.List().At(row), prompt))
            return false;
    return true;
}

namespace {

// A path in a format the program reads but does not write (.go, .ug?) with the extension sgf in
// its place; any other path as it is.
WideString WritablePath(const WideString& path, bool& converted)
{
    // The last dot counts only if it comes after the last separator of either kind; otherwise it
    // belongs to a folder name. In "dir.ug/game" the dot is at 3 and the slash at 6, so the path
    // is left as it is. Setting bit 0x20 turns the capitals U and G into small letters before they
    // are compared.
    const int dot = path.ReverseFind(u'.');
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    converted = dot > slash && (path.EndsWith(u".go", false) ||
                                (dot + 2 < path.Length() && (path[dot + 1] | 0x20) == u'u' &&
                                 (path[dot + 2] | 0x20) == u'g'));
    if (!converted)
        return path;
    WideString sgf = path;
    // Cuts off what follows the dot and keeps the dot itself. In "games/a.ugi", 11 characters long
    // with the dot at 7, the 3 characters from 8 on are deleted, and "games/a.sgf" results.
    sgf.Delete(dot + 1, sgf.Length() - dot - 1);
    sgf += u"sgf";
    return sgf;
}

// The name a file without one is offered under: the game name, else white-black-date, with
// the characters that file names do not take replaced.
WideString ProposedName(Node root)
{
    WideString name;
    if (!root)
        return name;
    root.GetTextProp(Prop::GN, name);
    // The hyphens are added even when a property is missing, so White "A" and Black "B" without a
    // date give "A-B-".
    if (name.IsEmpty()) {
        WideString white, black, date;
        root.GetTextProp(Prop::PW, white);
        root.GetTextProp(Prop::PB, black);
        root.GetTextProp(Prop::DT, date);
        name = white;
        name += u"-";
        name += black;
        name += u"-";
        name += date;
    }
    // Done last, on the whole name, because any of the properties may hold a character that a file
    // name can't take.
    name.ReplaceReservedChars();
    return name;
}

} // namespace

int WindowUserInterface::CurrentFileIndex()
{
    return Files().IndexOfGame(GetCurrentGame());
}

// Writes the file back to its own path where it can, and otherwise hands over to SaveFileAs, which
// asks for a path. An index of -1 stands for the file of the current game.
bool WindowUserInterface::SaveGameAs(int fileIndex)
{
    m_frame.TakeCommentEdit();
    if (fileIndex == -1)
        fileIndex = CurrentFileIndex();
    FileInfo* file = Files().At(fileIndex);
    if (!file)
        return false;
    WideString path = file->path;
    // A file whose reading was cancelled may hold just a part of its games, and saving it to its
    // own path could lose the rest. Clearing the path after the warning sends it on to the
    // chooser.
    if (file->readCancelled) {
        ShowMessageParam(574, path, MsgBox::WarningIcon);
        path = WideString();
    }
    bool converted = false;
    // Only converted is of use here; the changed path is dropped. A .go or .ug? file is not
    // written in place but goes to SaveFileAs, which works out the sgf path again.
    WritablePath(path, converted);
    if (!path.IsEmpty() && !converted) {
        FileProgressDialogImpl progress(*this, WideString(3129));
        if (!Files().SaveFile(fileIndex, &progress))
            return false;
        // Reached only after a successful save, so a failed one leaves the list of recent files
        // and the title alone.
        m_frame.AddRecentFile(path, true);
        m_frame.UpdateTitleState();
        return true;
    }
    return SaveFileAs(fileIndex, false);
}

// Asks for a path and a format, then writes either this one file or, with wholeTab, the current
// tab. False covers a cancelled chooser as well as a failed save. The file is needed for wholeTab
// too, as the proposed path comes from it.
bool WindowUserInterface::SaveFileAs(int fileIndex, bool wholeTab)
{
    m_frame.TakeCommentEdit();
    if (fileIndex == -1)
        fileIndex = CurrentFileIndex();
    FileInfo* file = Files().At(fileIndex);
    GamesTab* tab = m_tabs.Tab(GetCurrentTab());
    if (!file || !tab)
        return false;
    bool converted = false;
    // After a cancelled reading the old path is not even proposed, so that a quick confirmation
    // can't overwrite the complete file.
    WideString path = file->readCancelled ? WideString() : WritablePath(file->path, converted);
    const bool collection = file->isCollection;
    if (path.IsEmpty()) {
        Node current = GetCurrentGame();
        // The proposed name comes from the current game if it belongs to this file, or if the file
        // has no games to ask; otherwise from the file's first game.
        path = ProposedName(Files().IndexOfGame(current) == fileIndex || file->games.empty() ? current.Root()
                                                                                             : file->games.front());
        path += collection ? u".mwc" : u".sgf";
    }
    // The rows' order gives the format: FF[3], FF[4], FF[4] compressed; the problems row FF[4].
    WideString filter;
    // Adds one row to the filter: the label with its visible pattern, a tab, the patterns that
    // select files, and a closing tab.
    const auto row = [&filter](int label, const char16_t* shown, const char16_t* patterns) {
        filter += WideString(label);
        filter += shown;
        filter += u"\t";
        filter += patterns;
        filter += u"\t";
    };
    row(3071, u" (*.sgf)", u"*.sgf;*.prb;*.mgt");
    row(3072, u" (*.sgf)", u"*.sgf;*.prb;*.mgt");
    row(3073, u" (*.mwc)", u"*.mwc");
    row(3276, u" (*.prb)", u"*.prb");
    // The row selected at first is counted from 0: 2, the compressed form, for a collection and 1,
    // FF[4], for other files. The chooser writes the user's row back into the same variable.
    int chosen = collection ? 2 : 1;
    if (!RunFileDialog(nullptr, WideString(collection ? u"mwc" : u"sgf"), filter, path, chosen, true, false))
        return false;
    // Row 0 alone gives format 3, and row 2 alone turns on compression in the calls below. Whoever
    // moves or adds a filter row must change these numbers with it.
    const int format = chosen == 0 ? 3 : 4;
    FileProgressDialogImpl progress(*this, WideString(3129));
    const bool saved = wholeTab ? tab->Files().SaveTabAs(path, format, chosen == 2, &progress)
                                : tab->Files().SaveFileAs(path, fileIndex, format, chosen == 2, &progress);
    if (!saved)
        return false;
    m_frame.AddRecentFile(path, true);
    m_frame.UpdateTitleState();
    return true;
}

bool WindowUserInterface::SaveCollection()
{
    m_frame.TakeCommentEdit();
    GamesTab* tab = m_tabs.Tab(GetCurrentTab());
    if (!tab)
        return false;
    // A changed game that has no file name yet gets one first; cancelled, nothing is saved.
    FileGroup& files = tab->Files();
    // Files that have a path, or were not changed, are passed over here and left to SaveAll.
    // SaveFileAs wants an index into the file array, hence the step from row to index through
    // List.
    for (int row = 0; row < files.Count(); ++row) {
        const FileInfo* file = files.FileAt(row);
        if (file && file->path.IsEmpty() && file->modified && !SaveFileAs(files.List().At(row), false))
            return false;
    }
    FileProgressDialogImpl progress(*this, WideString(3129));
    const bool saved = files.SaveAll(&progress);
    // The title is brought up to date whatever SaveAll answered, since the loop above may already
    // have given files their names.
    m_frame.UpdateTitleState();
    return saved;
}

// Path and filterIndex go in as the proposal and come back as the user's choice; both are
// unchanged when the answer is false. Without an owner the chooser belongs to the main window.
bool WindowUserInterface::RunFileDialog(wxWindow* owner, const WideString& defaultExtension, const WideString& filter,
                                        WideString& path, int& filterIndex, bool overwritePrompt, bool open)
{
    FileDialogRequest request;
    request.open = open;
    request.overwritePrompt = overwritePrompt;
    request.filter = std::u16string(View(filter));
    request.defaultExtension = std::u16string(View(defaultExtension));
    request.path = std::u16string(View(path));
    // A path that ends in a separator would name a folder, not a file.
    while (!request.path.empty() && (request.path.back() == u'\\' || request.path.back() == u'/'))
        request.path.pop_back();
    request.filterIndex = filterIndex;
    // The chooser is titled as the system's own: "Open" or "Save As", in the user's language.
    WideString title(open ? CommandId::Open : CommandId::SaveAs);
    title.ApplyMnemonicSuffix(true);
    // The title is a menu text, which may end in dots or in the single ellipsis character. "Save
    // As..." loses one dot in each of three rounds and becomes "Save As". The length is tested
    // first, so a text of dots alone ends as an empty title.
    while (title.Length() > 0 && (title[title.Length() - 1] == u'.' || title[title.Length() - 1] == u'\u2026'))
        title.Delete(title.Length() - 1, 1);
    request.title = std::u16string(View(title));
    if (!m_frame.RunFileDialog(owner ? owner : m_frame.Window(), request))
        return false;
    path = WideString();
    path.Append(request.path.data(), static_cast<int>(request.path.size()));
    filterIndex = request.filterIndex;
    return true;
}

void WindowUserInterface::EditLabel(int point, const WideString&, bool discard)
{
    // The editor is made when the first label is opened and used again afterwards. A request to
    // close makes none, and without a board there is nothing to place it on.
    if (point != LabelEditor::kClosed && !m_labelEditor && m_frame.Board())
        m_labelEditor = new LabelEditor(*m_frame.Board(), *this);
    if (m_labelEditor)
        m_labelEditor->EditLabel(point, true, discard);
}

// Ends an open edit through the editor's own point, passing false where EditLabel passes true.
// With no editor, or a closed one, nothing happens.
void WindowUserInterface::CommitLabelEdit()
{
    if (m_labelEditor && m_labelEditor->Point() != LabelEditor::kClosed)
        m_labelEditor->EditLabel(m_labelEditor->Point(), false, false);
}

// Copies the figures out of the record's statistics. The shared pointer keeps them alive during
// the copying even if the record turns to others meanwhile. On false, figures is untouched.
bool WindowUserInterface::GetSearchFigures(SearchStatusFigures& figures)
{
    const std::shared_ptr<SearchStatistics> statistics = Record().GetSearchStatistics();
    if (!statistics)
        return false;
    figures.evaluations = statistics->evaluations;
    figures.timeUsed = statistics->timeUsed;
    figures.maxDepth = statistics->maxDepth;
    figures.partialDepth = statistics->partialDepth;
    // Only the built-in engine's record carries the status flag; a plain search record has none.
    const auto* engine = dynamic_cast<const MivorelStatistics*>(statistics.get());
    figures.statusFlag = engine != nullptr && engine->StatusFlag();
    return true;
}

// Sees to it that what the tab shows has been read. False means only that the tab does not exist:
// a loading that was cancelled or failed still gives true.
bool WindowUserInterface::LoadGamesTab(int tab, bool refresh)
{
    GamesTab* games = m_tabs.Tab(tab);
    if (!games)
        return false;
    (void)refresh;
    switch (games->Kind()) {
    case TabKind::Server:
        return true;
    case TabKind::Translation:
        // Table is called for its effect alone; the result is not needed.
        if (auto* translation = dynamic_cast<TranslationTab*>(games))
            translation->Table();
        return true;
    default: {
        // The window's title goes by the kind of the tab asked for, so a matching tab has the
        // library's title, as it is the library that is read for it.
        FileProgressDialogImpl progress(*this, WideString(games->Kind() == TabKind::Problems ? 3132
                                                  : games->Kind() == TabKind::Library ||
                                                          games->Kind() == TabKind::Matching
                                                      ? 3126
                                                      : 3131));
        GamesTab* loaded = games;
        // A matching tab shows the games of the library.
        if (games->Kind() == TabKind::Matching) {
            const int library = m_tabs.FindTabOfKind(TabKind::Library);
            // Without a library tab the matching tab's own files are loaded instead.
            if (library >= 0)
                loaded = m_tabs.Tab(library);
        }
        // Files already loaded are not read again, so the call may be repeated at little cost.
        if (!loaded->Files().IsLoaded())
            loaded->LoadFiles(&progress);
        return true;
    }
    }
}

// Runs the command through the base class and refreshes the views if it was carried out. Commands
// that perform others come through here again, and m_performDepth tells how deep they are nested.
bool WindowUserInterface::Perform(Command& command)
{
    bool performed = false;
    {
        // Counted also when the command throws.
        struct Depth
        {
            int& depth;
            // The increment takes place in the caller's counter and the reference binds to that
            // same counter, so the destructor lowers m_performDepth and not a copy.
            explicit Depth(int& d) : depth(++d) {}
            ~Depth() { --depth; }
        } counted(m_performDepth);
        performed = UserInterface::Perform(command);
    }
    // The count is already back down here. A command that threw an exception does not reach this
    // refresh.
    if (performed)
        RefreshViews();
    return performed;
}

void WindowUserInterface::SetFileModified(bool modified)
{
    // The old state must be read before the base class changes it; the title is redrawn only when
    // the two differ.
    const bool was = IsFileModified();
    UserInterface::SetFileModified(modified);
    if (was != modified)
        m_frame.UpdateWindowTitle();
}

void WindowUserInterface::CopyNodePath()
{
    Node current = GetCurrentGame();
    if (!current)
        return;
    WideString path;
    current.GetPathText(path);
    CopyTextToClipboard(path);
}

// Puts text in place of the ^ in the stored message, then shows it like any other.
int WindowUserInterface::ShowMessageParam(int stringId, const WideString& text, int flags)
{
    WideString message(stringId);
    message.FillPlaceholder(u'^', text);
    return ShowMessageText(message, flags);
}

int WindowUserInterface::ShowMessage(int stringId, int flags)
{
    return ShowMessageText(WideString(stringId), flags);
}

int WindowUserInterface::ShowMessageText(const WideString& text, int flags)
{
    return ShowMessageOver(nullptr, text, flags);
}

// The other message functions end up here. It builds the box, gives it labels in the user's
// language and runs it through the main window. Without an owner the box belongs to the main
// window.
int WindowUserInterface::ShowMessageOver(wxWindow* owner, const WideString& text, int flags)
{
    // The program's own dialog rather than the toolkit's, so that an ending run can close it;
    // fitted to the screen, as a message may hold long paths.
    FittedMessageDialog box(owner ? owner : m_frame.Window(), ToWx(View(text)), "Mivorel", MessageStyle(flags));
    SetMessageButtonLabels(box);
    // A message box answers to its buttons' access keys typed alone, as message boxes do:
    // n chooses No.
    box.Bind(wxEVT_CHAR_HOOK, [&box](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        // Keys with modifiers, and those that are not plain ASCII letters or digits, keep their
        // usual work, so Enter, Escape and Tab act as in other dialogs. The range is tested before
        // isalnum, which is defined only for character values.
        if (event.HasAnyModifiers() || key > 0x7F || !std::isalnum(key)) {
            event.Skip();
            return;
        }
        // Looks for the button whose label marks this key with an ampersand. In "&No" it is found
        // at 0 and the character after it is N, which matches a typed n because both sides are
        // compared as capitals. An ampersand at the very end marks nothing.
        for (wxWindow* child : box.GetChildren()) {
            auto* button = dynamic_cast<wxButton*>(child);
            const int amp = button ? button->GetLabel().Find('&') : wxNOT_FOUND;
            if (amp == wxNOT_FOUND || static_cast<size_t>(amp + 1) >= button->GetLabel().length() ||
                wxToupper(button->GetLabel()[amp + 1]) != wxToupper(key))
                continue;
            // The button is not pressed but sent the event that a press would cause, so the box
            // closes with that button's answer.
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
            return;
        }
        event.Skip();
    });
    return MessageAnswer(m_frame.ShowModal(box));
}

wxWindow* WindowUserInterface::FrameWindow()
{
    return m_frame.Window();
}

// Takes a request that the caller has filled in completely, unlike RunFileDialog, which builds one
// from its arguments.
bool WindowUserInterface::ChooseFile(wxWindow* parent, FileDialogRequest& request)
{
    return m_frame.RunFileDialog(parent ? parent : m_frame.Window(), request);
}

wxWindow* WindowUserInterface::ActiveWindow()
{
    // The toolkit may name a control inside a window, so its top-level parent is taken. With none
    // of the program's windows active, the main window stands in.
    wxWindow* active = wxGetActiveWindow();
    return active ? wxGetTopLevelParent(active) : m_frame.Window();
}

int WindowUserInterface::RunModal(wxDialog& dialog)
{
    return m_frame.ShowModal(dialog);
}

int WindowUserInterface::RunDialog(DialogData& data)
{
    // A script, when one is set, answers in place of the window, and nothing is shown. Otherwise
    // the dialog's number picks the function that runs it, and a number without one gives Missing.
    if (m_dialogScript)
        return m_dialogScript(data);
    const WindowDialogRunner runner = FindWindowDialog(data.Dialog());
    return runner ? runner(*this, data) : DialogAnswer::Missing;
}

bool WindowUserInterface::RunModalLoop(bool wait)
{
    // Input and paints only: timers (the idle pass, the end-of-session check) wait until the
    // operation is over, and the windows that must not take input are disabled meanwhile.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // Declared outside the block below so that a loop made for this call lives until the yield is
    // done. It is needed when no loop is running yet.
    std::unique_ptr<wxEventLoopBase> temporary;
    if (!loop) {
        temporary = std::make_unique<wxEventLoop>();
        loop = temporary.get();
    }
    loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    // The server's completions come as wx calls, which a yield for input leaves waiting: the
    // waits of the connection (ready, statistics, the close) need them, so they run here.
    if (auto* server = dynamic_cast<IGSWindowConnection*>(GetServerLink()))
        server->Queue().RunPending(std::chrono::milliseconds(wait ? 20 : 0));
    // wx has no quit message to pass on: leaving the program goes through the main window,
    // which takes no input while an operation pumps here.
    return false;
}

void WindowUserInterface::Beep(int kind)
{
    (void)kind;
    wxBell();
}

void WindowUserInterface::RefreshBoard(bool full)
{
    m_frame.RefreshBoard(full);
}

GoBoardView* WindowUserInterface::GetBoardView()
{
    return m_frame.Board();
}

// Puts a separate view, starting from the board now displayed, into the board pane and returns the
// display that draws the search into it. The caller doesn't own the result, which holds until
// EndSearchView. Null means that there is no board pane.
SearchDisplay* WindowUserInterface::BeginSearchView()
{
    BoardPane* pane = m_frame.Board();
    if (pane == nullptr)
        return nullptr;
    m_searchView = std::make_unique<ViewData>(DisplayBoard());
    m_searchDisplay = std::make_unique<ViewSearchDisplay>(*m_searchView);
    pane->SetViewContent(m_searchView.get());
    return m_searchDisplay.get();
}

void WindowUserInterface::EndSearchView()
{
    // The pane gets its home content back before the search view is destroyed, or it would go on
    // drawing from freed memory. The display goes before the view because it refers to it.
    if (BoardPane* pane = m_frame.Board(); pane != nullptr && m_searchView)
        pane->SetViewContent(pane->GetHomeContent());
    m_searchDisplay.reset();
    m_searchView.reset();
}

// Brings comment, board and scores in line with the record. The panes are laid out anew only when
// the display flags differ from those of the last layout.
void WindowUserInterface::RefreshViews()
{
    if (!m_frame.IsReady())
        return;
    const int tab = GetCurrentTab();
    const uint64_t flags = tab >= 0 ? m_tabs.GetDisplayFlags(tab) : 0;
    if (flags != m_laidOutFlags) {
        // Noted before the layout starts, so that a refresh which the layout itself brings about
        // does not lay out once more.
        m_laidOutFlags = flags;
        LayoutPanes();
    }
    m_frame.UpdateComment();
    RefreshBoard(false);
    m_frame.RefreshScores();
}

void WindowUserInterface::UpdateInfoTree(bool idle)
{
    GameTreePane* tree = m_frame.GameTree();
    if (!tree)
        return;
    // The move items name their points by the labels the board shows, so the board takes the
    // record's display data first (it draws them with the next refresh of the views): after a
    // step or a reorder of the variations the tree would otherwise show the old labels.
    if (!idle)
        if (BoardPane* board = m_frame.Board())
            board->LoadRecord(Record().DisplayData());
    tree->UpdateInfo(idle);
}

void WindowUserInterface::AfterNavigate(bool keepMode)
{
    // The base class goes first, so that the files list and the title then follow the state it
    // leaves.
    UserInterface::AfterNavigate(keepMode);
    if (FilesListPane* files = m_frame.FilesList())
        files->SyncToCurrentGame();
    // The title and the file texts follow the game shown at once, not at the next idle phase:
    // a command that goes on (New Game) asks whether the new game's file has a name.
    m_frame.UpdateTitleState();
}

Info* WindowUserInterface::GetSelectedTreeItem()
{
    GameTreePane* tree = m_frame.GameTree();
    return tree ? tree->SelectedInfo() : nullptr;
}

void WindowUserInterface::LayoutPanes()
{
    m_frame.LayoutWindows();
}

void WindowUserInterface::FocusPane(int pane)
{
    m_frame.FocusPane(pane);
}

bool WindowUserInterface::PaneHasFocus(int pane)
{
    return m_frame.PaneHasFocus(pane);
}

bool WindowUserInterface::PaneExists(int pane)
{
    return m_frame.PaneWindow(pane) != nullptr;
}

// Serves commands and questions alike: true means done for the first and yes for the second. A
// pane that is neither a list nor a text, or that can't do what is asked, gives false.
bool WindowUserInterface::SendEditRequest(int pane, EditRequest request)
{
    wxWindow* window = m_frame.PaneWindow(pane);
    // The lists: select-all in the games and files lists, copying the players list's row.
    if (auto* list = dynamic_cast<ReportListPane*>(window)) {
        switch (request) {
        case EditRequest::SelectAll:
            // The players list has no select-all, and it alone copies its row; a copy from the
            // other lists is refused here.
            if (pane == Pane::Players)
                return false;
            list->SelectAllRows();
            return true;
        case EditRequest::Copy:
            if (pane != Pane::Players)
                return false;
            CopyTextToClipboard(list->SelectedRowsText());
            return true;
        case EditRequest::HasSelection: return list->SelectedCount() > 0;
        default: return false;
        }
    }
    auto* server = dynamic_cast<IGSWindow*>(window);
    // The server window is not a text control itself, so its inner view is used. Other panes have
    // to be text controls to go on.
    auto* text = server ? &server->View() : dynamic_cast<wxTextCtrl*>(window);
    if (!text)
        return false;
    long from = 0, to = 0;
    switch (request) {
    case EditRequest::Undo: text->Undo(); return true;
    case EditRequest::CanUndo: return text->CanUndo();
    case EditRequest::Cut: text->Cut(); return true;
    case EditRequest::Copy: text->Copy(); return true;
    case EditRequest::Paste: text->Paste(); return true;
    case EditRequest::Clear: text->RemoveSelection(); return true;
    case EditRequest::CanPaste: return text->CanPaste();
    case EditRequest::HasSelection:
        // The two ends are equal when nothing is selected, for example both 5 with the caret after
        // the fifth character.
        text->GetSelection(&from, &to);
        return from != to;
    case EditRequest::SelectAll:
        // The end is scrolled into view first: in a one-line box, showing a place moves the
        // caret there, which would drop the selection.
        text->ShowPosition(text->GetLastPosition());
        text->SelectAll();
        return true;
    case EditRequest::CopyAll:
        // Takes the whole text from the control's value, so the user's selection stays as it was.
        CopyTextToClipboard(WideString(FromWx(text->GetValue()).c_str()));
        return true;
    }
    return false;
}

void WindowUserInterface::OnIdle()
{
    WindowIdle();
}

bool WindowUserInterface::IdleWorkWaits()
{
    // The server connection's news comes as events, each followed by an idle pass; only its
    // refresh waits for time (NextIdleWorkDue).
    return UserInterface::IdleWorkWaits() || HasPendingErrors() || m_startupCheck.IsPending();
}

std::optional<std::chrono::steady_clock::time_point> WindowUserInterface::NextIdleWorkDue()
{
    auto due = UserInterface::NextIdleWorkDue();
    // A refresh can be due only while connected; a link of another type counts as having none.
    auto* server = IsConnected() ? dynamic_cast<IGSConnection*>(GetServerLink()) : nullptr;
    // The earlier of the two times wins: with the base class due in 5 s and the refresh in 2 s,
    // the result is 2 s. If one is missing the other stands, and with neither the result is empty.
    if (const auto refresh = server ? server->NextAutoRefresh() : std::nullopt; refresh && (!due || *refresh < *due))
        due = refresh;
    return due;
}

// One idle pass of the window: shows at most one waiting error, serves the server connection,
// starts the update check when it is due and then runs the base class's idle work.
void WindowUserInterface::WindowIdle()
{
    // The message boxes below run event loops of their own, which can bring further idle passes.
    // Such a nested pass returns at once, or a second box could open on top of the first.
    if (m_idleDepth > 0)
        return;
    ++m_idleDepth;
    try {
        if (auto record = TakePendingError()) {
            const int level = record->level;
            // Errors get the error icon and questions Yes and No; the remaining levels get the
            // information icon with OK alone.
            const int flags = level == PendingError::Error      ? MsgBox::ErrorIcon
                            : level == PendingError::Question ? MsgBox::YesNoQuestion : 0x40;
            int answer = 0;
            if (level == PendingError::Failure) {
                // Once OfferBugReport has returned true, later failures are still taken from the
                // queue but no longer shown.
                if (!m_reportsSuppressed && OfferBugReport(*this, record->text))
                    m_reportsSuppressed = true;
            } else if (record->id == 0)
                answer = ShowMessageText(record->text, flags);
            else if (record->text.Length() > 0)
                answer = ShowMessageParam(record->id, record->text, flags);
            else
                answer = ShowMessage(record->id, flags);
            // The server's question needs an answer either way, and whatever is not Yes counts as
            // No.
            if (level == PendingError::Question)
                AnswerServerQuestion(*this, record->id, answer == MsgBox::Yes);
        }
        if (IsConnected())
            ServerIdle();
        if (m_startupCheck.IsDue(StartupUpdateCheck::Clock::now()))
            CheckForUpdates(true, false, true);
    } catch (...) {
        // Exceptions end here so that the count below goes down again; if it stayed up, later
        // passes would return at once.
        ReportFailure(false, "WindowUserInterface::OnIdle", __FILE__, __LINE__);
    }
    --m_idleDepth;
    // Runs outside the try block and after the count is back down, so its exceptions are not
    // caught here.
    UserInterface::OnIdle();
}

void WindowUserInterface::OpenDocument(const WideString& pathOrLink)
{
    // Web links go to the browser; anything else is taken as a document and opened by the program
    // the system has for it.
    const wxString target = ToWx(View(pathOrLink));
    if (target.StartsWith("http://") || target.StartsWith("https://"))
        wxLaunchDefaultBrowser(target);
    else
        wxLaunchDefaultApplication(target);
}

void WindowUserInterface::ExportGameList(const CellList& games, const WideString& path)
{
    GamesListPane* list = m_frame.GamesList();
    if (!list)
        return;
    GamesListModel& model = list->Model();
    // Kept within the rows the model shows, so that the export does not ask for the text of a row
    // beyond them.
    const int rows = std::min(games.Length(), model.GetArray().ShownCount());
    // The texts come from the list's own model and columns, so the file reads as the list does on
    // the screen.
    const std::string text = GameListExportText(list->Columns(), rows, [&model](int property, int row, WideString& out) {
        model.GetDisplayText(property, row, out);
    });
    std::string error;
    // The path is passed on as UTF-8, which is code page 65001, and the error text is read back in
    // the same encoding. The message then names the path with the reason two lines below it.
    if (SaveFileAtomically(NarrowString(path, 65001).Data(), text, &error))
        return;
    WideString named = path;
    named += u"\n\n";
    named += WideString(NarrowString(error.c_str()), 65001);
    ShowMessageParam(532, named, MsgBox::ErrorIcon);
}

// Gives the clipboard's text as UTF-8. It returns false, with out unchanged, when the clipboard
// can't be opened, holds no text or holds an empty one. The locker closes the clipboard on each
// way out.
bool WindowUserInterface::GetClipboardText(NarrowString& out)
{
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data) || data.GetText().empty())
        return false;
    out = NarrowString(data.GetText().utf8_str().data());
    return true;
}

void WindowUserInterface::CopyTextToClipboard(const WideString& text)
{
    wxClipboardLocker lock;
    // The clipboard takes ownership of the data object, so it must not be deleted here. The locker
    // offers only the operator !, hence the double negation. If the clipboard can't be opened,
    // nothing is copied and nothing reported.
    if (!!lock)
        wxTheClipboard->SetData(new wxTextDataObject(ToWx(View(text))));
}

// A press makes a click tracker, drags feed it, and the release lets it act and ends it. A drag or
// release without a tracker does nothing.
void WindowUserInterface::OnBoardMouse(BoardMouseEvent kind, int point, const BoardMouseKeys& keys)
{
    try {
        switch (kind) {
        case BoardMouseEvent::Press: {
            // A tracker still here belongs to a press whose release did not arrive, and it must
            // not mix with the new click.
            m_clickTracker.reset();
            // The second press of a double click on the stone that its first press just played
            // is the same click again: no mark, no move, however the turn went meanwhile.
            const bool repeat = keys.second && point != NO_MOVE && point == m_clickPlayedPoint;
            // Cleared at each press, so only the press right after the one that played the stone
            // can count as its repeat.
            m_clickPlayedPoint = NO_MOVE;
            if (repeat)
                return;
            // With Alt the press goes to the move at this point instead. No tracker is made, so
            // the drag and release that follow have no effect.
            if (keys.alt) {
                if (point != NO_MOVE) {
                    GoToMoveCmd go(this, point, true);
                    Perform(go);
                }
                return;
            }
            // A computer move that waits goes on the board before the click is judged; the
            // tracker, made first, knows that the click came in the computer's turn.
            m_clickTracker = std::make_unique<BoardClickTracker>(this);
            PrepareBoardClick();
            m_clickTracker->Press(point, keys.shift, keys.ctrl, false, keys.caps);
            break;
        }
        case BoardMouseEvent::Drag:
            if (m_clickTracker)
                m_clickTracker->Drag(point, keys.shift, keys.ctrl, keys.alt, keys.caps);
            break;
        case BoardMouseEvent::Release:
            if (m_clickTracker) {
                // Moved out of the member first, so that m_clickTracker is already empty should
                // Release throw or let further mouse events in.
                std::unique_ptr<BoardClickTracker> tracker = std::move(m_clickTracker);
                const Node before = GetCurrentGame();
                tracker->Release(point, keys.shift, keys.ctrl, keys.alt, keys.caps);
                const Node played = GetCurrentGame();
                // The point is remembered only if the release led to another node whose move lies
                // on this very point. A mark, or a click that led elsewhere, leaves it at NO_MOVE.
                if (point != NO_MOVE && played && played != before && played.HasMove()
                    && MovePoint(played.GetMove()) == point)
                    m_clickPlayedPoint = point;
            }
            break;
        }
    } catch (...) {
        // A click that failed halfway is dropped, so later drags and releases do not go on with
        // it.
        m_clickTracker.reset();
        ReportFailure(false, "WindowUserInterface::OnBoardMouse", __FILE__, __LINE__);
    }
}

bool WindowUserInterface::ExportEpsDiagram(const DiagramExportLayout& layout, const WideString& path)
{
    return ExportShownDiagramEps(Record(), layout, path);
}

bool WindowUserInterface::ExportPdfDiagrams(const DiagramExportLayout& layout, const CellList& nodes,
                                            const WideString& path)
{
    return ExportDiagramsPdf(Record(), nodes, layout, path);
}

namespace {

// A window's text at points, or at the toolkit's own size for 0.
void ApplyFontSize(wxWindow* window, int points)
{
    // A toolbar or pane that does not exist is passed over, so the caller need not check.
    if (!window)
        return;
    if (points <= 0) {
        window->SetFont(wxNullFont);
        return;
    }
    // Only the size changes; face and weight stay those of the window's present font.
    wxFont font = window->GetFont();
    font.SetPointSize(points);
    window->SetFont(font);
}

} // namespace

// Applies the font sizes from the options to the toolbars and the comment pane. It may be called
// before the frame is ready: the fonts are then set, and the scores and layout are left alone.
void WindowUserInterface::CreateFonts()
{
    const int toolbarSize = GetOption(Opt::ToolbarFontSize);
    for (int band = 0; band < MainFrame::kToolbarCount; ++band)
        ApplyFontSize(m_frame.Toolbar(band), toolbarSize);
    ApplyFontSize(m_frame.PaneWindow(Pane::Comment), GetOption(Opt::CommentFontSize));
    if (!m_frame.IsReady())
        return;
    m_frame.RefreshScores();
    // Laid out last, since toolbars with another font size may need another height.
    LayoutPanes();
}
