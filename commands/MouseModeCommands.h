// The board mouse mode: what a plain click on the board writes (play, setup stones, labels,
// board marks, territory, the partial-board rectangle).
#pragma once

#include "commands/Command.h"

// Chooses a board mouse mode; choosing the mode that is already current goes back to play
// for the side to move.
class SetMouseModeCmd : public Command
{
public:
    SetMouseModeCmd(UserInterface* ui, int mode);
    bool Perform() override;
    // The current mouse mode is the command's.
    bool IsChecked() override;
    bool GetName(NarrowString& out) override;

    int Mode() const { return m_mode; }

private:
    int m_mode;
};
