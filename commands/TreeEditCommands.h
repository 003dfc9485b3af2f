// Tree-editing commands: inserting nodes and moves, moving and promoting variations, deleting
// moves, branches, variations and properties, counting nodes, exchanging the colours, rotating
// or mirroring the whole game, naming a node and choosing the colour to play.
//
// Most of them mark the current game's collection file modified; the after-perform refresh
// passes the change notices on. The game-information command is in TreeEditGameInfo.h.
#pragma once

#include "commands/Command.h"
#include "foundation/CellList.h"
#include "foundation/WideString.h"
#include "records/Node.h"

// Inserts an empty node: kind 0 between the current node and its parent, 1 as its next
// sibling, 2 as its new last child. The new node becomes current.
class InsertNodeCmd : public Command
{
public:
    enum Kind { Before = 0, After = 1, LastChild = 2 };

    InsertNodeCmd(UserInterface* owner, int kind);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;

private:
    int m_kind;
};

// Sets the record's insert counter to count (1 move, 2 a move pair), or back to 0 when it
// already holds count: the next moves are inserted above the current node's first child.
class InsertMoveCmd : public Command
{
public:
    InsertMoveCmd(UserInterface* owner, int count);
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override;

private:
    int m_count;
};

// Moves node among its siblings: position 0 makes it the first child, k puts it behind the
// k-th child (counted from 1). False when the position leaves the order as it is.
class MoveNodeCmd : public Command
{
public:
    MoveNodeCmd(UserInterface* owner, Node node, int position);
    bool Perform() override;
    bool GetName(NarrowString& out) override;

private:
    Node m_node;
    int m_position;
};

// Makes the current node's line the main line, or with once only its nearest variation the
// first child (the main branch).
class MakeMainBranchCmd : public Command
{
public:
    MakeMainBranchCmd(UserInterface* owner, bool once);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;

private:
    bool m_once;
};

// Deletes the current node alone: its children take its place, the parent becomes current.
class DeleteMoveCmd : public Command
{
public:
    explicit DeleteMoveCmd(UserInterface* owner);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;
};

// Deletes the territory marks of the current node when it has any, else the last move of the
// line (a move node without children).
class DeleteLastMoveCmd : public Command
{
public:
    explicit DeleteLastMoveCmd(UserInterface* owner);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;

private:
    bool IsLastMove() const;
};

// Deletes nodes around the current node: kind 0 the variations on the line below it, 1
// everything below it, 2 the variation it lies in (never the main line), 3 its later children
// and the variations below. Kind -1 serves only the enable test of the dialog's command.
class DeleteNodesCmd : public Command
{
public:
    enum Kind { VariationsBelow = 0, Everything = 1, ThisBranch = 2, AllVariations = 3 };

    DeleteNodesCmd(UserInterface* owner, int kind);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;

private:
    int m_kind;
};

// Deletes one property (or a group) from every node of a list. The builder sets the number
// and fills the list before performing. The file, size and in-play properties are refused.
class DeletePropsCmd : public Command
{
public:
    explicit DeletePropsCmd(UserInterface* owner);
    bool Perform() override;
    bool GetName(NarrowString& out) override;

    void SetProperty(int number) { m_number = number; }
    int GetProperty() const { return m_number; }
    CellList& Nodes() { return m_nodes; }

private:
    int m_number = 0;
    CellList m_nodes;
};

// Deletes a property (or every property of a group: 96 position, 101 move annotations) from
// the current node. False when the node has none of them.
class DeletePropCmd : public Command
{
public:
    DeletePropCmd(UserInterface* owner, int number);
    bool Perform() override;
    bool GetName(NarrowString& out) override;

private:
    int m_number;
};

// Writes NN (the size of each subtree) at the current node and at the first node of every
// variation below it, or removes them all when the current node has NN.
class CountNodesCmd : public Command
{
public:
    explicit CountNodesCmd(UserInterface* owner);
    bool Perform() override;
    bool GetName(NarrowString& out) override;
};

// Exchanges Black and White in the whole game and in the record's players; the same player
// still moves first.
class SwitchColorsCmd : public Command
{
public:
    explicit SwitchColorsCmd(UserInterface* owner);
    bool Perform() override;
    bool GetName(NarrowString& out) override;
};

// Maps every move and point of the game through a board symmetry: 2 mirror horizontally,
// 3 clockwise, 4 mirror vertically, 5 counter-clockwise, 6 the half turn.
class RotateGameCmd : public Command
{
public:
    RotateGameCmd(UserInterface* owner, int symmetry);
    bool Perform() override;
    bool GetName(NarrowString& out) override;

private:
    int m_symmetry;
};

// Sets the current node's name N; an empty name deletes it.
class NodeNameCmd : public Command
{
public:
    NodeNameCmd(UserInterface* owner, const WideString& name);
    bool Perform() override;
    bool GetName(NarrowString& out) override;

private:
    WideString m_name;
};

// Not available: says so and fails.
class NewFileCmd : public Command
{
public:
    explicit NewFileCmd(UserInterface* owner);
    bool Perform() override;
    bool GetName(NarrowString& out) override;
};

// Sets the colour to play (1 Black, 2 White) and the play mouse mode of that colour.
class SetToPlayCmd : public Command
{
public:
    SetToPlayCmd(UserInterface* owner, int colour);
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override;

private:
    int m_colour;
};

// The opponent of the current colour to play is to play; the mouse mode stays.
class OppToPlayCmd : public Command
{
public:
    explicit OppToPlayCmd(UserInterface* owner);
    bool Perform() override;
    bool GetName(NarrowString& out) override;
};
