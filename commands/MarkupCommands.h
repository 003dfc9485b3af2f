// Markup commands: setup stones, board marks, labels, territory and dead-stone marks and the
// selection rectangle in the current node. A board click becomes a MarkPointCmd (or a
// SelectRectCmd) through the click tracker; what it writes follows the board mouse mode of
// the user interface unless the command names a property.
//
// Every command here needs a shown game (flags 0) and marks the current game's file modified
// when it changes a node.
#pragma once

#include <cstdint>

#include "commands/Command.h"
#include "foundation/WideString.h"

class PropertyList;

// The property a plain click writes in a board mouse mode; 0 for the play modes and modes
// without one.
int MouseModeProperty(int mode);

// When number differs from keptNumber: removes point from that property's point list in
// list, and deletes the property when its list becomes empty.
void RemoveMarkPoint(PropertyList& list, int keptNumber, int number, int point);

// A click (or one step of a drag) in a marking mode.
class MarkPointCmd : public Command
{
public:
    // second: the drag start (the other corner with rectangle). add: add the mark (decided
    // once at the press, see AddsMark). alternate: Shift, writes the other colour or kind.
    // block: Ctrl, marks every stone of the block. alt is kept for the caller only.
    // markProperty 0 takes the property of the mouse mode.
    MarkPointCmd(UserInterface* ui, int point, int second, bool add, bool alternate, bool block,
                 bool alt, bool rectangle, int markProperty = 0);
    bool Perform() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

    // The property the command writes.
    int MarkProperty();
    // True when the command would add the mark at its point, false when it would remove it.
    bool AddsMark();

private:
    int m_point;
    int m_second;
    uint8_t m_add;
    uint8_t m_alternate;
    uint8_t m_block;
    uint8_t m_alt;
    uint8_t m_rectangle;
    int m_markProperty;
};

// The rectangle spanned by two points becomes the point list of a property of the current
// node (the click tracker passes 61, the selection rectangle).
class SelectRectCmd : public Command
{
public:
    SelectRectCmd(UserInterface* ui, int first, int second, int property);
    bool Perform() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    int m_first;
    int m_second;
    int m_property;
};

// Deletes every board mark and label (territory 0) or every territory and dead-stone mark
// (territory 1) of the current node.
class DeleteAllMarksCmd : public Command
{
public:
    DeleteAllMarksCmd(UserInterface* ui, bool territory);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override;

private:
    uint8_t m_territory;
};

// Sets (or, with an empty text, removes) the label at a point of a node.
class TextLabelCmd : public Command
{
public:
    TextLabelCmd(UserInterface* ui, int point, Node node, const WideString& text);
    bool Perform() override;
    bool GetName(NarrowString& out) override;

private:
    int m_point;
    Node m_node;
    WideString m_text;
};

// "Mark Point" and "Mark Stones" of the board's context menu: the remembered board mark on
// the point, or on every stone of the block standing there.
class MarkStonesCmd : public Command
{
public:
    MarkStonesCmd(UserInterface* ui, int point);
    bool Perform() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    int m_point;
};

// "Edit Label": opens the label editor at a point.
class EditLabelCmd : public Command
{
public:
    EditLabelCmd(UserInterface* ui, int point);
    bool Perform() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    int m_point;
};

// "Label with Number": labels the point with the number of the move that placed its stone;
// nothing when no move placed it.
bool LabelWithMoveNumber(UserInterface& ui, int point);
