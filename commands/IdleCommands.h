// The commands that the user interface itself performs (automatic replay, guess mode, the
// refused-command path), built here so that UserInterface needs no header of each family.
#pragma once

#include <memory>

#include "commands/Command.h"

class GamesArray;

// A step in a navigation direction (Direction::...).
std::unique_ptr<Command> MakeGoInDirectionCmd(UserInterface* ui, int direction);
// The next (or, with previous, the previous) match of the current search.
std::unique_ptr<Command> MakeFindAgainCmd(UserInterface* ui, bool previous);
// The next (or previous) game of the list, at its end or at its root.
std::unique_ptr<Command> MakeGoToNextGameCmd(UserInterface* ui, bool backward, bool showEnd, bool atRoot);
// Opens the game at index of games (at its end when showEnd).
std::unique_ptr<Command> MakeGoToGameCmd(UserInterface* ui, GamesArray* games, int index, bool showEnd);
// The computer's waiting move, or the problem's answer.
std::unique_ptr<Command> MakePlayComputerMoveCmd(UserInterface* ui);
// Saves the options and applies them to the user interface.
std::unique_ptr<Command> MakeOptionsCmd(UserInterface* ui);
