// The Edit menu: undo, cut, copy, paste, clear, select all and copy as ASCII. They act on
// whichever pane has the keyboard focus: an edit control (the comment view, the server input
// line and output pane, the games list's quick-filter box) gets the matching edit request;
// the games list, the file list, the player list and the board copy and paste games.
// None takes arguments; all need a shown game (flags 0).
#pragma once

#include <vector>

#include "commands/Command.h"
#include "foundation/WideString.h"
#include "records/Node.h"

class UserInterface;

// The games as SGF text for the clipboard. Each game is written in UTF-8 and says so in its
// CA, whatever its own encoding, so that the text reads back the same from the clipboard
// (which holds Unicode text); the games' own CA is left as it was.
WideString GamesAsClipboardText(const std::vector<Node>& roots);

class EditUndoCmd : public Command
{
public:
    explicit EditUndoCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "EditUndoCmd"); }
};

class EditCutCmd : public Command
{
public:
    explicit EditCutCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "EditCutCmd"); }
};

class EditCopyCmd : public Command
{
public:
    explicit EditCopyCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "EditCopyCmd"); }
};

class EditPasteCmd : public Command
{
public:
    explicit EditPasteCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "EditPasteCmd"); }
};

class EditClearCmd : public Command
{
public:
    explicit EditClearCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "EditClearCmd"); }
};

class EditSelectAllCmd : public Command
{
public:
    explicit EditSelectAllCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}
    bool Perform() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "EditSelectAllCmd"); }
};

// The shown position as a text diagram (wiki form with the option CopyAsWiki, coordinates
// with ShowCoordSystem) on the clipboard.
class EditCopyASCIICmd : public Command
{
public:
    explicit EditCopyASCIICmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}
    bool Perform() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "EditCopyASCIICmd"); }
};
