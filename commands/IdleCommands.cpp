// The commands the user interface performs by itself.
#include "commands/IdleCommands.h"

#include "commands/FindCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/OptionCommands.h"
#include "commands/PlayCommands.h"

// Each function builds one concrete navigation, search, option or play command and returns it as
// an owning Command pointer, so callers depend only on the base class. Perform is not called here;
// running the command is left to the caller. Arguments pass through unchecked, and only
// GoToGameCmd gets one callers cannot set, a final false.
std::unique_ptr<Command> MakeGoInDirectionCmd(UserInterface* ui, int direction)
{
    return std::make_unique<GoInDirectionCmd>(ui, direction);
}

std::unique_ptr<Command> MakeFindAgainCmd(UserInterface* ui, bool previous)
{
    return std::make_unique<FindAgainCmd>(ui, previous);
}

std::unique_ptr<Command> MakeGoToNextGameCmd(UserInterface* ui, bool backward, bool showEnd, bool atRoot)
{
    return std::make_unique<GoToNextGameCmd>(ui, backward, showEnd, atRoot);
}

std::unique_ptr<Command> MakeGoToGameCmd(UserInterface* ui, GamesArray* games, int index, bool showEnd)
{
    return std::make_unique<GoToGameCmd>(ui, games, index, showEnd, false);
}

std::unique_ptr<Command> MakeOptionsCmd(UserInterface* ui)
{
    return std::make_unique<OptionsCmd>(ui);
}

std::unique_ptr<Command> MakePlayComputerMoveCmd(UserInterface* ui)
{
    return std::make_unique<PlayComputerMoveCmd>(ui);
}
