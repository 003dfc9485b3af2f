// Display and option commands: the toggles of boolean options (OptionOnOffCmd<N>), the
// command that saves and applies the options (OptionsCmd), the lookahead display bits, move
// numbers, the panes of the current games tab, the maximized board and colour of a tab, and
// the partial board view.
//
// Options take effect as soon as they are set; every command that changes options ends by
// performing an OptionsCmd, which writes the changed ones to the settings store.
#pragma once

#include <cstdint>

#include "commands/Command.h"

// What the display commands need of a games tab beyond GamesTabs. The library's tab
// collection implements it beside GamesTabs; the commands find it by a cast of
// UserInterface::Tabs() and do nothing (or report disabled) when it is missing.
class GamesTabDisplay
{
public:
    virtual ~GamesTabDisplay() = default;

    // The panes shown with the tab (64-bit pane bits) and the panes it may show at all.
    virtual uint64_t GetDisplayFlags(int tab) const = 0;
    virtual uint64_t AllowedDisplayFlags(int tab) const = 0;
    // Stores the pane bits; when they changed the main window lays its panes out again.
    virtual void SetDisplayFlags(int tab, uint64_t flags) = 0;
    virtual bool GetMaximizedBoard(int tab) const = 0;
    virtual void SetMaximizedBoard(int tab, bool on) = 0;
    // RGB word, red in the low byte.
    virtual uint32_t GetTabColor(int tab) const = 0;
    virtual void SetTabColor(int tab, uint32_t colour) = 0;
};

// The display interface of ui's games tabs; null when they do not offer one.
GamesTabDisplay* GetGamesTabDisplay(UserInterface& ui);

// The lookahead display word the options ask for: 0 while ShowLookahead is off, else the
// bits of the display options that are on.
int LookaheadWordFromOptions();

// Writes the changed options to the settings store and hands the lookahead display word to
// the current game.
class OptionsCmd : public Command
{
public:
    explicit OptionsCmd(UserInterface* ui);
    bool Perform() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;
};

// How a command that changed options ends: an OptionsCmd performed through ui.
void PerformOptionsCmd(UserInterface& ui);

// The body shared by every OptionOnOffCmd<N>: toggles option N, or sets it to an explicit
// value, then saves the options.
class OptionOnOffBase : public Command
{
public:
    bool Perform() override;
    // True when the option is not 0.
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

    int OptionNumber() const { return m_option; }

protected:
    OptionOnOffBase(UserInterface* ui, int option, bool explicitValue, bool value);

private:
    int m_option;
    uint8_t m_explicit;
    uint8_t m_value;
};

// A menu entry that switches boolean option N. explicitValue 0 toggles; 1 sets value.
template <int N>
class OptionOnOffCmd : public OptionOnOffBase
{
public:
    explicit OptionOnOffCmd(UserInterface* ui, bool explicitValue = false, bool value = false)
        : OptionOnOffBase(ui, N, explicitValue, value)
    {
    }
};

// The library-matching toggles. Their enable tests belong to the library.
class LibFollowUpMovesCmd : public OptionOnOffCmd<298>
{
public:
    using OptionOnOffCmd<298>::OptionOnOffCmd;
    bool IsEnabled() override;
};

class LibShowContextCmd : public OptionOnOffCmd<301>
{
public:
    using OptionOnOffCmd<301>::OptionOnOffCmd;
    bool IsEnabled() override;
};

class LibSortByContextCmd : public OptionOnOffCmd<302>
{
public:
    using OptionOnOffCmd<302>::OptionOnOffCmd;
    bool IsEnabled() override;
};

// Switches lookahead display bits of the current game (each bit mirrored in one option).
// Enabled only while ShowLookahead is on.
class SetDisplayModeCmd : public Command
{
public:
    SetDisplayModeCmd(UserInterface* ui, uint32_t bits);
    bool Perform() override;
    bool IsEnabled() override;
    // The current display word has any of the command's bits.
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    uint32_t m_bits;
};

// How move numbers are shown. count: -1 toggles, 0 none, 1 or 2 the last moves, 3 all; mark
// puts a mark on the last move instead of a number.
class ShowMoveNumberCmd : public Command
{
public:
    ShowMoveNumberCmd(UserInterface* ui, int count, bool mark = false);
    bool Perform() override;
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    int32_t m_count;
    uint8_t m_mark;
};

// Shows or hides panes of the current games tab: the pane bits are XORed into the tab's
// display flags, or ORed when force is set (so a shown pane stays shown).
class ShowPaneCmd : public Command
{
public:
    ShowPaneCmd(UserInterface* ui, uint64_t paneBits, bool force = false);
    bool Perform() override;
    bool IsEnabled() override;
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    uint64_t m_bits;
    uint8_t m_force;
};

// Stores the maximized-board byte of a tab.
class MaximizeBoardCmd : public Command
{
public:
    MaximizeBoardCmd(UserInterface* ui, int tab, bool on);
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override;

private:
    int m_tab;
    uint8_t m_on;
};

// Stores the colour of a tab (RGB word, red in the low byte).
class TabColorCmd : public Command
{
public:
    TabColorCmd(UserInterface* ui, int tab, uint32_t colour);
    bool Perform() override;
    bool IsChecked() override;
    bool GetName(NarrowString& out) override;

private:
    int m_tab;
    uint32_t m_colour;
};

// Starts, completes or ends the partial board view (VW). From the menu it starts a rectangle
// drag (mouse mode 17) or ends a partial view in force; from the click tracker, at the
// release of a drag, it turns the dragged rectangle into the node's view.
class PartialBoardCmd : public Command
{
public:
    PartialBoardCmd(UserInterface* ui, bool fromTracker);
    bool Perform() override;
    // A partial view is in force at the current node, or the rectangle drag is on.
    bool IsChecked() override;
    bool KeepsAutoMode() override { return true; }
    bool GetName(NarrowString& out) override;

private:
    bool FinishRectangle();
    uint8_t m_fromTracker;
};
