// The game, node and find dialogs behind UserInterface::RunDialog.

#include "app/window/GameDialogRunners.h"

#include "app/GameDialogHandlers.h"
#include "app/window/WindowUserInterface.h"
#include "dialogs/BoardGraphicsDialogs.h"
#include "dialogs/DeletePropsDialog.h"
#include "dialogs/DiagramDialogs.h"
#include "dialogs/FindDialog.h"
#include "dialogs/GameInfoDialog.h"
#include "dialogs/NewGameDialog.h"
#include "dialogs/NodeEditDialogs.h"
#include "dialogs/TimeDialog.h"

// Each runner follows the same path: the generic data is cast to the type its dialog needs, a
// dialog is built over the active window and run modally, and its fields go back into the data
// after OK. Data of another type gives Missing before a dialog is built, and any other end gives
// Cancel with the data as it was, so a caller can reuse it. The asserts tie the dialogs' resource
// ids to the kinds that callers name, so a change on one side alone stops the build.
static_assert(NewGameDialog::IDD == GameDialogKind::NewGame);
static_assert(FindDialog::IDD == GameDialogKind::Find);
static_assert(GameInfoDialog::IDD == GameDialogKind::GameInfo);
// The caller names the control to focus by the data type's constant while the dialog looks it up
// by its own, so the two must stay equal.
static_assert(GameInfoDialog::BlackNameControl == GameInfoDialogData::BlackNameControl);
static_assert(GameInfoDialog::WhiteNameControl == GameInfoDialogData::WhiteNameControl);
static_assert(NodeNameDialog::IDD == GameDialogKind::NodeName);
static_assert(TimeLeftDialog::IDD == GameDialogKind::TimeLeft);
static_assert(DeleteNodesDialog::IDD == GameDialogKind::DeleteNodes);
static_assert(InsertNodeDialog::IDD == GameDialogKind::InsertNode);
static_assert(MoveNumberDialog::IDD == GameDialogKind::MoveNumbers);
static_assert(DeletePropsDialog::IDD == GameDialogKind::DeleteProperties);
static_assert(AddTimeDialog::IDD == GameDialogKind::AddTime);
static_assert(MarkupStyleDialog::IDD == GameDialogKind::MarkupStyle);
static_assert(DiagramDialog::IDD == GameDialogKind::DiagramSettings);
static_assert(NewDiagramDialog::IDD == GameDialogKind::NewDiagram);

namespace {

// The dialog's answer as RunDialog gives it: OK, or Cancel for any other end.
int Answer(int result)
{
    // Ends other than OK and Cancel are folded into Cancel, so a caller has to tell apart just
    // these two and Missing.
    return result == DialogAnswer::Ok ? DialogAnswer::Ok : DialogAnswer::Cancel;
}

} // namespace

// Nothing from the data goes into this dialog: it opens with its own start values, and the data
// serves as output alone.
int RunNewGameDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* game = DialogDataAs<NewGameDialogData>(data);
    if (!game)
        return DialogAnswer::Missing;
    NewGameDialog dialog(ui);
    if (dialog.DoModal(ui.ActiveWindow()) != DialogAnswer::Ok)
        return DialogAnswer::Cancel;
    game->playGame = dialog.mode;
    game->boardSize = dialog.boardSize;
    game->rulesIndex = dialog.rulesIndex;
    game->rulesText = dialog.rulesText;
    game->handicap = dialog.handicap;
    game->komi = dialog.komi;
    game->blackName = dialog.blackName;
    game->whiteName = dialog.whiteName;
    // The data has one time for the game, and it is taken from the dialog's Black time.
    game->time = dialog.blackTime;
    // The two flags have opposite senses: keepTimeForHuman 0 gives computerTimeOnly 1, and a value
    // other than 0 gives 0.
    game->computerTimeOnly = dialog.keepTimeForHuman == 0 ? 1 : 0;
    game->newFile = dialog.newFile;
    return DialogAnswer::Ok;
}

// The focus control and the problem tab flag steer how the dialog opens, so they go in through the
// constructor and are not written back. The result is one record, which replaces the data's record
// as a whole.
int RunGameInfoDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* info = DialogDataAs<GameInfoDialogData>(data);
    if (!info)
        return DialogAnswer::Missing;
    GameInfoDialog dialog(ui, info->focusControl, info->problemTab);
    if (dialog.DoModal(ui.ActiveWindow()) != DialogAnswer::Ok)
        return DialogAnswer::Cancel;
    info->record = dialog.record;
    return DialogAnswer::Ok;
}

// The current name goes in through the constructor and the edited one comes back under another
// field name, nodeName. After Cancel the data still holds the name it came with.
int RunNodeNameDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* node = DialogDataAs<NodeNameDialogData>(data);
    if (!node)
        return DialogAnswer::Missing;
    NodeNameDialog dialog(ui, node->name);
    if (dialog.DoModal(ui.ActiveWindow()) != DialogAnswer::Ok)
        return DialogAnswer::Cancel;
    node->name = dialog.nodeName;
    return DialogAnswer::Ok;
}

int RunInsertNodeDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* insert = DialogDataAs<InsertNodeDialogData>(data);
    if (!insert)
        return DialogAnswer::Missing;
    InsertNodeDialog dialog(ui);
    // Both fields must be set before DoModal, since the dialog is already running modally when
    // that call is entered and has ended when it returns.
    dialog.insertChoice = insert->position;
    dialog.newNodeName = insert->name;
    if (dialog.DoModal(ui.ActiveWindow()) != DialogAnswer::Ok)
        return DialogAnswer::Cancel;
    insert->position = dialog.insertChoice;
    insert->name = dialog.newNodeName;
    return DialogAnswer::Ok;
}

// The choice travels both ways: the caller's value preselects the dialog, and after OK the user's
// value replaces it.
int RunDeleteNodesDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* remove = DialogDataAs<DeleteNodesDialogData>(data);
    if (!remove)
        return DialogAnswer::Missing;
    DeleteNodesDialog dialog(ui);
    dialog.deleteChoice = remove->choice;
    if (dialog.DoModal(ui.ActiveWindow()) != DialogAnswer::Ok)
        return DialogAnswer::Cancel;
    remove->choice = dialog.deleteChoice;
    return DialogAnswer::Ok;
}

// The data is used just to check its type. No field is copied in or out here, so the caller learns
// nothing but OK or Cancel from this runner.
int RunDeletePropertiesDialog(WindowUserInterface& ui, DialogData& data)
{
    if (!DialogDataAs<DeletePropertiesDialogData>(data))
        return DialogAnswer::Missing;
    DeletePropsDialog dialog(ui);
    return Answer(dialog.DoModal(ui.ActiveWindow()));
}

int RunTimeLeftDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* time = DialogDataAs<TimeLeftDialogData>(data);
    if (!time)
        return DialogAnswer::Missing;
    TimeLeftDialog dialog(ui);
    // The data keeps each player's time in arrays with Black at index 0 and White at index 1,
    // while the dialog has named fields. A White time of 1:05:30 is hours[1] = 1, minutes[1] = 5
    // and seconds[1] = 30. The copy back below must use the same indexes or the players' times
    // would change places.
    dialog.blackHours = time->hours[0];
    dialog.blackMinutes = time->minutes[0];
    dialog.blackSeconds = time->seconds[0];
    dialog.whiteHours = time->hours[1];
    dialog.whiteMinutes = time->minutes[1];
    dialog.whiteSeconds = time->seconds[1];
    // The overtime values are single fields that belong to neither player's index.
    dialog.overtimeMoves = time->overtimeMoves;
    dialog.overtimeMinutes = time->overtimeMinutes;
    if (dialog.DoModal(ui.ActiveWindow()) != DialogAnswer::Ok)
        return DialogAnswer::Cancel;
    time->hours[0] = dialog.blackHours;
    time->minutes[0] = dialog.blackMinutes;
    time->seconds[0] = dialog.blackSeconds;
    time->hours[1] = dialog.whiteHours;
    time->minutes[1] = dialog.whiteMinutes;
    time->seconds[1] = dialog.whiteSeconds;
    time->overtimeMoves = dialog.overtimeMoves;
    time->overtimeMinutes = dialog.overtimeMinutes;
    return DialogAnswer::Ok;
}

// The minutes given by the caller start the dialog through its constructor, and the user's value
// overwrites them after OK.
int RunAddTimeDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* add = DialogDataAs<AddTimeDialogData>(data);
    if (!add)
        return DialogAnswer::Missing;
    AddTimeDialog dialog(ui, add->minutes);
    if (dialog.DoModal(ui.ActiveWindow()) != DialogAnswer::Ok)
        return DialogAnswer::Cancel;
    add->minutes = dialog.minutes;
    return DialogAnswer::Ok;
}

// The search settings make a round trip through the dialog, so a caller that keeps the data sees
// its last search again the next time. A field added to the search needs a line in both blocks:
// without the first the dialog forgets it, without the second the user's change is lost.
int RunFindDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* find = DialogDataAs<FindDialogData>(data);
    if (!find)
        return DialogAnswer::Missing;
    FindDialog dialog(ui);
    dialog.findText = find->text;
    dialog.matchCase = find->matchCase;
    dialog.matchEmphasis = find->matchEmphasis;
    dialog.emphasisIndex = find->emphasisIndex;
    dialog.moveAnnotationsNext = find->moveAnnotationsNext;
    dialog.mainLineOnly = find->mainLineOnly;
    dialog.variationsOnly = find->variationsOnly;
    dialog.limitRange = find->limitRange;
    dialog.fromMove = find->fromMove;
    dialog.toMove = find->toMove;
    dialog.variationsFirst = find->variationsFirst;
    dialog.allGames = find->allGames;
    // The availability of the all-games choice is the caller's decision. It is turned from a truth
    // value into the dialog's 1 or 0 and, like the property items below, is not read back.
    dialog.allGamesEnabled = find->allGamesEnabled ? 1 : 0;
    dialog.propertyItems = find->propertyItems;
    // "Find Next" ends the dialog with 1, as OK does.
    if (dialog.DoModal(ui.ActiveWindow()) != DialogAnswer::Ok)
        return DialogAnswer::Cancel;
    find->text = dialog.findText;
    find->matchCase = dialog.matchCase;
    find->matchEmphasis = dialog.matchEmphasis;
    find->emphasisIndex = dialog.emphasisIndex;
    find->moveAnnotationsNext = dialog.moveAnnotationsNext;
    find->mainLineOnly = dialog.mainLineOnly;
    find->variationsOnly = dialog.variationsOnly;
    find->limitRange = dialog.limitRange;
    find->fromMove = dialog.fromMove;
    find->toMove = dialog.toMove;
    find->variationsFirst = dialog.variationsFirst;
    find->allGames = dialog.allGames;
    return DialogAnswer::Ok;
}

// The range is copied back even when useRange is off, so the two move numbers survive for a later
// call.
int RunMoveNumbersDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* range = DialogDataAs<MoveNumbersDialogData>(data);
    if (!range)
        return DialogAnswer::Missing;
    MoveNumberDialog dialog(ui);
    dialog.useRange = range->useRange;
    dialog.fromMove = range->fromMove;
    dialog.toMove = range->toMove;
    if (dialog.DoModal(ui.ActiveWindow()) != DialogAnswer::Ok)
        return DialogAnswer::Cancel;
    range->useRange = dialog.useRange;
    range->fromMove = dialog.fromMove;
    range->toMove = dialog.toMove;
    return DialogAnswer::Ok;
}

// The style alone goes in, through the constructor. The five choices come out after OK, and the
// style itself stays as the caller gave it.
int RunMarkupStyleDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* markup = DialogDataAs<MarkupStyleDialogData>(data);
    if (!markup)
        return DialogAnswer::Missing;
    MarkupStyleDialog dialog(ui, markup->style);
    if (dialog.DoModal(ui.ActiveWindow()) != DialogAnswer::Ok)
        return DialogAnswer::Cancel;
    markup->autoMarkup = dialog.autoMarkup;
    markup->alternate = dialog.alternate;
    markup->uppercase = dialog.uppercase;
    markup->readMarkup = dialog.readMarkup;
    markup->saveMarkup = dialog.saveMarkup;
    return DialogAnswer::Ok;
}

// As with deleting properties, the data proves its type and carries nothing further here.
int RunDiagramSettingsDialog(WindowUserInterface& ui, DialogData& data)
{
    if (!DialogDataAs<DiagramSettingsDialogData>(data))
        return DialogAnswer::Missing;
    DiagramDialog dialog(ui);
    return Answer(dialog.DoModal(ui.ActiveWindow()));
}

int RunNewDiagramDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* diagram = DialogDataAs<NewDiagramDialogData>(data);
    if (!diagram)
        return DialogAnswer::Missing;
    NewDiagramDialog dialog(ui);
    // The dialog's choice is the data's kind under another name; the remaining fields have the
    // same names on both sides.
    dialog.choice = diagram->kind;
    dialog.moves = diagram->moves;
    dialog.diagrams = diagram->diagrams;
    dialog.allGames = diagram->allGames;
    dialog.name = diagram->name;
    if (dialog.DoModal(ui.ActiveWindow()) != DialogAnswer::Ok)
        return DialogAnswer::Cancel;
    diagram->kind = dialog.choice;
    diagram->moves = dialog.moves;
    diagram->diagrams = dialog.diagrams;
    diagram->allGames = dialog.allGames;
    diagram->name = dialog.name;
    return DialogAnswer::Ok;
}
