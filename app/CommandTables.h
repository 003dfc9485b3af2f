// The small fixed tables of the main window's command ids: the argument a command id stands
// for (navigation direction, mouse mode, find property, list column, tactics kind, tab colour),
// where each tool band lives, and the command context that a context menu leaves for the
// command it yields. Platform-neutral; GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/WideString.h"

class UserInterface;

// What a context menu was opened on: the kind and the item (a board point, row, tab or column
// index; -1 for none). Set just before a context menu is tracked, read by the command that the
// menu yields and put back to (None, -1) after every handled command id.
namespace ContextKind {
enum : int
{
    None = 0, BoardPoint = 1, GamesRow = 2, PlayersRow = 3, GamesTab = 4, FilesRow = 5,
    ColumnHeader = 6,
};
}

struct CommandContext
{
    int kind = ContextKind::None;
    int item = -1;
};

void SetCommandContext(int kind, int item);
CommandContext GetCommandContext();
void ResetCommandContext();

// The navigation direction of a go-in-direction command id (the Go To entries, FindPrevious,
// FindNext, BackToStartOfProblem); 16 (the root) for any other id. Reads the current game's
// variation style and option FindBranchFirst.
int GetCommandDirection(UserInterface& ui, int id);
// The board mouse mode of a mouse-mode command id; 0 for any other id.
int GetCommandMouseMode(int id);
// The tool-band image shown on the markup drop-down buttons for a remembered mouse mode; -1
// for modes without one.
int GetMarkModeImage(int mode);
// The property number a find-by-property command id searches for; 0 for any other id.
int GetFindPropertyOfCommand(UserInterface& ui, int id);
// The label of an id as a popup shows it: the text before its first line feed, without its
// mnemonic mark.
WideString PlainCommandLabel(int id);
// The labels of the find menu's items after "Find..." ("Every Node" and the properties),
// empty for a separator.
std::vector<WideString> FindMenuPropertyLabels();
// The command id of the find menu's first item whose label equals text without its first
// character; 0 when none does.
int FindPropertyCommandOfText(const WideString& text);
// The current find as the find band and the find dialog show it: a property search by the
// label of its find-menu entry in the current language, a text search by its text.
WideString FindChoiceText(UserInterface& ui);
// The column code (a property number) of a list-column command id; 0 for any other id.
// Requires: the property registry is set up.
int GetColumnPropertyOfCommand(int id);
// The tactics kind of a tactics command id; 16 (ladders) for any other id.
int GetTacticsKindOfCommand(int id);
// The colour (0x00BBGGRR) of a tab-colour command id; blue for any other id.
uint32_t GetTabColorOfCommand(int id);

// Tool bands 1-27: the pane whose band bar holds the band and the display bit that shows it;
// 0 for other numbers.
int GetToolbarHostPane(int band);
int GetPaneBitOfToolbar(int band);
// Panes the user may close: negative ids, 2-8, 11 and 13 and above.
bool IsClosablePane(int pane);
bool IsClosableToolbar(int band);
// The band a tool-band toggle command (FirstBandToggle to LastBandToggle) switches; 0 for any
// other id.
int BandOfToggleCommand(int id);
