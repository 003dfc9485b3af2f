// The handlers of the dialogs that edit the current game and its nodes and that start a search
// in the game tree: New Game, Game Info, Node Name, Insert Node, Delete Nodes, Delete
// Properties, Time Left (Add Time on a server), Find, the range of move numbers, Markup Style
// and the diagrams. Each fills the data of its dialog, runs it through UserInterface::RunDialog
// and only on OK stores the choices in the options, saves them and performs the commands built
// from them; a cancelled dialog changes nothing. The window runs the real dialogs from the same
// data. Platform-neutral; GUI thread only.
#pragma once

#include <vector>

#include "app/CommandDispatcher.h"
#include "commands/DialogData.h"
#include "commands/PlayCommands.h"
#include "commands/TreeEditGameInfo.h"
#include "foundation/WideString.h"

// The dialog kinds of these handlers: the template ids of their dialogs.
namespace GameDialogKind {
enum : int
{
    NewGame = 201,
    Find = 204,
    GameInfo = 206,
    NodeName = 211,
    MarkupStyle = 227,
    DiagramSettings = 229,
    TimeLeft = 232,
    DeleteNodes = 233,
    NewDiagram = 249,
    InsertNode = 251,
    MoveNumbers = 252,
    DeleteProperties = 257,
    AddTime = 285,
};
}

// New Game. The dialog starts from the new-game options and stores every choice in them on OK
// itself; the handler builds the game from what the data holds then.
struct NewGameDialogData : DialogData
{
    NewGameDialogData() : DialogData(GameDialogKind::NewGame) {}
    int playGame = 0;          // 0 an empty board, 1 a game between the players
    int boardSize = 19;
    int rulesIndex = 0;        // the index chosen in the rules list
    WideString rulesText;
    int handicap = 0;
    double komi = 0;
    WideString blackName;
    WideString whiteName;
    PlayerTime time;           // the time of the chosen level for the size, for both colours
    int computerTimeOnly = 0;
    int newFile = 0;           // the game goes into a file of its own
};

// Game Info over the selected games. The dialog gathers their record itself.
struct GameInfoDialogData : DialogData
{
    static constexpr int BlackNameControl = 1164;
    static constexpr int WhiteNameControl = 1208;

    GameInfoDialogData() : DialogData(GameDialogKind::GameInfo) {}
    int focusControl = 0;      // 0, BlackNameControl or WhiteNameControl
    bool problemTab = false;
    GameInfoRecord record;     // the edited record on OK
};

struct NodeNameDialogData : DialogData
{
    NodeNameDialogData() : DialogData(GameDialogKind::NodeName) {}
    WideString name;
};

struct InsertNodeDialogData : DialogData
{
    InsertNodeDialogData() : DialogData(GameDialogKind::InsertNode) {}
    int position = 0;          // InsertNodeCmd's kind
    WideString name;           // the new node's name; empty for none
};

struct DeleteNodesDialogData : DialogData
{
    DeleteNodesDialogData() : DialogData(GameDialogKind::DeleteNodes) {}
    int choice = 0;            // DeleteNodesCmd's kind
};

// Delete Properties deletes as the user asks while it is open; the handler only runs it.
struct DeletePropertiesDialogData : DialogData
{
    DeletePropertiesDialogData() : DialogData(GameDialogKind::DeleteProperties) {}
};

struct TimeLeftDialogData : DialogData
{
    TimeLeftDialogData() : DialogData(GameDialogKind::TimeLeft) {}
    int hours[2] = {0, 0};     // Black, White
    int minutes[2] = {0, 0};
    int seconds[2] = {0, 0};
    int overtimeMoves = 0;
    int overtimeMinutes = 0;
};

struct AddTimeDialogData : DialogData
{
    AddTimeDialogData() : DialogData(GameDialogKind::AddTime) {}
    int minutes = 0;
};

struct FindDialogData : DialogData
{
    FindDialogData() : DialogData(GameDialogKind::Find) {}
    WideString text;
    int matchCase = 0;
    int matchEmphasis = 0;
    int emphasisIndex = 0;     // 0 single, 1 double
    int moveAnnotationsNext = 0;
    int mainLineOnly = 0;
    int variationsOnly = 0;
    int limitRange = 0;
    int fromMove = 0;
    int toMove = 0;
    int variationsFirst = 0;
    int allGames = 0;
    bool allGamesEnabled = false;
    // The labels of the find menu's items after "Find...", empty for a separator.
    std::vector<WideString> propertyItems;
};

struct MoveNumbersDialogData : DialogData
{
    MoveNumbersDialogData() : DialogData(GameDialogKind::MoveNumbers) {}
    int useRange = 0;
    int fromMove = 0;
    int toMove = 0;
};

// Markup Style starts from the variation style in force (ST: bit 0 alternates, bit 1 no
// automatic marking, bit 2 uppercase).
struct MarkupStyleDialogData : DialogData
{
    MarkupStyleDialogData() : DialogData(GameDialogKind::MarkupStyle) {}
    int style = 0;
    int autoMarkup = 0;
    int alternate = 0;
    int uppercase = 0;
    int readMarkup = 0;
    int saveMarkup = 0;
};

// The settings of the diagram at the current node, applied by the dialog while it is open.
struct DiagramSettingsDialogData : DialogData
{
    DiagramSettingsDialogData() : DialogData(GameDialogKind::DiagramSettings) {}
};

struct NewDiagramDialogData : DialogData
{
    NewDiagramDialogData() : DialogData(GameDialogKind::NewDiagram) {}
    int kind = 0;              // NewDiagramCmd's mode
    int moves = 0;             // moves per diagram
    int diagrams = 0;          // diagrams per game
    int allGames = 0;
    WideString name;
};

// Runs step's handler when it is one of this group; false otherwise.
bool RunGameDialogHandler(UserInterface& ui, const CommandStep& step);
bool IsGameDialogHandler(HandlerKey handler);

// The find text that the Find dialog starts with for the current find: a text search's text
// with "~" and "$" for the wrong and right move marks; a property search's label between
// angle brackets.
WideString FindDialogStartText(int findProperty, const WideString& findText);
// What a text chosen in the Find dialog searches: "" and "-" every node (property 0 with the
// label of "Every Node"), an item of the list between angle brackets its property, anything
// else the text itself (property 147).
struct FindTarget
{
    int property = 0;
    WideString text;
};
FindTarget FindTargetOfText(UserInterface& ui, const WideString& text);

// The time left in milliseconds as the dialog shows it: hours, minutes and seconds; a negative
// time shows as 0:00:00.
void SplitTimeLeft(int milliseconds, int& hours, int& minutes, int& seconds);

// Whether Insert Diagram proposes a diagram every so many moves (kind 2) at the current node:
// on a main line of 100 moves or more that holds no diagram yet.
bool ProposesSplitDiagrams(UserInterface& ui);
