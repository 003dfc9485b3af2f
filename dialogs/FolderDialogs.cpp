// The open-folder and add-to-collection dialogs.

#include "dialogs/FolderDialogs.h"

#include "commands/UserInterface.h"
#include "dialogs/DialogOptions.h"
#include "dialogs/FolderBrowser.h"
#include "dialogs/TourneyDialogs.h"
#include "dialogs/WrappedLabels.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "records/GameRecord.h"
#include "records/Property.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace {

// Reads the control itself, so the answer is right between two exchanges, when the fields are out
// of date. A missing control counts as not checked.
bool IsChecked(MivorelDialogBase& dialog, int id)
{
    auto* check = dynamic_cast<wxCheckBox*>(dialog.Control(id));
    return check && check->GetValue();
}

// A game-information text of the node; empty when it has none.
WideString InfoText(Node node, int number)
{
    WideString text;
    node.GetPropText(number, text);
    return text;
}

// "pro_Game 3#57": the file name without its extension, the game name, the move number.
WideString BuiltSource(const WideString& gameFileName, Node info, int moveNumber)
{
    // With "pro.sgf", a game name "Game 3" and move 57 the steps give "pro", "pro_", "pro_Game 3"
    // and "pro_Game 3#57".
    WideString source = gameFileName;
    // Searching from the end removes the last extension only: "cup.final.sgf" becomes "cup.final".
    // A name without a dot is kept whole.
    const int dot = source.ReverseFind(u'.');
    if (dot >= 0)
        source.Delete(dot, source.Length() - dot);
    const WideString gameName = info.IsNull() ? WideString() : InfoText(info, Prop::GN);
    if (!gameName.IsBlank()) {
        // The underscore only separates two parts; without a file name the result is "Game 3#57".
        if (!source.IsEmpty())
            source += u'_';
        source += gameName;
    }
    // With neither a file nor a game name the result stays empty instead of a bare "#57". The
    // AddToCollDialog constructor relies on this to fall back to the stored source.
    if (!source.IsEmpty()) {
        source += u'#';
        source.AppendInt(moveNumber);
    }
    return source;
}

} // namespace

// ---- OpenFolderDialog

OpenFolderDialog::OpenFolderDialog(UserInterface& owner) : MivorelDialogImpl(owner)
{
    // The options used as check marks are reduced to 0 or 1 for the check boxes; limit keeps its
    // number. Nothing in this class writes the options back: after OK the fields carry the answers
    // to the command handler.
    folderPath = GetStringOption(Opt::OpenFolderPath);
    recurse = GetOption(Opt::OpenFolderRecurse) != 0;
    doFind = GetOption(Opt::OpenFolderDoFind) != 0;
    dateId = GetOption(Opt::OpenFolderDateID) != 0;
    addPrefix = GetOption(Opt::OpenFolderAddPrefix) != 0;
    doLimit = GetOption(Opt::OpenFolderDoLimit) != 0;
    toFind = GetStringOption(Opt::OpenFolderToFind);
    limit = GetOption(Opt::OpenFolderLimit);
    prefix = GetStringOption(Opt::OpenFolderPrefix);
    doSave = GetOption(Opt::OpenFolderDoSave) != 0;
    savePath = GetStringOption(Opt::OpenFolderSavePath);
}

void OpenFolderDialog::LayoutDialog()
{
    using namespace BoxLayout;
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // Shared by the four frames, so they end at the same right edge whatever their contents.
    BoxGroup rightEdge(RightEdge);
    RowsBox rows(&top);
    GroupBox folders(&rows, 1863, false, &rightEdge);
    StaticBox folderLabel(&folders, 1865);
    SequenceBox folderRow(&folders);
    SpaceBox folderIndent(&folderRow, 0);
    EditBox folderEdit(&folderRow, FolderId, 212);
    BrowseButtonBox folderBrowse(&folderRow, FolderBrowseId);
    CheckBox recurseBox(&folders, RecurseId);
    GroupBox optimize(&rows, 1881, false, &rightEdge);
    CheckBox saveBox(&optimize, DoSaveId);
    SequenceBox saveRow(&optimize);
    SpaceBox saveIndent(&saveRow, 0);
    EditBox saveEdit(&saveRow, SavePathId, 212);
    BrowseButtonBox saveBrowse(&saveRow, SaveBrowseId);
    GroupBox files(&rows, 1864, false, &rightEdge);
    CheckBox findBox(&files, DoFindId);
    SequenceBox findRow(&files);
    SpaceBox findIndent(&findRow, 0);
    EditBox findEdit(&findRow, ToFindId, 212);
    CheckBox limitBox(&files, DoLimitId);
    SequenceBox limitRow(&files);
    SpaceBox limitIndent(&limitRow, 0);
    EditBox limitEdit(&limitRow, LimitId, 40);
    GroupBox games(&rows, 1877, false, &rightEdge);
    CheckBox dateBox(&games, DateIdId);
    SequenceBox prefixRow(&games);
    CheckBox prefixBox(&prefixRow, AddPrefixId);
    EditBox prefixEdit(&prefixRow, PrefixId, 60);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);

    OnCommand(FolderBrowseId, wxEVT_BUTTON, "OnBrowse", [this] { OnBrowseFolder(); });
    OnCommand(SaveBrowseId, wxEVT_BUTTON, "OnBrowse", [this] { OnBrowseSavePath(); });
    // Only these four boxes have fields that depend on them. RecurseId and DateIdId enable nothing
    // and need no handler.
    for (int id : {int(DoFindId), int(DoLimitId), int(AddPrefixId), int(DoSaveId)})
        OnCommand(id, wxEVT_CHECKBOX, "UpdateControls", [this] { UpdateControls(); });
}

void OpenFolderDialog::Exchange(ExchangeList& list)
{
    list.Text(FolderId, folderPath);
    list.Check(RecurseId, recurse);
    list.Check(DoFindId, doFind);
    list.Check(DateIdId, dateId);
    list.Check(AddPrefixId, addPrefix);
    list.Check(DoLimitId, doLimit);
    list.Text(ToFindId, toFind);
    // The limit is held to 0 to 999999 and is exchanged even when DoLimitId is off, so limit means
    // something only together with doLimit.
    list.Int(LimitId, limit, 0, MaxLimit);
    list.Text(PrefixId, prefix);
    list.Check(DoSaveId, doSave);
    list.Text(SavePathId, savePath);
}

void OpenFolderDialog::UpdateControls()
{
    // The check boxes are asked directly, which spares a full exchange on every click; that would
    // also read a half-typed limit.
    EnableDlgItem(*this, ToFindId, IsChecked(*this, DoFindId));
    EnableDlgItem(*this, SavePathId, IsChecked(*this, DoSaveId));
    EnableDlgItem(*this, SaveBrowseId, IsChecked(*this, DoSaveId));
    EnableDlgItem(*this, LimitId, IsChecked(*this, DoLimitId));
    EnableDlgItem(*this, PrefixId, IsChecked(*this, AddPrefixId));
}

void OpenFolderDialog::OnBrowseFolder()
{
    // Reads this one field, so the chooser starts at a path the user has just typed and the other
    // fields are left alone.
    DoDataExchange(true, FolderId);
    WideString chosen;
    // OpenFolder includes Validate, so a typed path that is no folder brings the chooser up again.
    // Only a real folder or a cancel gets back here, and a cancel leaves folderPath as it was.
    if (FolderBrowser(Owner(), folderPath, this, WideString(3082), BrowseFlag::OpenFolder, chosen)) {
        folderPath = chosen;
        DoDataExchange(false, FolderId);
    }
}

void OpenFolderDialog::OnBrowseSavePath()
{
    DoDataExchange(true, SavePathId);
    // savePath is both the starting file and the place for the answer; the control is rewritten
    // only when a file was chosen.
    if (ChooseDialogFile(*this, u"mwc", FileFilterRow(3093, u"*.mwc", u"*.mwc;"), savePath, true, false))
        DoDataExchange(false, SavePathId);
}

// ---- AddToCollDialog

AddToCollDialog::AddToCollDialog(UserInterface& owner, const WideString& gameFileName) : MivorelDialogImpl(owner)
{
    collectionFile = GetStringOption(Opt::AddToCollFile);
    newGame = GetOption(Opt::AddToCollNewGame) != 0;
    markPosition = GetOption(Opt::AddToCollMark) != 0;
    // The option says whether the hotspot is wanted, while markKind is the index of the radio
    // button: 0 for the hotspot, 1 for the check mark. Apply turns it back.
    markKind = GetOption(Opt::AddToCollHotspot) != 0 ? 0 : 1;

    const Node current = owner.GetCurrentGame();
    WideString nodeName;
    // A name on the current node goes before the stored one.
    if (!current.IsNull() && current.HasProp(Prop::N) && current.GetTextProp(Prop::N, nodeName)) {
        problemName = nodeName;
    } else {
        // Otherwise the name of the last addition is taken up with its number moved on, so that a
        // series of problems can be added without retyping it.
        problemName = GetStringOption(Opt::AddToCollName);
        problemName.IncrementNumber();
    }
    Node info;
    if (!current.IsNull()) {
        // The game information may sit on a node above the current one; when none is found on the
        // way up, the root stands in. Without a current game info stays null, and the steps below
        // allow for that.
        info = current.FindUpWithProp(Prop::AllGameInfo);
        if (info.IsNull())
            info = current.Root();
    }
    if (!info.IsNull())
        problemSource = InfoText(info, Prop::SO);
    // A source of nothing but spaces counts as missing. Without a game there is no name and the
    // move number is 0, so "pro.sgf" gives "pro#0".
    if (problemSource.IsBlank())
        problemSource = BuiltSource(gameFileName, info, current.IsNull() ? 0 : owner.Record().GetMoveNumber(false));
    // Last resort, reached only when the game, the file name and the game name have all given
    // nothing.
    if (problemSource.IsEmpty())
        problemSource = GetStringOption(Opt::AddToCollSource);
}

void AddToCollDialog::LayoutDialog()
{
    using namespace BoxLayout;
    // The label is wrapped before the boxes are built, to the same width of 240 that its
    // MultiLineBox takes; the two numbers must stay equal.
    WrapLabel(*this, 1078, 240);
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // Lines up the left edges of the three edit fields, whose labels differ in length.
    BoxGroup edits(LeftEdge);
    RowsBox rows(&top);
    MultiLineBox description(&rows, 1078, 240);
    SpaceBox gap(&rows, 3);
    SequenceBox fileRow(&rows);
    StaticBox fileLabel(&fileRow, 1079);
    EditBox fileEdit(&fileRow, FileId, 212, &edits);
    BrowseButtonBox browse(&fileRow, BrowseId);
    SequenceBox nameRow(&rows);
    StaticBox nameLabel(&nameRow, 1080);
    EditBox nameEdit(&nameRow, NameId, 212, &edits);
    SequenceBox sourceRow(&rows);
    StaticBox sourceLabel(&sourceRow, 1081);
    EditBox sourceEdit(&sourceRow, SourceId, 212, &edits);
    SpaceBox gap2(&rows, 3);
    SequenceBox markRow(&rows);
    CheckBox mark(&markRow, MarkId);
    RadioBox hotspot(&markRow, HotspotId);
    RadioBox checkMark(&markRow, CheckMarkId);
    SequenceBox newRow(&rows);
    CheckBox newGameBox(&newRow, NewGameId);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);

    OnCommand(BrowseId, wxEVT_BUTTON, "OnBrowse", [this] { OnBrowse(); });
    OnCommand(MarkId, wxEVT_CHECKBOX, "UpdateControls", [this] { UpdateControls(); });
}

bool AddToCollDialog::OnInitDialog()
{
    // Comes first because SelectAll below can only select a name that is already in the field.
    MivorelDialogImpl::OnInitDialog();
    // The name is what the user is most likely to change.
    if (auto* name = dynamic_cast<wxTextCtrl*>(Control(NameId))) {
        name->SetFocus();
        name->SelectAll();
    }
    return true;
}

void AddToCollDialog::Exchange(ExchangeList& list)
{
    list.Text(FileId, collectionFile);
    list.Text(NameId, problemName);
    list.Text(SourceId, problemSource);
    list.Check(NewGameId, newGame);
    list.Check(MarkId, markPosition);
    // The group is named by its first button, HotspotId, so markKind is 0 there and 1 at
    // CheckMarkId.
    list.Radio(HotspotId, markKind);
}

void AddToCollDialog::UpdateControls()
{
    // Switching the mark off only greys the two buttons. Their choice is still exchanged and
    // stored, so it is there again when marking is switched on.
    const bool marking = IsChecked(*this, MarkId);
    EnableDlgItem(*this, HotspotId, marking);
    EnableDlgItem(*this, CheckMarkId, marking);
}

void AddToCollDialog::OnBrowse()
{
    DoDataExchange(true, FileId);
    // Two filter rows are joined into one string: game and collection files first, then the *.prb
    // files.
    WideString filter = FileFilterRow(3096, u"*.sgf;*.mwc", u"*.sgf;*.mwc;");
    filter += FileFilterRow(3095, u"*.prb", u"*.prb");
    if (ChooseDialogFile(*this, u"sgf", filter, collectionFile, false, false))
        DoDataExchange(false, FileId);
}

bool AddToCollDialog::Apply()
{
    // Stores what the next dialog starts from: the name saved here is the one whose number the
    // constructor moves on, and the source is its last fallback.
    SetStringOption(Opt::AddToCollFile, collectionFile);
    SetStringOption(Opt::AddToCollName, problemName);
    SetStringOption(Opt::AddToCollSource, problemSource);
    SetOption(Opt::AddToCollNewGame, newGame != 0 ? 1 : 0);
    SetOption(Opt::AddToCollMark, markPosition != 0 ? 1 : 0);
    // The reverse of the constructor's step: index 0, the hotspot, is stored as 1.
    SetOption(Opt::AddToCollHotspot, markKind == 0 ? 1 : 0);
    SaveChangedOptions();
    return true;
}
