// The commands of the library annotation: switching it on and off and choosing its area,
// choosing a corner, and marking and clearing a selected area to search.
#pragma once

#include "commands/Command.h"
#include "commands/MouseModeCommands.h"

// The area to return to after a selected area is cleared.
int SavedMatchArea();

// Makes the area of the current annotation the current node's selection (SL); false when
// the node has one already.
bool MakeSelectionFromMatchArea(UserInterface& ui);

// Shows the annotation of a match mode, or hides it when it is shown with that mode.
class LibraryJosekiCmd : public Command
{
public:
    LibraryJosekiCmd(UserInterface* ui, int mode);
    bool Perform() override;
    bool IsEnabled() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "LibraryJosekiCmd"); }

private:
    int m_mode;
};

// The joseki annotation of the corner nearest to a point.
class JosekiCornerCmd : public Command
{
public:
    JosekiCornerCmd(UserInterface* ui, int point);
    bool Perform() override;
    bool IsEnabled() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "JosekiCornerCmd"); }
    int Mode() const;

private:
    int m_point;
};

// The mouse mode that marks the area to search; entering it searches the marked area.
class MarkJosekiCmd : public SetMouseModeCmd
{
public:
    explicit MarkJosekiCmd(UserInterface* ui);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "MarkJosekiCmd"); }
};

// Removes the selection from the current node and the nodes above it.
class ClearSelectedCmd : public Command
{
public:
    explicit ClearSelectedCmd(UserInterface* ui);
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "ClearSelectedCmd"); }
};
