// ExecuteCommand: the one place where a command id of the main window (a menu entry, tool
// button, accelerator, context-menu entry, list key or toolbar repeat) becomes an action.
// The id is first resolved into steps, each a command class with its arguments or a handler
// with its arguments; then each step is built and performed through UserInterface::Perform,
// or its handler runs. Resolving builds nothing, so the id table can be checked on its own.
//
// A step whose command class or handler does not exist in this program yet shows the
// "<name>: Not Yet Implemented" message instead of doing anything.
//
// Platform-neutral; GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/WideString.h"

class Command;
class GamesArray;
class UserInterface;

// The dynamic command ids. The interface languages and the named filters have ranges of their
// own, so that no id means two things.
namespace CommandRange {
enum : int
{
    FirstCannedComment = 3600, LastCannedComment = 3799,
    FirstBandToggle = 4035, LastBandToggle = 4060,
    FirstServer = 4630, LastServer = 4639,
    FirstLanguage = 4650, LastLanguage = 4681,              // 4650 + language index 0-31
    FirstTabColor = 4701, LastTabColor = 4720,
    FirstTranslationLanguage = 4750, LastTranslationLanguage = 4781,
    FirstNamedFilter = 4860, LastNamedFilter = 4879,        // 4860 + filter index 0-19
};
}

// One step of a command id: a command to build or a handler to call, with its arguments.
struct CommandStep
{
    enum class Kind
    {
        Command,
        Handler,
    };

    Kind kind = Kind::Command;
    // The command class ("GoInDirectionCmd", "OptionOnOffCmd<194>") or the handler ("OnFind").
    std::string name;
    std::vector<int64_t> args;
    // A text argument (the find text, a player name); empty when the step takes none.
    WideString text;
    // The games array argument of GoToGameCmd.
    GamesArray* games = nullptr;

    // "GoInDirectionCmd(18)", "OnFindProperty(21, \" Black Moves\")".
    std::string Describe() const;
};

// What an id stands for: no case (handled false), or handled with its steps in order (no
// step for an id that is accepted and does nothing).
struct CommandPlan
{
    bool handled = false;
    std::vector<CommandStep> steps;

    // The steps' descriptions joined by "; "; "-" for a handled id without steps and "none"
    // for an id without a case.
    std::string Describe() const;
};

// What the main window tells the dispatcher and does for it: its lists and the handlers that
// need windows or dialogs. The base has no lists and runs the handlers that need nothing of
// a window (web links, resign and adjourn questions, the clipboard path, help).
class CommandHandlers
{
public:
    virtual ~CommandHandlers() = default;

    // The games list's array; null when the window has no games list.
    virtual GamesArray* GamesListArray() { return nullptr; }
    // The row of the selected player in the players list; -1 without a list or a selection.
    virtual int SelectedPlayer() { return -1; }
    virtual bool PlayersPaneHasFocus() { return false; }
    // The player name shown at a players-list row; empty when there is none.
    virtual WideString PlayerNameAt(int row) { (void)row; return {}; }

    // Runs the handler of step; false when this program has no such handler yet.
    virtual bool RunHandler(UserInterface& ui, const CommandStep& step);
};

// Web addresses opened by the help and link commands.
const char16_t* HelpPageAddress();
const char16_t* ProductSiteAddress();

// The steps of id (3600-4999). shiftDown: the Shift key was down; fromAccelerator: the id came
// from a keyboard accelerator. Reads the command context; changes nothing.
CommandPlan ResolveCommandId(UserInterface& ui, CommandHandlers& handlers, int id, bool shiftDown,
                             bool fromAccelerator);

// Builds the command of a command step; null when the class does not exist yet.
std::unique_ptr<Command> BuildCommand(UserInterface& ui, const CommandStep& step);

// Resolves id and runs its steps; resets the command context after a handled id. True when the
// id has a case (including ids accepted without action).
bool ExecuteCommand(UserInterface& ui, CommandHandlers& handlers, int id, bool shiftDown,
                    bool fromAccelerator);

// Shows "<name>: Not Yet Implemented" (for a command, "<name>::Perform: ...").
void ShowNotYetImplemented(UserInterface& ui, const CommandStep& step);
