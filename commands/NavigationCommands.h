// Navigation commands: stepping through the game tree of the current game (directions,
// branches, ten moves, alternatives), the go-to history, going to a node, a move number or the
// move that placed a stone, to a game of a list or a file of the file pane, to the next or
// previous game, and the automatic replay with its speeds.
//
// Every command that moves ends with UserInterface::AfterNavigate (false), which sets the play
// mouse mode of the colour to play and re-arms or stops the automatic replay.
#pragma once

#include <cstdint>
#include <vector>

#include "commands/Command.h"
#include "commands/MarkupStoneSearch.h"
#include "records/Node.h"

class GamesArray;

// One step in a navigation direction (Direction::..., 0 to 21). Direction 1 (next move) also
// counts a wrong guess in guess mode, a missed problem while solving, and plays the single
// library continuation marked "`A" at the end of a line while matching is shown.
class GoInDirectionCmd : public Command
{
public:
    GoInDirectionCmd(UserInterface* owner, int direction);
    bool Perform() override;
    bool IsEnabled() override;
    bool KeepsAutoMode() override;
    void SetNavigationFlag(uint8_t* flag) override;
    bool GetName(NarrowString& out) override;

    int GetDirection() const { return m_direction; }

private:
    bool PlayLibraryContinuation();

    int m_direction;
};

// Goes to a node (null shows no game). Allowed while no game is shown.
class GoToNodeCmd : public Command
{
public:
    GoToNodeCmd(UserInterface* owner, Node node);
    bool Perform() override;
    bool KeepsAutoMode() override;
    bool GetName(NarrowString& out) override;

private:
    Node m_node;
};

// Back in the go-to history of the record.
class UndoGoToCmd : public Command
{
public:
    explicit UndoGoToCmd(UserInterface* owner);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;
};

// Forward in the go-to history of the record.
class RedoGoToCmd : public Command
{
public:
    explicit RedoGoToCmd(UserInterface* owner);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;
};

// Goes to a move number along the main line (UserInterface::GoToMoveNumber).
class GoToMoveNumberCmd : public Command
{
public:
    GoToMoveNumberCmd(UserInterface* owner, int moveNumber);
    bool Perform() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    int m_moveNumber;
};

// Goes to the node that placed the stone at a point. The stone search looks at the children
// the markup style names, then the current node and its ancestors; with showNode also down the
// first-child line and, off the main line, the main line below the branching point. Also used,
// without performing, by "Label with Number" and the good- and bad-move marks.
class GoToMoveCmd : public Command
{
public:
    GoToMoveCmd(UserInterface* owner, int point, bool showNode);
    bool Perform() override;
    bool GetName(NarrowString& out) override;

    // True when node's move is at the point, or its AB or AW holds it; colour (may be null)
    // receives the colour of the stone.
    bool PlacesStone(Node node, int* colour) const;
    // The first child of node, in sibling order, that places the stone; null when none does.
    Node FindChildPlacingStone(Node node) const;
    // The node that placed the stone at the point; null when none is found.
    Node FindStoneNode() const;
    // The move number of that node (0 when there is none); colour receives the stone's colour
    // and offLine whether the node is neither an ancestor nor a descendant of the current
    // node. Both outs may be null. Asked without performing.
    int GetMoveNumber(int* colour, bool* offLine) const;

private:
    StoneSearch m_search;
};

// Goes to the game at index of a games array: to its end when showEnd, to its root when
// toRoot, else to the node last shown in it (or where the game starts). Allowed while no game
// is shown.
class GoToGameCmd : public Command
{
public:
    GoToGameCmd(UserInterface* owner, GamesArray* games, int index, bool showEnd, bool toRoot);
    bool Perform() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

    // The node to show for the entry of a game (a root, or the node last shown in it).
    Node ChooseStartNode(Node entry) const;

private:
    GamesArray* m_games;
    int m_index;
    bool m_showEnd;
    bool m_toRoot;
};

// Goes to the first game of the current tab that lies in the file at a position of the file
// pane's list (file indexes of the open collection files); with none, shows no game.
class GoToFileCmd : public Command
{
public:
    GoToFileCmd(UserInterface* owner, std::vector<int> files, int position);
    bool Perform() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    std::vector<int> m_files;
    int m_position;
};

// The previous or next shown game of the current tab, wrapping at both ends.
class GoToNextGameCmd : public Command
{
public:
    GoToNextGameCmd(UserInterface* owner, bool previous, bool showEnd, bool toRoot);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;

private:
    bool m_previous;
    bool m_showEnd;
    bool m_toRoot;
};

// Switches the automatic replay on or off; checked while it runs.
class AutoReplayCmd : public Command
{
public:
    explicit AutoReplayCmd(UserInterface* owner);
    bool Perform() override;
    bool IsEnabled() override;
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;
};

// Replay speed: 0 slow, 1 medium, 2 fast choose a speed; 3 (faster) and -1 (slower) change
// the delay of the current speed in steps.
class AutoSpeedCmd : public Command
{
public:
    static constexpr int Faster = 3;
    static constexpr int Slower = -1;

    AutoSpeedCmd(UserInterface* owner, int speed);
    bool Perform() override;
    bool IsEnabled() override;
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

    // The delay after one faster or slower step from delay (ms).
    static int StepDelay(int delay, bool slower);

private:
    int m_speed;
};
