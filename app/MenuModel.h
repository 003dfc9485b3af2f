// The menus of the main window as data: the menu bar and the context menus are lists of
// command ids (0 a separator) with nested submenus, built in code so that every label comes
// from the string table in the current interface language, gets a mnemonic unique in its
// popup and shows its command's shortcut. The window side turns a model into real menus.
// Platform-neutral; GUI thread only.
#pragma once

#include <vector>

#include "foundation/WideString.h"

struct MenuNode
{
    // A command id, 0 for a separator, or for a submenu the string id of its title.
    int id = 0;
    bool submenu = false;
    std::vector<MenuNode> children;

    bool IsSeparator() const { return id == 0 && !submenu; }
};

// The placeholder item of the recent-files submenu.
constexpr int kRecentFilesPlaceholder = 57616;

// A new column starts at every 36th entry of a long popup (separators counted).
constexpr int kMenuColumnLength = 36;

// The menu bar: seven submenus. The interface-language items of the Help menu are those of the
// loaded translation table; the outside web links depend on the interface language.
MenuNode BuildMenuBarModel();

// Context menus 0-37 (15 and 23 are empty).
constexpr int kContextMenuCount = 38;
MenuNode BuildContextMenuModel(int kind);

// The labels of one popup's entries as shown, in entry order (empty for separators): text
// before the first line feed, a mnemonic unique in the popup marked with '&', and for command
// entries a tab and the shortcut. Language items show their native name.
std::vector<WideString> PopupLabels(const MenuNode& popup);

// The context-menu kind that a tool button's drop-down opens; serverTab: the current games tab
// is a server tab.
int DropDownMenuKind(int buttonId, bool serverTab);
