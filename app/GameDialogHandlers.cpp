// The game, node and find dialog handlers.

#include "app/GameDialogHandlers.h"

#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "app/ServerSteps.h"
#include "commands/AnnotationCommands.h"
#include "commands/DiagramCommands.h"
#include "commands/FindCommands.h"
#include "commands/OptionCommands.h"
#include "commands/TreeEditCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "net/IGSConnection.h"
#include "records/FindSettings.h"
#include "records/GamesArray.h"
#include "records/Property.h"

#include <map>

namespace {

// Answers the dialog commands of a game: a step's key is looked up in the table near the end, and
// the function found there fills a dialog's data from the game, the options or the server, runs
// the dialog and hands commands built from the accepted data to the user interface. Options serve
// as the memory between two openings of a dialog. The find dialog needs a pair of functions that
// must stay in step: one writes the current find as a text, with a property's label in angle
// brackets, and the other reads such a text back into a property number and a search text.
constexpr int kInformationIcon = 0x40;
// Pane bits of the Find toolbar, the Tools strip and the Diagrams toolbar.
constexpr uint64_t kFindToolbarPane = 0x10000;
constexpr uint64_t kToolsPane = 0x2000;
constexpr uint64_t kDiagramsToolbarPane = 0x100000;
// The main line length from which Insert Diagram proposes a diagram every so many moves.
constexpr int kSplitProposalMoves = 100;
constexpr int kSplitDiagramsKind = 2;

void OnNewGame(UserInterface& ui, const CommandStep&)
{
    // On a server tab the command ends with a message, before any dialog is shown.
    if (ui.GetCurrentTabKind() == TabKind::Server) {
        ui.ShowMessage(566, kInformationIcon);
        return;
    }
    NewGameDialogData data;
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    // A tourney tab lists its series' games alone: the new game goes to the games tab.
    if (ui.GetCurrentTabKind() == TabKind::Tourney && ui.Tabs()) {
        // The index is negative when no games tab exists; the game is then started from the
        // tourney tab.
        const int games = ui.Tabs()->FindTabOfKind(TabKind::Games);
        if (games >= 0)
            ui.SwitchGamesTab(games);
    }
    // An empty board takes only the size, the rules and the file choice: handicap and komi are
    // passed as zero and the names and times as blank, whatever the data holds.
    if (data.playGame == 0) {
        const GameSettings settings(data.boardSize, 0, 0.0, data.rulesIndex, CouponSettings());
        NewGameCmd empty(&ui, settings, WideString(), WideString(), PlayerTime(), PlayerTime(), data.rulesText,
                         false, true, data.newFile != 0);
        ui.Perform(empty);
        return;
    }
    const GameSettings settings(data.boardSize, data.handicap, data.komi, data.rulesIndex, CouponSettings());
    NewGameCmd game(&ui, settings, data.blackName, data.whiteName, data.time, data.time, data.rulesText,
                    data.computerTimeOnly != 0, false, data.newFile != 0);
    ui.Perform(game);
    // A game whose file has no name would ask for one after every computer move: saving after
    // each move stays off for this game.
    if (GetOption(Opt::SaveEachMove) && !ui.GetSelectionField())
        ui.SuspendSaveEachMove();
}

void OnGameInfo(UserInterface& ui, const CommandStep& step)
{
    // Without a current game there is nothing to edit, so no dialog opens.
    Node current = ui.GetCurrentGame();
    if (!current)
        return;
    // The root's comment is edited in the dialog too: the comment pane lets go of it first.
    if (!current.Parent()) {
        ui.RefreshViews();
        ui.Record().ForgetComment();
    }
    GameInfoDialogData data;
    // Argument 1 puts the focus on Black's name and 2 on White's; with any other value the dialog
    // gets 0, no chosen control.
    const int focus = step.Arg(0);
    data.focusControl = focus == 1   ? GameInfoDialogData::BlackNameControl
                        : focus == 2 ? GameInfoDialogData::WhiteNameControl
                                     : 0;
    data.problemTab = ui.GetCurrentTabKind() == TabKind::Problems;
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    GameInfoCmd apply(&ui, data.record);
    ui.Perform(apply);
    ui.RefreshViews();
}

void OnNodeName(UserInterface& ui, const CommandStep&)
{
    NodeNameDialogData data;
    if (Node current = ui.GetCurrentGame())
        current.GetTextProp(Prop::N, data.name);
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    // An empty name is passed on too, unlike in OnInsertNode, where it means that no name command
    // runs.
    NodeNameCmd name(&ui, data.name);
    ui.Perform(name);
}

void OnInsertNode(UserInterface& ui, const CommandStep&)
{
    InsertNodeDialogData data;
    data.position = GetOption(Opt::InsertNodeIndex);
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    // The position is stored before the node is inserted, so the next opening of the dialog starts
    // from it.
    SetOption(Opt::InsertNodeIndex, data.position);
    SaveChangedOptions();
    InsertNodeCmd insert(&ui, data.position);
    ui.Perform(insert);
    // The name command is given no node, so it has to follow the insertion.
    if (!data.name.IsEmpty()) {
        NodeNameCmd name(&ui, data.name);
        ui.Perform(name);
    }
}

void OnDeleteNodes(UserInterface& ui, const CommandStep&)
{
    DeleteNodesDialogData data;
    data.choice = GetOption(Opt::DeleteNodesIndex);
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    SetOption(Opt::DeleteNodesIndex, data.choice);
    SaveChangedOptions();
    DeleteNodesCmd remove(&ui, data.choice);
    ui.Perform(remove);
}

void OnDeleteProperties(UserInterface& ui, const CommandStep&)
{
    DeletePropertiesDialogData data;
    ui.RunDialog(data);
}

// Add Time on a server game the user plays: the minutes go to the opponent's clock.
void AddServerTime(UserInterface& ui, IGSConnection& server)
{
    if (!server.IsPlaying())
        return;
    AddTimeDialogData data;
    data.minutes = GetOption(Opt::ServerAddTime);
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    // The number is remembered even when it is below one and no command is sent.
    SetOption(Opt::ServerAddTime, data.minutes);
    SaveChangedOptions();
    // The server counts whole minutes: less than one would give nothing or take time away.
    if (data.minutes < 1)
        return;
    // Five minutes are sent as "addtime 5".
    WideString command(u"addtime ");
    command.AppendInt(data.minutes);
    server.SendCommand(command, false);
}

void OnTimeLeft(UserInterface& ui, const CommandStep&)
{
    // A server tab without a connected server falls through to the clock of the record.
    if (ui.GetCurrentTabKind() == TabKind::Server)
        if (IGSConnection* server = ConnectedServer(ui)) {
            AddServerTime(ui, *server);
            return;
        }
    GameClock& clock = ui.Record().Clock();
    // The time used so far must be charged before the clock is read, or the dialog would show more
    // time than is left.
    clock.ChargeElapsed();
    TimeLeftDialogData data;
    for (int colour : {BLACK, WHITE}) {
        // Index 0 is Black and 1 is White in all the arrays of the dialog, independent of the
        // values of the colour constants.
        const int side = colour == BLACK ? 0 : 1;
        SplitTimeLeft(clock.GetTimeLeft(colour), data.hours[side], data.minutes[side], data.seconds[side]);
    }
    if (Node current = ui.GetCurrentGame()) {
        const Node root = current.Root();
        data.overtimeMoves = root.GetIntProp(Prop::OM);
        // The property holds milliseconds, so 300000 shows as 5 minutes; a rest below a minute is
        // dropped.
        data.overtimeMinutes = root.GetIntProp(Prop::OP) / 60000;
    }
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    // The command takes whole seconds per side, Black first: 1:02:03 becomes (1 * 60 + 2) * 60 + 3
    // = 3723.
    int seconds[2];
    for (int side : {0, 1})
        seconds[side] = (data.hours[side] * 60 + data.minutes[side]) * 60 + data.seconds[side];
    SetTimeLeftCmd set(&ui, seconds[0], seconds[1], data.overtimeMoves, data.overtimeMinutes);
    ui.Perform(set);
}

void OnFind(UserInterface& ui, const CommandStep& step)
{
    // A nonzero argument also shows the Find toolbar. This happens before the dialog runs and does
    // not depend on its answer.
    if (step.Arg(0) != 0) {
        ShowPaneCmd show(&ui, kFindToolbarPane, true);
        ui.Perform(show);
    }
    FindDialogData data;
    // The current find opens the dialog in the notation that FindTargetOfText reads back, so an
    // unchanged property label leads to the same property again.
    data.text = FindDialogStartText(ui.GetFindProperty(), FindChoiceText(ui));
    data.matchCase = GetOption(Opt::CaseSensitive) != 0;
    data.matchEmphasis = GetOption(Opt::MatchEmphasis) != 0;
    data.emphasisIndex = GetOption(Opt::FindDouble) == 1 ? 1 : 0;
    data.moveAnnotationsNext = GetOption(Opt::FindMoveAnnoNext) != 0;
    data.mainLineOnly = GetOption(Opt::FindOnMainLine) != 0;
    data.variationsOnly = GetOption(Opt::FindInVariations) != 0;
    data.limitRange = GetOption(Opt::FindInRange) != 0;
    data.fromMove = GetOption(Opt::FindFromNumber);
    data.toMove = GetOption(Opt::FindToNumber);
    data.variationsFirst = GetOption(Opt::FindBranchFirst) != 0;
    data.allGames = GetOption(Opt::FindAllGames) != 0;
    const GamesArray* games = ui.GetCurrentTabGames();
    // Searching all games needs at least two in the tab; a tab without a games list counts as
    // having too few.
    data.allGamesEnabled = games && games->Count() >= 2;
    data.propertyItems = FindMenuPropertyLabels();
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;

    // The text is interpreted only after OK, because the user may have typed a new one or picked
    // an item of the list.
    const FindTarget target = FindTargetOfText(ui, data.text);
    // No option is set here: the settings say what to look for, the scope says where, and together
    // they carry the choices into the command.
    FindSettings settings;
    settings.propertyNumber = target.property;
    settings.text = target.text;
    settings.caseSensitive = data.matchCase != 0;
    settings.matchEmphasis = data.matchEmphasis != 0;
    settings.findDouble = data.emphasisIndex == 1;
    settings.moveAnnotationNext = data.moveAnnotationsNext != 0;
    SearchScope scope;
    scope.mainLineOnly = data.mainLineOnly != 0;
    scope.variationsOnly = data.variationsOnly != 0;
    scope.moveRangeOn = data.limitRange != 0;
    scope.firstMove = data.fromMove;
    scope.lastMove = data.toMove;
    scope.variationsFirst = data.variationsFirst != 0;
    scope.allGames = data.allGames != 0;
    FindCmd find(&ui, settings, scope);
    ui.Perform(find);
}

void OnLimitRangeOfMoveNumbers(UserInterface& ui, const CommandStep&)
{
    MoveNumbersDialogData data;
    data.useRange = GetOption(Opt::FindInRange) != 0;
    data.fromMove = GetOption(Opt::FindFromNumber);
    data.toMove = GetOption(Opt::FindToNumber);
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    // All three options are set before the command is performed, so that whatever acts on the
    // change finds both limits and the switch already in place.
    SetOption(Opt::FindFromNumber, data.fromMove);
    SetOption(Opt::FindToNumber, data.toMove);
    SetOption(Opt::FindInRange, data.useRange != 0);
    OptionsCmd changed(&ui);
    ui.Perform(changed);
}

void OnMarkupStyle(UserInterface& ui, const CommandStep&)
{
    MarkupStyleDialogData data;
    data.style = ui.Record().GetMarkupFlags();
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    // The command is built from the five separate flags; the style number only gives the dialog
    // its starting state and is not read back.
    MarkupStyleCmd style(&ui, data.autoMarkup != 0, data.alternate != 0, data.uppercase != 0, data.readMarkup != 0,
                         data.saveMarkup != 0);
    ui.Perform(style);
}

// The Tools strip, and the Diagrams toolbar with the diagram captions when it was hidden.
void ShowDiagramTools(UserInterface& ui)
{
    ShowPaneCmd tools(&ui, kToolsPane, true);
    ui.Perform(tools);
    ShowPaneCmd diagrams(&ui, kDiagramsToolbarPane, true);
    // A toolbar that is already shown ends the work here, so captions the user turned off while it
    // was visible stay off.
    if (ui.IsChecked(diagrams))
        return;
    ui.Perform(diagrams);
    // The command runs only while the option is 0, so captions that are already on are left alone.
    if (GetOption(Opt::ShowCaption) == 0) {
        OptionOnOffCmd<Opt::ShowCaption> captions(&ui);
        ui.Perform(captions);
    }
}

void OnInsertDiagram(UserInterface& ui, const CommandStep& step)
{
    ShowDiagramTools(ui);
    Node current = ui.GetCurrentGame();
    // A nonzero argument skips the choice of a kind: a current node without a diagram gets a plain
    // one, and then the settings dialog opens on it. A node that already has one goes straight to
    // the settings.
    if (step.Arg(0) != 0) {
        if (current && !current.HasProp(Prop::FG)) {
            NewDiagramCmd diagram(&ui, current, 0, 0, 0, false, WideString());
            ui.Perform(diagram);
        }
        // The dialog edits the diagram at the current node: without one there is nothing to show.
        if (!ui.GetCurrentGame() || !ui.GetCurrentGame().HasProp(Prop::FG))
            return;
        DiagramSettingsDialogData settings;
        ui.RunDialog(settings);
        return;
    }
    NewDiagramDialogData data;
    data.kind = GetOption(Opt::DiagramIndex);
    data.moves = GetOption(Opt::DiagramSplitMoves);
    data.diagrams = GetOption(Opt::DiagramSplitDiagrams);
    data.allGames = GetOption(Opt::DiagramAllGames) != 0;
    // The proposal replaces the remembered kind for this opening; the stored option changes only
    // on OK.
    if (ProposesSplitDiagrams(ui))
        data.kind = kSplitDiagramsKind;
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    // Kinds above 2 are used for this diagram but not remembered: after choosing kind 3 the next
    // dialog starts from the kind stored before.
    if (data.kind <= kSplitDiagramsKind)
        SetOption(Opt::DiagramIndex, data.kind);
    SetOption(Opt::DiagramSplitMoves, data.moves);
    SetOption(Opt::DiagramSplitDiagrams, data.diagrams);
    SetOption(Opt::DiagramAllGames, data.allGames != 0);
    SaveChangedOptions();
    NewDiagramCmd diagram(&ui, ui.GetCurrentGame(), data.kind, data.moves, data.diagrams, data.allGames != 0,
                          data.name);
    ui.Perform(diagram);
}

using Handler = void (*)(UserInterface&, const CommandStep&);

// Built on the first call and kept from then on. Both public functions below ask this one table,
// so a new handler needs just one entry here.
const std::map<HandlerKey, Handler>& Handlers()
{
    static const std::map<HandlerKey, Handler> handlers = {
        {HandlerKey::OnNewGame, OnNewGame},
        {HandlerKey::OnGameInfo, OnGameInfo},
        {HandlerKey::OnNodeName, OnNodeName},
        {HandlerKey::OnInsertNode, OnInsertNode},
        {HandlerKey::OnDeleteNodes, OnDeleteNodes},
        {HandlerKey::OnDeleteProperties, OnDeleteProperties},
        {HandlerKey::OnTimeLeft, OnTimeLeft},
        {HandlerKey::OnFind, OnFind},
        {HandlerKey::OnLimitRangeOfMoveNumbers, OnLimitRangeOfMoveNumbers},
        {HandlerKey::OnMarkupStyle, OnMarkupStyle},
        {HandlerKey::OnInsertDiagram, OnInsertDiagram},
    };
    return handlers;
}

} // namespace

// True means that the key belongs to this group, not that something was changed: a cancelled
// dialog also gives true.
bool RunGameDialogHandler(UserInterface& ui, const CommandStep& step)
{
    auto found = Handlers().find(step.handler);
    if (found == Handlers().end())
        return false;
    found->second(ui, step);
    return true;
}

bool IsGameDialogHandler(HandlerKey handler)
{
    return Handlers().count(handler) != 0;
}

// With both move marks on, the text search "ko" starts as "ko~$".
WideString FindDialogStartText(int findProperty, const WideString& findText)
{
    WideString text = findText;
    if (findProperty == FindSettings::FindText) {
        if (GetOption(Opt::FindWrongMove) != 0)
            text += u'~';
        if (GetOption(Opt::FindRightMove) != 0)
            text += u'$';
        return text;
    }
    // An empty label is returned without brackets; FindTargetOfText reads it as every node. The
    // test also guards the access to the first character below.
    if (text.IsEmpty())
        return text;
    // The first character is overwritten by the opening bracket, so a label without a leading
    // space gets one to give up: both "Name" and " Name" become "<Name>".
    if (text[0] != u' ')
        text.Insert(0, u' ');
    text.SetAt(0, u'<');
    text += u'>';
    return text;
}

// Reads the notation of FindDialogStartText. The first character decides: an opening bracket leads
// to the lookup of a property, anything else is searched as it stands, including a "~" or "$" at
// its end.
FindTarget FindTargetOfText(UserInterface& ui, const WideString& text)
{
    FindTarget target;
    if (text.IsEmpty() || text == WideString(u"-")) {
        // The leading space gives this label the same form as the property labels below; the
        // property number keeps its default of 0.
        target.text = WideString(u" ");
        target.text += PlainCommandLabel(CommandId::FindEveryNode);
        return target;
    }
    if (text[0] != u'<') {
        target.property = FindSettings::FindText;
        target.text = text;
        return target;
    }
    WideString label = text;
    // The lookup ignores the first character, so a space may take the bracket's place: "<Name>"
    // becomes " Name" and is compared as "Name". The closing bracket may be missing, so "<Name"
    // finds the same item.
    label.SetAt(0, u' ');
    if (label.EndsWith(u">"))
        label.Delete(label.Length() - 1, 1);
    const int command = FindPropertyCommandOfText(label);
    // A name in angle brackets that no item of the list has is looked for as typed: taking it
    // for "every node" would stop at each node.
    if (command == 0) {
        target.property = FindSettings::FindText;
        target.text = text;
        return target;
    }
    target.property = GetFindPropertyOfCommand(ui, command);
    target.text = label;
    return target;
}

// For 3723900 the hours are 1, the minutes 62 % 60 = 2 and the seconds 3900 / 1000 = 3; the rest
// of 900 milliseconds is dropped. Hours are not wrapped at 24.
void SplitTimeLeft(int milliseconds, int& hours, int& minutes, int& seconds)
{
    if (milliseconds < 0) {
        hours = minutes = seconds = 0;
        return;
    }
    hours = milliseconds / 3600000;
    minutes = (milliseconds / 60000) % 60;
    seconds = (milliseconds % 60000) / 1000;
}

// Follows the first children from the root, so the whole main line counts, including moves after
// the current node. Nodes without a move add nothing: 99 moves give false, 100 give true. The walk
// does not stop at 100, since a diagram further on must still turn the proposal down.
bool ProposesSplitDiagrams(UserInterface& ui)
{
    const Node current = ui.GetCurrentGame();
    if (!current || !ui.Record().IsOnMainLine())
        return false;
    int moves = 0;
    for (Node node = current.Root(); node; node = node.FirstChild()) {
        if (node.HasProp(Prop::FG))
            return false;
        if (node.HasMove())
            ++moves;
    }
    return moves >= kSplitProposalMoves;
}
