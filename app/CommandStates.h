// The state of the main window's command ids for menus and tool buttons: whether each is
// enabled and whether it is checked (ticked, pressed). Most ids take the answer of the very
// command the dispatcher would perform (UserInterface::IsEnabled and IsChecked); the rest
// follow rules of the window (tool bands shown, keyboard focus, the kind of games tab, the
// pane whose menu is open). Platform-neutral: the frame gathers the facts and writes the
// states into its menus and buttons. GUI thread only.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "foundation/WideString.h"

class CommandHandlers;
class UserInterface;

// What only the window knows.
class ListColumns;

struct CommandStateFacts
{
    // The pane holding the keyboard focus (-1 none); the quick-filter box counts apart.
    int focusPane = -1;
    bool quickFilterFocused = false;
    // The pane whose menu was opened last (-1 none).
    int menuPane = -1;
    bool hasInputLine = false;
    // The server window is shown.
    bool serverWindowShown = false;
    // The default server of a server games tab; -1 when unknown or not a server tab.
    int serverIndex = -1;
    // The language of the loaded translation table; -1 when none is loaded.
    int translationLanguage = -1;
};

struct CommandState
{
    bool enabled = true;
    bool checked = false;
    bool operator==(const CommandState&) const = default;
};

// Where an id's state shows: in menu entries only, or in menu entries and tool buttons.
namespace StateShown {
enum : int
{
    Menu = 1,
    MenuAndButton = 9,
};
}

// The ids whose state the window keeps, each with where it shows (StateShown).
std::span<const std::pair<int, int>> CommandStateIds();
// Whether the id's entry can carry a tick (menus make such entries check items).
bool IsCheckCommand(int id);

// The column sets of the lists the frame has; null for a list it lacks.
struct ListColumnSets
{
    const ListColumns* games = nullptr;
    const ListColumns* players = nullptr;
    const ListColumns* files = nullptr;
};

// The tick of a list-column id: shown when its list's column set holds the column's property
// (the players-and-ranks ids 4478 and 4479 both of their two). False for an id that is no
// column id or whose list the frame lacks: then its state is left as it is.
bool GetColumnCheck(const ListColumnSets& lists, int id, bool& checked);

// The state of one id now.
CommandState GetCommandState(UserInterface& ui, CommandHandlers& handlers, const CommandStateFacts& facts, int id);

// The menu texts that follow the current node or the options (DeleteMove, CountNodes, the
// replay speeds and LimitRangeOfMoveNumbers); false for any other id.
bool GetCommandMenuText(UserInterface& ui, int id, WideString& text);

// A clock field: empty for -1 ms (no clock), " (0:00)" when the time is over, else the time
// left and, in a period of stones, the stones and the seconds each one has.
WideString ClockFieldText(int64_t milliseconds, int stones);
