// The one table of keyboard shortcuts. The main window, the board pane and the games list
// each take an accelerator table from a consecutive group of it, and the same table is
// searched from command to key for the shortcut texts of menus and tooltips, so a shortcut
// changed here changes everywhere. Key codes are the classic virtual-key numbers (letters
// 65-90, F1 112, arrows 37-40, ...); the window side maps them to its toolkit's keys.
// Platform-neutral; GUI thread only.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/WideString.h"

class UserInterface;

namespace AccelFlag {
enum : uint8_t
{
    VirtualKey = 1, NoMenuFlash = 2, Shift = 4, Control = 8, Alt = 16,
};
}

struct AcceleratorEntry
{
    uint8_t flags;
    uint16_t key;
    uint16_t command;
};

// The groups of the table, in table order.
std::span<const AcceleratorEntry> MainAccelerators();
std::span<const AcceleratorEntry> BoardAccelerators();
std::span<const AcceleratorEntry> GamesListAccelerators();
std::span<const AcceleratorEntry> AllAccelerators();

struct ShortcutKey
{
    uint16_t key = 0;
    bool control = false;
    bool shift = false;
    bool alt = false;
};

// The first entry (lowest index) of command; false when it has none.
bool FindAccelerator(int command, ShortcutKey& out);

// "Ctrl+Shift+B", "F5", "Shift+F1"; empty when the command has no key.
WideString ShortcutText(int command);

enum class ShortcutForm
{
    Tab,            // label, a tab and the shortcut (menus)
    Parenthesised,  // label without its mnemonic, " (" shortcut ")" (tooltips)
};

// Completes a label: an empty label becomes the command id in decimal; the mnemonic suffix is
// applied in the form; the shortcut text is added as the form says.
void AppendShortcutText(int command, ShortcutForm form, WideString& label);

// The label of a command id with its shortcut. With the parenthesised form and a user
// interface, BlackPlayer and WhitePlayer also get ": " and the player text and, once that
// colour has captured stones, " [+n]".
WideString MenuTextWithShortcut(int command, ShortcutForm form, UserInterface* ui = nullptr);

// A toolbar tooltip: the parenthesised text, cut to its first 79 units.
WideString ToolTipText(int command, UserInterface* ui);
